/*
 * Gives SQLite the T-SQL operators and functions that it lacks or treats differently, working on
 * dates stored as text. A call reads its arguments through textOf(), storedDate(), dateOf() or
 * numbers(), computes on QString, double or DateValue, and ends by setting a value, NULL or an
 * error on the context. Date results pass through resultDate(), which enforces the permitted
 * years. Nothing is kept between calls except constant tables. registerTsqlFunctions() binds the
 * functions and the date collation to one connection, so it has to run for every connection that
 * uses them.
 */
#include "core/data/TsqlFunctions.h"

#include "core/data/TsqlDates.h"
#include "core/data/TurkishCollation.h"

#include <QByteArray>
#include <QString>
#include <QtNumeric>
#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <optional>
#include <sqlite3.h>

namespace velmora {
namespace {

using tsql::DateValue;

QString textOf(sqlite3_value* value)
{
    // The text must be fetched before its length: the first call converts the value to UTF-16, and
    // the second then reports the bytes of that form. The QString copies the characters at once,
    // because a later conversion of the same value may free the buffer.
    const void* text = sqlite3_value_text16(value);
    const int bytes = sqlite3_value_bytes16(value);
    return QString(reinterpret_cast<const QChar*>(text), bytes / 2);
}

void resultText(sqlite3_context* context, const QString& text)
{
    // The length is in bytes, two for each UTF-16 unit. SQLITE_TRANSIENT makes SQLite take its own
    // copy, which is needed because the string dies with the caller.
    sqlite3_result_text16(context, text.utf16(), int(text.size() * 2), SQLITE_TRANSIENT);
}

void resultError(sqlite3_context* context, const QString& message)
{
    const QByteArray utf8 = message.toUtf8();
    sqlite3_result_error(context, utf8.constData(), int(utf8.size()));
}

bool isNull(sqlite3_value* v)
{
    return sqlite3_value_type(v) == SQLITE_NULL;
}

bool isNumber(sqlite3_value* v)
{
    // Judges the storage class, not the content: the text '12' is not a number here.
    const int t = sqlite3_value_type(v);
    return t == SQLITE_INTEGER || t == SQLITE_FLOAT;
}

bool anyNull(int argc, sqlite3_value** argv)
{
    // Callers test this before converting, since SQLite reads a NULL as 0 or as empty text and the
    // difference would be lost.
    for (int i = 0; i < argc; ++i) {
        if (isNull(argv[i]))
            return true;
    }
    return false;
}

// A stored date-time: a text in a date form that is not digits alone (those are numbers).
std::optional<DateValue> storedDate(sqlite3_value* v)
{
    if (sqlite3_value_type(v) != SQLITE_TEXT)
        return std::nullopt;
    const QString text = textOf(v);
    // Starts true, so an empty or blank text also counts as no date. Without this test a text such
    // as '20240131' next to a number would turn an addition of numbers into date arithmetic.
    bool digitsOnly = true;
    for (QChar c : text)
        digitsOnly = digitsOnly && (c.isDigit() || c == u' ');
    return digitsOnly ? std::nullopt : tsql::parseDate(text);
}

// Any value as a date: a number counts days from 1900-01-01.
std::optional<DateValue> dateOf(sqlite3_value* v, tsql::PartOrder order = tsql::PartOrder::MonthFirst)
{
    if (isNumber(v)) {
        const DateValue date = tsql::dateFromDays(sqlite3_value_double(v));
        return date.date.isValid() ? std::optional(date) : std::nullopt;
    }
    if (sqlite3_value_type(v) != SQLITE_TEXT)
        return std::nullopt;
    // Unlike storedDate(), this hands a text of digits alone to the parser too, because here the
    // caller already expects a date.
    return tsql::parseDate(textOf(v), order);
}

void resultDate(sqlite3_context* context, const DateValue& value)
{
    // The years 1753 to 9999 are the range of the server's datetime type. Callers may pass the
    // outcome of date arithmetic unchecked, as an invalid date ends here as an error as well.
    if (!value.date.isValid() || value.date.year() < 1753 || value.date.year() > 9999) {
        resultError(context, QStringLiteral("Tarih geçerli aralığın dışında."));
        return;
    }
    resultText(context, tsql::storageText(value));
}

// A number cut towards zero as a 64-bit integer; empty when none holds it (the server's
// arithmetic overflow), where a plain cast would be undefined.
std::optional<qint64> wholeOf(double value)
{
    const double whole = std::trunc(value);
    // The upper bound is exclusive because 2^63 itself does not fit, while -2^63 does. Writing the
    // test as a negated range also turns NaN away, since every comparison with NaN is false.
    if (!(whole >= -9223372036854775808.0 && whole < 9223372036854775808.0))
        return std::nullopt;
    return qint64(whole);
}

void resultOverflow(sqlite3_context* context, double value)
{
    resultError(context, QStringLiteral("%1 tam sayı aralığının dışında.").arg(value, 0, 'g', 17));
}

// A text as the server converts it to a number; empty when it cannot.
std::optional<double> numberOfText(const QString& text, bool* integral)
{
    const QString t = text.trimmed();
    bool ok = false;
    // Whole numbers are tried first, which is what sets integral: '12' is integral, while '12.0'
    // and '1e3' are read as doubles and are not. Empty text fails both attempts. On failure
    // integral is left untouched, so callers initialise it.
    const qlonglong whole = t.toLongLong(&ok);
    if (ok) {
        *integral = true;
        return double(whole);
    }
    const double d = t.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    *integral = false;
    return d;
}

// Both operands as numbers, the way the server converts a text next to a number.
bool numbers(sqlite3_context* context, sqlite3_value* a, sqlite3_value* b, double* x, double* y, bool* integral)
{
    *integral = sqlite3_value_type(a) == SQLITE_INTEGER && sqlite3_value_type(b) == SQLITE_INTEGER;
    sqlite3_value* values[2] = {a, b};
    double* out[2] = {x, y};
    for (int i = 0; i < 2; ++i) {
        if (isNumber(values[i])) {
            *out[i] = sqlite3_value_double(values[i]);
            continue;
        }
        bool whole = false;
        const QString text = textOf(values[i]);
        const auto n = numberOfText(text, &whole);
        // The error is already set on the context when this returns false, so callers must leave
        // without setting a result. They must also have ruled out NULL, which would arrive here as
        // empty text and fail.
        if (!n) {
            resultError(context, QStringLiteral("'%1' metni sayıya çevrilemedi.").arg(text));
            return false;
        }
        *out[i] = *n;
    }
    return true;
}

void resultNumber(sqlite3_context* context, double value, bool integral)
{
    // Below 9.0e15 a double holds every whole number exactly (the limit is 2^53, about 9.007e15),
    // so the cast loses nothing. Larger results stay floating point.
    if (integral && std::abs(value) < 9.0e15)
        sqlite3_result_int64(context, sqlite3_int64(value));
    else
        sqlite3_result_double(context, value);
}

void addFunction(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv)) {
        sqlite3_result_null(context);
        return;
    }
    sqlite3_value* a = argv[0];
    sqlite3_value* b = argv[1];
    const bool na = isNumber(a);
    const bool nb = isNumber(b);
    // The kinds of the operands decide what plus means, and the order of the tests matters. Two
    // texts are joined, even when both look like numbers: '1' + '2' is '12'. A date text and a
    // number add days, on either side. What remains is arithmetic, so '5' + 1 is 6.
    if (!na && !nb) {
        resultText(context, textOf(a) + textOf(b));
        return;
    }
    if (na != nb) {
        if (const auto date = storedDate(na ? b : a)) {
            resultDate(context, tsql::dateFromDays(tsql::daysOf(*date) + sqlite3_value_double(na ? a : b)));
            return;
        }
    }
    double x = 0;
    double y = 0;
    bool integral = false;
    if (numbers(context, a, b, &x, &y, &integral)) {
        // The sum is an integer when neither operand is stored as a float and neither has a
        // fraction. A text counts by its value, so '5' + 1 gives the integer 6, but a stored 2.0 +
        // 1 stays a float.
        const bool whole = (sqlite3_value_type(a) == SQLITE_INTEGER || !na) && (sqlite3_value_type(b) == SQLITE_INTEGER || !nb)
            && std::floor(x) == x && std::floor(y) == y;
        resultNumber(context, x + y, whole);
    }
}

