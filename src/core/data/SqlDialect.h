#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>

namespace velmora {

// What a database holds or runs beyond the tables every database of the system has. The
// server has all of it; the local file brings its views with its schema and its routines with
// the connection, runs T-SQL through the translator, and has none of the shared tables below.
enum class DatabaseFeature {
    StoredObjects, // views, functions and procedures installed from their T-SQL text
    FullTsql,      // runs every T-SQL form itself (report files written for the server)
    MenuTables,    // TDMENU and TDCONNSTR
    AccessLog,     // one ERISIM row per user, written at login and logout
    SetupDatabase, // the setup database beside the company's: dictionary, company list
};

// The one place that knows how the two databases differ: SQL Server (reached through ODBC
// and FreeTDS) and the local database file, which is a SQLite file. Code that builds SQL asks
// the dialect for the read hint, the row limit, identifiers, literals and column types.
//
// SQLite storage rules: date-time values are text "yyyy-MM-dd HH:mm:ss" (a day at 00:00:00),
// so that literals and bound values compare as text; Booleans are 0/1; every text column is
// declared with the Turkish case-insensitive collation (collationName()).
class SqlDialect {
public:
    explicit SqlDialect(bool sqlServer) : m_sqlServer(sqlServer) {}
    // T-SQL, the text the program writes: the server runs it as it is, the local file through
    // its connection's translator.
    static SqlDialect tsql() { return SqlDialect(true); }
    // The local file's, where no connection tells.
    static SqlDialect localFile() { return SqlDialect(false); }

    bool isSqlServer() const { return m_sqlServer; }
    bool supports(DatabaseFeature) const { return m_sqlServer; }

    // The collation SQLite text columns are declared with; it compares as SQL Server's
    // Turkish_CI_AS does.
    static QString collationName() { return QStringLiteral("Turkish_CI_AS"); }

    // " WITH(NOLOCK) " after a table of a generated read; nothing on SQLite.
    QString readHint() const;
    // The row limit of a SELECT: "TOP n " right after SELECT [DISTINCT] on SQL Server,
    // " LIMIT n" at the end on SQLite. Each returns empty text where the other applies, and
    // both are empty for an empty top. A "n PERCENT" top has no SQLite form (all rows).
    QString topClause(const QString& top) const;
    QString limitClause(const QString& top) const;

    // An identifier in brackets ("[USER]"); on SQLite in double quotes, so that any name
    // survives ("]" cannot be escaped in brackets there).
    QString quoteIdentifier(const QString& name) const;
    // A text as an SQL literal: in single quotes, each quote doubled.
    static QString quoteText(const QString& text);
    // A day as a literal. SQL Server: 'yyyyMMdd', which the server reads the same whatever
    // its language; SQLite: 'yyyy-MM-dd 00:00:00'.
    QString dateLiteral(const QDate& date) const;
    // A date and time: 'yyyy-MM-ddTHH:mm:ss' on SQL Server, 'yyyy-MM-dd HH:mm:ss' on SQLite.
    QString dateTimeLiteral(const QDateTime& value) const;
    // Whether each commit waits for the disk (the local file): work is then grouped into fewer
    // transactions. The server commits to its own log.
    bool commitIsASync() const { return !m_sqlServer; }
    // The number of rows a SELECT gives, and one page of them in the given order (ORDER BY
    // list without the words). T-SQL, which the local file runs through the translator; the
    // SELECT must not end in ORDER BY itself.
    static QString countStatement(const QString& select);
    static QString pageStatement(const QString& select, const QString& orderBy, int offset, int count);
    // A table of another database of the server ("RAVUVIRIVA..TRANSACTION_LOG"): as written on
    // the server; the local file holds every table itself, so there it is the bare name.
    QString tableOfDatabase(const QString& serverName) const;
    // A time of day: serverText (the value as the caller formats it) quoted on the server; on
    // SQLite the stored form on the date-time day zero, '1899-12-30 HH:mm:ss'.
    QString timeLiteral(const QString& serverText, const QTime& time) const;
    // The current date and time in SQL: GETDATE() (registered as a function on SQLite).
    QString currentDateTime() const { return QStringLiteral("GETDATE()"); }

    // A table created with its key unless it exists: the statements, each to be run with its
    // error ignored. columnDefs is T-SQL that ends with the table's closing bracket and may carry
    // "ON [PRIMARY]"; on the server the key comes after the table as PK_ and IX_ constraints, on
    // SQLite inside the table (unless the definitions name a primary key themselves).
    QStringList createTableIfMissingStatements(const QString& table, const QString& keyColumn,
                                               const QString& columnDefs) const;

    // Column types for table creation.
    QString textColumnType(int size) const;   // NVARCHAR(n) [COLLATE Turkish_CI_AS]
    QString memoColumnType() const;           // NTEXT / TEXT COLLATE Turkish_CI_AS
    // An identity column: on SQL Server " INT IDENTITY(1,1) NOT NULL "; on SQLite the key form
    // "INTEGER PRIMARY KEY AUTOINCREMENT", and for a column that is not the key
    // "INTEGER IDENTITY" (its value then comes from a trigger).
    QString identityColumnType(bool isKey) const;

    // A value as it is bound for this database (SQLite: dates and times as text, Booleans 0/1).
    QVariant bindValue(const QVariant& value) const;

    // SQLite text of a date-time value; the storage form.
    static QString sqliteDateTimeText(const QDateTime& value);

private:
    bool m_sqlServer;
};

// A row limit as TOP takes it ("25", "(25)", "10 PERCENT"), written plainly; empty for an
// empty limit. Any other text (a limit read from a file or a setting) raises, so that it
// never becomes part of a statement.
QString RowLimit(const QString& top);

// Whether top is a row limit RowLimit takes.
bool IsRowLimit(const QString& top);

} // namespace velmora
