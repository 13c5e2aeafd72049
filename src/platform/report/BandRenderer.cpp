/*
 * Turns report nodes into prepared items, ready to be placed on a page. What does not change from
 * row to row (look, rectangle, compiled text, number format) is worked out once by resolved() and
 * kept under the node's address; renderObject() copies that item and fills in the row's text or
 * picture. render() does this for a band's children and settles the band's height, while
 * renderObjects() does it for a loose list. Because of the cache, a change to a node after its
 * first rendering does not show while its entry is kept. Problems met on the way are gathered in
 * m_notes and m_leftOut.
 */
#include "platform/report/BandRenderer.h"

#include "platform/ProgramFolder.h"
#include "platform/DisplayFormat.h"
#include "platform/report/LibraryObject.h"
#include "platform/report/LineObject.h"
#include "platform/report/PictureFile.h"
#include "platform/report/PictureObject.h"
#include "platform/report/ReportBand.h"
#include "platform/report/ReportScope.h"
#include "platform/report/TextMeasurer.h"
#include "platform/report/TextObject.h"

#include <QDir>

#include <algorithm>
#include <bit>

namespace velmora::report {

namespace {

// The horizontal part is assigned and the vertical part is or-ed onto it, so the two switches
// cannot change places: Right with Center gives AlignRight | AlignVCenter.
Qt::Alignment alignmentOf(const TextObject& text)
{
    Qt::Alignment a;
    switch (text.hAlign()) {
    case TextObject::HAlign::Left: a = Qt::AlignLeft; break;
    case TextObject::HAlign::Right: a = Qt::AlignRight; break;
    case TextObject::HAlign::Center: a = Qt::AlignHCenter; break;
    case TextObject::HAlign::Justify: a = Qt::AlignJustify; break;
    }
    switch (text.vAlign()) {
    case TextObject::VAlign::Top: a |= Qt::AlignTop; break;
    case TextObject::VAlign::Bottom: a |= Qt::AlignBottom; break;
    case TextObject::VAlign::Center: a |= Qt::AlignVCenter; break;
    }
    return a;
}

// The most texts an object keeps for its later equal texts to share.
constexpr qsizetype kSharedTexts = 4096;

DisplayFormat displayFormatOf(const TextObject& text)
{
    DisplayFormat f;
    // The kind goes across by its number, so the text object's format kinds and
    // DisplayFormat::Kind must keep the same values; a kind added to or moved in one of them needs
    // the same change in the other.
    f.kind = static_cast<DisplayFormat::Kind>(text.formatKind());
    f.format = text.formatString();
    f.decimalSeparator = text.decimalSeparator();
    f.thousandSeparator = text.thousandSeparator();
    f.hideZeros = text.hideZeros();
    return f;
}

} // namespace

// Fills the cache entry on the node's first use and returns the kept one afterwards. Visibility is
// taken here too, so it is read once and not per row.
const BandRenderer::Resolved& BandRenderer::resolved(const ReportNode& node)
{
    const auto found = m_resolved.find(&node);
    if (found != m_resolved.end())
        return found->second;
    Resolved r;
    r.visible = node.isVisible();
    r.library = dynamic_cast<const LibraryObject*>(&node);
    r.compiled = m_scope.compiled(node);
    PreparedItem& item = r.item;
    PreparedLook& look = item.editLook();
    look.objectName = node.name();
    const auto* band = dynamic_cast<const ReportBand*>(node.parent());
    look.dataBand = band && band->isData();
    item.rect = node.rect();
    switch (node.kind()) {
    case NodeKind::Text:
    case NodeKind::RichText:
    case NodeKind::DotMatrixText: {
        const auto& text = static_cast<const TextObject&>(node);
        look.kind = PreparedKind::Text;
        look.font = text.font();
        look.fillColor = text.fillColor();
        look.frame = text.frame();
        look.alignment = alignmentOf(text);
        look.wordWrap = text.wordWrap();
        look.fixedPitch = text.isDotMatrix();
        r.format = displayFormatOf(text);
        if (r.format.kind == DisplayFormat::Kind::Numeric)
            look.numberFormat = r.format.format;
        r.stretch = text.stretch();
        // True when the whole text is a single expression that does not ask for a field's own
        // display text. The value then decides the text alone, so renderText can keep finished
        // texts by value. A literal such as "Total: " before the expression makes two segments and
        // turns this off.
        r.byValue = r.compiled && r.compiled->segments.size() == 1 && r.compiled->segments.front().expression
                    && !r.compiled->segments.front().fieldText;
        if (!text.highlightCondition().trimmed().isEmpty()) {
            // Copied after the rest of the look is filled in, so the highlighted look differs from
            // the plain one just in its font and, when a valid colour is set, its fill.
            PreparedLook highlighted = look;
            highlighted.font = text.highlightFont();
            if (text.highlightColor().isValid())
                highlighted.fillColor = text.highlightColor();
            r.highlightLook = new PreparedLook(highlighted);
            r.highlightSource = text.highlightCondition();
        }
        break;
    }
    case NodeKind::Line:
        look.kind = PreparedKind::Line;
        look.frame = static_cast<const LineObject&>(node).frame();
        break;
    case NodeKind::Shape: {
        const auto& shape = static_cast<const ShapeObject&>(node);
        look.kind = PreparedKind::Rectangle;
        look.shape = shape.shape();
        look.fillColor = shape.fillColor();
        look.frame = shape.frame();
        break;
    }
    case NodeKind::Picture: {
        const auto& picture = static_cast<const PictureObject&>(node);
        look.kind = PreparedKind::Picture;
        QByteArray data = picture.imageData();
        // Image data held in the design wins over the link; a relative link is taken from the
        // program folder.
        if (data.isEmpty() && !picture.fileLink().isEmpty()) {
            const QString link = picture.fileLink();
            const QString path = QDir::isAbsolutePath(link) ? link : programPath(link);
            // A missing file (a logo not put in place) draws nothing, as it always has.
            QString why;
            // The read happens while the entry is being made, so a refused file is noted once per
            // object and not once per row.
            if (PictureFile::read(path, &data, &why) == PictureFile::Outcome::Refused)
                m_notes << QStringLiteral("%1: %2 resmi basılmadı (%3).").arg(node.name(), path, why);
        }
        look.image = QImage::fromData(data);
        look.keepAspectRatio = picture.keepAspectRatio();
        // Image pixels count as report units one to one: a 120 by 80 image gives a 120 by 80
        // rectangle with its top left corner unmoved. Data that is empty or cannot be decoded
        // gives a null image, and the designed size stays.
        if (picture.autoSize() && !look.image.isNull())
            item.rect.setSize(look.image.size());
        break;
    }
    case NodeKind::CheckBox:
    case NodeKind::Gradient:
    case NodeKind::Barcode:
        // Drawn from their value as each row prints (renderObject).
        look.kind = PreparedKind::Picture;
        look.keepAspectRatio = false;
        break;
    default:
        // A kind with no drawing here is reported just when it would have shown; marking it
        // invisible makes renderObject skip it from then on.
        if (r.visible)
            leaveOut(node);
        r.visible = false;
    }
    return m_resolved.emplace(&node, std::move(r)).first->second;
}

// Makes a lookup key from a number without formatting it. The type is stored beside the bits, as
// an integer and a double can have equal bits and print differently. Signed values are widened
// with their sign, and floating ones go by their bit pattern, so 0.0 and -0.0 give different bits.
// Other types return false with the bits unset, and the key must not be used.
bool BandRenderer::numberKey(const QVariant& value, NumberKey* key)
{
    key->type = value.typeId();
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short: key->bits = static_cast<quint64>(value.toLongLong()); return true;
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::UShort: key->bits = value.toULongLong(); return true;
    case QMetaType::Double:
    case QMetaType::Float: key->bits = std::bit_cast<quint64>(value.toDouble()); return true;
    default: return false;
    }
}

