/*
 * Turns values of mixed types (numbers, Booleans, dates, text) into the one representation a
 * field's kind holds, and back into numbers, dates and text. No value is kept here: reading and
 * writing go to the owning dataset by field index, and a write is converted before the dataset
 * sees it. The parsing helpers at the top serve the conversion for writing and the typed readers
 * alike, so a change in one of them alters both what a field accepts and how a stored value is
 * read.
 */
#include "platform/dataset/DataField.h"

#include "platform/Errors.h"
#include "platform/FormatSettings.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/FieldDisplayText.h"
#include "platform/DisplayFormat.h"
#include "platform/ValueText.h"

#include <QByteArray>
#include <limits>
#include <optional>

namespace velmora {
namespace {

// Only a QString can be blank; a number or a date is not, whatever its value. The numeric and date
// kinds test this before parsing, so that "  " becomes NULL instead of a conversion failure.
bool isBlankText(const QVariant& value)
{
    return value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty();
}

std::optional<qint64> toWhole(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        // The cast cuts the fraction off, so 2.5 comes back as 2.0 and differs, while 3.0 comes
        // back equal.
        if (d != static_cast<double>(static_cast<qint64>(d)))
            return std::nullopt;
        return static_cast<qint64>(d);
    }
    case QMetaType::QString: {
        bool ok = false;
        const qint64 n = value.toString().trimmed().toLongLong(&ok);
        return ok ? std::optional<qint64>(n) : std::nullopt;
    }
    default: {
        bool ok = false;
        const qint64 n = value.toLongLong(&ok);
        return ok ? std::optional<qint64>(n) : std::nullopt;
    }
    }
}

// For text, tryParseNumber has the first say and the reading with a decimal point is only tried on
// what it refuses. Text that both would accept therefore takes the meaning tryParseNumber gives
// it.
std::optional<double> toReal(const QVariant& value)
{
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        double d = 0;
        if (tryParseNumber(text, &d))
            return d;
        bool ok = false;
        d = text.toDouble(&ok); // a point as decimal separator, as SQL text writes numbers
        return ok ? std::optional<double>(d) : std::nullopt;
    }
    bool ok = false;
    const double d = value.toDouble(&ok);
    return ok ? std::optional<double>(d) : std::nullopt;
}

// The digits text[at..at+count) as a number; -1 when one is not a digit.
int digitsAt(QStringView text, qsizetype at, int count)
{
    // The range must lie inside the text, since nothing is checked here; storageDateTime tests the
    // length before it calls. "2024" builds up as 2, 20, 202, 2024. Signs and blanks are refused
    // too, which leaves -1 free as the failure mark.
    int n = 0;
    for (qsizetype i = at; i < at + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        n = n * 10 + (c - u'0');
    }
    return n;
}

// The storage forms "yyyy-MM-dd", "yyyy-MM-dd HH:mm:ss" and "yyyy-MM-ddTHH:mm:ss", each time
// optionally with ".zzz", read from their digits; nullopt for any other text, and for a
// day or time that does not exist, which the format parsers then judge.
std::optional<QDateTime> storageDateTime(QStringView text)
{
    const qsizetype n = text.size();
    // The length has to be tested first, because the indexing below relies on it: 10 characters
    // are a date, 19 add the time to the second, 23 add the milliseconds.
    if ((n != 10 && n != 19 && n != 23) || text[4] != u'-' || text[7] != u'-')
        return std::nullopt;
    const int year = digitsAt(text, 0, 4);
    const int month = digitsAt(text, 5, 2);
    const int day = digitsAt(text, 8, 2);
    if (year < 0 || month < 0 || day < 0 || !QDate::isValid(year, month, day))
        return std::nullopt;
    const QDate date(year, month, day);
    if (n == 10)
        return QDateTime(date, QTime(0, 0));
    if ((text[10] != u' ' && text[10] != u'T') || text[13] != u':' || text[16] != u':')
        return std::nullopt;
    // Stays 0 for the 19-character form, which has no millisecond digits.
    int ms = 0;
    if (n == 23) {
        if (text[19] != u'.')
            return std::nullopt;
        ms = digitsAt(text, 20, 3);
    }
    const int hour = digitsAt(text, 11, 2);
    const int minute = digitsAt(text, 14, 2);
    const int second = digitsAt(text, 17, 2);
    if (ms < 0 || hour < 0 || minute < 0 || second < 0 || !QTime::isValid(hour, minute, second, ms))
        return std::nullopt;
    const QTime time(hour, minute, second, ms);
    QDateTime result(date, time);
    // A local time the clock skipped is not this day and time; the format parsers judge it.
    if (result.date() != date || result.time() != time)
        return std::nullopt;
    return result;
}

