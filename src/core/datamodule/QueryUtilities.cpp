/*
 * Opens or executes one statement on the caller's connection or the main one, connecting first
 * when it is closed. A query gets a dataset of its own, so opening it leaves the rows of shared
 * datasets alone. Two small helpers write a date-time literal and ask the user for a connection
 * string.
 */
#include "core/datamodule/QueryUtilities.h"

#include "core/datamodule/SqlHelpers.h"

#include "core/data/DefaultConnection.h"
#include "core/data/SqlDialect.h"
#include "core/data/TDDSet.h"
#include "core/data/TVelmoraDB.h"
#include "core/settings/ConnectionSettings.h"
#include "core/i18n/Translate.h"
#include "core/feedback/Prompter.h"

namespace velmora {

namespace {

TVelmoraDB& connectionOrMain(TVelmoraDB* connection)
{
    TVelmoraDB& db = connection ? *connection : defaultConnection();
    if (!db.connected())
        db.open();
    return db;
}

} // namespace

// Neither driver takes a per-statement time-out, so no 300-second command time-out is set.
std::unique_ptr<TDDSet> OpenNewQuery(const QString& sql, TVelmoraDB* connection)
{
    auto query = std::make_unique<TDDSet>(&connectionOrMain(connection));
    query->setCommandText(sql);
    // If this raises, the unique_ptr frees the new dataset and the caller sees just the error.
    query->open();
    return query;
}

int ExecNewQuery(const QString& sql, TVelmoraDB* connection)
{
    return connectionOrMain(connection).executeStatement(sql);
}

QString SQLDateTime(const QDateTime& value)
{
    return SqlDialect::tsql().dateTimeLiteral(value);
}

QString AskConnectionString()
{
    return Prompter::instance()
        .askText(Translate(QStringLiteral("Veri Baglantisi")), QStringLiteral("Connection String"), QString())
        .value_or(QString());
}

} // namespace velmora