void subFunction(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv)) {
        sqlite3_result_null(context);
        return;
    }
    sqlite3_value* a = argv[0];
    sqlite3_value* b = argv[1];
    const auto da = storedDate(a);
    const auto db = storedDate(b);
    // The difference of two date-times is itself a date-time, counted from 1900-01-01 as on the
    // server: two dates one day apart give 1900-01-02.
    if (da && db) {
        resultDate(context, tsql::dateFromDays(tsql::daysOf(*da) - tsql::daysOf(*db)));
        return;
    }
    if (da && isNumber(b)) {
        resultDate(context, tsql::dateFromDays(tsql::daysOf(*da) - sqlite3_value_double(b)));
        return;
    }
    // Unlike plus, minus has no meaning for plain texts, so two of them are converted as well: '5'
    // - '3' is 2.
    double x = 0;
    double y = 0;
    bool integral = false;
    if (numbers(context, a, b, &x, &y, &integral)) {
        const bool whole = std::floor(x) == x && std::floor(y) == y
            && sqlite3_value_type(a) != SQLITE_FLOAT && sqlite3_value_type(b) != SQLITE_FLOAT;
        resultNumber(context, x - y, whole);
    }
}

QString partOf(sqlite3_value* v)
{
    // Upper case here lets the part names below be compared exactly, however the query wrote them.
    return textOf(v).toUpper();
}

