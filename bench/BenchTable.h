#pragma once

// The rows scripts/bench gathers into one table: a bench prints a line per step it measures,
//   TABLE <step>|<ms>|<peak MB>|<goal or floor>
// and scripts/bench keeps each step's fastest time and highest peak over its runs (fresh
// processes). resetPeak() starts a step's own peak (VmHWM) where a process measures several.

#include "ResidentMemory.h"

#include <QElapsedTimer>
#include <QFile>

#include <algorithm>

#include <cstdio>

namespace velmora::bench {

inline void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5"); // the peak resident size starts again from the resident size now
}

// The fastest of several timed runs of a step, in ms.
class FastestRun {
public:
    void start() { m_timer.start(); }
    void stop() { m_best = std::min(m_best, double(m_timer.nsecsElapsed()) / 1e6); }
    double ms() const { return m_best; }

private:
    QElapsedTimer m_timer;
    double m_best = 1e300;
};

inline void printTableRow(const char* step, double ms, double peakMb, const char* goal)
{
    std::printf("TABLE %s|%.1f|%.1f|%s\n", step, ms, peakMb, goal);
    std::fflush(stdout);
}

} // namespace velmora::bench
