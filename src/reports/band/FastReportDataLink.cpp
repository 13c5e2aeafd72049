/*
 * Binds a named link to at most one thing to read. A dataset or a text report's rows get an
 * adapter the link owns, while a band source is only borrowed, so the caller must keep it alive.
 * The setters clear first, which keeps m_source, m_dataSet and m_rows from describing different
 * bindings.
 */
#include "reports/band/FastReportDataLink.h"

#include "platform/dataset/DataSet.h"
#include "platform/report/DataSetBandSource.h"
#include "reports/band/RowSourceBandAdapter.h"

namespace velmora {

FastReportDataLink::FastReportDataLink(QString userName, bool opensDataSet)
    : m_userName(std::move(userName))
    , m_opens(opensDataSet)
{
}

FastReportDataLink::~FastReportDataLink() = default;

void FastReportDataLink::clear()
{
    m_dataSet = nullptr;
    m_rows = nullptr;
    m_source = nullptr;
    m_owned.reset();
}

void FastReportDataLink::setDataSet(DataSet* dataSet)
{
    clear();
    if (!dataSet)
        return;
    m_dataSet = dataSet;
    m_owned = std::make_unique<report::DataSetBandSource>(*dataSet);
    m_source = m_owned.get();
}

void FastReportDataLink::setRows(ReportRowSource* rows)
{
    clear();
    if (!rows)
        return;
    m_rows = rows;
    m_owned = std::make_unique<RowSourceBandAdapter>(*rows);
    m_source = m_owned.get();
}

void FastReportDataLink::setSource(report::BandDataSource* source)
{
    clear();
    m_source = source;
}

report::BandDataSource* FastReportDataLink::source()
{
    // The open happens here, not at binding, so a link that is never asked for its source leaves
    // its dataset closed.
    if (m_opens && m_dataSet && !m_dataSet->isActive())
        m_dataSet->open();
    return m_source;
}

QString FastReportDataLink::fieldNameAt(int index) const
{
    if (!m_source || index < 0 || index >= m_source->fieldCount())
        return QString();
    return m_source->fieldName(index);
}

} // namespace velmora