// Builds the row's text from the compiled segments, picks the highlighted look, swaps the text for
// an equal kept one to save memory, and last fits the height. *grows is set for an object that
// stretches, even if its text turns out to fit.
void BandRenderer::renderText(const ReportNode& node, const Resolved& r, PreparedItem* item, bool* grows)
{
    NumberKey key;
    bool keyed = false; // a number in an object printed by value: its text is kept by its value
    bool known = false; // and that text was there
    if (const CompiledText* compiled = r.compiled) {
        QString out;
        for (const CompiledText::Segment& segment : compiled->segments) {
            if (!segment.expression) {
                out += segment.literal;
                continue;
            }
            QString shown;
            // A field's own display text is used as it stands, without the object's format; when
            // the scope gives none, the expression is evaluated like the others.
            if (segment.fieldText && m_scope.fieldDisplayText(*segment.expression, &shown)) {
                out += shown;
                continue;
            }
            const QVariant value = m_scope.evaluate(*segment.expression, node, segment.source);
            // The display format is the same all through a preparation: equal values, equal texts.
            if (r.byValue && (keyed = numberKey(value, &key))) {
                // A kept text replaces the whole of out, which is right because byValue means
                // there is just this one segment.
                if (const auto found = r.valueTexts.constFind(key); found != r.valueTexts.cend()) {
                    out = *found;
                    known = true;
                    continue;
                }
            }
            out += r.format.apply(value);
        }
        item->text = out;
        if (compiled->highlight
            && ExpressionEvaluator::isTrue(m_scope.evaluate(*compiled->highlight, node, r.highlightSource))) {
            // The look changes before the height is measured below, so a larger highlight font
            // gets the room it needs.
            item->setLook(r.highlightLook);
        }
    } else {
        item->text = static_cast<const TextObject&>(node).text();
    }
    // Line ends are made uniform before the text is kept, so texts found by value need no second
    // pass. A lone \r stays.
    if (item->text.contains(QLatin1Char('\r')))
        item->text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // A text equal to one the object printed before shares its memory (a value's known text does).
    if (!known) {
        if (item->text == r.lastText) {
            item->text = r.lastText;
        } else {
            // Once 4096 texts are kept, new ones are no longer added, though kept ones are still
            // found; a run of equal new texts still shares through lastText.
            if (const auto kept = r.texts.constFind(item->text); kept != r.texts.cend())
                item->text = *kept;
            else if (r.texts.size() < kSharedTexts)
                r.texts.insert(item->text);
            r.lastText = item->text;
        }
        if (keyed && r.valueTexts.size() < kSharedTexts)
            r.valueTexts.insert(key, item->text);
    }
    if (r.stretch != TextObject::Stretch::None) {
        *grows = true;
        const double needed = m_measurer.textHeight(item->text, item->font(), item->rect.width(), item->wordWrap());
        // The designed height is the least: from 20, a text needing 32 gives 32, and one needing
        // 12 leaves 20.
        if (r.stretch == TextObject::Stretch::ActualHeight || needed > item->rect.height())
            item->rect.setHeight(std::max(item->rect.height(), needed));
    }
}

