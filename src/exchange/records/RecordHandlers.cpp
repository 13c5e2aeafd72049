#include "exchange/records/RecordHandlers.h"

namespace velmora {

QString recordTextOf(const QString& line, QChar letter)
{
    const QString start = QStringLiteral("<STX>") + letter;
    const int from = line.indexOf(start);
    if (from < 0)
        return {};
    const int textStart = from + 5;
    const int end = line.indexOf(QLatin1String("\\r"), textStart);
    QString text = end < 0 ? line.mid(textStart) : line.mid(textStart, end - textStart);
    // Control characters never reach a table or a day file.
    for (QChar& c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = QLatin1Char('?');
    }
    return text;
}

} // namespace velmora
