/*
 * Writes the SQL fragments and converts the values that differ between SQL Server and the local
 * SQLite file, choosing by a single flag and keeping no other state. Row limits are checked by
 * RowLimit before they enter a clause. On SQLite, literals and bound values get their date text
 * from the same digit writer, so they match character for character, and its fixed width makes
 * text order the same as time order.
 */
#include "core/data/SqlDialect.h"

#include "platform/Errors.h"

#include <QRegularExpression>

namespace velmora {
namespace {

// "25" or "(25)" as a plain count; empty when the top is not one.
QString plainCount(const QString& top)
{
    // A percentage does not match, which is how limitClause comes to leave it out.
    static const QRegularExpression count(QStringLiteral("^\\s*\\(?\\s*(\\d+)\\s*\\)?\\s*$"));
    const auto match = count.match(top);
    return match.hasMatch() ? match.captured(1) : QString();
}

// "yyyy-MM-dd HH:mm:ss" written from the digits, as QDateTime::toString writes it; empty
// where that format takes more than digits (an invalid day or time, a year outside 1-9999).
QString digitsText(const QDate& date, const QTime& time)
{
    if (!date.isValid() || !time.isValid() || date.year() < 1 || date.year() > 9999)
        return QString();
    // The length is fixed: 14 digits and 5 separators. Every character is written below, so the
    // text needs no initial fill.
    QString text(19, Qt::Uninitialized);
    QChar* out = text.data();
    // Fills the digits from the right and then moves past them, so 7 over two digits becomes "07".
    // An after of 0 writes no separator, which keeps the seconds from running past the end.
    const auto number = [&out](int value, int digits, char after) {
        for (int i = digits - 1; i >= 0; --i, value /= 10)
            out[i] = QLatin1Char(char('0' + value % 10));
        out += digits;
        if (after)
            *out++ = QLatin1Char(after);
    };
    number(date.year(), 4, '-');
    number(date.month(), 2, '-');
    number(date.day(), 2, ' ');
    number(time.hour(), 2, ':');
    number(time.minute(), 2, ':');
    number(time.second(), 2, 0);
    return text;
}

// A day and a time in the storage form without a local QDateTime, whose every construction
// looks the time zone up.
QString storageText(const QDate& date, const QTime& time)
{
    // An empty result means that the digits alone cannot express the value; sqliteDateTimeText
    // then formats it through QDateTime.
    const QString text = digitsText(date, time);
    return text.isEmpty() ? SqlDialect::sqliteDateTimeText(QDateTime(date, time)) : text;
}

} // namespace

QString SqlDialect::readHint() const
{
    return m_sqlServer ? QStringLiteral(" WITH(NOLOCK) ") : QString();
}

static QRegularExpressionMatch rowLimitMatch(const QString& top)
{
    // The first group holds the digits and the second the word PERCENT, empty for a plain count.
    static const QRegularExpression limit(QStringLiteral("^\\s*\\(?\\s*(\\d+)\\s*\\)?\\s*(PERCENT)?\\s*$"),
                                          QRegularExpression::CaseInsensitiveOption);
    return limit.match(top);
}

// Empty text gives false here, although RowLimit accepts it as no limit.
bool IsRowLimit(const QString& top)
{
    return rowLimitMatch(top).hasMatch();
}

// The result is rebuilt from the captured digits and a fixed word, so "(10) percent" becomes "10
// PERCENT" and none of the caller's other characters reach the statement.
QString RowLimit(const QString& top)
{
    if (top.trimmed().isEmpty())
        return QString();
    const QRegularExpressionMatch match = rowLimitMatch(top);
    if (!match.hasMatch())
        throw AppError(QStringLiteral("Geçersiz kayıt sınırı") + QStringLiteral(": ") + top);
    return match.captured(2).isEmpty() ? match.captured(1) : match.captured(1) + QStringLiteral(" PERCENT");
}

QString SqlDialect::topClause(const QString& top) const
{
    // Checked before the dialect is looked at, so a malformed limit raises on the local file too,
    // where this clause is empty.
    const QString limit = RowLimit(top);
    if (!m_sqlServer || limit.isEmpty())
        return QString();
    return QStringLiteral("TOP ") + limit + QLatin1Char(' ');
}

QString SqlDialect::limitClause(const QString& top) const
{
    if (m_sqlServer || RowLimit(top).isEmpty())
        return QString();
    // "(25)" gives LIMIT 25. "10 PERCENT" passes RowLimit but has no plain count, so the statement
    // goes without a limit.
    const QString count = plainCount(top);
    return count.isEmpty() ? QString() : QStringLiteral(" LIMIT ") + count;
}

// The closing character is doubled inside the name so that it cannot end the identifier early: A]B
// becomes [A]]B] on SQL Server.
QString SqlDialect::quoteIdentifier(const QString& name) const
{
    if (m_sqlServer)
        return QLatin1Char('[') + QString(name).replace(QLatin1Char(']'), QLatin1String("]]")) + QLatin1Char(']');
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

QString SqlDialect::quoteText(const QString& text)
{
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}

QString SqlDialect::dateLiteral(const QDate& date) const
{
    if (m_sqlServer)
        return QLatin1Char('\'') + date.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('\'');
    return QLatin1Char('\'') + storageText(date, QTime(0, 0)) + QLatin1Char('\'');
}

QString SqlDialect::dateTimeLiteral(const QDateTime& value) const
{
    if (m_sqlServer)
        return QLatin1Char('\'') + value.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + QLatin1Char('\'');
    return QLatin1Char('\'') + sqliteDateTimeText(value) + QLatin1Char('\'');
}

QString SqlDialect::timeLiteral(const QString& serverText, const QTime& time) const
{
    if (m_sqlServer)
        return quoteText(serverText);
    // The same day zero as in bindValue, so a time written as a literal equals the same time bound
    // as a value.
    return QLatin1Char('\'') + storageText(QDate(1899, 12, 30), time) + QLatin1Char('\'');
}

// T-SQL requires a name for a derived table, hence the alias.
QString SqlDialect::countStatement(const QString& select)
{
    return QStringLiteral("SELECT COUNT(*) FROM (") + select + QStringLiteral(") AS COUNTED");
}

// The offset counts rows to skip: offset 50 with count 25 gives rows 51 to 75. The numbers are
// filled into the last piece only, so a percent sign in select or orderBy stays untouched.
QString SqlDialect::pageStatement(const QString& select, const QString& orderBy, int offset, int count)
{
    return select + QStringLiteral(" ORDER BY ") + orderBy + QStringLiteral(" OFFSET %1 ROWS FETCH NEXT %2 ROWS ONLY").arg(offset).arg(count);
}

QString SqlDialect::tableOfDatabase(const QString& serverName) const
{
    // Without a dot lastIndexOf gives -1, so mid starts at 0 and the whole name is kept.
    return m_sqlServer ? serverName : serverName.mid(serverName.lastIndexOf(QLatin1Char('.')) + 1);
}

// On the server the order of the two statements matters, as the second alters the table that the
// first creates. It is skipped once an index with the PK_ name exists, so both can be run again.
QStringList SqlDialect::createTableIfMissingStatements(const QString& table, const QString& keyColumn,
                                                      const QString& columnDefs) const
{
    const QString key = quoteIdentifier(keyColumn);
    if (m_sqlServer) {
        const QString full = QStringLiteral("[dbo].") + quoteIdentifier(table);
        const QString fullName = QLatin1Char('N') + quoteText(full);
        return {
            QStringLiteral("if not exists (select * from sysobjects where id = object_id(") + fullName
                + QStringLiteral(") and OBJECTPROPERTY(id, N'IsUserTable') = 1) CREATE TABLE ") + full
                + QStringLiteral(" ( ") + columnDefs,
            QStringLiteral("IF  NOT EXISTS (SELECT * FROM sys.indexes WHERE object_id = OBJECT_ID(") + fullName
                + QStringLiteral(") AND name = N") + quoteText(QStringLiteral("PK_") + table)
                + QStringLiteral(") ALTER TABLE ") + full + QStringLiteral(" WITH NOCHECK ADD CONSTRAINT ")
                + quoteIdentifier(QStringLiteral("PK_") + table) + QStringLiteral(" PRIMARY KEY  CLUSTERED ( ") + key
                + QStringLiteral(" ) ON [PRIMARY], CONSTRAINT ") + quoteIdentifier(QStringLiteral("IX_") + table)
                + QStringLiteral(" UNIQUE  NONCLUSTERED ( ") + key + QStringLiteral(" ) ON [PRIMARY]"),
        };
    }
    // Before the definitions' closing bracket, unless they name a key themselves (an INTEGER
    // PRIMARY KEY that numbers the rows).
    QString defs = columnDefs;
    // The last round bracket closes the table, even after a type such as NVARCHAR(10) or with "ON
    // [PRIMARY]" behind it. Without one the definitions stay as they are.
    const qsizetype close = defs.lastIndexOf(QLatin1Char(')'));
    // SQLite allows one primary key per table, so definitions that already name one get no second.
    if (!defs.contains(QLatin1String("PRIMARY KEY"), Qt::CaseInsensitive) && close >= 0)
        defs.insert(close, QStringLiteral(", CONSTRAINT ") + quoteIdentifier(QStringLiteral("PK_") + table)
                               + QStringLiteral(" PRIMARY KEY (") + key + QLatin1Char(')'));
    return {QStringLiteral("CREATE TABLE IF NOT EXISTS ") + quoteIdentifier(table) + QStringLiteral(" ( ") + defs};
}

QString SqlDialect::textColumnType(int size) const
{
    const QString type = QStringLiteral("NVARCHAR(%1)").arg(size);
    return m_sqlServer ? type : type + QStringLiteral(" COLLATE ") + collationName();
}

QString SqlDialect::memoColumnType() const
{
    return m_sqlServer ? QStringLiteral("NTEXT") : QStringLiteral("TEXT COLLATE ") + collationName();
}

QString SqlDialect::identityColumnType(bool isKey) const
{
    if (m_sqlServer)
        return QStringLiteral(" INT IDENTITY(1,1) NOT NULL ");
    // SQLite takes AUTOINCREMENT only on an INTEGER PRIMARY KEY column, so any other column needs
    // a different form.
    return isKey ? QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT") : QStringLiteral("INTEGER IDENTITY");
}

QVariant SqlDialect::bindValue(const QVariant& value) const
{
    // A null goes back unchanged and keeps its type, instead of being turned into a date text or a
    // 0.
    if (value.isNull())
        return value;
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return m_sqlServer ? value : QVariant(sqliteDateTimeText(value.toDateTime()));
    case QMetaType::QDate:
        // The server gets a day as a date-time at midnight, the local file as text ending in
        // 00:00:00.
        return m_sqlServer ? QVariant(QDateTime(value.toDate(), QTime(0, 0)))
                           : QVariant(storageText(value.toDate(), QTime(0, 0)));
    case QMetaType::QTime: {
        // A time alone is a date-time on day zero, as stored times are.
        const QDate dayZero(1899, 12, 30);
        return m_sqlServer ? QVariant(QDateTime(dayZero, value.toTime()))
                           : QVariant(storageText(dayZero, value.toTime()));
    }
    case QMetaType::Bool:
        return m_sqlServer ? value : QVariant(value.toBool() ? 1 : 0);
    default:
        return value;
    }
}

// Takes the day and time as the value itself shows them, without converting its time zone;
// milliseconds are dropped.
QString SqlDialect::sqliteDateTimeText(const QDateTime& value)
{
    const QString text = digitsText(value.date(), value.time());
    return text.isEmpty() ? value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : text;
}

} // namespace velmora
