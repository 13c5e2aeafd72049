#pragma once

#include <QColor>
#include <QString>

namespace velmora::report {

// What a design element is. Designs name their elements after the designer's classes; this
// table is the one place that maps those names (and the colour numbers below) to our kinds.
enum class NodeKind {
    Unknown, // kept and written back, never printed
    Report,
    DataPage,
    ReportPage,
    DotMatrixPage,
    Band,
    Text,
    DotMatrixText,
    Picture,
    Line,
    Shape,
    CheckBox,
    Gradient,
    Barcode,
    RichText,
    Query, // a query of the data page: its SQL runs through the host
};

enum class BandKind {
    None,
    ReportTitle,
    ReportSummary,
    PageHeader,
    PageFooter,
    Header,
    Footer,
    MasterData,
    DetailData,
    SubdetailData,
    GroupHeader,
    GroupFooter,
    Child,
};

namespace DesignVocabulary {

NodeKind nodeKind(const QString& elementName);
BandKind bandKind(const QString& elementName);
// The element name a new node of this kind is written under.
QString elementName(NodeKind kind);
QString elementName(BandKind kind);
// A short English name for dumps and messages: "MasterData", "Text".
QString kindName(BandKind kind);
// The Turkish caption the design editor shows for an element's kind ("Ana Veri" for
// TfrxMasterData); the element name itself when it is not one of ours. Files keep the names.
QString caption(const QString& elementName);
QString caption(BandKind kind);

// Windows colour numbers: 0x00BBGGRR, the "none" colour, and system colours (negative numbers).
QColor colorFromNumber(qint64 number);
qint64 numberFromColor(const QColor& color); // an invalid colour writes "none"
inline constexpr qint64 kNoColor = 0x1FFFFFFF;

} // namespace DesignVocabulary
} // namespace velmora::report
