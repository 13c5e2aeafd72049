/*
 * The constructor and destructor work as a pair: what the first takes from the list's events and
 * collects in m_disabled, the second gives back, so the datasets must outlive the object.
 */
#include "forms/stddev/PrintScope.h"

#include <algorithm>
#include <utility>

namespace velmora {

PrintScope::PrintScope(DataSet* list, std::initializer_list<DataSet*> others)
{
    if (list) {
        m_list = list;
        m_afterScroll = std::exchange(list->events.afterScroll, nullptr);
    }
    // A dataset passed twice enters m_disabled once, so its disableControls and enableControls
    // calls stay balanced.
    for (DataSet* dataSet : others)
        if (dataSet && std::find(m_disabled.begin(), m_disabled.end(), dataSet) == m_disabled.end())
            m_disabled.push_back(dataSet);
    if (list && std::find(m_disabled.begin(), m_disabled.end(), list) == m_disabled.end())
        m_disabled.push_back(list);
    for (DataSet* dataSet : m_disabled)
        dataSet->disableControls();
}

PrintScope::~PrintScope()
{
    for (DataSet* dataSet : m_disabled)
        dataSet->enableControls();
    if (m_list)
        m_list->events.afterScroll = m_afterScroll;
}

} // namespace velmora
