#pragma once

#include <QDateTime>
#include <QString>
#include <memory>

namespace velmora {

class TDDSet;
class TVelmoraDB;

// Fresh queries outside the shared datasets of the data module, and date-time literals.

// A new dataset on connection (the main connection when nullptr; opened when closed) with
// sql as its command text, opened. The caller owns it. Errors reach the caller.
std::unique_ptr<TDDSet> OpenNewQuery(const QString& sql, TVelmoraDB* connection = nullptr);
// Executes sql on connection (the main connection when nullptr); the rows affected.
int ExecNewQuery(const QString& sql, TVelmoraDB* connection = nullptr);

// A date and time as a T-SQL literal, 'yyyy-MM-ddTHH:mm:ss', which every server date language
// reads alike and the local file's translator reads as well.
QString SQLDateTime(const QDateTime& value);

// Lets the user type a connection string in a dialog captioned "Veri Baglantisi"; empty
// when cancelled or left empty.
QString AskConnectionString();

} // namespace velmora
