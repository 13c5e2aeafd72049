/*
 * Records the transactions of the main connection through the setup connection. beginTransComplete
 * opens a row under a new id, willExecute adds each statement under that id, and commit and
 * rollback both end in FinishTransactionLog. m_started ties these together: while it is false,
 * statements and endings are ignored.
 */
#include "core/logs/TransactionLog.h"

#include "core/settings/ConnectionSettings.h"
#include "core/settings/SettingsSeams.h"
#include "platform/Clock.h"
#include "platform/MachineIdentity.h"

#include <QCoreApplication>
#include <QUuid>

namespace velmora {

// userCode is kept and called at the start of each logged transaction, so a login made after
// construction is picked up. Both connections are held by reference and must outlive this object.
TransactionLog::TransactionLog(TVelmoraDB& main, TVelmoraDB& setup, std::function<QString()> userCode)
    : m_main(main)
    , m_setup(setup)
    , m_userCode(std::move(userCode))
{
    m_main.addObserver(this);
}

TransactionLog::~TransactionLog()
{
    m_main.removeObserver(this);
}

QString TransactionLog::beginStatement()
{
    // The local file holds the setup database's tables itself; its translator reads the name so.
    return QStringLiteral("INSERT INTO RAVUVIRIVA..TRANSACTION_LOG (UUID, PROGRAM, KULLANICI, BILGISAYAR) VALUES \r(?,?,?,?)");
}

QString TransactionLog::statementRowStatement()
{
    return QStringLiteral("INSERT INTO TRANSACTION_SQLS (UUID, SQL) VALUES (?,?)");
}

QString TransactionLog::finishStatement()
{
    return QStringLiteral("UPDATE TRANSACTION_LOG SET BITIS = ?, SONUC = ?, SONUC_LOG = ? WHERE UUID = ? ");
}

QString TransactionLog::errorLines(const ProviderError& error)
{
    // Single quotes inside the provider's texts become backquotes, so it's is stored as it`s.
    const auto noQuotes = [](QString text) { return text.replace(QLatin1Char('\''), QLatin1Char('`')); };
    const QStringList lines = {
        QStringLiteral("Number : ") + error.number,
        QStringLiteral("Source : ") + noQuotes(error.source),
        QStringLiteral("Description : ") + noQuotes(error.description),
        QStringLiteral("SQLState : ") + noQuotes(error.sqlState),
    };
    QStringList quoted;
    for (const QString& line : lines)
        quoted << QLatin1Char('"') + line + QLatin1Char('"');
    return quoted.join(QLatin1Char(','));
}

void TransactionLog::beginTransComplete(TVelmoraDB&)
{
    // Read at every transaction start, so a change of the setting takes effect with the next
    // transaction; one already open is still logged to its end.
    if (settingsSeams().getConfig(QStringLiteral("TransLog"), QStringLiteral("Transaction Log Aktif"), QStringLiteral("0"))
        != QLatin1String("1"))
        return;
    m_transLogId = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    m_started = true;
    m_setup.executeStatement(beginStatement(),
                             {m_transLogId, QCoreApplication::applicationName(), m_userCode ? m_userCode() : QString(),
                              ComputerName()});
}

void TransactionLog::willExecute(TVelmoraDB& db, const QString& sql)
{
    // If main and setup are the same connection, the log's own inserts arrive here too, and
    // without the second test each would cause another.
    if (!m_started || &db == &m_setup)
        return;
    // The id is stored in braces here but without them in TRANSACTION_LOG; a comparison of the two
    // as text has to allow for that.
    m_setup.executeStatement(statementRowStatement(), {QLatin1Char('{') + m_transLogId + QLatin1Char('}'), sql});
}

void TransactionLog::commitTransComplete(TVelmoraDB&, const QString& error)
{
    // Only the error text is known here, so it goes in as the description and the other three
    // lines keep just their labels.
    ProviderError providerError{QString(), QString(), error, QString()};
    FinishTransactionLog(QStringLiteral("Commit"), error.isEmpty() ? nullptr : &providerError);
}

void TransactionLog::rollbackTransComplete(TVelmoraDB&, const QString& error)
{
    ProviderError providerError{QString(), QString(), error, QString()};
    FinishTransactionLog(QStringLiteral("Rollback"), error.isEmpty() ? nullptr : &providerError);
}

void TransactionLog::FinishTransactionLog(const QString& outcome, const ProviderError* error)
{
    if (!m_started)
        return;
    // Cleared before the update runs, so a second call for the same transaction does nothing, even
    // when the update throws.
    m_started = false;
    m_setup.executeStatement(finishStatement(), {Clock::instance().now(), outcome,
                                                 error ? errorLines(*error) : QString(QLatin1String("")), m_transLogId});
}

} // namespace velmora
