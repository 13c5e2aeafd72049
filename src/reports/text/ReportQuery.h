#pragma once

#include <QString>

namespace velmora {

class ReportRowSource;

// The shared query of the standard data module (`q`) as the text report engine uses it:
// a statement of a layout runs on it and its rows become the detail rows. The engine holds
// on to rows(), so a caller that passed the same object as master sees the new rows too.
class ReportQuery {
public:
    virtual ~ReportQuery() = default;

    // Runs the statement as `RunSQL` does: a text with "SELECT" within its first three
    // characters is opened and its rows read; anything else is executed and leaves no rows.
    // Errors are raised.
    virtual void RunSQL(const QString& statement) = 0;
    virtual ReportRowSource& rows() = 0;
};

} // namespace velmora
