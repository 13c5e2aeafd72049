/*
 * Times the statements of the setup connection and writes the slow ones to LOG over that same
 * connection. willExecute notes the start and the text, and executeComplete measures against them.
 * Only one statement is remembered at a time, so a completion counts only if its text is the one
 * noted last.
 */
#include "core/logs/SlowStatementLog.h"

#include "core/data/SqlDialect.h"
#include "core/i18n/Translate.h"
#include "core/feedback/Messages.h"
#include "platform/Clock.h"
#include "platform/Errors.h"
#include "platform/FormatSettings.h"

namespace velmora {

SlowStatementLog::SlowStatementLog(TVelmoraDB& setup, TVelmoraDB& main)
    : m_setup(setup)
    , m_main(main)
{
    m_setup.addObserver(this);
}

SlowStatementLog::~SlowStatementLog()
{
    m_setup.removeObserver(this);
}

QString SlowStatementLog::logStatement(const QString& sql, double seconds) const
{
    const QDateTime now = Clock::instance().now();
    QString statement = sql;
    // Single quotes are stored as double quotes: A='x' is logged as A="x", so the logged text is
    // not an exact copy.
    statement.replace(QLatin1Char('\''), QLatin1Char('"'));
    return QStringLiteral("INSERT INTO LOG (TARIH,SAAT,[USER],ISLEM,[TABLE],KAYITNO,DEGISIKLIK,ICERIK1) VALUES (")
        + SqlDialect::tsql().dateLiteral(now.date()) + QLatin1Char(',') + SqlDialect::quoteText(formatLongTime(now.time()))
        + QLatin1Char(',') + SqlDialect::quoteText(m_main.eUserCode.left(15)) + QLatin1Char(',')
        + SqlDialect::quoteText(QStringLiteral("SQLTEST")) + QLatin1Char(',')
        + SqlDialect::quoteText(QStringLiteral("UZUNZAMAN")) + QStringLiteral(",0,")
        + SqlDialect::quoteText(QStringLiteral("Sure (sn): ") + formatGeneral(seconds)) + QLatin1Char(',')
        + SqlDialect::quoteText(statement) + QLatin1Char(')');
}

void SlowStatementLog::willExecute(TVelmoraDB&, const QString& sql)
{
    if (!SlowSqlLogActive)
        return;
    m_start = Clock::instance().now();
    m_text = sql;
}

void SlowStatementLog::executeComplete(TVelmoraDB&, const QString& sql, const QString&)
{
    // The insert made below comes back through this observer; without the text check a slow insert
    // would log itself again.
    if (!SlowSqlLogActive || sql.contains(QLatin1String("INSERT INTO LOG")))
        return;
    // Dividing by 1000.0 keeps the fraction: with a threshold of 2, 2000 ms is not logged but 2001
    // ms is.
    const double seconds = m_start.msecsTo(Clock::instance().now()) / 1000.0;
    if (seconds <= SlowSqlThreshold || sql != m_text)
        return;
    const QString insert = logStatement(sql, seconds);
    try {
        m_setup.executeStatement(insert);
    } catch (const AppError& error) {
        ShowMsg(Translate(QStringLiteral("SQL Loga Kaydedilemedi")) + QStringLiteral("; ") + insert + QLatin1Char('\r')
                + error.message());
    }
}

} // namespace velmora