void dateAddFunction(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv)) {
        sqlite3_result_null(context);
        return;
    }
    const QString part = partOf(argv[0]);
    // The server takes the count as an int; so no product below can overflow.
    const double count = std::trunc(sqlite3_value_double(argv[1]));
    // Also catches NaN, as the range is tested positively and then negated. The count was cut
    // towards zero first, so 1.9 counts as 1.
    if (!(count >= INT_MIN && count <= INT_MAX)) {
        resultOverflow(context, count);
        return;
    }
    // Widened to 64 bits before the multiplications below: the largest, 2147483647 * 3600000, is
    // about 7.7e15 and fits easily.
    const qint64 n = qint64(count);
    const auto date = dateOf(argv[2]);
    if (!date) {
        resultError(context, QStringLiteral("'%1' bir tarih değil.").arg(textOf(argv[2])));
        return;
    }
    DateValue d = *date;
    // Years, quarters and months go through QDate, which falls back to the last day of a shorter
    // month: 31 January plus one month is the end of February. Three times the count can leave the
    // int range, hence the clamp for quarters. Hours and smaller units use addMsecs(), and a part
    // that the chain does not name is counted in milliseconds.
    if (part == QLatin1String("YEAR"))
        d.date = d.date.addYears(int(n));
    else if (part == QLatin1String("QUARTER"))
        d.date = d.date.addMonths(int(std::clamp<qint64>(n * 3, INT_MIN, INT_MAX)));
    else if (part == QLatin1String("MONTH"))
        d.date = d.date.addMonths(int(n));
    else if (part == QLatin1String("WEEK"))
        d.date = d.date.addDays(n * 7);
    else if (part == QLatin1String("DAY") || part == QLatin1String("DAYOFYEAR") || part == QLatin1String("WEEKDAY"))
        d.date = d.date.addDays(n);
    else if (part == QLatin1String("HOUR"))
        d = tsql::addMsecs(d, n * 3600000);
    else if (part == QLatin1String("MINUTE"))
        d = tsql::addMsecs(d, n * 60000);
    else if (part == QLatin1String("SECOND"))
        d = tsql::addMsecs(d, n * 1000);
    else
        d = tsql::addMsecs(d, n);
    resultDate(context, d);
}

// The first day of the week of the server login the system's SQL is written for: us_english
// (DATEFIRST 7, Sunday), under which stored filters with month-first dates ("MM.dd.yyyy") read
// right (see parseDate). DATEPART(weekday) and DATEPART(week) follow it; DATEDIFF(week) counts
// Sundays whatever it says, as the server does.
constexpr int DateFirst = 7; // 1 Monday .. 7 Sunday

// Weeks that start on firstDay (1 Monday .. 7 Sunday), counted from a fixed day.
qint64 weekNumber(const QDate& date, int firstDay = 7)
{
    // The remainder maps 7 to 0, so Sunday weeks are counted from the Sunday itself, and 1 moves
    // the start to Monday 1900-01-01.
    const qint64 days = QDate(1899, 12, 31).addDays(firstDay % 7).daysTo(date); // 1899-12-31 is a Sunday
    // Integer division cuts towards zero, so days before the start need the shift by 6 to round
    // down. The day before gives (-1 - 6) / 7 = -1; plain division would put it in week 0.
    return days >= 0 ? days / 7 : (days - 6) / 7;
}

qint64 datePart(const QString& part, const DateValue& d)
{
    const QDate& day = d.date;
    if (part == QLatin1String("YEAR"))
        return day.year();
    if (part == QLatin1String("QUARTER"))
        return (day.month() - 1) / 3 + 1;
    if (part == QLatin1String("MONTH"))
        return day.month();
    if (part == QLatin1String("DAYOFYEAR"))
        return day.dayOfYear();
    if (part == QLatin1String("DAY"))
        return day.day();
    // Week 1 is the one holding 1 January, however short. 2024 began on a Monday, so Sunday 7
    // January already opens week 2.
    if (part == QLatin1String("WEEK"))
        return weekNumber(day, DateFirst) - weekNumber(QDate(day.year(), 1, 1), DateFirst) + 1;
    // Qt numbers the days from 1 Monday to 7 Sunday. With DateFirst at 7, Sunday gives (7 - 7 + 7)
    // % 7 + 1 = 1 and Monday (1 - 7 + 7) % 7 + 1 = 2.
    if (part == QLatin1String("WEEKDAY"))
        return (day.dayOfWeek() - DateFirst + 7) % 7 + 1;
    // The msecs field counts from midnight, so the hour needs no remainder, while minutes, seconds
    // and milliseconds do.
    if (part == QLatin1String("HOUR"))
        return d.msecs / 3600000;
    if (part == QLatin1String("MINUTE"))
        return d.msecs / 60000 % 60;
    if (part == QLatin1String("SECOND"))
        return d.msecs / 1000 % 60;
    return d.msecs % 1000;
}

void datePartFunction(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv)) {
        sqlite3_result_null(context);
        return;
    }
    const auto date = dateOf(argv[1]);
    if (!date) {
        resultError(context, QStringLiteral("'%1' bir tarih değil.").arg(textOf(argv[1])));
        return;
    }
    sqlite3_result_int64(context, datePart(partOf(argv[0]), *date));
}

