/*
 * Cuts a wake-up report into text fields. The time stays as received, so dayLine() shows it even
 * when timeOfDay() cannot read it and gives midnight.
 */
#include "exchange/records/WakeUpReportRecord.h"

#include "exchange/records/RecordFields.h"

namespace velmora {

WakeUpReportRecord WakeUpReportRecord::cut(const QString& recordText)
{
    WakeUpReportRecord record;
    record.extension = RecordFields::cut(recordText, 3, 4);
    record.date = RecordFields::cut(recordText, 8, 8);
    record.time = RecordFields::cut(recordText, 17, 8);
    return record;
}

QTime WakeUpReportRecord::timeOfDay() const
{
    return RecordFields::readTimeOfDay(time);
}

QString WakeUpReportRecord::dayLine() const
{
    return QStringLiteral("WAKEUPLOG: ") + extension + QLatin1Char(' ') + date + QLatin1Char(' ') + time
        + QLatin1Char(' ');
}

} // namespace velmora
