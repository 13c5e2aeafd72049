#include "reports/text/PlaceholderText.h"

namespace velmora::PlaceholderText {

QString fit(const QString& value, int width, Alignment alignment)
{
    if (width <= 0)
        return QString();
    QString text = value.left(width);
    const qsizetype free = width - text.size();
    if (free > 0) {
        if (alignment == Alignment::Right)
            text = QString(free, QLatin1Char(' ')) + text;
        else if (alignment == Alignment::Centre)
            text = QString((free + 1) / 2, QLatin1Char(' ')) + text;
        text = text.leftJustified(width, QLatin1Char(' '));
    }
    for (QChar& c : text) {
        if (c == QLatin1Char('[') || c == QLatin1Char(']'))
            c = QLatin1Char(' ');
    }
    return text;
}

QString cleanName(const QString& text)
{
    QString name = text;
    name.remove(QLatin1Char(' '));
    const qsizetype colon = name.indexOf(QLatin1Char(':'));
    if (colon >= 0)
        name.remove(colon, 2);
    return name;
}

bool find(const QString& line, qsizetype from, qsizetype* open, qsizetype* close)
{
    const qsizetype o = line.indexOf(QLatin1Char('['), from);
    if (o < 0)
        return false;
    const qsizetype c = line.indexOf(QLatin1Char(']'), o + 1);
    if (c < 0)
        return false;
    *open = o;
    *close = c;
    return true;
}

} // namespace velmora::PlaceholderText