// Failure is an invalid QDateTime, so callers test isValid(). A time alone is set on 30 December
// 1899, the zero day of OLE Automation dates, and a date alone at midnight. Text is tried in the
// storage forms first, then by the format parsers, and last as a short date of the format
// settings.
QDateTime toDateTime(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return value.toDateTime();
    case QMetaType::QDate:
        return QDateTime(value.toDate(), QTime(0, 0));
    case QMetaType::QTime:
        return QDateTime(QDate(1899, 12, 30), value.toTime());
    case QMetaType::QString: {
        const QString text = value.toString().trimmed();
        if (const std::optional<QDateTime> stored = storageDateTime(text))
            return *stored;
        for (const char* format : {"yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss",
                                   "yyyy-MM-ddTHH:mm:ss.zzz", "yyyy-MM-dd"}) {
            const QDateTime dt = QDateTime::fromString(text, QLatin1String(format));
            if (dt.isValid())
                return dt;
        }
        // The text is cut at its first space: "31.12.2024 14:30:00" gives the date part
        // "31.12.2024" and the time part "14:30:00". With no time part midnight is taken; a time
        // part that does not parse fails the whole value instead of being dropped.
        const QDate date = parseShortDate(text.section(QLatin1Char(' '), 0, 0));
        if (date.isValid()) {
            const QString timeText = text.section(QLatin1Char(' '), 1);
            const QTime time = timeText.isEmpty() ? QTime(0, 0)
                                                  : QTime::fromString(timeText, FormatSettings::current().longTimeFormat);
            if (time.isValid())
                return QDateTime(date, time);
        }
        return {};
    }
    default:
        return {};
    }
}

} // namespace

DataField::DataField(DataSet& owner, int index, QString name, FieldKind kind, int size, FieldRole role)
    : m_owner(owner)
    , m_index(index)
    , m_name(std::move(name))
    , m_kind(kind)
    , m_size(size)
    , m_role(role)
{
}

QVariant DataField::value() const
{
    return m_owner.fieldValue(m_index);
}

QVariant DataField::oldValue() const
{
    return m_owner.fieldOldValue(m_index);
}

// The conversion comes before the dataset is touched, so a refused value leaves the row as it was.
// NULL converts successfully to NULL, which is what clear() relies on.
void DataField::setValue(const QVariant& value)
{
    bool ok = true;
    const QVariant converted = convert(value, m_kind, &ok);
    if (!ok)
        throw AppError(QStringLiteral("'%1' değeri %2 alanı için geçerli değil.").arg(value.toString(), m_name));
    m_owner.setFieldValue(m_index, converted);
}

// NULL reads as 0. The whole-number reading goes first because a double cannot hold every qint64
// exactly; only what it refuses goes through toReal, where the cast cuts towards zero: 2.7 gives 2
// and -2.7 gives -2.
qint64 DataField::asLargeInt() const
{
    const QVariant v = value();
    if (v.isNull())
        return 0;
    const auto n = toWhole(v);
    if (n)
        return *n;
    const auto d = toReal(v);
    if (d)
        return static_cast<qint64>(*d);
    throw AppError(QStringLiteral("'%1' geçerli bir tamsayı değil.").arg(v.toString()));
}

double DataField::asFloat() const
{
    const QVariant v = value();
    if (v.isNull())
        return 0;
    const auto d = toReal(v);
    if (!d)
        throw AppError(QStringLiteral("'%1' geçerli bir sayı değil.").arg(v.toString()));
    return *d;
}

// Does not raise, unlike the numeric readers: a value that cannot be taken as a Boolean converts
// to NULL, and NULL reads as false.
bool DataField::asBoolean() const
{
    const QVariant v = convert(value(), FieldKind::Boolean);
    return !v.isNull() && v.toBool();
}

// Text that cannot be read as a date gives an invalid QDateTime, not an error.
QDateTime DataField::asDateTime() const
{
    return toDateTime(value());
}

int DataField::alignment() const
{
    if (m_alignment != 0)
        return m_alignment;
    return FieldKinds::isNumeric(m_kind) ? int(Qt::AlignRight | Qt::AlignVCenter) : int(Qt::AlignLeft | Qt::AlignVCenter);
}

