#pragma once

#include <QString>
#include <QStringList>

namespace velmora {

class TVlmReportDesigner;

// The SQL of the design frame's editor made ready to run into its grid: the program date put
// in, one statement only, its fields read (at most one row) and the key its rows go by.
struct ReportDesignQuery {
    QString sql;
    QStringList fields;
    // The definition's key fields when the result has them, else its first field.
    QString keyField;

    // Raises before anything runs: a definition without a connection, a second statement
    // behind the first (it would run while the fields are read), an SQL the database refuses.
    // An empty editor gives an empty sql and no fields.
    static ReportDesignQuery prepare(const QString& editorText, const TVlmReportDesigner& definition);
};

} // namespace velmora
