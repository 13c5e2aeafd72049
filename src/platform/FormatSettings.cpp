/*
 * Writes dates, times and numbers as text and reads them back, using the formats and separators of
 * one process-wide FormatSettings object, looked up at the time of the call. For output, digitsOf
 * reduces a double to at most 15 decimal digits, which fixedText rounds and groups and
 * formatGeneral writes as short as they allow. For input, parseNumber checks the regional notation
 * and rewrites it in C notation for the conversion. Date patterns are scanned by
 * formatDateTimeText, while parseShortDate takes the order of the parts from the short date
 * format.
 */
#include "platform/FormatSettings.h"

#include "platform/Clock.h"

#include <QByteArray>
#include <QStringList>

#include <charconv>
#include <cmath>

namespace velmora {

FormatSettings& FormatSettings::current()
{
    static FormatSettings settings;
    return settings;
}

void FormatSettings::reset()
{
    // Assigns into the one object instead of replacing it, so references already taken from
    // current() stay valid and see the defaults.
    current() = FormatSettings();
}

QString formatShortDate(const QDate& date)
{
    // This is a Qt pattern, where "M" is the month and "m" the minute; formatDateTimeText has its
    // own rules and ignores case.
    return date.toString(FormatSettings::current().shortDateFormat);
}

QString formatLongTime(const QTime& time)
{
    return time.toString(FormatSettings::current().longTimeFormat);
}

QString formatDateTime(const QDateTime& value)
{
    return formatShortDate(value.date()) + QLatin1Char(' ') + formatLongTime(value.time());
}

// ---- FormatDateTime patterns ------------------------------------------------------------

namespace {

// The day tables start on Monday because QDate::dayOfWeek() returns 1 for it.
const char* const kShortDayNames[] = {"Pzt", "Sal", "Çar", "Per", "Cum", "Cmt", "Paz"};
const char* const kLongDayNames[] = {"Pazartesi", "Salı", "Çarşamba", "Perşembe", "Cuma", "Cumartesi", "Pazar"};
const char* const kShortMonthNames[] = {"Oca", "Şub", "Mar", "Nis", "May", "Haz",
                                        "Tem", "Ağu", "Eyl", "Eki", "Kas", "Ara"};
const char* const kLongMonthNames[] = {"Ocak",   "Şubat",   "Mart", "Nisan", "Mayıs",  "Haziran",
                                       "Temmuz", "Ağustos", "Eylül", "Ekim", "Kasım", "Aralık"};

QString padded(int number, int width)
{
    return QStringLiteral("%1").arg(number, width, 10, QLatin1Char('0'));
}

} // namespace

QString formatDateTimeText(const QString& pattern, const QDateTime& value)
{
    if (!value.isValid())
        return QString();
    const FormatSettings& fs = FormatSettings::current();
    const QDate date = value.date();
    const QTime time = value.time();
    QString out;
    // The last letter seen, which tells minutes from months: in "dd.mm.yyyy HH:MM" the first "mm"
    // follows D and is the month, the second follows H and is the minute. Separators and quoted
    // text leave it alone, so the ":" in between does not matter.
    char lastToken = 0;
    qsizetype i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern.at(i);
        // Quoted text is copied without its quotes; a quote left open runs to the end of the
        // pattern.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            qsizetype close = pattern.indexOf(c, i + 1);
            if (close < 0)
                close = pattern.size();
            out += QStringView(pattern).mid(i + 1, close - i - 1);
            i = close + 1;
            continue;
        }
        // A run of the same character is one token and its length picks the form: for 5 March, "d"
        // gives 5, "dd" 05 and "mmm" Mar.
        qsizetype end = i + 1;
        while (end < pattern.size() && pattern.at(end) == c)
            ++end;
        const int count = int(end - i);
        i = end;

