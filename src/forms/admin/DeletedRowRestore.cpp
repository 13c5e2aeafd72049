/*
 * Rebuilds an INSERT statement from the text of an audit row and runs it. insertStatement splits
 * the content with lines, looks each name up among the table's present columns and has literal
 * turn the text into SQL by the column's kind, with dateLiteral for dates and times. It writes
 * nothing itself: a date that cannot be read raises AppError while the text is still being built,
 * and only execute changes the table.
 */
#include "forms/admin/DeletedRowRestore.h"

#include "core/data/TVelmoraDB.h"
#include "core/data/SqlDialect.h"
#include "core/datamodule/QueryUtilities.h"
#include "core/datamodule/SqlHelpers.h"
#include "core/logs/ErrorLog.h"
#include "platform/Errors.h"
#include "platform/FormatSettings.h"
#include "platform/dataset/DataSet.h"

namespace velmora {

namespace {

// The day zero of the platform, which the audit text of a time-only value carries.
const QString DayZero = QStringLiteral("30.12.1899");

// Gives an invalid QDateTime when neither time format fits, which dateLiteral takes as unreadable.
QDateTime readDateTime(const QString& text)
{
    const FormatSettings& formats = FormatSettings::current();
    for (const QString& timeFormat : {formats.longTimeFormat, formats.shortTimeFormat}) {
        const QDateTime value =
            QDateTime::fromString(text, formats.shortDateFormat + QLatin1Char(' ') + timeFormat);
        if (value.isValid())
            return value;
    }
    return {};
}

QTime readTime(const QString& text)
{
    const FormatSettings& formats = FormatSettings::current();
    for (const QString& timeFormat : {formats.longTimeFormat, formats.shortTimeFormat}) {
        const QTime value = QTime::fromString(text, timeFormat);
        if (value.isValid())
            return value;
    }
    return {};
}

QString dateLiteral(const DataField& column, const QString& logged)
{
    // "30.12.1899 14:22:10" becomes "14:22:10", whose first colon is at index 2, so it is read as
    // a time; in "28.12.2007 10:06:02" the colon comes at index 13 and the date branches are
    // tried. The day zero alone leaves nothing and gives an empty literal.
    const QString value = QString(logged).remove(DayZero).trimmed();
    if (value.isEmpty())
        return {};
    // A time of day alone ("14:22:10").
    if (value.indexOf(QLatin1Char(':')) == 2) {
        const QTime time = readTime(value);
        if (time.isValid())
            return SqlDialect::quoteText(time.toString(QStringLiteral("HH:mm:ss")));
    } else if (const QDate date = parseShortDate(value); date.isValid()) {
        return SQLDate(date);
    } else if (const QDateTime stamp = readDateTime(value); stamp.isValid()) {
        return SQLDateTime(stamp);
    }
    throw AppError(QStringLiteral("%1 alanının değeri '%2' tarih olarak okunamadı.").arg(column.fieldName(), value));
}

} // namespace

QList<DeletedRowRestore::Line> DeletedRowRestore::lines(const QString& content)
{
    QList<Line> result;
    bool continues = false; // whether the last piece read was a field line
    for (const QString& text : content.split(QLatin1Char('\r'))) {
        // Every field line begins with its name, so a piece that begins with a line feed is
        // the rest of a value holding CR LF, which the row's line ends cut.
        if (continues && text.startsWith(QLatin1Char('\n'))) {
            // The CR taken away by split is put back, so a value of two lines is whole again.
            // continues stays true, so further pieces join the same value; it is true only after
            // an append, so result has a last line here.
            result.last().value += QLatin1Char('\r') + text;
            continue;
        }
        const qsizetype colon = text.indexOf(QLatin1Char(':'));
        continues = colon >= 0;
        if (colon < 0)
            continue;
        result.append({text.left(colon), text.mid(colon + 1)});
    }
    // Trimming waits until the pieces are joined, so line breaks inside a value stay and only its
    // ends lose blanks.
    for (Line& line : result) {
        line.name = line.name.trimmed();
        line.value = line.value.trimmed();
    }
    return result;
}

QString DeletedRowRestore::literal(const DataField& column, const QString& value)
{
    const FieldKind kind = column.kind();
    if (FieldKinds::isNumeric(kind)) {
        double number = 0;
        if (!tryParseFloat(value, &number))
            number = 0;
        return SQLFloat(number);
    }
    if (kind == FieldKind::Boolean) {
        if (value.toUpper() == QLatin1String("TRUE"))
            return QStringLiteral("1");
        if (value.toUpper() == QLatin1String("FALSE"))
            return QStringLiteral("0");
        return SqlDialect::quoteText(value);
    }
    if (FieldKinds::isDateTime(kind))
        return dateLiteral(column, value);
    return SqlDialect::quoteText(value);
}

QString DeletedRowRestore::insertStatement(const QString& table, const QString& content, const DataSet& columns)
{
    QStringList names;
    QStringList values;
    for (const Line& line : lines(content)) {
        if (line.value.isEmpty())
            continue;
        const DataField* column = columns.findField(line.name);
        // The audit text may name a column the table no longer has; it is dropped without an
        // error, as is a field that is not a data field.
        if (!column || !column->isData() || column->isAutoIncrement())
            continue;
        const QString value = literal(*column, line.value);
        if (value.isEmpty()) // a date that was only the day zero
            continue;
        // Name and value are added together, after the last skip, so the two lists stay equally
        // long and in step.
        names.append(bracketed(column->fieldName()));
        values.append(value);
    }
    if (names.isEmpty())
        throw AppError(QStringLiteral("Kayıtta tabloya yazılacak bir değer yok."));
    return QStringLiteral(" INSERT INTO ") + bracketed(table) + u'(' + names.join(u',') + u')' + QStringLiteral(" VALUES (")
        + values.join(u',') + QStringLiteral(") ");
}

void DeletedRowRestore::execute(TVelmoraDB& db, const QString& statement)
{
    db.ensureConnected();
    // A transaction already open belongs to the caller: it is neither committed nor rolled back
    // here.
    const bool own = !db.inTransaction();
    if (own)
        db.beginTransaction();
    try {
        db.executeStatement(statement);
    } catch (const AppError&) {
        if (own) {
            try {
                // A failing rollback is only logged, so the caller gets the error of the statement
                // itself, rethrown below.
                db.rollbackTransaction();
            } catch (const AppError& rollback) {
                WriteErrorLog(rollback.message());
            }
        }
        throw;
    }
    if (own)
        db.commitTransaction();
}

QString DeletedRowRestore::bracketed(const QString& name)
{
    return SqlDialect::tsql().quoteIdentifier(name);
}

} // namespace velmora
