#pragma once

#include "exchange/records/RecordHandlers.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace velmora::test {

// The day lists in memory, newest line first; reload can be made to fail.
class RecordedDayLists : public DayListStore {
public:
    bool reload(DayList list) override;
    void insertTop(DayList list, const QString& line) override;

    QStringList lines(DayList list) const { return m_lines.value(list); }
    void clear() { m_lines.clear(); }
    bool reloadFails = false;
    int reloads = 0;

private:
    QHash<DayList, QStringList> m_lines;
};

} // namespace velmora::test