QString DataField::displayText(const QVariant& value) const
{
    if (m_kind == FieldKind::Boolean && !m_displayValues.isEmpty() && !value.isNull()) {
        const QString texts = m_displayValues;
        const qsizetype semicolon = texts.indexOf(QLatin1Char(';'));
        const bool truth = convert(value, FieldKind::Boolean).toBool();
        if (semicolon < 0) // one text: shown for true, false is empty
            return truth ? texts : QString();
        // With "Evet;Hayır" the semicolon is at 4, so true takes the first 4 characters, "Evet",
        // and false everything from 5 on, "Hayır".
        return truth ? texts.left(semicolon) : texts.mid(semicolon + 1);
    }
    if (value.isNull() || m_displayFormat.isEmpty())
        return fieldDisplayText(value, m_kind);
    if (FieldKinds::isNumeric(m_kind))
        return formatFloatPattern(value.toDouble(), m_displayFormat);
    if (FieldKinds::isDateTime(m_kind))
        return formatDateTimeText(m_displayFormat, value.toDateTime());
    return fieldDisplayText(value, m_kind);
}

QString DataField::textOf(const QVariant& value, FieldKind kind)
{
    if (value.isNull())
        return QString();
    switch (kind) {
    case FieldKind::Boolean:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldKind::Float:
    case FieldKind::Currency:
    case FieldKind::Bcd:
    case FieldKind::FmtBcd:
        return formatGeneral(value.toDouble());
    case FieldKind::Date:
        return formatShortDate(toDateTime(value).date());
    case FieldKind::Time:
        return formatLongTime(toDateTime(value).time());
    case FieldKind::DateTime: {
        const QDateTime dt = toDateTime(value);
        // Text that is no date is shown as it stands, so the user still sees what the field holds.
        if (!dt.isValid())
            return value.toString();
        return dt.time() == QTime(0, 0) ? formatShortDate(dt.date()) : formatDateTime(dt);
    }
    case FieldKind::Blob:
        return QString::fromLatin1(value.toByteArray());
    default:
        return value.toString();
    }
}

// NULL is a valid value for every kind and leaves ok true. Without ok, a caller cannot tell a
// failed conversion from a NULL.
QVariant DataField::convert(const QVariant& value, FieldKind kind, bool* ok)
{
    if (ok)
        *ok = true;
    if (value.isNull() || !value.isValid())
        return QVariant();
    const auto fail = [ok] {
        if (ok)
            *ok = false;
        return QVariant();
    };
    switch (kind) {
    case FieldKind::String:
    case FieldKind::WideString:
    case FieldKind::Memo:
    case FieldKind::WideMemo:
    case FieldKind::Guid:
    case FieldKind::Unknown:
        return value.toString();
    case FieldKind::Blob:
        return value.toByteArray();
    case FieldKind::SmallInt:
    case FieldKind::Integer:
    case FieldKind::Word:
    case FieldKind::AutoInc:
    case FieldKind::LargeInt: {
        if (isBlankText(value))
            return QVariant(); // empty text clears a number, as an edit box does
        const auto n = toWhole(value);
        if (!n)
            return fail();
        // The 32-bit range holds for Integer and AutoInc; SmallInt and Word narrow it, and
        // LargeInt returns before the check. 40000 thus fits a Word but fails for a SmallInt.
        qint64 low = std::numeric_limits<qint32>::min();
        qint64 high = std::numeric_limits<qint32>::max();
        if (kind == FieldKind::SmallInt) {
            low = -32768;
            high = 32767;
        } else if (kind == FieldKind::Word) {
            low = 0;
            high = 65535;
        } else if (kind == FieldKind::LargeInt) {
            return QVariant(*n);
        }
        if (*n < low || *n > high)
            return fail();
        // The smaller kinds are held as int too, so their values share one variant type.
        return QVariant(static_cast<int>(*n));
    }
    case FieldKind::Boolean: {
        if (value.typeId() == QMetaType::QString) {
            const QString t = value.toString().trimmed();
            if (t.isEmpty())
                return QVariant();
            const std::optional<bool> truth = ValueText::booleanOf(t);
            return truth ? QVariant(*truth) : fail();
        }
        // Anything but text counts as true when it is a whole number other than 0: 2 is true,
        // while 2.5 fails.
        const auto n = toWhole(value);
        if (!n)
            return fail();
        return *n != 0;
    }
    case FieldKind::Float:
    case FieldKind::Currency:
    case FieldKind::Bcd:
    case FieldKind::FmtBcd: {
        if (isBlankText(value))
            return QVariant();
        const auto d = toReal(value);
        return d ? QVariant(*d) : fail();
    }
    case FieldKind::Date:
    case FieldKind::Time:
    case FieldKind::DateTime: {
        if (isBlankText(value))
            return QVariant();
        const QDateTime dt = toDateTime(value);
        if (!dt.isValid())
            return fail();
        // Date and Time keep only their half of the parsed value, so a date-time given to a Date
        // field loses its time.
        if (kind == FieldKind::Date)
            return dt.date();
        if (kind == FieldKind::Time)
            return dt.time();
        return dt;
    }
    }
    // A kind without a case above keeps the value as it came.
    return value;
}

} // namespace velmora
