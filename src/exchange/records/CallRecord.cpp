/*
 * Cuts a call record into text fields by fixed position and width, and reads numbers and times
 * from those texts only when asked, so the original characters stay available for the day line.
 */
#include "exchange/records/CallRecord.h"

#include "exchange/records/RecordFields.h"

#include <QStringList>

namespace velmora {

CallRecord CallRecord::cut(const QString& recordText)
{
    CallRecord record;
    record.date = RecordFields::cut(recordText, 3, 8);
    record.time = RecordFields::cut(recordText, 12, 8);
    record.duration = RecordFields::cut(recordText, 30, 8);
    record.extension = RecordFields::cut(recordText, 39, 4);
    record.pulses = RecordFields::cut(recordText, 54, 4);
    record.dialledNumber = RecordFields::cut(recordText, 69, 15);
    return record;
}

int CallRecord::pulseCount() const
{
    return RecordFields::readInteger(pulses);
}

QTime CallRecord::timeOfDay() const
{
    return RecordFields::readTimeOfDay(time);
}

// Fields are not trimmed, so their padding blanks appear beside the joining ones.
QString CallRecord::dayLine() const
{
    return QStringList{date, time, extension, duration, pulses, dialledNumber}.join(QLatin1Char(' '));
}

} // namespace velmora
