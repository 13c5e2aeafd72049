#pragma once

#include "reports/text/ReportRowSource.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace velmora {

// A column of the result grid from which the report template is built.
struct TemplateColumn {
    QString fieldName;
    QString caption;
    int pixelWidth = 0;
    ReportFieldKind kind = ReportFieldKind::Text;
    bool visible = true;
};

// The program's own classic report template: the heading block and the column block
// (caption line, dash line, detail line) built from the visible grid columns.
class ClassicReportTemplate {
public:
    // The lines appended after the statement line.
    static QStringList build(const std::vector<TemplateColumn>& columns);
};

} // namespace velmora
