/*
 * Cuts, pads and cleans values so that they fill a fixed number of columns, and locates the
 * bracketed places they go to. The padding is done in write, which overwrites columns of an
 * existing line in place; fit calls it on a fresh blank line. No state is kept between calls.
 */
#include "reports/text/PlaceholderText.h"

#include <algorithm>

namespace velmora::PlaceholderText {

QString fit(QStringView value, int width, Alignment alignment)
{
    if (width <= 0)
        return QString();
    QString text(width, QLatin1Char(' '));
    write(text, 0, width, value, alignment);
    return text;
}

QString fitNumber(const QString& text, int width)
{
    return text.size() <= width ? text : QString(std::max(width, 0), QLatin1Char('*'));
}

// The line never changes length: a column range that does not lie wholly inside it leaves it
// untouched.
void write(QString& line, qsizetype start, int width, QStringView value, Alignment alignment)
{
    if (width <= 0 || start < 0 || start + width > line.size())
        return;
    const qsizetype length = std::min<qsizetype>(value.size(), width);
    const qsizetype free = width - length;
    // Three characters centred in six columns leave free = 3, so left = 2 and one blank follows.
    const qsizetype left = alignment == Alignment::Right ? free : alignment == Alignment::Centre ? (free + 1) / 2 : 0;
    QChar* out = line.data() + start;
    qsizetype at = 0;
    for (; at < left; ++at)
        out[at] = QLatin1Char(' ');
    for (qsizetype k = 0; k < length; ++k, ++at) {
        const QChar c = value[k];
        out[at] = c == QLatin1Char('[') || c == QLatin1Char(']') || c.category() == QChar::Other_Control
            ? QLatin1Char(' ')
            : c;
    }
    for (; at < width; ++at)
        out[at] = QLatin1Char(' ');
}

QString timeOfDay(const QTime& time, int width)
{
    const QString full = time.toString(QStringLiteral("HH:mm:ss"));
    return full.size() <= width ? full : time.toString(QStringLiteral("HH:mm"));
}

QString cleanName(const QString& text)
{
    QString name = text;
    // Blanks go first so that the mark's character directly follows its colon: "Tutar : N" becomes
    // "Tutar:N" and then "Tutar".
    name.remove(QLatin1Char(' '));
    const qsizetype colon = name.indexOf(QLatin1Char(':'));
    if (colon >= 0)
        name.remove(colon, 2);
    return name;
}

bool isDetailLine(QStringView line)
{
    return line.contains(QLatin1Char('{')) && line.contains(QLatin1Char('}'));
}

bool namesCurrency(QStringView name)
{
    return name.contains(QLatin1Char('$')) || name.contains(QChar(0x20AC));
}

// A closing bracket before the opening one is skipped: "a]b[c]" gives 3 and 5. The outputs are
// written only when both brackets are found.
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
