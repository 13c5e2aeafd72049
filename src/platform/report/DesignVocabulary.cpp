/*
 * Translates between the element names and colour numbers found in design files and the enums and
 * QColor values the program works with. One constant array holds each name with its kinds and
 * caption. Lookups by name go through a hash built from that array, while lookups by kind scan the
 * array from the top, so the order of its rows matters. A name or kind without a row gives
 * Unknown, None, an empty string or the name itself, and does not raise an error.
 */
#include "platform/report/DesignVocabulary.h"

#include <QHash>

namespace velmora::report::DesignVocabulary {

namespace {

// One row of the vocabulary. Only rows whose node is Band carry a band other than None, and both
// elementName overloads rely on this to tell the two sorts of row apart.
struct ElementEntry {
    const char* name;
    NodeKind node;
    BandKind band;
    const char* caption; // UTF-8
};

// The first entry of a kind is the name new elements are written under; the caption is what
// the design editor shows for the kind.
const ElementEntry kElements[] = {
    {"TfrxReport", NodeKind::Report, BandKind::None, "Rapor"},
    {"TfrxDataPage", NodeKind::DataPage, BandKind::None, "Veri Sayfası"},
    {"TfrxReportPage", NodeKind::ReportPage, BandKind::None, "Sayfa"},
    {"TfrxDMPPage", NodeKind::DotMatrixPage, BandKind::None, "Nokta Vuruşlu Sayfa"},
    {"TfrxReportTitle", NodeKind::Band, BandKind::ReportTitle, "Rapor Başlığı"},
    {"TfrxReportSummary", NodeKind::Band, BandKind::ReportSummary, "Rapor Özeti"},
    {"TfrxPageHeader", NodeKind::Band, BandKind::PageHeader, "Sayfa Başlığı"},
    {"TfrxPageFooter", NodeKind::Band, BandKind::PageFooter, "Sayfa Altı"},
    {"TfrxHeader", NodeKind::Band, BandKind::Header, "Veri Başlığı"},
    {"TfrxFooter", NodeKind::Band, BandKind::Footer, "Veri Altı"},
    {"TfrxMasterData", NodeKind::Band, BandKind::MasterData, "Ana Veri"},
    {"TfrxDetailData", NodeKind::Band, BandKind::DetailData, "Detay Veri"},
    {"TfrxSubdetailData", NodeKind::Band, BandKind::SubdetailData, "Alt Detay Veri"},
    {"TfrxGroupHeader", NodeKind::Band, BandKind::GroupHeader, "Grup Başlığı"},
    {"TfrxGroupFooter", NodeKind::Band, BandKind::GroupFooter, "Grup Altı"},
    {"TfrxChild", NodeKind::Band, BandKind::Child, "Ek Bant"},
    {"TfrxMemoView", NodeKind::Text, BandKind::None, "Metin"},
    {"TfrxDMPMemoView", NodeKind::DotMatrixText, BandKind::None, "Nokta Vuruşlu Metin"},
    {"TfrxPictureView", NodeKind::Picture, BandKind::None, "Resim"},
    {"TfrxLineView", NodeKind::Line, BandKind::None, "Çizgi"},
    {"TfrxDMPLineView", NodeKind::Line, BandKind::None, "Nokta Vuruşlu Çizgi"},
    {"TfrxShapeView", NodeKind::Shape, BandKind::None, "Şekil"},
    {"TfrxCheckBoxView", NodeKind::CheckBox, BandKind::None, "İşaret Kutusu"},
    {"TfrxGradientView", NodeKind::Gradient, BandKind::None, "Renk Geçişi"},
    {"TfrxBarCodeView", NodeKind::Barcode, BandKind::None, "Barkod"},
    {"TfrxBarcode2DView", NodeKind::Barcode, BandKind::None, "İki Boyutlu Barkod"},
    {"TfrxRichView", NodeKind::RichText, BandKind::None, "Biçimli Metin"},
    {"TfrxADOQuery", NodeKind::Query, BandKind::None, "Sorgu"},
};

// Keys are lower-cased, so a caller must lower-case the name it looks up. The values point into
// kElements, which lives as long as the program.
const QHash<QString, const ElementEntry*>& byName()
{
    static const QHash<QString, const ElementEntry*> table = [] {
        QHash<QString, const ElementEntry*> t;
        for (const ElementEntry& e : kElements)
            t.insert(QString::fromLatin1(e.name).toLower(), &e);
        return t;
    }();
    return table;
}

// System colours (the high byte 0x80, written as negative numbers) as a classic desktop shows them.
QColor systemColor(int index)
{
    switch (index) {
    case 5:  return QColor(255, 255, 255); // window
    case 8:  return QColor(0, 0, 0);       // window text
    case 15: return QColor(240, 240, 240); // button face
    case 16: return QColor(160, 160, 160); // button shadow
    case 18: return QColor(0, 0, 0);       // button text
    case 13: return QColor(0, 120, 215);   // highlight
    case 14: return QColor(255, 255, 255); // highlight text
    // Any other system index shows as black.
    default: return QColor(0, 0, 0);
    }
}

} // namespace

NodeKind nodeKind(const QString& elementName)
{
    // A name without a row yields a null pointer here, which the next line turns into Unknown.
    const auto* e = byName().value(elementName.toLower());
    return e ? e->node : NodeKind::Unknown;
}

BandKind bandKind(const QString& elementName)
{
    const auto* e = byName().value(elementName.toLower());
    return e ? e->band : BandKind::None;
}

QString elementName(NodeKind kind)
{
    for (const ElementEntry& e : kElements) {
        // Band rows are skipped, so NodeKind::Band gives an empty string: the band kind is needed
        // to name a band. A kind with two rows takes the first, so Line gives TfrxLineView even
        // for a node read as TfrxDMPLineView.
        if (e.node == kind && e.band == BandKind::None)
            return QString::fromLatin1(e.name);
    }
    return QString();
}

QString elementName(BandKind kind)
{
    for (const ElementEntry& e : kElements) {
        if (e.band == kind && kind != BandKind::None)
            return QString::fromLatin1(e.name);
    }
    return QString();
}

QString kindName(BandKind kind)
{
    const QString element = elementName(kind);
    // Cuts the four-letter prefix: TfrxMasterData becomes MasterData. BandKind::None has an empty
    // element name, which fails the prefix test and gives "None".
    return element.startsWith(QLatin1String("Tfrx")) ? element.mid(4) : QStringLiteral("None");
}

QString caption(const QString& elementName)
{
    const auto* e = byName().value(elementName.toLower());
    return e ? QString::fromUtf8(e->caption) : elementName;
}

QString caption(BandKind kind)
{
    return caption(elementName(kind));
}

QColor colorFromNumber(qint64 number)
{
    // Must come before the byte masks, which would read 0x1FFFFFFF as white (255, 255, 255).
    if (number == kNoColor)
        return QColor();
    // The low byte is the system index: -2147483633 is 0x8000000F, so index 15, which gives (240,
    // 240, 240).
    if (number < 0) // 0x800000nn as a signed 32-bit number
        return systemColor(static_cast<int>(number & 0xFF));
    // Red sits in the lowest byte: 33023 is 0x0080FF, which gives red 255, green 128, blue 0.
    return QColor(static_cast<int>(number & 0xFF), static_cast<int>((number >> 8) & 0xFF),
                  static_cast<int>((number >> 16) & 0xFF));
}

qint64 numberFromColor(const QColor& color)
{
    if (!color.isValid())
        return kNoColor;
    // Alpha is dropped. A system colour does not return to its negative number: index 5 is read as
    // white and written as 16777215.
    return qint64(color.red()) | (qint64(color.green()) << 8) | (qint64(color.blue()) << 16);
}

} // namespace velmora::report::DesignVocabulary
