#pragma once

#include <QString>
#include <QTime>

namespace velmora {

// An A record: the exchange made a wake-up call.
struct WakeUpReportRecord {
    QString extension; // 3, 4
    QString date;      // 8, 8
    QString time;      // 17, 8: stored in SURE

    static WakeUpReportRecord cut(const QString& recordText);

    static inline const QString Note = QStringLiteral("WAKEUPLOG"); // NOTE of its SANTRAL row

    // SAAT of its SANTRAL row: the time as a time of day, 00:00 when it does not read.
    QTime timeOfDay() const;
    // The calls day line (".grs"): "WAKEUPLOG: ", extension, date and time, each followed
    // by a blank.
    QString dayLine() const;
};

} // namespace velmora
