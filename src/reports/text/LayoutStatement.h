#pragma once

#include <QString>

namespace velmora {

class ReportServices;

// The SQL statement a layout carries on the line after its marker line.
class LayoutStatement {
public:
    // A line with fifteen ">" anywhere is a marker line.
    static bool isMarker(const QString& line);
    // The statement as it runs: one statement only, BUGUN by the layouts' rule
    // (ProgramDateRule::Layout), the open query form's conditions ANDed to its own WHERE
    // (see StoredStatement::addConditions). Raises AppError naming the layout where the
    // statement is more than one or cannot take the conditions.
    static QString prepare(const QString& statement, ReportServices& services, const QString& layoutName);
};

} // namespace velmora
