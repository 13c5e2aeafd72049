#pragma once

#include <QString>
#include <memory>
#include <vector>

namespace velmora {

class DataSet;
class TVelmoraDB;

namespace report {
class DataSetBandSource;
class ReportEngine;
} // namespace report

// A lookup data set's data source: the name a grid column's list refers to, over its query.
struct ReportDataSource {
    QString name;
    DataSet* dataSet = nullptr;
};

// The main query as a design's data link, under the user name "MasterDataSet".
struct ReportDataLink {
    QString userName = QStringLiteral("MasterDataSet");
    DataSet* dataSet = nullptr;
    std::unique_ptr<report::DataSetBandSource> source;

    ReportDataLink();
    ~ReportDataLink();
    // Gives the engine this link under its user name.
    void attachTo(report::ReportEngine& engine);
};

// The lookup data sets of a report definition's grid: a query "Q_" + name with its data
// source "DS_" + name each, made once and found by name.
class ReportLookupDataSets {
public:
    ReportLookupDataSets();
    ~ReportLookupDataSets();
    ReportLookupDataSets(const ReportLookupDataSets&) = delete;
    ReportLookupDataSets& operator=(const ReportLookupDataSets&) = delete;

    // The query and the source of name, made when missing; the query is put on connection
    // and closed.
    void create(DataSet*& query, ReportDataSource*& source, const QString& name, TVelmoraDB* connection);
    DataSet* findDataSet(const QString& name) const;
    ReportDataSource* findDataSource(const QString& name) const;
    // Closes the queries and frees them with their sources.
    void clear();

private:
    std::vector<std::unique_ptr<DataSet>> m_dataSets;
    std::vector<std::unique_ptr<ReportDataSource>> m_sources;
};

} // namespace velmora
