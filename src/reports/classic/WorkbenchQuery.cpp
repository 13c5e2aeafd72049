/*
 * Runs statements on the main connection and keeps the last opened result in m_q. A listing or a
 * table structure is opened in a fresh TDDSet, the caller's callback moves the view over, and only
 * then is the fresh query swapped into m_q. The replaced one is destroyed on return, when the view
 * no longer holds it. An exception before the swap destroys the fresh query and leaves m_q alone.
 */
#include "reports/classic/WorkbenchQuery.h"

#include "core/data/StatementTimeout.h"
#include "core/data/TDDSet.h"
#include "core/data/TVelmoraDB.h"
#include "core/datamodule/SqlHelpers.h"
#include "core/datamodule/TFSDM.h"
#include "platform/Errors.h"
#include "platform/dataset/AdoXmlWriter.h"
#include "reports/ReportServices.h"
#include "reports/classic/WhereBuilder.h"
#include "reports/classic/WorkbenchStatement.h"

#include <QSqlDatabase>

namespace velmora {

namespace {

TVelmoraDB& mainConnection()
{
    if (!FSDM)
        throw AppError(QStringLiteral("Veri modülü yok."));
    return FSDM->DB;
}

} // namespace

WorkbenchQuery::WorkbenchQuery(ReportServices& services) : m_services(services) {}

WorkbenchQuery::~WorkbenchQuery() = default;

// The reference is good only until run() or structure() swaps in another query, since the
// swapped-out object is destroyed there.
TDDSet& WorkbenchQuery::ensure()
{
    if (!m_q)
        m_q = std::make_unique<TDDSet>();
    return *m_q;
}

void WorkbenchQuery::close()
{
    if (m_q)
        m_q->close();
}

int WorkbenchQuery::statementTimeout() const
{
    const QString text =
        m_services.GetConfig(QStringLiteral("Raporlar"), QStringLiteral("Zaman Asimi Suresi"), QStringLiteral("300"));
    bool ok = false;
    const int seconds = text.trimmed().toInt(&ok);
    // Surrounding blanks are accepted, but an empty text or one like "5 min" raises instead of
    // falling back to 300. Zero and negative numbers are returned as they are.
    if (!ok)
        throw AppError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return seconds;
}

bool WorkbenchQuery::run(const QString& firstLine, const Show& show)
{
    if (WorkbenchStatement::IsRefused(firstLine))
        throw AppError(m_services.Translate(QStringLiteral("Bu tablolarla bu islemler yapilamaz")));
    const QString statement = WorkbenchStatement::Prepare(firstLine, m_services.SQLProgramDate());
    if (!IsReportQuery(statement)) {
        // An executed statement leaves m_q and the view as they were: show is not called, and the
        // time-out setting is not read.
        RunSQL(statement);
        return false;
    }
    auto fresh = std::make_unique<TDDSet>(&mainConnection());
    fresh->setName(QStringLiteral("q"));
    fresh->setCommandText(statement);
    fresh->setPaged(WorkbenchStatement::ReadsInPages(statement));
    // Read before the audit row is written, so an unreadable setting stops the run without leaving
    // a row.
    const int timeout = statementTimeout();
    // Written before the query opens, so a statement that then fails is in the log too, cut to its
    // first 100 characters.
    WriteAuditLog(QStringLiteral("SQL"), QString(), QStringLiteral("UPDDEL"), statement.left(100));
    OpenWithTimeout(*fresh, timeout);
    if (show)
        show(fresh.get());
    std::swap(m_q, fresh);
    return true;
}

QStringList WorkbenchQuery::structure(const QString& table, const Show& show)
{
    auto fresh = std::make_unique<TDDSet>(&mainConnection());
    fresh->setName(QStringLiteral("q"));
    fresh->eTableName = table;
    // Only the field descriptions are used for the listing, so the rows may come in pages.
    fresh->setPaged(true);
    fresh->open();
    if (show)
        show(nullptr);
    QStringList lines = WorkbenchStatement::TableStructure(table, *fresh);
    std::swap(m_q, fresh);
    return lines;
}

QStringList WorkbenchQuery::tableNames() const
{
    TVelmoraDB& db = mainConnection();
    db.ensureConnected();
    QStringList names;
    // QSql::Tables leaves views out, but with SQLite it can include internal tables such as
    // sqlite_sequence.
    for (const QString& name : db.database().tables(QSql::Tables))
        if (!name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
            names << name;
    names.sort(Qt::CaseInsensitive);
    return names;
}

void WorkbenchQuery::saveXml(const QString& path) const
{
    // A query that was closed, or an empty one made by ensure(), counts as no result as well.
    if (!m_q || !m_q->isActive())
        throw AppError(m_services.Translate(QStringLiteral("Önce SQL i Yazıp, Çalıştırmalısınız.")));
    AdoXmlWriter::save(*m_q, path);
}

} // namespace velmora