// Returns false, leaving *item as it was, for a node that does not show. The item is a copy of the
// cached one, so the row's changes do not reach the next row.
bool BandRenderer::renderObject(const ReportNode& node, PreparedItem* item, bool* grows)
{
    const Resolved& r = resolved(node);
    if (!r.visible)
        return false;
    *item = r.item;
    if (const LibraryObject* library = r.library) {
        // Drawn at four times the report's resolution, so bars stay sharp in print and PDF.
        constexpr double kPictureScale = 4;
        QString value;
        if (const CompiledText* compiled = r.compiled) {
            for (const CompiledText::Segment& segment : compiled->segments) {
                value += segment.expression
                             ? ExpressionEvaluator::toText(m_scope.evaluate(*segment.expression, node, segment.source))
                             : segment.literal;
            }
        }
        item->editLook().image = library->draw(value, item->rect.size(), kPictureScale); // a look of its own
    } else if (item->kind() == PreparedItem::Kind::Text) {
        renderText(node, r, item, grows);
    }
    return true;
}

// Renders the children first and fits those that reach the bottom afterwards, as the final height
// is not known until the last child is measured.
RenderedBand BandRenderer::render(const ReportNode& band, double height, bool stretches)
{
    RenderedBand out;
    out.height = height;
    // Room for every object at once: a data band renders once a row.
    out.items.reserve(band.children().size());
    std::vector<bool> toBottom;
    toBottom.reserve(band.children().size());
    for (const auto& child : band.children()) {
        PreparedItem item;
        bool grows = false;
        if (!renderObject(*child, &item, &grows))
            continue;
        // With a band 40 high, a text at top 10 that grew to 50 ends at 60, so the band becomes
        // 60. Without stretches the given height stands, and the text's own rectangle may reach
        // past it.
        if (stretches && grows)
            out.height = std::max(out.height, item.rect.bottom());
        out.items.push_back(std::move(item));
        // Pushed in step with items, so the indexes match although skipped children add to neither
        // list.
        toBottom.push_back(resolved(*child).stretch == TextObject::Stretch::MaxHeight);
    }
    // Objects that grow to the band's bottom follow the band's final height.
    for (size_t i = 0; i < out.items.size(); ++i) {
        // Moves the bottom edge and leaves the top where it is: in a band 60 high, an object at
        // top 10 becomes 50 high.
        if (toBottom[i])
            out.items[i].rect.setBottom(out.height);
    }
    return out;
}

// Records an object once by name and element; unnamed ones go by element name alone, so several of
// one element share an entry.
void BandRenderer::leaveOut(const ReportNode& node)
{
    const QString name = node.name().isEmpty() ? node.elementName()
                                               : QStringLiteral("%1 (%2)").arg(node.name(), node.elementName());
    if (!m_leftOut.contains(name))
        m_leftOut << name;
}

// Objects that do not show are dropped, so positions in the result need not match those in the
// list. With no band to fit, grown texts keep their new height and nothing is drawn down to a
// common bottom.
std::vector<PreparedItem> BandRenderer::renderObjects(const std::vector<ReportNode*>& objects)
{
    std::vector<PreparedItem> out;
    for (const ReportNode* node : objects) {
        PreparedItem item;
        bool grows = false;
        if (renderObject(*node, &item, &grows))
            out.push_back(std::move(item));
    }
    return out;
}

} // namespace velmora::report
