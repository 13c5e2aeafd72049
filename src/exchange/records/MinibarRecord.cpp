/*
 * Cuts the extension and the consumption out of a record's text and splits the consumption into
 * product codes with quantities.
 */
#include "exchange/records/MinibarRecord.h"

#include "exchange/records/RecordFields.h"

namespace velmora {

MinibarRecord MinibarRecord::cut(const QString& recordText)
{
    MinibarRecord record;
    record.extension = RecordFields::cut(recordText, 3, 4);
    record.consumption = RecordFields::cut(recordText, 28, 7).trimmed();
    return record;
}

QList<MinibarConsumption> MinibarRecord::parseConsumption(const QString& consumption)
{
    // Trimmed here too, as a caller may pass uncut text: a leading blank would shift every group
    // of three.
    const QString text = consumption.trimmed();
    QList<MinibarConsumption> items;
    for (qsizetype at = 0; at + 3 <= text.size(); at += 3) {
        const QChar digit = text.at(at + 2);
        const bool isDigit = digit >= QLatin1Char('0') && digit <= QLatin1Char('9');
        items.append({text.mid(at, 2), isDigit ? digit.unicode() - '0' : 0});
    }
    return items;
}

} // namespace velmora
