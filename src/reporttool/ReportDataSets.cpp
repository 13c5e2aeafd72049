/*
 * Keeps a report's lookup queries with their named sources, and hands the main query to the report
 * engine. The containers own the objects, while callers and sources hold plain pointers that end
 * with clear or destruction.
 */
#include "reporttool/ReportDataSets.h"

#include "core/data/TVelmoraDB.h"
#include "platform/dataset/DataSet.h"
#include "platform/report/DataSetBandSource.h"
#include "platform/report/ReportEngine.h"

namespace velmora {

ReportDataLink::ReportDataLink() = default;
ReportDataLink::~ReportDataLink() = default;

void ReportDataLink::attachTo(report::ReportEngine& engine)
{
    // Without a data set the engine is not touched.
    if (!dataSet)
        return;
    // The link owns the band source and the engine gets a plain pointer, so the link must live as
    // long as the engine uses it. Attaching again destroys the earlier source.
    source = std::make_unique<report::DataSetBandSource>(*dataSet);
    engine.setDataSource(userName, source.get());
}

ReportLookupDataSets::ReportLookupDataSets() = default;

ReportLookupDataSets::~ReportLookupDataSets()
{
    clear();
}

void ReportLookupDataSets::create(DataSet*& Q, ReportDataSource*& DS, const QString& AName, TVelmoraDB* connection)
{
    Q = findDataSet(QStringLiteral("Q_") + AName);
    if (!Q) {
        auto query = std::make_unique<DataSet>();
        query->setName(QStringLiteral("Q_") + AName);
        Q = query.get();
        m_dataSets.push_back(std::move(query));
    }
    DS = findDataSource(QStringLiteral("DS_") + AName);
    if (!DS) {
        auto source = std::make_unique<ReportDataSource>();
        source->name = QStringLiteral("DS_") + AName;
        DS = source.get();
        m_sources.push_back(std::move(source));
    }
    // Runs for reused pairs too: the query moves to the given connection and is closed.
    DS->dataSet = Q;
    Q->setConnection(connection);
    Q->close();
}

DataSet* ReportLookupDataSets::findDataSet(const QString& name) const
{
    for (const auto& query : m_dataSets) {
        if (query->name() == name)
            return query.get();
    }
    return nullptr;
}

ReportDataSource* ReportLookupDataSets::findDataSource(const QString& name) const
{
    for (const auto& source : m_sources) {
        if (source->name == name)
            return source.get();
    }
    return nullptr;
}

void ReportLookupDataSets::clear()
{
    // Sources go first because they point at the queries.
    m_sources.clear();
    for (auto& query : m_dataSets)
        query->close();
    m_dataSets.clear();
}

} // namespace velmora
