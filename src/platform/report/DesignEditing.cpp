/*
 * Edits a report design through its nodes, with each property going in and out as text.
 * propertiesOf() tells which properties a node offers, value() reads one, and setValue() checks
 * the input and then writes it to the node. An empty string from setValue(), setPaper() or
 * setMargins() means success; anything else is the Turkish message to show. The tables of names
 * and captions are indexed by enum values, so their order ties them to the enums. The report is
 * held by reference and must outlive this object.
 */
#include "platform/report/DesignEditing.h"

#include "platform/report/LineObject.h"
#include "platform/report/Report.h"
#include "platform/report/ReportBand.h"
#include "platform/report/ReportPage.h"
#include "platform/report/ShapeObject.h"
#include "platform/report/TextObject.h"

#include <QFontDatabase>

#include <cmath>

namespace velmora::report {

namespace {

// The alignment tables follow the order of TextObject's HAlign and VAlign: value() uses the enum
// as index and setValue() casts the index back. A reordered entry would store another alignment
// than the one picked.
const QString kHAlign[] = {QStringLiteral("Left"), QStringLiteral("Right"), QStringLiteral("Center"), QStringLiteral("Justify")};
const QString kVAlign[] = {QStringLiteral("Top"), QStringLiteral("Bottom"), QStringLiteral("Center")};
const QString kHAlignCaption[] = {QStringLiteral("Sola Dayalı"), QStringLiteral("Sağa Dayalı"), QStringLiteral("Ortalı"),
                                  QStringLiteral("İki Yana Yaslı")};
const QString kVAlignCaption[] = {QStringLiteral("Üste"), QStringLiteral("Alta"), QStringLiteral("Ortaya")};

// The index of a text among stored values or their captions; -1 when neither.
int indexOf(const QString& text, const QString* values, const QString* captions, int count)
{
    const QString t = text.trimmed();
    // Values and captions run in parallel: "right" and "Sağa Dayalı" both give 1 in the horizontal
    // lists. count must not exceed the length of either array.
    for (int i = 0; i < count; ++i) {
        if (t.compare(values[i], Qt::CaseInsensitive) == 0 || t.compare(captions[i], Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool readNumber(const QString& text, double* out)
{
    bool ok = false;
    *out = QString(text).replace(QLatin1Char(','), QLatin1Char('.')).trimmed().toDouble(&ok);
    return ok && std::isfinite(*out);
}

bool readFlag(const QString& text, bool* out)
{
    const QString t = text.trimmed();
    if (t == QLatin1String("1") || t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0
        || t.compare(QLatin1String("Evet"), Qt::CaseInsensitive) == 0) {
        *out = true;
        return true;
    }
    if (t == QLatin1String("0") || t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0
        || t.compare(QLatin1String("Hayır"), Qt::CaseInsensitive) == 0) {
        *out = false;
        return true;
    }
    return false;
}

QString flagText(bool on)
{
    return on ? QStringLiteral("True") : QStringLiteral("False");
}

// An invalid colour stands for none and gives an empty text, which setValue() accepts back as no
// colour. A valid one reads like "#ff0000", without its alpha.
QString colorText(const QColor& c)
{
    return c.isValid() ? c.name() : QString();
}

} // namespace

QString DesignEditing::propertyName(Property property)
{
    // Indexed by Property, as are the captions below: a new property needs its entry at the same
    // position in both tables, or the later ones shift and an index can run past the end.
    static const char* const names[] = {"Name", "Left", "Top", "Width", "Height", "Text", "Font.Name", "Font.Size",
                                        "Font.Bold", "Font.Color", "HAlign", "VAlign", "Frame", "Frame.Width", "Color",
                                        "DisplayFormat", "Highlight", "DataSet", "Condition", "Visible", "StartNewPage"};
    return QString::fromLatin1(names[static_cast<int>(property)]);
}

QString DesignEditing::propertyCaption(Property property)
{
    static const char* const captions[] = {"Ad", "Sol", "Üst", "Genişlik", "Yükseklik", "Metin", "Yazı Tipi", "Yazı Boyutu",
                                           "Kalın", "Yazı Rengi", "Yatay Hizalama", "Dikey Hizalama", "Çerçeve",
                                           "Çerçeve Kalınlığı", "Dolgu Rengi", "Görüntü Biçimi", "Vurgulama Koşulu",
                                           "Veri Kümesi", "Koşul", "Görünür", "Yeni Sayfada Başla"};
    // UTF-8, since captions such as "Genişlik" hold letters that Latin-1 lacks; the names above
    // are plain ASCII.
    return QString::fromUtf8(captions[static_cast<int>(property)]);
}

QList<DesignEditing::FixedValue> DesignEditing::fixedValues(Property property)
{
    using P = Property;
    QList<FixedValue> out;
    switch (property) {
    case P::FontBold:
    case P::Visible:
    case P::StartNewPage:
        return {{flagText(true), QStringLiteral("Evet")}, {flagText(false), QStringLiteral("Hayır")}};
    case P::HAlign:
        for (int i = 0; i < 4; ++i)
            out.append({kHAlign[i], kHAlignCaption[i]});
        return out;
    case P::VAlign:
        for (int i = 0; i < 3; ++i)
            out.append({kVAlign[i], kVAlignCaption[i]});
        return out;
    default: return out;
    }
}

QList<DesignEditing::Property> DesignEditing::propertiesOf(const ReportNode& node)
{
    using P = Property;
    // Bands are tested first and offer no left, top or width; move() leaves them in place too.
    if (auto* band = dynamic_cast<const ReportBand*>(&node)) {
        QList<P> out{P::Name, P::Height, P::Visible, P::StartNewPage};
        if (band->isData())
            out.append(P::DataSet);
        if (band->bandKind() == BandKind::GroupHeader)
            out.append(P::Condition);
        return out;
    }
    QList<P> out{P::Name, P::Left, P::Top, P::Width, P::Height, P::Visible};
    // Objects of other classes keep just the six common properties.
    if (dynamic_cast<const TextObject*>(&node)) {
        out += {P::Text, P::FontName, P::FontSize, P::FontBold, P::FontColor, P::HAlign, P::VAlign,
                P::FrameSides, P::FrameWidth, P::FillColor, P::DisplayFormat, P::Highlight};
    } else if (dynamic_cast<const ShapeObject*>(&node)) {
        out += {P::FrameSides, P::FrameWidth, P::FillColor};
    } else if (dynamic_cast<const LineObject*>(&node)) {
        out += {P::FrameWidth};
    }
    return out;
}

DesignEditing::DesignEditing(Report& design, FontFamilies fontKnown)
    : m_design(design)
    , m_fontKnown(std::move(fontKnown))
{
    // After this m_fontKnown can be called without a test, as setValue() does; calling an empty
    // std::function would throw. The default asks for the system's families at each check.
    if (!m_fontKnown) {
        m_fontKnown = [](const QString& family) {
            return QFontDatabase::families().contains(family, Qt::CaseInsensitive);
        };
    }
}

void DesignEditing::newDesign(Report& design)
{
    design.clear();
    design.setAttribute(QStringLiteral("Version"), QStringLiteral("5.1.5"));
    design.setScriptText(QStringLiteral("begin\r\n\r\nend."));
    design.addPage(NodeKind::DataPage, QStringLiteral("Data"));
    ReportPage* page = design.addPage(NodeKind::ReportPage, QStringLiteral("Page1"));
    page->setPaperSizeMm(QSizeF(210, 297));
    page->setAttribute(QStringLiteral("Orientation"), QStringLiteral("poPortrait"));
    page->setMarginsMm(QMarginsF(10, 10, 10, 10));
}

ReportBand* DesignEditing::addBand(ReportPage& page, BandKind kind)
{
    ReportBand* band = m_design.addBand(page, kind);
    band->setRect(QRectF(0, 0, page.printableSizePx().width(), kind == BandKind::MasterData ? 18.9 : 20));
    // value(0) gives an empty name when the design has no data sets, where at(0) would be out of
    // range.
    if (band->isData())
        band->setDataSetName(m_design.dataSetNames().value(0));
    return band;
}

ReportNode* DesignEditing::addObject(ReportNode& band, NodeKind kind)
{
    ReportNode* node = m_design.addObject(band, kind);
    // At most 100 pixels, less in a narrower band, and never below 1: a band 718 wide gives 100,
    // one 60 wide gives 60, one without width gives 1.
    const double width = std::min(100.0, std::max(1.0, band.width()));
    switch (kind) {
    case NodeKind::Line: {
        // A line is kept as a frame with its top side alone on a rectangle without height, so it
        // starts out horizontal.
        node->setRect(QRectF(0, 0, width, 0));
        ReportFrame frame;
        frame.sides = ReportFrame::Top;
        static_cast<LineObject*>(node)->setFrame(frame);
        break;
    }
    case NodeKind::Text: {
        node->setRect(QRectF(0, 0, width, 18.9));
        ReportFont font;
        font.family = QStringLiteral("Arial");
        font.pointSize = 10;
        static_cast<TextObject*>(node)->setFont(font);
        break;
    }
    default: node->setRect(QRectF(0, 0, width, 18.9)); break;
    }
    return node;
}

bool DesignEditing::remove(ReportNode& node)
{
    return m_design.removeNode(node);
}

QString DesignEditing::value(const ReportNode& node, Property property) const
{
    using P = Property;
    // Either pointer is null when the node is of another class; the properties that need it then
    // read as an empty text.
    const auto* text = dynamic_cast<const TextObject*>(&node);
    const auto* band = dynamic_cast<const ReportBand*>(&node);
    switch (property) {
    case P::Name: return node.name();
    case P::Left: return ReportNode::numberText(node.left());
    case P::Top: return ReportNode::numberText(node.top());
    case P::Width: return ReportNode::numberText(node.width());
    case P::Height: return ReportNode::numberText(node.height());
    case P::Visible: return flagText(node.isVisible());
    case P::Text: return text ? text->text() : QString();
    case P::FontName: return text ? text->font().family : QString();
    case P::FontSize: return text ? ReportNode::numberText(text->font().pointSize) : QString();
    case P::FontBold: return text ? flagText(text->font().bold) : QString();
    case P::FontColor: return text ? colorText(text->font().color) : QString();
    case P::HAlign: return text ? kHAlign[static_cast<int>(text->hAlign())] : QString();
    case P::VAlign: return text ? kVAlign[static_cast<int>(text->vAlign())] : QString();
    case P::FrameSides: return QString::number(ReportFrame::read(node).sides);
    case P::FrameWidth: return ReportNode::numberText(ReportFrame::read(node).width);
    case P::FillColor: return colorText(readColor(node, QStringLiteral("Color")));
    case P::DisplayFormat: return text ? text->formatString() : QString();
    case P::Highlight: return text ? text->highlightCondition() : QString();
    case P::DataSet: return band ? band->dataSetName() : QString();
    case P::Condition: return band ? band->condition() : QString();
    case P::StartNewPage: return band ? flagText(band->startNewPage()) : QString();
    }
    return QString();
}

QString DesignEditing::setValue(ReportNode& node, Property property, const QString& input)
{
    using P = Property;
    auto* text = dynamic_cast<TextObject*>(&node);
    auto* band = dynamic_cast<ReportBand*>(&node);
    double number = 0;
    bool on = false;
    const QString name = propertyCaption(property);
    // This first switch checks the input and the second one writes it, so a refused value leaves
    // the node as it was. Two properties differ: the name is checked and set right here, and an
    // alignment is looked up only in the second switch, just before it is set.
    switch (property) {
    case P::Name: {
        const QString n = input.trimmed();
        if (n.isEmpty())
            return QStringLiteral("Ad boş olamaz");
        // The search may find the node itself, and giving it its own name again is no clash.
        ReportNode* other = m_design.findObject(n);
        if (other && other != &node)
            return QStringLiteral("%1 adı kullanılıyor").arg(n);
        node.setName(n);
        return QString();
    }
    case P::Left:
    case P::Top:
    case P::Width:
    case P::Height:
    case P::FontSize:
    case P::FrameWidth:
        if (!readNumber(input, &number))
            return QStringLiteral("%1: sayı değil: %2").arg(name, input);
        // Typed negatives are refused, whereas move() stops at 0. Zero passes for positions, sizes
        // and frame widths, but not for a font size.
        if (number < 0)
            return QStringLiteral("%1 eksi olamaz: %2").arg(name, input);
        if (property == P::FontSize && number == 0)
            return QStringLiteral("%1 sıfır olamaz").arg(name);
        break;
    case P::Visible:
    case P::FontBold:
    case P::StartNewPage:
        if (!readFlag(input, &on))
            return QStringLiteral("%1: Evet ya da Hayır olmalı: %2").arg(name, input);
        break;
    case P::FontColor:
    case P::FillColor:
        if (!input.trimmed().isEmpty() && !QColor::isValidColorName(input.trimmed()))
            return QStringLiteral("%1: renk değil: %2").arg(name, input);
        break;
    case P::FontName:
        // Checked before the node's class is looked at, so an unknown family on a shape gives the
        // font message and not the one about a missing property.
        if (!m_fontKnown(input.trimmed()))
            return QStringLiteral("Bilinmeyen yazı tipi: %1").arg(input);
        break;
    case P::FrameSides:
        // The sides are a set of bits given as one whole number from 0 (none) to 15 (all). "3,5"
        // fails because its floor is 3, so the cast to int below loses nothing.
        if (!readNumber(input, &number) || number < 0 || number > int(ReportFrame::All) || number != std::floor(number))
            return QStringLiteral("%1: 0 ile 15 arası olmalı: %2").arg(name, input);
        break;
    default: break;
    }

    switch (property) {
    case P::Name: break;
    case P::Left: node.setLeft(number); break;
    case P::Top: node.setTop(number); break;
    case P::Width: node.setWidth(number); break;
    case P::Height: node.setHeight(number); break;
    case P::Visible: node.setVisible(on); break;
    case P::FrameSides: {
        // Read, changed in one part and written back whole, so that setting the sides keeps the
        // width, and the other way round below.
        ReportFrame frame = ReportFrame::read(node);
        frame.sides = int(number);
        frame.write(node);
        break;
    }
    case P::FrameWidth: {
        ReportFrame frame = ReportFrame::read(node);
        frame.width = number;
        frame.write(node);
        break;
    }
    case P::FillColor: writeColor(node, QStringLiteral("Color"), input.trimmed().isEmpty() ? QColor() : QColor(input.trimmed())); break;
    case P::DataSet:
        if (band)
            band->setDataSetName(input.trimmed());
        break;
    case P::Condition:
        if (band)
            band->setCondition(input.trimmed());
        break;
    case P::StartNewPage:
        if (band)
            band->setStartNewPage(on);
        break;
    default: {
        // What is left belongs to text objects alone, so nodes of other classes are turned away
        // before any write.
        if (!text)
            return QStringLiteral("%1 bu nesnede yok").arg(name);
        // A copy: each font case changes one part and sets the whole font again, which keeps the
        // other parts.
        ReportFont font = text->font();
        switch (property) {
        case P::Text: text->setText(input); break;
        case P::FontName: font.family = input.trimmed(); text->setFont(font); break;
        case P::FontSize: font.pointSize = number; text->setFont(font); break;
        case P::FontBold: font.bold = on; text->setFont(font); break;
        case P::FontColor: font.color = QColor(input.trimmed()); text->setFont(font); break;
        case P::HAlign:
        case P::VAlign: {
            const bool horizontal = property == P::HAlign;
            const int index = horizontal ? indexOf(input, kHAlign, kHAlignCaption, 4) : indexOf(input, kVAlign, kVAlignCaption, 3);
            if (index < 0)
                return QStringLiteral("%1: geçersiz hizalama: %2").arg(name, input);
            if (horizontal)
                text->setHAlign(static_cast<TextObject::HAlign>(index));
            else
                text->setVAlign(static_cast<TextObject::VAlign>(index));
            break;
        }
        case P::DisplayFormat:
            // The kind has to fit the format string. An empty format goes back to plain text; a
            // format on a plain text makes it numeric; a kind that is already something else
            // stays, so editing the format of a date does not turn it into a number.
            text->setFormatString(input);
            if (input.isEmpty())
                text->setFormatKind(TextObject::FormatKind::Text);
            else if (text->formatKind() == TextObject::FormatKind::Text)
                text->setFormatKind(TextObject::FormatKind::Numeric);
            break;
        case P::Highlight: text->setHighlightCondition(input); break;
        default: break;
        }
    }
    }
    return QString();
}

void DesignEditing::move(ReportNode& node, double dx, double dy)
{
    if (dynamic_cast<ReportBand*>(&node) || dynamic_cast<ReportPage*>(&node))
        return;
    // Each axis stops at 0 by itself: at left 5 a move by -8 gives 0, while the top still follows
    // dy. Nothing limits the move to the right or downwards.
    node.setLeft(std::max(0.0, node.left() + dx));
    node.setTop(std::max(0.0, node.top() + dy));
}

QString DesignEditing::setPaper(ReportPage& page, double widthMm, double heightMm, bool landscape)
{
    // Written as a negated comparison so that NaN is refused along with zero and negative sizes.
    if (!(widthMm > 0) || !(heightMm > 0))
        return QStringLiteral("Kağıt boyutu sıfırdan büyük olmalı");
    // The sides are sorted first, so their order in the call does not matter: 297 by 210 gives 210
    // by 297 upright and 297 by 210 in landscape. Size and orientation attribute are set together
    // and have to agree.
    const QSizeF portrait(std::min(widthMm, heightMm), std::max(widthMm, heightMm));
    page.setPaperSizeMm(landscape ? portrait.transposed() : portrait);
    page.setAttribute(QStringLiteral("Orientation"), landscape ? QStringLiteral("poLandscape") : QStringLiteral("poPortrait"));
    return QString();
}

QString DesignEditing::setMargins(ReportPage& page, double left, double top, double right, double bottom)
{
    // Measured against the paper the page has now, so a new paper size must be set before its
    // margins.
    const QSizeF paper = page.paperSizeMm();
    if (left < 0 || top < 0 || right < 0 || bottom < 0)
        return QStringLiteral("Kenar boşlukları eksi olamaz");
    // Equal is refused too, since no printable area would remain: 105 and 105 on paper 210 wide
    // fail.
    if (left + right >= paper.width() || top + bottom >= paper.height())
        return QStringLiteral("Kenar boşlukları kağıttan büyük");
    page.setMarginsMm(QMarginsF(left, top, right, bottom));
    return QString();
}

QStringList DesignEditing::variableNames() const
{
    // The three fixed names come first and win over the design's own: a variable "sqld" is not
    // listed a second time.
    QStringList names{QStringLiteral("SQLD"), QStringLiteral("MFIELD"), QStringLiteral("DFIELD")};
    for (const ReportVariable& v : m_design.variables()) {
        if (!names.contains(v.name, Qt::CaseInsensitive))
            names.append(v.name);
    }
    return names;
}

} // namespace velmora::report
