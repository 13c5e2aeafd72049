/*
 * Turns an expression's value into display text by a kind and a format string.
 * DisplayFormat::apply picks the path: numbers go to formatSpec, which reads a "%" spec itself and
 * hands a pattern without "%" to formatFloatPattern, dates go to formatDateTimeText, and what
 * these cannot format falls back to ValueText::toText. Numbers are first written with the
 * separators of FormatSettings::current(); withSeparators then swaps in the object's own. Parsed
 * patterns are cached per thread, so the cache needs no lock.
 */
#include "platform/DisplayFormat.h"

#include "platform/FormatSettings.h"
#include "platform/ValueText.h"

#include <QDateTime>
#include <QHash>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace velmora {

namespace {

// Text counts as a number when it parses in the regional separators. *out holds a usable result
// only when true is returned.
bool toDouble(const QVariant& value, double* out)
{
    if (ValueText::isNumber(value) || value.typeId() == QMetaType::Bool) {
        *out = value.toDouble();
        return true;
    }
    return value.typeId() == QMetaType::QString && tryParseNumber(value.toString(), out);
}

constexpr int MaximumDecimals = 1000;

// "%[-][width][.precision]type" with the text around it kept.
QString formatSpec(double value, const QString& spec)
{
    const qsizetype at = spec.indexOf(QLatin1Char('%'));
    if (at < 0)
        return formatFloatPattern(value, spec);
    // Width and "-" are skipped without effect: the result is not padded.
    qsizetype pos = at + 1;
    while (pos < spec.size() && (spec.at(pos).isDigit() || spec.at(pos) == QLatin1Char('-')))
        ++pos;
    // -1 means no precision was given, which "n", "m" and "f" read as two decimals; a bare point,
    // as in "%.f", gives 0.
    int precision = -1;
    if (pos < spec.size() && spec.at(pos) == QLatin1Char('.')) {
        const qsizetype start = ++pos;
        while (pos < spec.size() && spec.at(pos).isDigit())
            ++pos;
        // toInt gives 0 for a number too large for an int, so the length is tested as well:
        // "%.99999999999f" must not pass as zero decimals.
        precision = spec.mid(start, pos - start).toInt();
        // More decimals than a double holds by far: the general format, where the digits
        // asked for would have been written one by one into gigabytes.
        if (pos - start > 4 || precision > MaximumDecimals)
            return formatGeneral(value);
    }
    if (pos >= spec.size())
        return formatGeneral(value);
    const QChar type = spec.at(pos).toLower();
    QString text;
    // With "." for thousands and "," for decimals, 1234.5 gives "1.234,50" for "%2.2n", "1234,50"
    // for "%2.2f" and "1235" for "%d", where llround rounds halves away from zero.
    if (type == QLatin1Char('n') || type == QLatin1Char('m'))
        text = formatNumber(value, precision < 0 ? 2 : precision);
    else if (type == QLatin1Char('f'))
        text = formatFixed(value, precision < 0 ? 2 : precision);
    else if (type == QLatin1Char('d'))
        text = QString::number(std::llround(value));
    else
        text = formatGeneral(value);
    return spec.left(at) + text + spec.mid(pos + 1);
}

// A FormatFloat pattern read once: up to three sections (positive;negative;zero), each the
// text before and after its number and what the number's digits ask for.
struct FloatPattern {
    struct Section {
        bool empty = true;
        bool hasNumber = false; // without "#", "0", "." or ",": the section is printed as it stands
        QString before;         // the whole section when it has no number
        QString after;
        int required = 0;   // decimals always written ("0" after the point)
        int optional = 0;   // decimals written when not zero ("#" after the point)
        int minInteger = 0; // integer digits always written ("0" before the point)
        bool grouped = false;
    };
    Section sections[3];
    qsizetype count = 0;

    static Section parseSection(const QString& section)
    {
        Section s;
        s.empty = section.isEmpty();
        const auto isDigitMark = [](QChar c) {
            return c == QLatin1Char('#') || c == QLatin1Char('0') || c == QLatin1Char('.') || c == QLatin1Char(',');
        };
        // The number runs from the first mark to the last: "#,##0.00 TL" gives after " TL",
        // required 2, minInteger 1 and grouped.
        qsizetype first = -1;
        qsizetype last = -1;
        for (qsizetype i = 0; i < section.size(); ++i) {
            if (isDigitMark(section.at(i))) {
                if (first < 0)
                    first = i;
                last = i;
            }
        }
        if (first < 0) {
            s.before = section;
            return s;
        }
        s.hasNumber = true;
        s.before = section.left(first);
        s.after = section.mid(last + 1);
        const QString number = section.mid(first, last - first + 1);
        const qsizetype point = number.indexOf(QLatin1Char('.'));
        const QString integerPart = point < 0 ? number : number.left(point);
        const QString decimalPart = point < 0 ? QString() : number.mid(point + 1);
        s.required = static_cast<int>(decimalPart.count(QLatin1Char('0')));
        s.optional = static_cast<int>(decimalPart.count(QLatin1Char('#')));
        s.minInteger = static_cast<int>(integerPart.count(QLatin1Char('0')));
        s.grouped = integerPart.contains(QLatin1Char(','));
        return s;
    }

