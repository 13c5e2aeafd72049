#pragma once

#include <QString>

namespace velmora {

// Company connection strings, as the company list SIRKETLER keeps them: stored OLE DB texts
// ("Provider=SQLOLEDB.1;Password=...;User ID=sa;Initial Catalog=OTEL2;Data Source=SRV"), in
// any of their spellings.

// The text in the form the program's connection reads (see ConnectionTarget): a SQL Server
// string rewritten with the keys "Provider=SQLOLEDB;User ID;Password;Initial Catalog;Data
// Source" (the spellings "Server", "Address", "Database", "UID", "PWD" and the like read as
// those), a local-file string unchanged. Empty for an empty text. AppError for a text that
// names no database this program can reach: no server or file, or Windows authentication,
// which the server connection (FreeTDS with a SQL Server login) cannot use.
QString CompanyConnectionText(const QString& storedText);

// The ODBC connection string (FreeTDS) the program connects with for a stored SQL Server
// text; AppError as above, and for a local-file text, which is opened as a file.
QString CompanyOdbcConnectionString(const QString& storedText);

} // namespace velmora
