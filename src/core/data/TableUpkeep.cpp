/*
 * Builds the SQL text for adding and widening columns and reading their defaults, and turns
 * catalogue defaults into field expressions. Nothing here runs a statement or keeps state: the
 * caller executes each text and passes results on. The type from columnTypeForField goes into
 * addColumnSql, and the one read by columnDataTypeSql goes into widenColumnSql. Rows of
 * columnDefaultsSql lead to defaultExpression, on SQLite by way of serverFormOfSqliteDefault.
 */
#include "core/data/TableUpkeep.h"

#include "platform/FormatSettings.h"

namespace velmora::TableUpkeep {

// size counts only for String and WideString; the other kinds ignore it. Check for an empty result
// before calling addColumnSql, which appends the type unchecked.
QString columnTypeForField(FieldKind kind, int size, const SqlDialect& dialect)
{
    const bool server = dialect.isSqlServer();
    switch (kind) {
    case FieldKind::Guid:
        return QStringLiteral("uniqueidentifier");
    case FieldKind::String:
    case FieldKind::WideString:
        return server ? QStringLiteral("NVarChar (%1)").arg(size) : dialect.textColumnType(size);
    case FieldKind::Memo:
    case FieldKind::WideMemo:
        return server ? QStringLiteral("NText") : dialect.memoColumnType();
    case FieldKind::Blob:
        return server ? QStringLiteral("IMAGE") : QStringLiteral("BLOB");
    case FieldKind::AutoInc:
        return server ? QStringLiteral(" INT IDENTITY(1,1) NOT NULL ") : dialect.identityColumnType(false);
    case FieldKind::SmallInt:
        return QStringLiteral("SMALLINT");
    case FieldKind::Integer:
    case FieldKind::Word:
        return QStringLiteral("INTEGER");
    case FieldKind::Float:
    case FieldKind::Currency:
        return QStringLiteral("FLOAT");
    case FieldKind::Date:
    case FieldKind::Time:
    case FieldKind::DateTime:
        return QStringLiteral("DATETIME");
    case FieldKind::Boolean:
        return QStringLiteral("BIT");
    case FieldKind::Bcd:
    case FieldKind::FmtBcd:
        return QStringLiteral("DECIMAL(18,2)");
    // Listed by name in place of a default label, so a compiler that checks switches can point out
    // a newly added kind.
    case FieldKind::Unknown:
    case FieldKind::LargeInt:
        break;
    }
    return QString();
}

// Only the names are quoted; type goes in as raw SQL, so it must not come from user input.
QString addColumnSql(const QString& table, const QString& column, const QString& type, const SqlDialect& dialect)
{
    return QStringLiteral("ALTER TABLE ") + dialect.quoteIdentifier(table) + QStringLiteral(" ADD  ")
        + dialect.quoteIdentifier(column) + QLatin1Char(' ') + type;
}

// The new row is already in the table when the trigger runs, but MAX skips its NULL: an empty
// table gives 0 + 1 = 1, a largest value of 7 gives 8. A value supplied by the insert is kept. The
// row is found by rowid, so the table must have one.
QString identityTriggerSql(const QString& table, const QString& column)
{
    const SqlDialect d(false);
    const QString t = d.quoteIdentifier(table);
    const QString c = d.quoteIdentifier(column);
    return QStringLiteral("CREATE TRIGGER IF NOT EXISTS ") + d.quoteIdentifier(QStringLiteral("TR_%1_%2").arg(table, column))
        + QStringLiteral(" AFTER INSERT ON ") + t + QStringLiteral(" FOR EACH ROW WHEN NEW.") + c
        + QStringLiteral(" IS NULL BEGIN UPDATE ") + t + QStringLiteral(" SET ") + c
        + QStringLiteral(" = (SELECT COALESCE(MAX(") + c + QStringLiteral("), 0) + 1 FROM ") + t
        + QStringLiteral(") WHERE rowid = NEW.rowid; END");
}

// Has no width test of its own, so the caller must know that size is larger than the present
// width. dataType goes in unquoted.
QString widenColumnSql(const QString& table, const QString& column, const QString& dataType, int size)
{
    const SqlDialect d = SqlDialect::tsql();
    return QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 %3(%4) ")
        .arg(d.quoteIdentifier(table), d.quoteIdentifier(column), dataType)
        .arg(size);
}

QString widenTextColumnIfNarrowerSql(const QString& table, const QString& column, int size,
                                     const SqlDialect& dialect)
{
    if (!dialect.isSqlServer())
        return QString();
    const SqlDialect& d = dialect;
    // COL_LENGTH counts bytes: two for each character of an NVARCHAR.
    return QStringLiteral("IF COL_LENGTH(%1,%2) < %3 ALTER TABLE %4 ALTER COLUMN %5 NVARCHAR(%6) NULL")
        .arg(SqlDialect::quoteText(table), SqlDialect::quoteText(column))
        .arg(size * 2)
        .arg(d.quoteIdentifier(table), d.quoteIdentifier(column))
        .arg(size);
}

QString columnDataTypeSql(const QString& table, const QString& column)
{
    return QStringLiteral("SELECT DATA_TYPE FROM INFORMATION_SCHEMA.COLUMNS IC WHERE TABLE_NAME = %1 AND "
                          "COLUMN_NAME = %2")
        .arg(SqlDialect::quoteText(table), SqlDialect::quoteText(column));
}

QString columnDefaultsSql(const QString& table, const SqlDialect& dialect)
{
    const QString quoted = SqlDialect::quoteText(table);
    // SQLite yields just these two columns, so code for both databases cannot count on
    // IS_NULLABLE, the numeric columns or ISCOMPUTED.
    if (!dialect.isSqlServer())
        return QStringLiteral("SELECT name AS COLUMN_NAME, dflt_value AS COLUMN_DEFAULT FROM pragma_table_info(%1)")
            .arg(quoted);
    return QStringLiteral("SELECT COLUMN_NAME,\r\nCOLUMN_DEFAULT,\r\nIS_NULLABLE,\r\nNUMERIC_PRECISION,\r\n"
                          "NUMERIC_PRECISION_RADIX,\r\nNUMERIC_SCALE,\r\n"
                          "COLUMNPROPERTY(OBJECT_ID(%1), COLUMN_NAME, 'IsComputed') AS ISCOMPUTED\r\n"
                          " from INFORMATION_SCHEMA.columns where TABLE_name=%1")
        .arg(quoted);
}

QString serverFormOfSqliteDefault(const QString& sqliteDefault)
{
    QString text = sqliteDefault.trimmed();
    // Strips every outer pair first, so "0", "(0)" and "((0))" all end as "((0))".
    while (text.startsWith(QLatin1Char('(')) && text.endsWith(QLatin1Char(')')))
        text = text.mid(1, text.size() - 2).trimmed();
    // The length test keeps a lone quote from counting as both the opening and the closing one.
    if (text.size() >= 2 && text.startsWith(QLatin1Char('\'')) && text.endsWith(QLatin1Char('\'')))
        return QStringLiteral("(N") + text + QLatin1Char(')');
    return QStringLiteral("((") + text + QStringLiteral("))");
}

QString defaultExpression(FieldKind kind, const QString& columnDefault)
{
    QString d = columnDefault;
    switch (kind) {
    case FieldKind::Boolean:
        // Anything but these two spellings of zero gives True, even an empty text.
        return d == QLatin1String("0") || d == QLatin1String("((0))") ? QStringLiteral("False")
                                                                     : QStringLiteral("True");
    case FieldKind::Float:
    case FieldKind::Bcd:
    case FieldKind::FmtBcd:
        // Returns with the parentheses still in place: with a decimal comma "((1.5))" becomes
        // "((1,5))".
        return d.replace(QLatin1Char('.'), FormatSettings::current().decimalSeparator);
    case FieldKind::Date:
    case FieldKind::Time:
    case FieldKind::DateTime:
        // Returned untouched, because the last step would strip the parentheses of a call such as
        // "(getdate())".
        return d;
    case FieldKind::Guid:
        // Puts braces inside the quotes: "('ab')" becomes "('{ab}')" and leaves the function as
        // "'{ab}'". A default such as "(newid())" has no quotes and gains none.
        if (!d.contains(QLatin1Char('{'))) {
            const qsizetype open = d.indexOf(QLatin1String("('"));
            if (open >= 0)
                d.replace(open, 2, QStringLiteral("('{"));
            const qsizetype close = d.indexOf(QLatin1String("')"));
            if (close >= 0)
                d.replace(close, 2, QStringLiteral("}')"));
        }
        break;
    default:
        break;
    }
    // "(N'abc')" loses three characters in front and two behind, leaving "abc" without quotes.
    if (d.startsWith(QLatin1String("(N'"))) {
        d = d.mid(3);
        d.chop(2);
    }
    return d.remove(QLatin1Char('(')).remove(QLatin1Char(')'));
}

} // namespace velmora::TableUpkeep
