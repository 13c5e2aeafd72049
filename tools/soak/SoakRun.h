#pragma once

#include <QString>
#include <QStringList>

namespace velmora::soak {

struct SoakOptions {
    int records = 10000;
    int bytesPerSecond = 960; // the DS200 line
    int faultEvery = 300;     // about one record in this many carries a fault
    double lockAt = 0.3;      // share of the records acknowledged before the lock
    int lockMs = 3000;
    double renameAt = 0.45;   // share acknowledged before FOLYOISL is renamed for 30 s
    double diskFullAt = 0.5;  // share acknowledged before the day files' disk is full for 20 s
    double fileSizeAt = 0.55; // share acknowledged before the program's files stop growing for 20 s
    double killAt = 0.6;      // share of the records acknowledged before the kill
    int kills = 1;            // the first within a tick, the others anywhere in one
    double secondAt = 0.7;    // share acknowledged before a second program starts on the folder
    // Every fault the soak knows, in the order it runs them.
    static QStringList allFaults()
    {
        return {QStringLiteral("lock"), QStringLiteral("rename"), QStringLiteral("disk"),
                QStringLiteral("fsize"), QStringLiteral("kill"), QStringLiteral("second")};
    }
    QStringList faults = allFaults(); // the faults of the run
    double memoryGrowthLimit = 0.2;
    QString program;          // the velmora executable
};

// One soak: a hotel database, the DS200 stand-in on a pseudo-terminal sending the records of
// LoadRecords with faults, the program started on them, locked out of its database once,
// without its FOLYOISL table for 30 s, with the day files' disk full for 20 s (a small tmpfs,
// when one can be mounted), every file of the program held at the frame list's size for 20 s
// (its file-size limit: the database and its log as well), killed within a dispatcher tick
// and started again (further kills anywhere in a tick), with a second program started on its
// folder; each fault only when named in the options. At the end every record must be booked
// exactly once, the folio's sum must be that of the calls and sales, and the program's memory
// must not have grown past the limit. Prints its progress and figures; run() is 0 when the
// soak passed.
class SoakRun {
public:
    explicit SoakRun(SoakOptions options);
    int run();

private:
    SoakOptions m_options;
};

} // namespace velmora::soak
