/*
 * Counts each reload, failed ones included, and puts every inserted line at the front of its list.
 */
#include "support/RecordedDayLists.h"

namespace velmora::test {

bool RecordedDayLists::reload(DayList)
{
    ++reloads;
    return !reloadFails;
}

void RecordedDayLists::insertTop(DayList list, const QString& line)
{
    m_lines[list].prepend(line);
}

} // namespace velmora::test
