/*
 * Works out the kind, size and flags of a result's columns, so that rows from SQLite and from the
 * server are described alike. SQLite columns go by the type text of their declaration and the
 * table's metadata, ODBC columns by numeric type code. A SQLite column without a declared type,
 * such as a computed one, stays Unknown until inferUnknownKinds() chooses from the values. Hence
 * the order: describe the columns, read rows, then infer.
 */
#include "core/data/ColumnTypes.h"

#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>
#include <limits>
#include <sqlite3.h>

namespace velmora::ColumnTypes {
namespace {

// ODBC type codes (sql.h / sqlext.h), written out so that no ODBC header is needed here.
enum OdbcType {
    SqlChar = 1, SqlNumeric = 2, SqlDecimal = 3, SqlInteger = 4, SqlSmallInt = 5, SqlFloat = 6,
    SqlReal = 7, SqlDouble = 8, SqlDateTime = 9, SqlTime = 10, SqlTimestamp = 11, SqlVarChar = 12,
    SqlTypeDate = 91, SqlTypeTime = 92, SqlTypeTimestamp = 93, SqlLongVarChar = -1, SqlBinary = -2,
    SqlVarBinary = -3, SqlLongVarBinary = -4, SqlBigInt = -5, SqlTinyInt = -6, SqlBit = -7,
    SqlWChar = -8, SqlWVarChar = -9, SqlWLongVarChar = -10, SqlGuid = -11, SqlSsTime2 = -154,
};

// The digits after the first "(" that has digits after it ("NVARCHAR(40)", "CHAR( 8 )"); 0 when
// none has. Read by hand: a regular expression cost its compilation in the first list a
// process opened.
int declaredLength(const QString& type)
{
    // In "CHAR( 8 )" the blank is skipped and 8 returned; in "X(A)(12)" the first bracket has no
    // digits, so the search goes on and finds 12. A number too large for an int gives 0.
    for (qsizetype open = type.indexOf(QLatin1Char('(')); open >= 0;
         open = type.indexOf(QLatin1Char('('), open + 1)) {
        qsizetype at = open + 1;
        while (at < type.size() && type.at(at).isSpace())
            ++at;
        const qsizetype digits = at;
        while (at < type.size() && type.at(at).isDigit())
            ++at;
        if (at > digits)
            return QStringView(type).sliced(digits, at - digits).toInt();
    }
    return 0;
}

} // namespace

// Maps a declared type to a kind, ignoring case. The size may be null; otherwise it is zeroed
// first, so that only the kinds passed through withSize() report a length.
FieldKind kindFromDeclaredType(const QString& declared, int* size)
{
    if (size)
        *size = 0;
    const QString type = declared.trimmed().toUpper();
    // Not a text default: Unknown is what lets inferUnknownKinds() look at the values instead.
    if (type.isEmpty())
        return FieldKind::Unknown;
    const QString base = type.section(QLatin1Char('('), 0, 0).trimmed();
    // "NVARCHAR(40)" becomes a WideString of size 40, while "NVARCHAR(MAX)" has no fixed length
    // and becomes a WideMemo of size 0.
    const bool max = type.contains(QLatin1String("(MAX)"));
    auto withSize = [&](FieldKind kind) {
        if (size)
            *size = declaredLength(type);
        return kind;
    };
    // Tested ahead of the base names, since "INT IDENTITY(1,1)" would otherwise match INT below
    // and end as a plain Integer.
    if (type.contains(QLatin1String("IDENTITY")) || type.contains(QLatin1String("AUTOINCREMENT")))
        return FieldKind::AutoInc;
    if (base.startsWith(QLatin1String("NVARCHAR")) || base.startsWith(QLatin1String("NCHAR")))
        return max ? FieldKind::WideMemo : withSize(FieldKind::WideString);
    if (base.startsWith(QLatin1String("VARCHAR")) || base.startsWith(QLatin1String("CHAR")))
        return max ? FieldKind::Memo : withSize(FieldKind::String);
    if (base.startsWith(QLatin1String("NTEXT")))
        return FieldKind::WideMemo;
    if (base.startsWith(QLatin1String("TEXT")))
        return FieldKind::Memo;
    if (base.startsWith(QLatin1String("UNIQUEIDENTIFIER")))
        return FieldKind::Guid;
    if (base.startsWith(QLatin1String("SMALLDATETIME")) || base.startsWith(QLatin1String("DATETIME")))
        return FieldKind::DateTime;
    // Compared whole, as the precision is already cut off: "TIME(7)" has the base "TIME".
    if (base == QLatin1String("DATE"))
        return FieldKind::Date;
    if (base == QLatin1String("TIME"))
        return FieldKind::Time;
    if (base == QLatin1String("BIT") || base.startsWith(QLatin1String("BOOL")))
        return FieldKind::Boolean;
    // SQL Server's TINYINT is unsigned, 0 to 255, hence the unsigned kind.
    if (base.startsWith(QLatin1String("TINYINT")))
        return FieldKind::Word;
    if (base.startsWith(QLatin1String("SMALLINT")))
        return FieldKind::SmallInt;
    if (base.startsWith(QLatin1String("BIGINT")))
        return FieldKind::LargeInt;
    if (base.startsWith(QLatin1String("INT")))
        return FieldKind::Integer;
    if (base.startsWith(QLatin1String("MONEY")) || base.startsWith(QLatin1String("SMALLMONEY")))
        return FieldKind::Currency;
    if (base.startsWith(QLatin1String("DECIMAL")) || base.startsWith(QLatin1String("NUMERIC")))
        return FieldKind::Bcd;
    if (base.startsWith(QLatin1String("FLOAT")) || base.startsWith(QLatin1String("REAL"))
        || base.startsWith(QLatin1String("DOUBLE")))
        return FieldKind::Float;
    if (base.startsWith(QLatin1String("IMAGE")) || base.startsWith(QLatin1String("BLOB"))
        || base.contains(QLatin1String("BINARY")))
        return FieldKind::Blob;
    // A type name not listed is read as text: "CLOB(200)" gives a WideString of size 200.
    return withSize(FieldKind::WideString);
}

FieldKind kindFromOdbcType(int sqlType)
{
    switch (sqlType) {
    case SqlChar:
    case SqlVarChar:
        return FieldKind::String;
    case SqlWChar:
    case SqlWVarChar:
        return FieldKind::WideString;
    case SqlLongVarChar:
        return FieldKind::Memo;
    case SqlWLongVarChar:
        return FieldKind::WideMemo;
    case SqlGuid:
        return FieldKind::Guid;
    case SqlInteger:
        return FieldKind::Integer;
    case SqlSmallInt:
        return FieldKind::SmallInt;
    case SqlTinyInt:
        return FieldKind::Word;
    case SqlBigInt:
        return FieldKind::LargeInt;
    case SqlBit:
        return FieldKind::Boolean;
    case SqlNumeric:
    case SqlDecimal:
        return FieldKind::Bcd;
    case SqlFloat:
    case SqlReal:
    case SqlDouble:
        return FieldKind::Float;
    case SqlDateTime:
    case SqlTimestamp:
    case SqlTypeTimestamp:
        return FieldKind::DateTime;
    case SqlTypeDate:
        return FieldKind::Date;
    // The older and the newer ODBC code for a time, and the one SQL Server's driver uses for its
    // own time type.
    case SqlTime:
    case SqlTypeTime:
    case SqlSsTime2:
        return FieldKind::Time;
    case SqlBinary:
    case SqlVarBinary:
    case SqlLongVarBinary:
        return FieldKind::Blob;
    default:
        return FieldKind::WideString;
    }
}

// Reads the declarations from the SQLite statement beneath the Qt query. Without that statement
// the columns keep only their names and an Unknown kind; without db they lose just the metadata,
// so required stays unset.
QVector<ColumnInfo> describeSqlite(const QSqlQuery& query, sqlite3* db)
{
    QVector<ColumnInfo> columns;
    const QSqlRecord record = query.record();
    sqlite3_stmt* stmt = nullptr;
    const QVariant handle = query.result() ? query.result()->handle() : QVariant();
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3_stmt*") == 0)
        stmt = *static_cast<sqlite3_stmt* const*>(handle.constData());
    for (int i = 0; i < record.count(); ++i) {
        ColumnInfo column;
        column.name = record.fieldName(i);
        column.kind = FieldKind::Unknown;
        if (stmt) {
            const char* declared = sqlite3_column_decltype(stmt, i);
            // SQLite gives a declared type only for a column taken straight from a table; for an
            // expression such as COUNT(*) it is null, which ends as Unknown.
            column.kind = kindFromDeclaredType(QString::fromUtf8(declared ? declared : ""), &column.size);
            const char* table = sqlite3_column_table_name(stmt, i);
            const char* origin = sqlite3_column_origin_name(stmt, i);
            const char* schema = sqlite3_column_database_name(stmt, i);
            int notNull = 0;
            int primary = 0;
            int autoIncrement = 0;
            // The origin names see through aliases to the real table column; they are null for an
            // expression, which has no metadata to ask for.
            if (db && table && origin
                && sqlite3_table_column_metadata(db, schema, table, origin, nullptr, nullptr, &notNull, &primary,
                                                 &autoIncrement)
                    == SQLITE_OK) {
                column.required = notNull != 0;
                // The declared type leaves out constraints: "INTEGER PRIMARY KEY AUTOINCREMENT"
                // reads as just "INTEGER", so only the metadata shows that the column numbers
                // itself.
                if (autoIncrement)
                    column.kind = FieldKind::AutoInc;
            }
        }
        // Taken from the final kind, so it covers both an IDENTITY in the type text and the
        // metadata's answer.
        column.autoIncrement = column.kind == FieldKind::AutoInc;
        columns.append(column);
    }
    return columns;
}

QVector<ColumnInfo> describeOdbc(const QSqlQuery& query)
{
    QVector<ColumnInfo> columns;
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i) {
        const QSqlField field = record.field(i);
        ColumnInfo column;
        column.name = field.name();
        column.kind = kindFromOdbcType(field.typeID());
        column.autoIncrement = field.isAutoValue();
        if (column.autoIncrement)
            column.kind = FieldKind::AutoInc;
        // Qt reports an unknown length as a negative number, which becomes 0 here; the other kinds
        // keep no length.
        if (FieldKinds::isText(column.kind))
            column.size = std::max(0, field.length());
        // A status the driver does not know counts as not required.
        column.required = field.requiredStatus() == QSqlField::Required;
        columns.append(column);
    }
    return columns;
}

