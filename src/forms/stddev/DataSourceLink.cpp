/*
 * Keeps the link registered as observer of one dataset at a time and signals when that dataset is
 * exchanged or destroyed.
 */
#include "forms/stddev/DataSourceLink.h"

namespace velmora {

DataSourceLink::DataSourceLink(QObject* parent) : QObject(parent) {}

void DataSourceLink::setDataSet(DataSet* dataSet)
{
    if (dataSet == m_dataSet)
        return;
    if (m_dataSet)
        m_dataSet->removeObserver(this);
    m_dataSet = dataSet;
    if (m_dataSet)
        m_dataSet->addObserver(this);
    emit dataSetChanged();
}

// Only the pointer is dropped; removeObserver is not called on a dataset being destroyed.
void DataSourceLink::dataSetDestroyed()
{
    m_dataSet = nullptr;
    emit dataSetChanged();
}

} // namespace velmora
