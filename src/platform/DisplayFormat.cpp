#include "platform/DisplayFormat.h"

#include "platform/FormatSettings.h"
#include "platform/ValueText.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QStringList>

#include <cmath>

namespace velmora {

namespace {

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
    qsizetype pos = at + 1;
    while (pos < spec.size() && (spec.at(pos).isDigit() || spec.at(pos) == QLatin1Char('-')))
        ++pos;
    int precision = -1;
    if (pos < spec.size() && spec.at(pos) == QLatin1Char('.')) {
        const qsizetype start = ++pos;
        while (pos < spec.size() && spec.at(pos).isDigit())
            ++pos;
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

QString withSeparators(const QString& text, QChar decimal, QChar thousand)
{
    const FormatSettings& fs = FormatSettings::current();
    if ((decimal.isNull() || decimal == fs.decimalSeparator) && (thousand.isNull() || thousand == fs.thousandSeparator))
        return text;
    QString out = text;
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
    const QStringList sections = pattern.split(QLatin1Char(';'));
    QString section = sections.value(0);
    bool negative = value < 0;
    if (value < 0 && sections.size() > 1 && !sections.at(1).isEmpty()) {
        section = sections.at(1);
        negative = false;
        value = -value;
    } else if (value == 0 && sections.size() > 2 && !sections.at(2).isEmpty()) {
        section = sections.at(2);
    }

    const qsizetype first = section.indexOf(QRegularExpression(QStringLiteral("[#0.,]")));
    if (first < 0)
        return section;
    qsizetype last = first;
    for (qsizetype i = first; i < section.size(); ++i) {
        if (QStringLiteral("#0.,").contains(section.at(i)))
            last = i;
    }
    const QString number = section.mid(first, last - first + 1);
    const qsizetype point = number.indexOf(QLatin1Char('.'));
    const QString integerPart = point < 0 ? number : number.left(point);
    const QString decimalPart = point < 0 ? QString() : number.mid(point + 1);
    const int required = static_cast<int>(decimalPart.count(QLatin1Char('0')));
    const int optional = static_cast<int>(decimalPart.count(QLatin1Char('#')));
    const int minInteger = static_cast<int>(integerPart.count(QLatin1Char('0')));
    const bool grouped = integerPart.contains(QLatin1Char(','));

    const double magnitude = std::abs(value);
    QString text = grouped ? formatNumber(magnitude, required + optional) : formatFixed(magnitude, required + optional);
    const QChar decimal = FormatSettings::current().decimalSeparator;
    if (optional > 0) {
        int drop = 0;
        while (drop < optional && text.endsWith(QLatin1Char('0'))) {
            text.chop(1);
            ++drop;
        }
        if (text.endsWith(decimal))
            text.chop(1);
    }
    qsizetype intEnd = text.indexOf(decimal);
    if (intEnd < 0)
        intEnd = text.size();
    if (minInteger == 0 && text.left(intEnd) == QLatin1String("0"))
        text.remove(0, 1);
    else if (intEnd < minInteger)
        text.prepend(QString(minInteger - intEnd, QLatin1Char('0')));
    if (negative && std::round(magnitude * std::pow(10, required + optional)) != 0)
        text.prepend(QLatin1Char('-'));
    return section.left(first) + text + section.mid(last + 1);
}

QString DisplayFormat::apply(const QVariant& value) const
{
    if (value.isNull())
        return QString();
    double number = 0;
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
