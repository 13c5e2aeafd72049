/*
 * Turns what the user types into a list's filter box into a SQL condition, and words the record
 * counter. FilterBoxCondition() first splits off a typed operator, then picks the column by the
 * field's role, then builds the comparison by the field's kind. Text that does not convert to a
 * number or date yields an empty string, meaning no condition. The two-name search and the lookup
 * wrapping come last because they replace or enclose the finished condition.
 */
#include "forms/stdado/FilterBoxSql.h"

#include "core/data/SqlDialect.h"
#include "core/datamodule/QueryUtilities.h"
#include "core/datamodule/SqlHelpers.h"
#include "core/i18n/Translate.h"
#include "platform/FormatSettings.h"

#include <QRegularExpression>

namespace velmora {

namespace {

bool isWholeNumber(const QString& text)
{
    bool ok = false;
    text.trimmed().toLongLong(&ok);
    return ok && !text.trimmed().isEmpty();
}

// A Boolean box compares its 0 or 1 as a whole number.
bool isIntegerKind(FieldKind kind)
{
    return FieldKinds::isInteger(kind) || kind == FieldKind::Boolean;
}

// A box of at most five characters as a date and time: a time of day ("12:30") on the zero
// day, else a day and month ("12.03") of the current year.
std::optional<QDateTime> shortDateTime(const QString& text, const QDate& today)
{
    const FormatSettings& fs = FormatSettings::current();
    const QString t = text.trimmed();
    for (const char* pattern : {"H:m", "H"}) {
        QString p = QString::fromLatin1(pattern);
        p.replace(QLatin1Char(':'), fs.timeSeparator);
        const QTime time = QTime::fromString(t, p);
        // A bare "12" parses as an hour but has no time separator, so it is not taken as a time.
        if (time.isValid() && t.contains(fs.timeSeparator))
            return QDateTime(QDate(1899, 12, 30), time);
    }
    const QStringList parts = t.split(fs.dateSeparator);
    if (parts.size() == 2) {
        bool okDay = false, okMonth = false;
        // A day the current year lacks gives no value: "31.02" never converts, and "29.02"
        // converts only in a leap year.
        const QDate day(today.year(), parts[1].toInt(&okMonth), parts[0].toInt(&okDay));
        if (okDay && okMonth && day.isValid())
            return QDateTime(day, QTime(0, 0));
    }
    return std::nullopt;
}

} // namespace

BoxOperator SplitBoxOperator(const QString& text)
{
    BoxOperator result{QString(), text};
    // Two-character operators are tried first; otherwise ">=5" would split into ">" and "=5".
    // Blanks after the operator stay in the value, so "> 5" gives " 5", which the number and long
    // date branches trim.
    for (const char* two : {">=", "<=", "<>"}) {
        if (result.value.startsWith(QLatin1String(two))) {
            result.op = QLatin1Char(' ') + QLatin1String(two) + QLatin1Char(' ');
            result.value = result.value.mid(2);
            break;
        }
    }
    if (result.op.isEmpty()) {
        for (const char* one : {"<", "=", ">"}) {
            if (result.value.startsWith(QLatin1String(one))) {
                result.op = QLatin1Char(' ') + QLatin1String(one) + QLatin1Char(' ');
                result.value = result.value.mid(1);
                break;
            }
        }
    }
    return result;
}

QString FilterBoxCondition(const QString& text, const BoxField& field, const BoxContext& context)
{
    if (text.isEmpty())
        return {};
    auto [op, t] = SplitBoxOperator(text);

    // For a lookup field this is the result column in the lookup table, used inside the subselect
    // built at the end, not a column of the list itself.
    QString column;
    if (field.role == FieldRole::Data)
        column = field.name;
    else if (field.role == FieldRole::Lookup)
        column = field.lookupResultField;
    else if (field.name.compare(QLatin1String("HESAPKODU"), Qt::CaseInsensitive) == 0)
        column = QStringLiteral("KODU");
    else
        return {};
    const QString bracketed = QLatin1Char('[') + column + QStringLiteral("] ");

    QString condition;
    if (isIntegerKind(field.kind)) {
        if (op.isEmpty())
            op = QStringLiteral(" = ");
        if (!isWholeNumber(t))
            return {};
        condition = bracketed + op + t.trimmed();
    } else if (FieldKinds::isNumeric(field.kind)) {
        if (op.isEmpty())
            op = QStringLiteral(" = ");
        double value = 0;
        if (!tryParseFloat(t.trimmed(), &value))
            return {};
        // The condition carries the parsed number written out by SQLFloat, not the typed text.
        condition = bracketed + op + SQLFloat(value);
    } else if (FieldKinds::isDateTime(field.kind)) {
        if (op.isEmpty())
            op = QStringLiteral(" = ");
        // The length is taken before trimming and after the operator is removed. "12.03" or
        // "12:30" goes to shortDateTime(), while "12.03.2024" is read as a full date.
        if (t.size() <= 5) {
            const std::optional<QDateTime> value = shortDateTime(t, context.today);
            if (!value)
                return {};
            condition = bracketed + op + SQLDateTime(*value);
        } else {
            const QDate day = parseShortDate(t.trimmed());
            if (!day.isValid())
                return {};
            const QString literal = SQLDate(day);
            // A plain comparison with a day would match only rows stamped at midnight. Style 126
            // writes the value as ISO text, whose first ten characters are the date, so casting
            // them back drops the time of day before comparing.
            if (context.dateFilterActive && column.toUpper() == context.dateField && context.dateFieldHasTime)
                condition = QStringLiteral("CAST(CONVERT(NVARCHAR(10),[") + column + QStringLiteral("],126) AS DATETIME) ")
                            + op + literal;
            else
                condition = bracketed + op + literal;
        }
    } else {
        if (op.isEmpty())
            op = QStringLiteral(" LIKE ");
        // Without an operator the text is a prefix: ABC matches whatever starts with ABC. With one
        // it is compared as it stands, so "=ABC" matches the whole text, and "=" alone compares
        // with an empty text.
        if (op == QLatin1String(" LIKE "))
            condition = bracketed + op + SqlDialect::quoteText(t + QLatin1Char('%'));
        else
            condition = bracketed + op + SqlDialect::quoteText(t);
    }
    // This replaces the condition built above, so a typed operator no longer counts: "=ALI"
    // searches both name columns for ALI anywhere in the text.
    if (context.searchBothNames && column.compare(QLatin1String("MADI1"), Qt::CaseInsensitive) == 0) {
        const QString pattern = SqlDialect::quoteText(QLatin1Char('%') + t + QLatin1Char('%'));
        condition = QStringLiteral(" ((MADI1 LIKE ") + pattern + QStringLiteral(") OR (MADI2 LIKE ") + pattern
                    + QStringLiteral("))");
    }
    // The condition so far speaks of the lookup table's columns. It becomes the WHERE of a
    // subselect, and the list's key fields are matched against the keys found there.
    if (field.role == FieldRole::Lookup)
        condition = QLatin1Char('(') + field.keyFields + QStringLiteral(" IN (SELECT ") + field.lookupKeyFields
                    + QStringLiteral(" FROM ") + field.lookupTable + QStringLiteral(" WHERE ") + condition
                    + QStringLiteral("))");
    return condition;
}

QString RecordCounterText(qint64 count, const QString& top, bool translationActive)
{
    const QString n = formatNumber(static_cast<double>(count), 0);
    // Compared as plain digits, since the formatted number may hold group separators: 1000 rows
    // under a limit of "1000" show the hint, even if the table holds exactly that many. An empty
    // list always shows a total.
    if (count != 0 && QString::number(count) == top)
        return Translate(QStringLiteral("İlk ")) + top
               + Translate(QStringLiteral(" Kayıt ... Hepsi İçin % İle Filitreleyiniz... "));
    if (translationActive)
        return QStringLiteral("Total : ") + n + QStringLiteral(" Records");
    return QStringLiteral("Toplam : ") + n + QStringLiteral(" Kayıt");
}

} // namespace velmora
