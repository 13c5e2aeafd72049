#include "platform/report/DesignVocabulary.h"

#include <QHash>

namespace velmora::report::DesignVocabulary {

namespace {

struct ElementEntry {
    const char* name;
    NodeKind node;
    BandKind band;
};

// The first entry of a kind is the name new elements are written under.
const ElementEntry kElements[] = {
    {"TfrxReport", NodeKind::Report, BandKind::None},
    {"TfrxDataPage", NodeKind::DataPage, BandKind::None},
    {"TfrxReportPage", NodeKind::ReportPage, BandKind::None},
    {"TfrxDMPPage", NodeKind::DotMatrixPage, BandKind::None},
    {"TfrxReportTitle", NodeKind::Band, BandKind::ReportTitle},
    {"TfrxReportSummary", NodeKind::Band, BandKind::ReportSummary},
    {"TfrxPageHeader", NodeKind::Band, BandKind::PageHeader},
    {"TfrxPageFooter", NodeKind::Band, BandKind::PageFooter},
    {"TfrxHeader", NodeKind::Band, BandKind::Header},
    {"TfrxFooter", NodeKind::Band, BandKind::Footer},
    {"TfrxMasterData", NodeKind::Band, BandKind::MasterData},
    {"TfrxDetailData", NodeKind::Band, BandKind::DetailData},
    {"TfrxSubdetailData", NodeKind::Band, BandKind::SubdetailData},
    {"TfrxGroupHeader", NodeKind::Band, BandKind::GroupHeader},
    {"TfrxGroupFooter", NodeKind::Band, BandKind::GroupFooter},
    {"TfrxChild", NodeKind::Band, BandKind::Child},
    {"TfrxMemoView", NodeKind::Text, BandKind::None},
    {"TfrxDMPMemoView", NodeKind::DotMatrixText, BandKind::None},
    {"TfrxPictureView", NodeKind::Picture, BandKind::None},
    {"TfrxLineView", NodeKind::Line, BandKind::None},
    {"TfrxDMPLineView", NodeKind::Line, BandKind::None},
    {"TfrxShapeView", NodeKind::Shape, BandKind::None},
    {"TfrxCheckBoxView", NodeKind::CheckBox, BandKind::None},
    {"TfrxGradientView", NodeKind::Gradient, BandKind::None},
    {"TfrxBarCodeView", NodeKind::Barcode, BandKind::None},
    {"TfrxBarcode2DView", NodeKind::Barcode, BandKind::None},
    {"TfrxRichView", NodeKind::RichText, BandKind::None},
    {"TfrxADOQuery", NodeKind::Query, BandKind::None},
};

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
    default: return QColor(0, 0, 0);
    }
}

} // namespace

NodeKind nodeKind(const QString& elementName)
{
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
    return element.startsWith(QLatin1String("Tfrx")) ? element.mid(4) : QStringLiteral("None");
}

QColor colorFromNumber(qint64 number)
{
    if (number == kNoColor)
        return QColor();
    if (number < 0) // 0x800000nn as a signed 32-bit number
        return systemColor(static_cast<int>(number & 0xFF));
    return QColor(static_cast<int>(number & 0xFF), static_cast<int>((number >> 8) & 0xFF),
                  static_cast<int>((number >> 16) & 0xFF));
}

qint64 numberFromColor(const QColor& color)
{
    if (!color.isValid())
        return kNoColor;
    return qint64(color.red()) | (qint64(color.green()) << 8) | (qint64(color.blue()) << 16);
}

} // namespace velmora::report::DesignVocabulary
