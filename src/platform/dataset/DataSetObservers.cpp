/*
 * Links observers to a dataset and passes its notifications on to them. Both sides know of each
 * other: the list holds the observer and the observer holds the dataset, and add, remove and
 * detachAll keep the two in step. Notifications go through tell, which drops them while controls
 * are disabled; the reset sent by the last enable makes up for what was dropped.
 */
#include "platform/dataset/DataSetObservers.h"

#include "platform/dataset/DataSet.h"

#include <algorithm>

namespace velmora {

DataSetObserver::~DataSetObserver()
{
    if (m_observed)
        m_observed->removeObserver(this);
}

void DataSetObservers::add(DataSetObserver* observer)
{
    if (observer->m_observed && observer->m_observed != &m_owner)
        observer->m_observed->removeObserver(observer);
    // Adding an observer twice keeps one entry, so it is told once.
    if (std::find(m_list.begin(), m_list.end(), observer) == m_list.end())
        m_list.push_back(observer);
    observer->m_observed = &m_owner;
}

void DataSetObservers::remove(DataSetObserver* observer)
{
    m_list.erase(std::remove(m_list.begin(), m_list.end(), observer), m_list.end());
    if (observer->m_observed == &m_owner)
        observer->m_observed = nullptr;
}

void DataSetObservers::detachAll()
{
    while (!m_list.empty()) {
        DataSetObserver* observer = m_list.back();
        // The observer is off the list and unlinked before it is told, so it may destroy itself
        // there without calling back into the dataset.
        m_list.pop_back();
        observer->m_observed = nullptr;
        observer->dataSetDestroyed();
    }
}

void DataSetObservers::enable()
{
    // After two disables the first enable goes from 2 to 1 and tells nothing; the second reaches 0
    // and resets. A surplus enable is ignored.
    if (m_disabled > 0 && --m_disabled == 0)
        reset();
}

template <typename Tell>
void DataSetObservers::tell(Tell tellOne, bool evenDisabled) const
{
    if (disabled() && !evenDisabled)
        return;
    for (DataSetObserver* observer : std::vector<DataSetObserver*>(m_list))
        tellOne(observer);
}

void DataSetObservers::reset() const
{
    tell([](DataSetObserver* o) { o->dataSetReset(); });
}

void DataSetObservers::rowChanged(int row) const
{
    if (row >= 0)
        tell([row](DataSetObserver* o) { o->rowChanged(row); });
}

void DataSetObservers::rowInserted(int row) const
{
    tell([row](DataSetObserver* o) { o->rowInserted(row); });
}

void DataSetObservers::rowRemoved(int row) const
{
    tell([row](DataSetObserver* o) { o->rowRemoved(row); });
}

void DataSetObservers::stateChanged() const
{
    tell([](DataSetObserver* o) { o->stateChanged(); });
}

void DataSetObservers::cursorMoved() const
{
    tell([](DataSetObserver* o) { o->cursorMoved(); });
}

void DataSetObservers::insertingRowChanged() const
{
    tell([](DataSetObserver* o) { o->insertingRowChanged(); });
}

void DataSetObservers::rowsCounted(int from, int to) const
{
    if (to > from)
        tell([from, to](DataSetObserver* o) { o->rowsCounted(from, to); });
}

void DataSetObservers::readFailed(const QString& message) const
{
    tell([&message](DataSetObserver* o) { o->readFailed(message); }, true);
}

} // namespace velmora