// The number of part boundaries between a and b.
void dateDiffFunction(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv)) {
        sqlite3_result_null(context);
        return;
    }
    const auto a = dateOf(argv[1]);
    const auto b = dateOf(argv[2]);
    if (!a || !b) {
        resultError(context, QStringLiteral("'%1' bir tarih değil.").arg(textOf(a ? argv[2] : argv[1])));
        return;
    }
    const QString part = partOf(argv[0]);
    // Each branch reduces both ends to whole units before subtracting, which counts boundaries and
    // not elapsed time. From 10:59 to 11:00 is one hour (11 - 10), though dividing the difference
    // would give 0; 31 December to 1 January is one year. The result is negative when the second
    // date is the earlier one.
    const qint64 days = a->date.daysTo(b->date);
    qint64 result = 0;
    if (part == QLatin1String("YEAR"))
        result = b->date.year() - a->date.year();
    else if (part == QLatin1String("QUARTER"))
        result = (b->date.year() * 4 + (b->date.month() - 1) / 3) - (a->date.year() * 4 + (a->date.month() - 1) / 3);
    else if (part == QLatin1String("MONTH"))
        result = (b->date.year() * 12 + b->date.month()) - (a->date.year() * 12 + a->date.month());
    else if (part == QLatin1String("WEEK"))
        result = weekNumber(b->date) - weekNumber(a->date);
    else if (part == QLatin1String("DAY") || part == QLatin1String("DAYOFYEAR") || part == QLatin1String("WEEKDAY"))
        result = days;
    else if (part == QLatin1String("HOUR"))
        result = days * 24 + b->msecs / 3600000 - a->msecs / 3600000;
    else if (part == QLatin1String("MINUTE"))
        result = days * 1440 + b->msecs / 60000 - a->msecs / 60000;
    else if (part == QLatin1String("SECOND"))
        result = days * 86400 + b->msecs / 1000 - a->msecs / 1000;
    else
        result = days * 86400000 + b->msecs - a->msecs;
    sqlite3_result_int64(context, result);
}