        char token = c.unicode() < 0x80 ? char(c.toUpper().unicode()) : 0;
        if (token >= 'A' && token <= 'Z') {
            if (token == 'M' && lastToken == 'H')
                token = 'N';
            lastToken = token;
        }
        switch (token) {
        case 'Y':
            out += count <= 2 ? padded(date.year() % 100, 2) : padded(date.year(), 4);
            break;
        case 'M':
            if (count <= 2)
                out += padded(date.month(), count);
            else
                out += QString::fromUtf8((count == 3 ? kShortMonthNames : kLongMonthNames)[date.month() - 1]);
            break;
        case 'D':
            if (count <= 2)
                out += padded(date.day(), count);
            else if (count <= 4)
                out += QString::fromUtf8((count == 3 ? kShortDayNames : kLongDayNames)[date.dayOfWeek() - 1]);
            else
                out += formatShortDate(date);
            break;
        case 'H':
            out += padded(time.hour(), std::min(count, 2));
            break;
        case 'N':
            out += padded(time.minute(), std::min(count, 2));
            break;
        case 'S':
            out += padded(time.second(), std::min(count, 2));
            break;
        case 'Z':
            out += padded(time.msec(), count > 1 ? 3 : 1);
            break;
        case 'T':
            out += time.toString(count == 1 ? fs.shortTimeFormat : fs.longTimeFormat);
            break;
        default:
            // "/" and ":" stand for the regional separators, not for themselves.
            if (c == QLatin1Char('/'))
                out += QString(count, fs.dateSeparator);
            else if (c == QLatin1Char(':'))
                out += QString(count, fs.timeSeparator);
            else
                out += QString(count, c);
        }
    }
    return out;
}

// ---- numbers ----------------------------------------------------------------------------

namespace {

// A finite value as up to 15 significant decimal digits: value = 0.digits * 10^exponent,
// no trailing zeros; zero has no digits. Fifteen digits hide the binary error, so 1.005
// rounds to 1,01 as it reads. Made without allocations or printf: a report or list formats
// numbers for every row.
struct Digits {
    char digits[20];
    int count = 0;
    int exponent = 0;
    bool negative = false;
};

// Needs a finite value: the text of an infinity has no "e" to end the loop below. 1234.5 is
// written "1.23450000000000e+03" and becomes digits 12345 with exponent 4.
Digits digitsOf(double value)
{
    Digits d;
    d.negative = std::signbit(value);
    if (value == 0)
        return d;
    // d.dddddddddddddde±x, rounded as printf's %.14e rounds.
    char scientific[40];
    const auto written = std::to_chars(scientific, scientific + sizeof scientific, std::fabs(value),
                                       std::chars_format::scientific, 14);
    d.digits[d.count++] = scientific[0];
    const char* p = scientific + 2;
    while (*p != 'e')
        d.digits[d.count++] = *p++;
    // from_chars accepts a minus but no plus, so the plus is stepped over. One is added because
    // the point here stands before the first digit, not after it.
    std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), written.ptr, d.exponent);
    d.exponent += 1;
    while (d.count > 0 && d.digits[d.count - 1] == '0')
        --d.count;
    return d;
}

QString nonFinite(double value)
{
    // NaN goes first: it compares false with 0 and would otherwise read as INF.
    if (std::isnan(value))
        return QStringLiteral("NAN");
    return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

// value with decimals, rounded half away from zero, its integer digits grouped by thousands when
// grouped. Without allocations but the text's and without printf: a report formats several
// numbers for every row.
QString fixedText(double value, int decimals, bool grouped)
{
    if (!std::isfinite(value))
        return nonFinite(value);
    decimals = std::max(decimals, 0);

    Digits found = digitsOf(value);
    char* digits = found.digits;
    int count = found.count;
    int exponent = count > 0 ? found.exponent : 0;

    // The number of digits that stay. 1.005 with two decimals has digits 1005 and exponent 1, so
    // three stay and the 5 after them rounds up to 101. For 0.0004 keep is -1: its first digit
    // lies beyond the rounding place and nothing is left.
    const int keep = exponent + decimals;
    if (keep < count) {
        const bool up = keep >= 0 && digits[keep] >= '5';
        count = std::max(keep, 0);
        if (up) {
            // The carry runs left through nines. With no digit left to raise, a 1 goes in front
            // and the exponent grows: 9.99 with one decimal becomes 100 with exponent 2, "10,0",
            // and 0.006 with two decimals becomes "0,01".
            int pos = count - 1;
            while (pos >= 0 && digits[pos] == '9')
                digits[pos--] = '0';
            if (pos >= 0) {
                ++digits[pos];
            } else {
                for (int k = count; k > 0; --k)
                    digits[k] = digits[k - 1];
                digits[0] = '1';
                ++count;
                ++exponent;
            }
        }
        while (count > 0 && digits[count - 1] == '0')
            --count;
        if (count == 0)
            exponent = 0;
    }

    const FormatSettings& fs = FormatSettings::current();
    QString out;
    out.reserve(exponent / 3 + exponent + decimals + 4);
    // No digits left means the value rounded to zero, so -0.001 with two decimals gets no sign.
    if (std::signbit(value) && count > 0)
        out += QLatin1Char('-');
    if (exponent <= 0) {
        out += QLatin1Char('0');
    } else {
        // A separator goes where the number of integer digits still to come is a multiple of
        // three. Places past the stored digits are zeros.
        for (int pos = 0; pos < exponent; ++pos) {
            if (grouped && pos > 0 && (exponent - pos) % 3 == 0)
                out += fs.thousandSeparator;
            out += QLatin1Char(pos < count ? digits[pos] : '0');
        }
    }
    if (decimals > 0) {
        out += fs.decimalSeparator;
        // The decimals go on where the integer part ended. A negative pos is a zero before the
        // first digit: 0.05 has digit 5 and exponent -1, so pos -1 writes 0 and pos 0 writes 5.
        for (int pos = exponent; pos < exponent + decimals; ++pos)
            out += QLatin1Char(pos >= 0 && pos < count ? digits[pos] : '0');
    }
    return out;
}

} // namespace