    explicit FloatPattern(const QString& pattern)
    {
        const QStringList parts = pattern.split(QLatin1Char(';'));
        count = parts.size();
        for (qsizetype i = 0; i < std::min<qsizetype>(count, 3); ++i)
            sections[i] = parseSection(parts.at(i));
    }

    // Grids and reports format cell after cell in a few patterns: each is read once per thread.
    static const FloatPattern& of(const QString& pattern)
    {
        constexpr qsizetype kKept = 256; // patterns made up at run time do not grow it for ever
        thread_local QHash<QString, FloatPattern> known;
        if (const auto found = known.constFind(pattern); found != known.cend())
            return *found;
        // Emptying the hash, like its growth on insert, ends references handed out before, so a
        // caller may use its pattern only until the thread's next call.
        if (known.size() >= kKept)
            known.clear();
        return *known.insert(pattern, FloatPattern(pattern));
    }
};

QString withSeparators(const QString& text, QChar decimal, QChar thousand)
{
    const FormatSettings& fs = FormatSettings::current();
    if ((decimal.isNull() || decimal == fs.decimalSeparator) && (thousand.isNull() || thousand == fs.thousandSeparator))
        return text;
    QString out = text;
    // One pass lets the two separators trade places: "1.234,50" becomes "1,234.50", where two
    // replacements in a row would merge them.
    for (QChar& c : out) {
        if (c == fs.decimalSeparator && !decimal.isNull())
            c = decimal;
        else if (c == fs.thousandSeparator && !thousand.isNull())
            c = thousand;
    }
    return out;
}

} // namespace

QString formatFloatPattern(double value, const QString& pattern)
{
    const FloatPattern& parsed = FloatPattern::of(pattern);
    const FloatPattern::Section* section = &parsed.sections[0];
    bool negative = value < 0;
    // A negative section writes its own sign, so the value turns positive: -5 with "0;(0)" gives
    // "(5)". An empty one leaves the value to the first section, with a minus.
    if (value < 0 && parsed.count > 1 && !parsed.sections[1].empty) {
        section = &parsed.sections[1];
        negative = false;
        value = -value;
    } else if (value == 0 && parsed.count > 2 && !parsed.sections[2].empty) {
        section = &parsed.sections[2];
    }
    if (!section->hasNumber)
        return section->before;

    const double magnitude = std::abs(value);
    const int decimals = section->required + section->optional;
    QString text = section->grouped ? formatNumber(magnitude, decimals) : formatFixed(magnitude, decimals);
    const QChar decimal = FormatSettings::current().decimalSeparator;
    if (section->optional > 0) {
        // With "0.0#", 1.5 is first "1,50", then "1,5"; counting the cuts protects the required
        // zeros. With "0.##", 2 ends as "2," and loses the separator too.
        int drop = 0;
        while (drop < section->optional && text.endsWith(QLatin1Char('0'))) {
            text.chop(1);
            ++drop;
        }
        if (text.endsWith(decimal))
            text.chop(1);
    }
    qsizetype intEnd = text.indexOf(decimal);
    if (intEnd < 0)
        intEnd = text.size();
    // Without a "0" before the point a lone integer zero is dropped: 0.5 with "#.00" gives ",50".
    // Otherwise zeros fill up to minInteger: 7 with "000" gives "007".
    if (section->minInteger == 0 && text.left(intEnd) == QLatin1String("0"))
        text.remove(0, 1);
    else if (intEnd < section->minInteger)
        text.prepend(QString(section->minInteger - intEnd, QLatin1Char('0')));
    // The sign comes after the zero filling, and only if rounding leaves something: -0.001 with
    // "0.00" reads "0,00".
    if (negative && std::round(magnitude * std::pow(10, decimals)) != 0)
        text.prepend(QLatin1Char('-'));
    return section->before + text + section->after;
}

QString DisplayFormat::apply(const QVariant& value) const
{
    if (value.isNull())
        return QString();
    double number = 0;
    // Tests the value, not its rounded text: 0.001 still shows as "0,00" under "0.00".
    if (hideZeros && toDouble(value, &number) && number == 0)
        return QString();
    switch (kind) {
    case Kind::Text: break;
    case Kind::Numeric:
        if (!format.isEmpty() && toDouble(value, &number))
            return withSeparators(formatSpec(number, format), decimalSeparator, thousandSeparator);
        break;
    case Kind::DateTime: {
        if (format.isEmpty())
            break;
        QDateTime dt;
        // A date gets midnight and a time of day gets 30.12.1899, so a pattern can ask for either
        // half; text is not read as a date.
        if (value.typeId() == QMetaType::QDate)
            dt = QDateTime(value.toDate(), QTime(0, 0));
        else if (value.typeId() == QMetaType::QTime)
            dt = QDateTime(QDate(1899, 12, 30), value.toTime());
        else if (value.typeId() == QMetaType::QDateTime)
            dt = value.toDateTime();
        else
            break;
        return formatDateTimeText(format, dt);
    }
    case Kind::Boolean: {
        const QStringList texts = format.split(QLatin1Char(','));
        if (texts.size() == 2)
            return texts.at(ValueText::isTrue(value) ? 1 : 0);
        break;
    }
    }
    return ValueText::toText(value);
}

} // namespace velmora