// Formats a date by a CONVERT style number. An unknown style sets ok to false and returns an empty
// string, which the caller must not take for a result. For the plain day, month and year styles,
// the number below 100 gives a two-digit year and the same number plus 100 a four-digit one.
QString styled(const DateValue& d, int style, bool* ok)
{
    // Fixed English names keep the text independent of the machine's locale.
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDate& day = d.date;
    const auto two = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    const QString yyyy = QStringLiteral("%1").arg(day.year(), 4, 10, QLatin1Char('0'));
    const QString yy = two(day.year() % 100);
    const QString mm = two(day.month());
    const QString dd = two(day.day());
    const QString time = two(int(d.msecs / 3600000)) + QLatin1Char(':') + two(int(d.msecs / 60000 % 60)) + QLatin1Char(':')
        + two(int(d.msecs / 1000 % 60));
    const QString msecs = QStringLiteral(".%1").arg(d.msecs % 1000, 3, 10, QLatin1Char('0'));
    *ok = true;
    switch (style) {
    case 0:
    case 100: {
        const int hour = int(d.msecs / 3600000);
        // Hours 0 and 12 both show as 12. Day and hour are padded with a space, not a zero: 5
        // January 2024 at 13:05 reads "Jan  5 2024  1:05PM".
        const int h12 = hour % 12 == 0 ? 12 : hour % 12;
        return QLatin1String(months[day.month() - 1]) + QLatin1Char(' ') + QStringLiteral("%1").arg(day.day(), 2)
            + QLatin1Char(' ') + yyyy + QLatin1Char(' ') + QStringLiteral("%1").arg(h12, 2) + QLatin1Char(':')
            + two(int(d.msecs / 60000 % 60)) + (hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
    }
    case 1: return mm + QLatin1Char('/') + dd + QLatin1Char('/') + yy;
    case 101: return mm + QLatin1Char('/') + dd + QLatin1Char('/') + yyyy;
    case 2: return yy + QLatin1Char('.') + mm + QLatin1Char('.') + dd;
    case 102: return yyyy + QLatin1Char('.') + mm + QLatin1Char('.') + dd;
    case 3: return dd + QLatin1Char('/') + mm + QLatin1Char('/') + yy;
    case 103: return dd + QLatin1Char('/') + mm + QLatin1Char('/') + yyyy;
    case 4: return dd + QLatin1Char('.') + mm + QLatin1Char('.') + yy;
    case 104: return dd + QLatin1Char('.') + mm + QLatin1Char('.') + yyyy;
    case 5: return dd + QLatin1Char('-') + mm + QLatin1Char('-') + yy;
    case 105: return dd + QLatin1Char('-') + mm + QLatin1Char('-') + yyyy;
    case 8:
    case 108: return time;
    case 10: return mm + QLatin1Char('-') + dd + QLatin1Char('-') + yy;
    case 110: return mm + QLatin1Char('-') + dd + QLatin1Char('-') + yyyy;
    case 11: return yy + QLatin1Char('/') + mm + QLatin1Char('/') + dd;
    case 111: return yyyy + QLatin1Char('/') + mm + QLatin1Char('/') + dd;
    case 12: return yy + mm + dd;
    case 112: return yyyy + mm + dd;
    case 20:
    case 120: return yyyy + QLatin1Char('-') + mm + QLatin1Char('-') + dd + QLatin1Char(' ') + time;
    case 21:
    case 121: return yyyy + QLatin1Char('-') + mm + QLatin1Char('-') + dd + QLatin1Char(' ') + time + msecs;
    case 23: return yyyy + QLatin1Char('-') + mm + QLatin1Char('-') + dd;
    // This style shows milliseconds only when there are any, whereas 21 and 121 print them even as
    // .000.
    case 126: return yyyy + QLatin1Char('-') + mm + QLatin1Char('-') + dd + QLatin1Char('T') + time
            + (d.msecs % 1000 ? msecs : QString());
    default: *ok = false; return QString();
    }
}

QString numberText(sqlite3_value* v)
{
    if (sqlite3_value_type(v) == SQLITE_INTEGER)
        return QString::number(sqlite3_value_int64(v));
    // Fifteen significant digits hide the binary tail of a double, so the sum of 0.1 and 0.2 reads
    // 0.3. Integers take the exact path above.
    return QString::number(sqlite3_value_double(v), 'g', 15);
}

double roundHalfAway(double value, int digits)
{
    // Negative digits round to the left of the point: 1250 with -2 is scaled to 12.5, rounded to
    // 13 and returned as 1300. The nudge below follows the sign, so halves move away from zero on
    // both sides: -2.5 becomes -3.
    const double factor = std::pow(10.0, digits);
    // Places past what a double holds: nothing to cut, or nothing left.
    if (std::isinf(factor))
        return value;
    if (factor == 0)
        return 0;
    // The nudge keeps 2.675 (stored as 2.67499..) rounding as it is written.
    const double scaled = value * factor;
    const double nudged = scaled + (scaled >= 0 ? 1e-9 : -1e-9);
    return std::round(nudged) / factor;
}

// TSQL_CONVERT(value, kind, size, style, source is a date): CAST and CONVERT.
void convertFunction(sqlite3_context* context, int, sqlite3_value** argv)
{
    sqlite3_value* v = argv[0];
    if (isNull(v)) {
        sqlite3_result_null(context);
        return;
    }
    const QString kind = textOf(argv[1]);
    // The meaning depends on the kind: a length in characters for TEXT and CHAR, the number of
    // decimal places for DECIMAL.
    const int size = sqlite3_value_int(argv[2]);
    const bool hasStyle = !isNull(argv[3]);
    const int style = sqlite3_value_int(argv[3]);
    const bool sourceIsDate = sqlite3_value_int(argv[4]) != 0;
    if (kind == QLatin1String("STORED")) {
        resultText(context, isNumber(v) ? numberText(v) : textOf(v));
        return;
    }
    // When the caller marks the source as a date, any value is read as one, numbers included.
    // Otherwise only a text that looks like a date qualifies, so a plain number is never formatted
    // as a date by accident.
    const auto sourceDate = sourceIsDate ? dateOf(v) : storedDate(v);
    if (kind == QLatin1String("TEXT") || kind == QLatin1String("CHAR")) {
        QString text;
        // A date-like text from a source not marked as a date is reformatted only when a style
        // asks for it; without one it passes through unchanged. A marked date without a style
        // takes style 0.
        if (sourceDate && (sourceIsDate || hasStyle)) {
            bool ok = false;
            text = styled(*sourceDate, hasStyle ? style : 0, &ok);
            if (!ok) {
                resultError(context, QStringLiteral("Tarih biçimi %1 desteklenmiyor.").arg(style));
                return;
            }
        } else {
            text = isNumber(v) ? numberText(v) : textOf(v);
        }
        // A size of 0 or less sets no limit. Both kinds cut a longer text, but CHAR also pads:
        // 'ab' with size 4 gets two trailing spaces.
        if (size > 0)
            text = kind == QLatin1String("CHAR") ? text.leftJustified(size, QLatin1Char(' '), true) : text.left(size);
        resultText(context, text);
        return;
    }
    if (kind == QLatin1String("DATETIME") || kind == QLatin1String("DATE") || kind == QLatin1String("TIME")) {
        // The British, German and Italian styles read the day first; any other the month.
        const bool dayFirst = hasStyle && (style % 100 == 3 || style % 100 == 4 || style % 100 == 5);
        auto date = dateOf(v, dayFirst ? tsql::PartOrder::DayFirst : tsql::PartOrder::MonthFirst);
        // Blank text is not an error: as on the server, it becomes midnight on 1900-01-01.
        if (!date && sqlite3_value_type(v) == SQLITE_TEXT && textOf(v).trimmed().isEmpty())
            date = DateValue{QDate(1900, 1, 1), 0};
        if (!date) {
            resultError(context, QStringLiteral("'%1' tarihe çevrilemedi.").arg(textOf(v)));
            return;
        }
        if (kind == QLatin1String("DATE"))
            date->msecs = 0;
        // A time has no year to check, so it leaves as hh:mm:ss text without going through
        // resultDate().
        if (kind == QLatin1String("TIME")) {
            bool ok = false;
            resultText(context, styled(*date, 108, &ok));
            return;
        }
        resultDate(context, *date);
        return;
    }
    double number = 0;
    bool integral = false;
    if (isNumber(v)) {
        number = sqlite3_value_double(v);
        integral = sqlite3_value_type(v) == SQLITE_INTEGER;
    } else if (sourceDate) {
        number = tsql::daysOf(*sourceDate);
        if (kind == QLatin1String("INT"))
            number = std::floor(number + 0.5); // a date from noon on rounds up
    } else {
        const QString text = textOf(v);
        // Blank text converts to 0, except for DECIMAL, where numberOfText() finds no number and
        // the conversion fails.
        const auto n = text.trimmed().isEmpty() && kind != QLatin1String("DECIMAL") ? std::optional<double>(0.0)
                                                                                  : numberOfText(text, &integral);
        // INT is stricter with texts than with numbers: the text '12.5' is an error, while the
        // number 12.5 is cut to 12 further down. Blank text is exempted separately because it
        // never sets integral.
        if (!n || (kind == QLatin1String("INT") && !integral && !text.trimmed().isEmpty())) {
            resultError(context, QStringLiteral("'%1' metni sayıya çevrilemedi.").arg(text));
            return;
        }
        number = *n;
    }
    // Last step for the numeric kinds. INT cuts towards zero and reports a value beyond 64 bits,
    // BIT turns anything but 0 into 1, and a kind not named here is returned as a float.
    if (kind == QLatin1String("INT")) {
        if (const auto whole = wholeOf(number))
            sqlite3_result_int64(context, *whole);
        else
            resultOverflow(context, number);
    } else if (kind == QLatin1String("BIT"))
        sqlite3_result_int(context, number != 0 ? 1 : 0);
    else if (kind == QLatin1String("DECIMAL"))
        sqlite3_result_double(context, roundHalfAway(number, size));
    else
        sqlite3_result_double(context, number);
}

void charIndexFunction(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv)) {
        sqlite3_result_null(context);
        return;
    }
    // Folding both sides makes the search ignore case by Turkish rules.
    const QString find = TurkishCollation::foldCase(textOf(argv[0]));
    const QString text = TurkishCollation::foldCase(textOf(argv[1]));
    // Positions are one-based in SQL and zero-based in QString; a start below 1 searches from the
    // beginning.
    const qsizetype from = argc > 2 ? std::max<qsizetype>(0, sqlite3_value_int64(argv[2]) - 1) : 0;
    if (find.isEmpty() || from > text.size()) {
        sqlite3_result_int(context, 0);
        return;
    }
    // A miss needs no case of its own, as indexOf() returns -1 and the sum is 0. Searching 'abcb'
    // for 'B' from position 3 starts at index 2, hits index 3 and answers 4.
    sqlite3_result_int64(context, text.indexOf(find, from) + 1);
}