QString formatNumber(double value, int decimals)
{
    return fixedText(value, decimals, true);
}

QString formatNumberByDecimalDigits(double value, int decimals)
{
    return fixedText(value, decimals, true);
}

QString formatFixed(double value, int decimals)
{
    return fixedText(value, decimals, false);
}

QString formatGeneral(double value)
{
    if (!std::isfinite(value))
        return nonFinite(value);
    const Digits d = digitsOf(value);
    // Returns before the sign is written, so negative zero reads "0".
    if (d.count == 0)
        return QStringLiteral("0");
    const char16_t decimal = FormatSettings::current().decimalSeparator.unicode();
    char16_t out[48];
    int size = 0;
    if (d.negative)
        out[size++] = u'-';
    // 0.0001 has exponent -3 and stays plain, while 0.00001 becomes "1E-5"; 123456789012345 has
    // exponent 15 and stays plain, while 1e15 has 16 and becomes "1E15".
    if (d.exponent > 15 || d.exponent < -3) {
        out[size++] = char16_t(d.digits[0]);
        if (d.count > 1) {
            out[size++] = decimal;
            for (int pos = 1; pos < d.count; ++pos)
                out[size++] = char16_t(d.digits[pos]);
        }
        out[size++] = u'E';
        char exponent[8];
        const auto end = std::to_chars(exponent, exponent + sizeof exponent, d.exponent - 1).ptr;
        for (const char* c = exponent; c != end; ++c)
            out[size++] = char16_t(*c);
    } else if (d.exponent <= 0) {
        out[size++] = u'0';
        out[size++] = decimal;
        for (int pos = d.exponent; pos < 0; ++pos)
            out[size++] = u'0';
        for (int pos = 0; pos < d.count; ++pos)
            out[size++] = char16_t(d.digits[pos]);
    } else {
        for (int pos = 0; pos < d.exponent; ++pos)
            out[size++] = pos < d.count ? char16_t(d.digits[pos]) : u'0';
        if (d.count > d.exponent) {
            out[size++] = decimal;
            for (int pos = d.exponent; pos < d.count; ++pos)
                out[size++] = char16_t(d.digits[pos]);
        }
    }
    return QString(reinterpret_cast<const QChar*>(out), size);
}

