#include "reporttool/ReportRun.h"

#include "core/data/StoredStatement.h"
#include "core/data/TVelmoraDB.h"
#include "core/feedback/ErrorHandler.h"
#include "platform/Errors.h"
#include "platform/dataset/DataSet.h"
#include "reporttool/PreviewStatements.h"
#include "reporttool/ReportGridRoutines.h"
#include "reporttool/TVlmReportDesigner.h"

#include <QCoreApplication>

namespace velmora {

namespace {

// A whole read shows its first rows at once and the rest as they come, in parts.
constexpr int kFirstRows = 500;
constexpr int kBatchRows = 5000;

} // namespace

std::unique_ptr<ReportRun> ReportRun::copyOf(TVlmReportDesigner& definition)
{
    auto copy = std::make_unique<TVlmReportDesigner>();
    copy->CopyFrom(definition);
    copy->SetCnn(definition.Cnn());
    copy->SetCnnList(definition.CnnList());
    return std::unique_ptr<ReportRun>(new ReportRun(std::move(copy), &definition));
}

std::unique_ptr<ReportRun> ReportRun::taking(std::unique_ptr<TVlmReportDesigner> definition)
{
    if (!definition)
        throw AppError(QStringLiteral("Çalıştırılacak rapor yok."));
    TVlmReportDesigner* own = definition.get();
    return std::unique_ptr<ReportRun>(new ReportRun(std::move(definition), own));
}

ReportRun::ReportRun(std::unique_ptr<TVlmReportDesigner> definition, TVlmReportDesigner* caller)
    : m_definition(std::move(definition)), m_caller(caller), m_callerAlive(caller->lifetime())
{
    m_data = m_definition->AdoQuery();
    configure();
}

ReportRun::~ReportRun()
{
    // The data set stays with the definition, which goes with the run: nothing of the run may
    // be called from it meanwhile.
    m_data->events = DataSetEvents();
    m_data->close();
}

void ReportRun::configure()
{
    m_data->close();
    m_data->setName(QStringLiteral("QAdo"));
    m_data->setConnection(m_definition->Cnn());
    m_data->setPaged(!m_readWhole);
    m_data->setCountInBackground(!m_readWhole);
    QString keys = m_definition->KeyFields().trimmed();
    keys.replace(QLatin1Char(','), QLatin1Char(';'));
    m_data->setPageKeyFields(keys);
    m_data->setPagesWithoutKey(keys.isEmpty());
    m_data->setReadInBatches(kFirstRows, kBatchRows);
    m_data->events.beforeOpen = [this](DataSet& data) { data.setCommandText(statement()); };
    m_data->events.onFetchProgress = [this](DataSet&) { fetched(); };
}

TVlmReportDesigner* ReportRun::callerDefinition() const
{
    return m_callerAlive.expired() ? nullptr : m_caller;
}

bool ReportRun::isKeyed() const
{
    return !m_definition->KeyFields().trimmed().isEmpty();
}

void ReportRun::setConditions(const ReportFilter* conditions)
{
    const QString sql = m_definition->GetSql();
    // A statement behind the report's would run with it on the server.
    StoredStatement(sql, m_definition->ReportCaption()).requireSingle();
    setFinalSql(AddFilterToSql(sql, conditions));
}

void ReportRun::setFinalSql(const QString& sql)
{
    m_finalSql = TVlmReportDesigner::ReplaceBugun(sql);
}

void ReportRun::wrapInOrder(const QString& order)
{
    setFinalSql(AddOrderToSql(m_finalSql, order));
}

QString ReportRun::statement() const
{
    return QAdoStatement(m_finalSql, m_gridFilter, m_gridOrder);
}

QString ReportRun::conditionOf(const FilterCriteria& criteria, const QHash<QString, QString>& columnFormats) const
{
    return PreviewGridFilter(criteria, m_data, columnFormats);
}

void ReportRun::setGridFilter(const QString& condition)
{
    readGrid(condition, m_gridOrder);
}

void ReportRun::setGridOrder(const QList<SortTerm>& order)
{
    const QString text = GridOrderText(order);
    if (text == m_gridOrder)
        return;
    m_gridOrder = text;
    if (m_data->isActive())
        reopen();
}

void ReportRun::setGridView(const QString& condition, const QList<SortTerm>& order)
{
    readGrid(condition, GridOrderText(order));
}

void ReportRun::readGrid(const QString& condition, const QString& order)
{
    const QString previousFilter = m_gridFilter;
    const QString previousOrder = m_gridOrder;
    m_gridFilter = condition;
    m_gridOrder = order;
    try {
        reopen();
    } catch (...) {
        // The rows of the filter in use stay; a failure of that read passes on in place of the first.
        m_gridFilter = previousFilter;
        m_gridOrder = previousOrder;
        reopen();
        throw;
    }
}

void ReportRun::open()
{
    if (!m_data->isActive())
        m_data->open();
}

void ReportRun::reopen()
{
    m_waiting.clear();
    m_data->close();
    m_data->setPaged(!m_readWhole);
    m_data->setCountInBackground(!m_readWhole);
    m_data->open();
    if (onReading)
        onReading(m_data->fetching());
}

void ReportRun::setReadWhole(bool whole)
{
    if (m_readWhole == whole)
        return;
    m_readWhole = whole;
    if (!m_data->isActive()) {
        m_data->setPaged(!whole);
        m_data->setCountInBackground(!whole);
    } else if (whole) {
        whenEveryRow({});
    } else {
        reopen();
    }
}

void ReportRun::whenEveryRow(std::function<void()> then)
{
    if (!m_data->isActive() || m_data->readsInPages()) {
        // Read whole, in parts: the count and sums are read with the rows.
        const int at = m_data->recNo();
        m_waiting.clear();
        m_data->close();
        m_data->setPaged(false);
        m_data->setCountInBackground(false);
        m_data->open();
        if (at > 0 && at <= m_data->recordCount())
            m_data->setRecNo(at);
        if (onReading)
            onReading(m_data->fetching());
    }
    if (m_data->fetching()) {
        if (then)
            m_waiting.push_back(std::move(then));
    } else if (then) {
        then();
    }
}

void ReportRun::readEveryRowNow()
{
    whenEveryRow({});
    m_data->fetchAll();
}

void ReportRun::fetched()
{
    if (onReading)
        onReading(m_data->fetching());
    if (m_data->fetching() || m_waiting.empty())
        return;
    std::vector<std::function<void()>> waiting;
    waiting.swap(m_waiting);
    try {
        m_data->fetchAll(); // raises the error of a read that failed
    } catch (const AppError&) {
        return; // told to the grid, which shows it; nothing waits on rows that did not come
    }
    // Run from the event loop, not inside the data set's own handing over of the last part.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [alive = std::weak_ptr<const void>(m_alive), waiting = std::move(waiting)] {
            for (const std::function<void()>& then : waiting) {
                if (alive.expired())
                    return;
                guarded(then);
            }
        },
        Qt::QueuedConnection);
}

} // namespace velmora