void substringFunction(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv)) {
        sqlite3_result_null(context);
        return;
    }
    const qint64 start = sqlite3_value_int64(argv[1]);
    const qint64 length = sqlite3_value_int64(argv[2]);
    if (length < 0) {
        resultError(context, QStringLiteral("SUBSTRING uzunluğu eksi olamaz."));
        return;
    }
    const QString text = textOf(argv[0]);
    // Positions from start up to start + length, one-based; the sum can pass the 64-bit range.
    qint64 stop = 0;
    // The length is not negative at this point, so the sum can overflow only upwards and the
    // largest value is the right substitute.
    if (qAddOverflow(start, length, &stop))
        stop = std::numeric_limits<qint64>::max();
    // A start before the text uses up part of the length: SUBSTRING('abcdef', 0, 3) has stop 3, so
    // from is 0, end is 2 and the result is 'ab'. The end is also held to the size of the text,
    // and an empty range gives an empty text, not NULL.
    const qint64 from = start > 1 ? start - 1 : 0;
    const qint64 end = stop > 1 ? std::min<qint64>(stop - 1, text.size()) : 0;
    resultText(context, end > from ? text.mid(from, end - from) : QString());
}

void replaceFunction(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv)) {
        sqlite3_result_null(context);
        return;
    }
    const QString text = textOf(argv[0]);
    const QString find = textOf(argv[1]);
    const QString with = textOf(argv[2]);
    // An empty key would match at every position without moving on, and the loop below would not
    // end.
    if (find.isEmpty()) {
        resultText(context, text);
        return;
    }
    // The case folding keeps every character in its place, so positions carry over.
    const QString folded = TurkishCollation::foldCase(text);
    const QString key = TurkishCollation::foldCase(find);
    QString out;
    qsizetype at = 0;
    // Matches are looked for in the folded copy but the pieces are taken from the original, so
    // text outside a match keeps its case. The search resumes behind each hit in the source, so
    // inserted text is never searched again.
    for (qsizetype hit = folded.indexOf(key); hit >= 0; hit = folded.indexOf(key, at)) {
        out += QStringView(text).mid(at, hit - at);
        out += with;
        at = hit + key.size();
    }
    out += QStringView(text).mid(at);
    resultText(context, out);
}

