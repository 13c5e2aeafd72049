#pragma once

#include "platform/report/ReportNode.h"

#include <vector>

namespace velmora::report {

// A band of a report page. Bands are laid out by kind (title, headers, data, footers, ...),
// never by their Top, which generated designs use as a running position.
class ReportBand : public ReportNode {
public:
    using ReportNode::ReportNode;

    BandKind bandKind() const { return DesignVocabulary::bandKind(elementName()); }
    bool isData() const;

    // Data bands: the data link they run over ("DataSetName", or "DataSet" in older designs).
    QString dataSetName() const;
    void setDataSetName(const QString& name) { setAttribute(QStringLiteral("DataSetName"), name); }
    // Group headers: the expression whose change starts a new group.
    QString condition() const { return attribute(QStringLiteral("Condition")); }
    void setCondition(const QString& c) { setAttribute(QStringLiteral("Condition"), c); }
    bool startNewPage() const { return flag(QStringLiteral("StartNewPage")); }
    void setStartNewPage(bool on) { setFlag(QStringLiteral("StartNewPage"), on); }
    // Grows with its growing objects.
    bool stretched() const { return flag(QStringLiteral("Stretched")); }
    void setStretched(bool on) { setFlag(QStringLiteral("Stretched"), on); }
    // The band printed right after this one, by name.
    QString childName() const { return attribute(QStringLiteral("Child")); }
    void setChildName(const QString& name) { setAttribute(QStringLiteral("Child"), name); }
    // Headers and group headers: printed again at the top of every new page of their data.
    bool reprintOnNewPage() const { return flag(QStringLiteral("ReprintOnNewPage")); }
    // Page headers and footers.
    bool printOnFirstPage() const { return flag(QStringLiteral("PrintOnFirstPage"), true); }
    bool printOnLastPage() const { return flag(QStringLiteral("PrintOnLastPage"), true); }
    // Data bands: rows side by side in this many columns, across then down (labels); 1 or less
    // prints one row a line.
    int columns() const;
    // A column's width and the space after it, in pixels; no width: the page's width shared out.
    double columnWidth() const { return number(QStringLiteral("ColumnWidth")); }
    double columnGap() const { return number(QStringLiteral("ColumnGap")); }

    std::vector<ReportNode*> objects() const;
};

} // namespace velmora::report
