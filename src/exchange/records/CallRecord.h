#pragma once

#include <QString>
#include <QTime>

namespace velmora {

// A K record: one finished call as the exchange reports it. Fields are kept exactly as cut
// from their fixed positions, blanks included; a record too short for a field leaves it
// empty (or shorter than its width).
struct CallRecord {
    QString date;          // 3, 8: for the calls day line only
    QString time;          // 12, 8
    QString duration;      // 30, 8: hh:mm:ss
    QString extension;     // 39, 4
    QString pulses;        // 54, 4
    QString dialledNumber; // 69, 15

    static CallRecord cut(const QString& recordText);

    // The pulses as an integer; 0 when the field is not a number.
    int pulseCount() const;
    // The time as a time of day; 00:00 when it does not read.
    QTime timeOfDay() const;
    // A call whose pulses read as a negative number is not stored (its day line still is).
    bool isStored() const { return pulseCount() >= 0; }
    // The calls day line (".grs"): date, time, extension, duration, pulses and dialled
    // number as cut, joined by single blanks.
    QString dayLine() const;
};

} // namespace velmora