void roundFunction(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    // A NULL third argument does not make the result NULL; it just means rounding, not cutting.
    if (isNull(argv[0]) || isNull(argv[1])) {
        sqlite3_result_null(context);
        return;
    }
    const int digits = sqlite3_value_int(argv[1]);
    const bool truncate = argc > 2 && !isNull(argv[2]) && sqlite3_value_int(argv[2]) != 0;
    const double value = sqlite3_value_double(argv[0]);
    const double factor = std::pow(10.0, digits);
    double result = roundHalfAway(value, digits);
    // The same two extremes as in roundHalfAway() are handled first, since an infinite or zero
    // factor would end in a meaningless division. Otherwise the places are cut without rounding:
    // 2.79 with one digit gives 2.7.
    if (truncate)
        result = std::isinf(factor) ? value : factor == 0 ? 0 : std::trunc(value * factor) / factor;
    // The result keeps the kind of its input: a float stays a float, and an integer stays an
    // integer even when digits is negative, so 1250 with -2 gives the integer 1300.
    if (sqlite3_value_type(argv[0]) != SQLITE_INTEGER) {
        sqlite3_result_double(context, result);
    } else if (digits >= 0) {
        // An integer has no places to cut; through a double it would lose its last digits.
        sqlite3_result_int64(context, sqlite3_value_int64(argv[0]));
    } else if (const auto whole = wholeOf(result)) {
        sqlite3_result_int64(context, *whole);
    } else {
        resultOverflow(context, result);
    }
}

void strFunction(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv)) {
        sqlite3_result_null(context);
        return;
    }
    // The defaults are a width of 10 and no decimals. The decimals are held between 0 and 16.
    const int length = argc > 1 ? sqlite3_value_int(argv[1]) : 10;
    const int decimals = std::clamp(argc > 2 ? sqlite3_value_int(argv[2]) : 0, 0, 16);
    if (length <= 0) {
        sqlite3_result_null(context);
        return;
    }
    // The number is right-aligned in the width: 123.456 with width 6 and one decimal gives '
    // 123.5'. One that does not fit is replaced by asterisks rather than cut, so 12345 in width 3
    // gives '***'.
    const QString text = QString::number(roundHalfAway(sqlite3_value_double(argv[0]), decimals), 'f', decimals);
    resultText(context, text.size() > length ? QString(length, QLatin1Char('*')) : text.rightJustified(length));
}

void spaceFunction(sqlite3_context* context, int, sqlite3_value** argv)
{
    const qint64 n = sqlite3_value_int64(argv[0]);
    if (isNull(argv[0]) || n < 0) {
        sqlite3_result_null(context);
        return;
    }
    // The cap of 8000 is the longest plain varchar on the server. It is applied before the cast,
    // so a huge count cannot wrap in the int.
    resultText(context, QString(int(std::min<qint64>(n, 8000)), QLatin1Char(' ')));
}

void replicateFunction(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    const qint64 n = sqlite3_value_int64(argv[1]);
    if (anyNull(argc, argv) || n < 0) {
        sqlite3_result_null(context);
        return;
    }
    const QString text = textOf(argv[0]);
    // Repeats just often enough to reach 8000 characters, so a huge count does not build a huge
    // string first. A text of 3 needs at most 8000 / 3 + 1 = 2667 copies, 8001 characters, which
    // left() then trims.
    const qint64 times = text.isEmpty() ? 0 : std::min<qint64>(n, 8000 / std::max<qsizetype>(1, text.size()) + 1);
    resultText(context, text.repeated(times).left(8000));
}

void floorCeiling(sqlite3_context* context, sqlite3_value* v, bool up)
{
    if (isNull(v)) {
        sqlite3_result_null(context);
        return;
    }
    // An integer is its own floor and ceiling; sent through a double it could lose digits beyond
    // 2^53.
    if (sqlite3_value_type(v) == SQLITE_INTEGER) {
        sqlite3_result_int64(context, sqlite3_value_int64(v));
        return;
    }
    const double d = sqlite3_value_double(v);
    sqlite3_result_double(context, up ? std::ceil(d) : std::floor(d));
}

void floorFunction(sqlite3_context* context, int, sqlite3_value** argv)
{
    floorCeiling(context, argv[0], false);
}

void ceilingFunction(sqlite3_context* context, int, sqlite3_value** argv)
{
    floorCeiling(context, argv[0], true);
}

void isNumericFunction(sqlite3_context* context, int, sqlite3_value** argv)
{
    // NULL answers 0 here, not NULL, because it is neither a number nor a text. Texts go through
    // numberOfText(), so this agrees with what the arithmetic functions can convert.
    bool integral = false;
    const bool numeric = isNumber(argv[0])
        || (sqlite3_value_type(argv[0]) == SQLITE_TEXT && numberOfText(textOf(argv[0]), &integral).has_value());
    sqlite3_result_int(context, numeric ? 1 : 0);
}