// Gives each column still Unknown a kind from its non-null values, leaving the others alone. The
// first value sets the kind, and only Integer gives way to a later one: 5 then 3000000000 gives
// LargeInt, 5 then 2.5 gives Float. Only the rows in result count, so for a batched read the first
// part decides.
void inferUnknownKinds(QueryResult& result)
{
    for (int c = 0; c < result.columns.size(); ++c) {
        ColumnInfo& column = result.columns[c];
        if (column.kind != FieldKind::Unknown)
            continue;
        FieldKind kind = FieldKind::Unknown;
        for (const auto& row : result.rows) {
            const QVariant& v = row.value(c);
            if (v.isNull())
                continue;
            FieldKind k = FieldKind::WideString;
            switch (v.typeId()) {
            case QMetaType::Int:
            case QMetaType::LongLong:
            case QMetaType::UInt:
            case QMetaType::ULongLong: {
                const qint64 n = v.toLongLong();
                // SQLite integers arrive as 64-bit whatever their value, so the range decides, not
                // the variant's type.
                k = (n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())
                    ? FieldKind::LargeInt
                    : FieldKind::Integer;
                break;
            }
            case QMetaType::Double:
                k = FieldKind::Float;
                break;
            case QMetaType::QByteArray:
                k = FieldKind::Blob;
                break;
            default:
                break;
            }
            if (kind == FieldKind::Unknown || (kind == FieldKind::Integer && k != FieldKind::Integer))
                kind = k;
            // No later value can change these two, so the remaining rows need no look.
            if (kind == FieldKind::WideString || kind == FieldKind::Blob)
                break;
        }
        // With no rows, or nulls alone, there is nothing to judge by and the column becomes text.
        column.kind = kind == FieldKind::Unknown ? FieldKind::WideString : kind;
    }
}

} // namespace velmora::ColumnTypes