namespace {

// Copies the text to C notation while checking it, with "." for thousands "-1.234,5" becomes
// "-1234.5". On false *value is untouched; value may be null when only the check matters.
bool parseNumber(const QString& text, double* value, bool groups)
{
    const FormatSettings& fs = FormatSettings::current();
    const QString s = text.trimmed();
    qsizetype i = 0;
    QByteArray plain; // the number in C notation
    if (i < s.size() && (s.at(i) == QLatin1Char('-') || s.at(i) == QLatin1Char('+')))
        plain += char(s.at(i++).unicode());

    auto isDigit = [&](qsizetype at) { return at < s.size() && s.at(at) >= QLatin1Char('0') && s.at(at) <= QLatin1Char('9'); };
    // Integer part: thousands separators only between groups of three digits.
    int digits = 0;
    // Digits since the last thousands separator. The first group holds one to three and later ones
    // exactly three, so "1234.567" stops at the point and fails. A character set as both
    // separators is read as the decimal one.
    int group = 0;
    bool grouped = false;
    while (i < s.size()) {
        if (isDigit(i)) {
            plain += char(s.at(i++).unicode());
            ++digits;
            ++group;
        } else if (groups && s.at(i) == fs.thousandSeparator && s.at(i) != fs.decimalSeparator && group > 0
                   && (grouped ? group == 3 : group <= 3)) {
            grouped = true;
            group = 0;
            ++i;
        } else {
            break;
        }
    }
    // The last group must be full too: "12.34" is refused where the point separates thousands.
    if (grouped && group != 3)
        return false;
    if (i < s.size() && s.at(i) == fs.decimalSeparator) {
        plain += '.';
        ++i;
        while (isDigit(i)) {
            plain += char(s.at(i++).unicode());
            ++digits;
        }
    }
    // Digits on either side of the separator are enough: ",5" passes, "," alone does not.
    if (digits == 0)
        return false;
    if (i < s.size() && (s.at(i) == QLatin1Char('E') || s.at(i) == QLatin1Char('e'))) {
        plain += 'e';
        ++i;
        if (i < s.size() && (s.at(i) == QLatin1Char('-') || s.at(i) == QLatin1Char('+')))
            plain += char(s.at(i++).unicode());
        if (!isDigit(i))
            return false;
        while (isDigit(i))
            plain += char(s.at(i++).unicode());
    }
    // Text left over, such as a unit after the number, refuses the whole input.
    if (i != s.size())
        return false;
    bool ok = false;
    const double parsed = plain.toDouble(&ok);
    if (!ok)
        return false;
    if (value)
        *value = parsed;
    return true;
}

} // namespace

bool tryParseNumber(const QString& text, double* value)
{
    return parseNumber(text, value, true);
}

bool tryParseFloat(const QString& text, double* value)
{
    return parseNumber(text, value, false);
}

// ---- dates ------------------------------------------------------------------------------

QDate parseShortDate(const QString& text)
{
    // The order of day, month and year comes from the short date format; the parts are
    // numbers between date separators, one or two digits for day and month, and a
    // two-digit year falls within fifty years of the current one.
    const FormatSettings& fs = FormatSettings::current();
    const QString& format = fs.shortDateFormat;
    const qsizetype dayAt = format.indexOf(QLatin1Char('d'));
    const qsizetype monthAt = format.indexOf(QLatin1Char('M'));
    const qsizetype yearAt = format.indexOf(QLatin1Char('y'));
    // Without all three parts there is no order to derive, so Qt reads the text by the format
    // itself.
    if (dayAt < 0 || monthAt < 0 || yearAt < 0)
        return QDate::fromString(text.trimmed(), format);

    const QStringList parts = text.trimmed().split(fs.dateSeparator);
    if (parts.size() != 3)
        return QDate();
    int numbers[3];
    for (int k = 0; k < 3; ++k) {
        const QString part = parts.at(k).trimmed();
        bool ok = false;
        numbers[k] = part.toInt(&ok);
        // toInt would accept "+5" and "-5", so the first character must be a digit.
        if (!ok || part.isEmpty() || part.size() > 4 || !part.front().isDigit())
            return QDate();
    }
    // Counts the parts that start earlier in the format, which is the index into numbers: in
    // "yyyy-MM-dd" the year gets 0, the month 1 and the day 2.
    auto rank = [&](qsizetype at) { return int((at > dayAt) + (at > monthAt) + (at > yearAt)); };
    const int day = numbers[rank(dayAt)];
    const int month = numbers[rank(monthAt)];
    int year = numbers[rank(yearAt)];
    if (parts.at(rank(yearAt)).trimmed().size() <= 2) {
        // If the current year is 2024 the pivot is 1974: 75 becomes 1975, while 30 becomes 1930,
        // falls before the pivot and moves to 2030.
        const int pivot = Clock::instance().now().date().year() - 50;
        year += pivot - pivot % 100;
        if (year < pivot)
            year += 100;
    }
    const QDate date(year, month, day);
    return date.isValid() ? date : QDate();
}

} // namespace velmora