void upperFunction(sqlite3_context* context, int, sqlite3_value** argv)
{
    if (isNull(argv[0])) {
        sqlite3_result_null(context);
        return;
    }
    // Uses the same fold as TSQL_CHARINDEX and TSQL_REPLACE, so a comparison of upper-cased texts
    // agrees with those searches.
    resultText(context, TurkishCollation::foldCase(textOf(argv[0])));
}

// The dictionary's key fold as the server's function makes it: Turkish letters to their
// English capitals, "&" removed, then upper case.
void engCapitalFunction(sqlite3_context* context, int, sqlite3_value** argv)
{
    if (isNull(argv[0])) {
        sqlite3_result_null(context);
        return;
    }
    static const QList<QPair<QChar, QChar>> letters = {
        {QChar(0x00C7), u'C'}, {QChar(0x015E), u'S'}, {QChar(0x011E), u'G'}, {QChar(0x00D6), u'O'},
        {QChar(0x00DC), u'U'}, {QChar(0x0130), u'I'}, {QChar(0x00E7), u'C'}, {QChar(0x015F), u'S'},
        {QChar(0x011F), u'G'}, {QChar(0x00F6), u'O'}, {QChar(0x00FC), u'U'}, {QChar(0x0131), u'I'},
        {u'i', u'I'}};
    QString text = textOf(argv[0]);
    // The replacement has to come before the fold: in Turkish casing the capital of i is the
    // dotted İ, whereas this key needs a plain I. So 'çiğ' becomes 'CIG'.
    for (const auto& [from, to] : letters)
        text.replace(from, to);
    text.remove(u'&');
    resultText(context, TurkishCollation::foldCase(text));
}

void lowerFunction(sqlite3_context* context, int, sqlite3_value** argv)
{
    if (isNull(argv[0])) {
        sqlite3_result_null(context);
        return;
    }
    QString text = textOf(argv[0]);
    for (QChar& c : text) {
        if (c == u'I')
            c = QChar(0x0131); // ı
        else if (c == QChar(0x0130))
            c = u'i';
        else
            c = c.toLower();
    }
    resultText(context, text);
}

int dateCollation(void*, int lengthA, const void* a, int lengthB, const void* b)
{
    // SQLite passes lengths in bytes and texts without a terminator, so each view gets half the
    // byte count. The views read SQLite's own buffers without copying and must not outlive the
    // call.
    return tsql::compareDateTexts(QStringView(reinterpret_cast<const QChar*>(a), lengthA / 2),
                                  QStringView(reinterpret_cast<const QChar*>(b), lengthB / 2));
}

} // namespace

bool registerTsqlFunctions(sqlite3* db)
{
    struct Function {
        const char* name;
        int args;
        void (*call)(sqlite3_context*, int, sqlite3_value**);
    };
    // SQLite picks an overload by name and argument count, so a function with optional arguments
    // has one row for each count. The counts also protect the implementations, which read argv up
    // to them without checking. UPPER and LOWER replace SQLite's built-in versions, which change
    // ASCII letters only.
    const Function functions[] = {
        {"TSQL_ADD", 2, addFunction},
        {"TSQL_SUB", 2, subFunction},
        {"TSQL_DATEADD", 3, dateAddFunction},
        {"TSQL_DATEDIFF", 3, dateDiffFunction},
        {"TSQL_DATEPART", 2, datePartFunction},
        {"TSQL_CONVERT", 5, convertFunction},
        {"TSQL_CHARINDEX", 2, charIndexFunction},
        {"TSQL_CHARINDEX", 3, charIndexFunction},
        {"TSQL_SUBSTRING", 3, substringFunction},
        {"TSQL_REPLACE", 3, replaceFunction},
        {"TSQL_ROUND", 2, roundFunction},
        {"TSQL_ROUND", 3, roundFunction},
        {"TSQL_STR", 1, strFunction},
        {"TSQL_STR", 2, strFunction},
        {"TSQL_STR", 3, strFunction},
        {"TSQL_SPACE", 1, spaceFunction},
        {"TSQL_REPLICATE", 2, replicateFunction},
        {"TSQL_FLOOR", 1, floorFunction},
        {"TSQL_CEILING", 1, ceilingFunction},
        {"TSQL_ISNUMERIC", 1, isNumericFunction},
        {"UPPER", 1, upperFunction},
        {"ENGCAPITAL", 1, engCapitalFunction},
        {"LOWER", 1, lowerFunction},
    };
    bool ok = true;
    for (const Function& f : functions) {
        // The registration stands left of the && on purpose: with ok first, one failure would skip
        // the remaining functions. SQLITE_DETERMINISTIC lets SQLite reuse a result for equal
        // arguments, so a function added to the table must depend on its arguments alone.
        ok = sqlite3_create_function_v2(db, f.name, f.args, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, f.call,
                                        nullptr, nullptr, nullptr)
                == SQLITE_OK
            && ok;
    }
    // SQLITE_UTF16 asks for native byte order, which is what lets dateCollation() read the bytes
    // as QChar.
    ok = sqlite3_create_collation_v2(db, tsql::DateCollationName, SQLITE_UTF16, nullptr, dateCollation, nullptr)
            == SQLITE_OK
        && ok;
    return ok;
}

} // namespace velmora
