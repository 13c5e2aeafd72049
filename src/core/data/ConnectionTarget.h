#pragma once

#include <QMap>
#include <QString>

namespace velmora {

// What a connection string of the system (the provider-style text "Provider=...;Data
// Source=...") names, and the text the Linux drivers need for it.
struct ConnectionTarget {
    enum class Kind { None, SqlServer, LocalFile };

    Kind kind = Kind::None;
    QString server;          // SQL Server: "host", "host\instance" or "host,port"
    QString database;        // the database ("Initial Catalog"); on a local file the one it
                             // stands for, empty for the setup database
    QString user;
    QString password;
    QString file;            // local file: the path as written ("...\DB\VELMORA.MDB")
    QString applicationName;

    // Reads a provider-style connection string. SQLOLEDB, SQLNCLI* and MSOLEDBSQL providers
    // are SQL Server; the Jet and ACE providers are the local file. Kind None when the text
    // names neither (or lacks the server or the file).
    static ConnectionTarget fromConnectionString(const QString& text);

    // The ODBC connection string for FreeTDS. Every value the settings supply is written in
    // braces ("}" doubled), so a ";" in a password cannot add attributes.
    QString odbcConnectionString() const;

    // Whether two targets name the same database: same kind, server and database (without
    // regard to case), same file (the path as resolved); user, password and application name
    // do not count. Two Kind None targets are not the same.
    bool sameDatabase(const ConnectionTarget& other) const;
};

// Provider-style "key=value;..." text: keys trimmed and upper-cased, values trimmed;
// a value may be quoted with " or ' (the quote doubled inside).
QMap<QString, QString> parseConnectionString(const QString& text);
// A value as it is written into such text: unchanged unless it holds ";", a quote or
// surrounding blanks, then in double quotes.
QString connectionStringValue(const QString& value);
// A value in ODBC braces.
QString odbcBraced(const QString& value);

} // namespace velmora
