#pragma once

#include "support/load/LoadRecords.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace velmora::test {

// What a run under load left behind: the rows booked and the lines of the day files in
// "Actions" (every day file of that folder counts).
struct LoadCounts {
    int santral = 0;
    int santralPosted = 0; // AKTARILDI
    int adisyon = 0;
    int adssatir = 0;
    int folyoisl = 0;
    int callLines = 0;      // ".grs"
    int minibarLines = 0;   // ".mnb"
    int statusArrivals = 0; // ".rst": "Gelen Satir"
    int statusChanges = 0;  // ".rst": "Eski Statu"
    int frameRecords = 0;   // ".snt": lines of records the exchange sent
    int distinctRecords = 0;
    int unhandled = 0;      // of those, lines without the handled marker
    int failed = 0;         // of those, lines marked failed

    // Only counts and the Boolean column are read, so any SQLite connection serves.
    static LoadCounts read(const QSqlDatabase& db, const QString& actionsFolder);

    // Every figure that differs from what the records must leave, one line each; empty when
    // each of the first `records` records of LoadRecords::mixed() was booked exactly once.
    QStringList mismatches(int records) const;
    // The figures, one per line.
    QString report() const;
};

} // namespace velmora::test
