/*
 * Builds fixed-width test records whose fields follow from a running number by plain arithmetic,
 * so the same number and day give the same bytes. Each builder starts from a blank Layout,
 * overwrites fields at their positions and closes with text(), which adds the line end. ofKind()
 * picks the builder by record letter.
 */
#include "support/ds200/Ds200Records.h"

namespace velmora::test::Ds200Records {
namespace {

// A blank record of the given width with fields put at 1-based positions.
class Layout {
public:
    explicit Layout(int width) : m_text(width, ' ') {}
    Layout& put(int position, const QByteArray& field)
    {
        // Replaces as many bytes as the field has, so the width stays fixed while the field fits:
        // eight bytes put at 3 cover positions 3 to 10. A field running past the end would
        // lengthen the record.
        m_text.replace(position - 1, field.size(), field);
        return *this;
    }
    QByteArray text() const { return m_text + "\r\n"; }

private:
    QByteArray m_text;
};

// Keeps the last two digits: 7 gives "07", 123 gives "23".
QByteArray two(int value)
{
    return QByteArray::number(value % 100).rightJustified(2, '0');
}

QByteArray extension(int n)
{
    // Runs through 101 to 140, then starts over: n = 45 gives "106 ".
    return QByteArray::number(101 + n % 40).leftJustified(4, ' ');
}

QByteArray date(int n, const QDate& day)
{
    if (day.isValid())
        return day.toString(QStringLiteral("dd/MM/yy")).toLatin1();
    // Days stay within 01 to 28: n = 30 gives "03/12/07".
    return two(1 + n % 28) + "/12/07";
}

// Takes n as seconds after 08:00:00, with the hour kept within 08 to 19: n = 3725 gives
// "09:02:05".
QByteArray time(int n)
{
    return two(8 + n / 3600 % 12) + ":" + two(n / 60 % 60) + ":" + two(n % 60);
}

} // namespace

QByteArray call(int n, const QDate& day)
{
    static const char* const numbers[] = {"02124440000", "05321234567", "00441712345678", "3331"};
    // For n = 20 this is "00:03:20": 20 % 17 minutes and 140 % 60 seconds.
    const QByteArray duration = "00:" + two(n % 17) + ":" + two(7 * n % 60);
    // The last field covers 69 to 83 and so ends exactly at the record's width; positions without
    // a put() stay blank.
    return Layout(83)
        .put(1, "K")
        .put(3, date(n, day))
        .put(12, time(n))
        .put(21, "T01     ")
        .put(30, duration)
        .put(39, extension(n))
        .put(54, QByteArray::number(n % 25).rightJustified(4, ' '))
        .put(59, "         ")
        .put(69, QByteArray(numbers[n % 4]).leftJustified(15, ' '))
        .text();
}

QByteArray minibar(int n, const QDate& day)
{
    // Six digits in a row: n = 10 gives "02", "2", "05" and "1", so "022051".
    const QByteArray consumption = two(1 + n % 9) + QByteArray::number(1 + n % 3) + two(2 + n % 7) + "1";
    return Layout(34)
        .put(1, "B")
        .put(3, extension(n))
        .put(8, date(n, day))
        .put(17, time(n))
        .put(28, consumption)
        .text();
}

QByteArray roomStatus(int n, const QDate& day)
{
    static const char* const codes[] = {"00", "01", "02", "03", "08", "09"};
    return Layout(27)
        .put(1, "O")
        .put(3, codes[n % 6])
        .put(6, extension(n))
        .put(11, date(n, day))
        .put(20, time(n))
        .text();
}

QByteArray wakeUpReport(int n, const QDate& day)
{
    // Hours run from 06 to 08 in quarter-hour steps: n = 5 gives "08:15:00".
    return Layout(24)
        .put(1, "A")
        .put(3, extension(n))
        .put(8, date(n, day))
        .put(17, two(6 + n % 3) + ":" + two(15 * (n % 4)) + ":00")
        .text();
}

QByteArray ofKind(char kind, int n, const QDate& day)
{
    switch (kind) {
    case 'K': return call(n, day);
    case 'B': return minibar(n, day);
    case 'O': return roomStatus(n, day);
    case 'A': return wakeUpReport(n, day);
    default: return {};
    }
}

} // namespace velmora::test::Ds200Records
