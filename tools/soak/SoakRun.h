#pragma once

#include <QString>

namespace velmora::soak {

struct SoakOptions {
    int records = 10000;
    int bytesPerSecond = 960; // the DS200 line
    int faultEvery = 300;     // about one record in this many carries a fault
    double lockAt = 0.3;      // share of the records acknowledged before the lock
    int lockMs = 3000;
    double renameAt = 0.45;   // share acknowledged before FOLYOISL is renamed for 30 s
    double diskFullAt = 0.5;  // share acknowledged before the day files' disk is full for 20 s
    double killAt = 0.6;      // share of the records acknowledged before the kill
    double memoryGrowthLimit = 0.2;
    QString program;          // the velmora executable
};

// One soak: a hotel database, the DS200 stand-in on a pseudo-terminal sending the records of
// LoadRecords with faults, the program started on them, locked out of its database once,
// without its FOLYOISL table for 30 s, with the day files' disk full for 20 s (a small tmpfs,
// when one can be mounted), killed within a dispatcher tick and started again; at the end every record must be booked
// exactly once and the program's memory must not have grown past the limit. Prints its
// progress and figures; run() is 0 when the soak passed.
class SoakRun {
public:
    explicit SoakRun(SoakOptions options);
    int run();

private:
    SoakOptions m_options;
};

} // namespace velmora::soak
