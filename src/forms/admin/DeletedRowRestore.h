#pragma once

#include <QList>
#include <QString>

namespace velmora {

class DataField;
class DataSet;
class TVelmoraDB;

// Puts a deleted row back into its table from the content of its audit row: one line per
// field, the name padded to 12 characters, ":", a blank and the value's text in the system's
// formats. Only the table's present columns are written, auto-increment ones and empty values
// left to the table's defaults; every value becomes a literal of its column's type.
class DeletedRowRestore {
public:
    struct Line {
        QString name;
        QString value;
    };

    // The "name : value" lines of the content (lines end with CR; a line without ":" is
    // skipped); name and value trimmed, the value whole after the first ":". A line that
    // begins with LF continues the value before it: a value holding CR LF keeps its lines.
    static QList<Line> lines(const QString& content);

    // The literal of a logged value for a column: numbers through SQLFloat (0 when the text
    // is not one), Booleans 1 or 0 for True or False (any other text quoted), dates and times
    // read in the short date and long or short time formats and written as T-SQL literals,
    // everything else quoted. AppError for a date or time that cannot be read.
    static QString literal(const DataField& column, const QString& value);

    // " INSERT INTO [table]([A],[B]) VALUES (a,b) " of the content for the columns of
    // columns (an open dataset of the table, without rows). AppError naming the reason when
    // a value does not fit its column or no value is left to write.
    static QString insertStatement(const QString& table, const QString& content, const DataSet& columns);

    // Runs the statement in a transaction of its own (unless one is open), so a refusal
    // leaves the table as it was; errors pass to the caller.
    static void execute(TVelmoraDB& db, const QString& statement);

    // A table or column name in brackets, "]" doubled: the statements are T-SQL, which the
    // local file runs through the translator.
    static QString bracketed(const QString& name);
};

} // namespace velmora
