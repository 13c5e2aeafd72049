#pragma once

#include <QString>

namespace velmora {

class ReportServices;

// The SQL statement a layout carries on the line after its marker line.
class LayoutStatement {
public:
    // A line with fifteen ">" anywhere is a marker line.
    static bool isMarker(const QString& line);
    // Every "BUGUN" becomes the program date literal; the open query form's extra condition
    // text is inserted after every "WHERE".
    static QString prepare(const QString& statement, ReportServices& services);
    // After every "WHERE" (upper case, as written) and the one character that follows it,
    // the condition and " AND " are inserted.
    static QString insertAfterWhere(const QString& statement, const QString& condition);
};

} // namespace velmora
