#pragma once

#include "platform/report/BandDataSource.h"

#include <QString>

#include <memory>

namespace velmora {

class DataSet;
class ReportRowSource;

// A data link of the report front end: the name designs know it by and what it reads, a
// framework dataset, a text report's rows or any band source. A link that opens its data
// opens a closed dataset when the report runs and never closes it; one that does not leaves
// the dataset as it is.
class FastReportDataLink {
public:
    FastReportDataLink(QString userName, bool opensDataSet);
    ~FastReportDataLink();
    FastReportDataLink(const FastReportDataLink&) = delete;
    FastReportDataLink& operator=(const FastReportDataLink&) = delete;

    const QString& userName() const { return m_userName; }
    bool opensDataSet() const { return m_opens; }

    void setDataSet(DataSet* dataSet);
    void setRows(ReportRowSource* rows);
    void setSource(report::BandDataSource* source);
    void clear();
    bool isBound() const { return m_source != nullptr; }

    DataSet* dataSet() const { return m_dataSet; }
    ReportRowSource* rows() const { return m_rows; }
    // What the bands read; opens the dataset first when the link opens its data. Null when
    // nothing is bound.
    report::BandDataSource* source();
    // The bound data's field names, without opening anything.
    QString fieldNameAt(int index) const;

private:
    QString m_userName;
    bool m_opens;
    DataSet* m_dataSet = nullptr;
    ReportRowSource* m_rows = nullptr;
    std::unique_ptr<report::BandDataSource> m_owned;
    report::BandDataSource* m_source = nullptr;
};

} // namespace velmora
