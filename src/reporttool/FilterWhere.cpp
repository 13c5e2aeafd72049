/*
 * Turns the filter's entries into one WHERE text. FilterCondition picks a comparison by the
 * field's kind and converts or quotes the row's values; BuildFilterWhere collects these conditions
 * and joins them with the free condition and the hotel pick. If a restriction meets an OR of the
 * user, the user's conditions are gathered apart and added as one bracket. A value that cannot be
 * converted throws before any text is returned.
 */
#include "reporttool/FilterWhere.h"

#include "core/data/UserCondition.h"
#include "core/datamodule/SqlHelpers.h"
#include "platform/Errors.h"
#include "platform/FormatSettings.h"

#include <QDate>
#include <QRegularExpression>
#include <cmath>

namespace velmora {
namespace {

// None marks a kind without a comparison: its row yields an empty condition, which
// BuildFilterWhere leaves out.
enum class Comparison { None, Text, Date, Number, Boolean };

Comparison comparisonOf(FieldKind kind)
{
    if (FieldKinds::isText(kind) || FieldKinds::isMemo(kind) || kind == FieldKind::Guid)
        return Comparison::Text;
    if (FieldKinds::isDateTime(kind))
        return Comparison::Date;
    if (FieldKinds::isNumeric(kind))
        return Comparison::Number;
    if (kind == FieldKind::Boolean)
        return Comparison::Boolean;
    return Comparison::None;
}

// The short date is tried before the ISO form, so a text that reads as both takes the short date's
// meaning.
QString dateValue(const QString& text)
{
    QDate date = parseShortDate(text.trimmed());
    if (!date.isValid())
        date = QDate::fromString(text.trimmed(), Qt::ISODate);
    if (!date.isValid())
        throw AppError(QStringLiteral("Geçersiz tarih: ") + text);
    return SQLDate(date);
}

// A number as typed ("1.234,5", "-12", "0,25"; a "." alone as the decimal point when there is
// no ","), written as SQL reads it.
QString numberValue(const QString& text, FieldKind kind)
{
    const QString trimmed = text.trimmed();
    // Whole numbers skip the double, which would lose digits beyond about 9.0e15. Eighteen digits
    // always fit a qint64, so the conversion cannot overflow; "+007" comes out as 7.
    static const QRegularExpression wholeNumber(QStringLiteral("^[-+]?[0-9]{1,18}$"));
    if (wholeNumber.match(trimmed).hasMatch())
        return QString::number(trimmed.toLongLong());
    double value = 0;
    bool ok = tryParseNumber(trimmed, &value);
    // Only texts that tryParseNumber refused come here, so this second reading never changes one
    // it accepted. A comma rules it out, since the point is then not the decimal sign.
    if (!ok && !trimmed.contains(QLatin1Char(','))) {
        static const QRegularExpression pointNumber(QStringLiteral("^[-+]?[0-9]*\\.[0-9]+$"));
        if (pointNumber.match(trimmed).hasMatch())
            value = trimmed.toDouble(&ok);
    }
    if (!ok || !std::isfinite(value))
        throw AppError(QStringLiteral("Geçersiz sayı: ") + text);
    // A whole value for an integer field is written without a fraction. The limit keeps the cast
    // exact; 5.5 on such a field still goes out through SQLFloat.
    if (FieldKinds::isInteger(kind) && value == std::trunc(value) && std::fabs(value) < 9.0e15)
        return QString::number(static_cast<qint64>(value));
    return SQLFloat(value);
}

QString booleanValue(const QString& text)
{
    const QString t = text.trimmed().toUpper();
    for (const char* yes : {"1", "TRUE", "T", "EVET", "E"}) {
        if (t == QLatin1String(yes))
            return QStringLiteral("1");
    }
    for (const char* no : {"0", "FALSE", "F", "HAYIR", "H"}) {
        if (t == QLatin1String(no))
            return QStringLiteral("0");
    }
    throw AppError(QStringLiteral("Geçersiz değer: ") + text);
}

bool isOr(const QString& connector)
{
    return connector.trimmed().compare(QLatin1String("OR"), Qt::CaseInsensitive) == 0;
}

// The pick list's answer ("Merkez ,Plaj,": each name through its first blank, a comma after
// each) as quoted names; a lone comma (nothing ticked) is none.
QString hotelList(const QString& hotels)
{
    QStringList names;
    for (const QString& name : hotels.split(QLatin1Char(','))) {
        // The comma after the last name leaves an empty piece; kept, it would put an empty name
        // into the IN list.
        if (!name.trimmed().isEmpty())
            names << SQLQuote(name.trimmed());
    }
    return names.join(QLatin1Char(','));
}

} // namespace

// A row with only a last value gives no condition, since the first value decides whether the row
// counts at all. A numeric field F with 5 and 10 gives "F between 5 and 10".
QString FilterCondition(const FilterRowValue& row)
{
    if (row.fieldName.isEmpty() || row.first.isEmpty())
        return {};
    const QString& name = row.fieldName;
    const bool range = !row.last.isEmpty();
    // The name enters the SQL unquoted, so it is checked before use. Kinds without a comparison
    // skip the check because their name is never written.
    if (comparisonOf(row.kind) != Comparison::None)
        UserCondition::checkColumn(name);
    switch (comparisonOf(row.kind)) {
    case Comparison::Text:
        return range ? name + QStringLiteral(" between ") + SQLQuote(row.first) + QStringLiteral(" and ")
                           + SQLQuote(row.last)
                     : name + QStringLiteral(" like ") + SQLQuote(row.first);
    case Comparison::Date:
        return range ? name + QStringLiteral(" between ") + dateValue(row.first) + QStringLiteral(" and ")
                           + dateValue(row.last)
                     : name + QStringLiteral(" = ") + dateValue(row.first);
    case Comparison::Number:
        return range ? name + QStringLiteral(" between ") + numberValue(row.first, row.kind) + QStringLiteral(" and ")
                           + numberValue(row.last, row.kind)
                     : name + QStringLiteral(" = ") + numberValue(row.first, row.kind);
    // A last value is ignored here: a Boolean has no range.
    case Comparison::Boolean:
        return name + QStringLiteral(" = ") + booleanValue(row.first);
    case Comparison::None:
        break;
    }
    return {};
}

QString BuildFilterWhere(const FilterWhereInput& input)
{
    // Every condition is built first, so that a bad value stops the whole text.
    struct Part {
        QString condition;
        QString connector;
        bool fixed;
    };
    std::vector<Part> parts;
    for (const FilterRowValue& row : input.rows) {
        const QString condition = FilterCondition(row);
        if (!condition.isEmpty())
            parts.push_back({condition, row.connector, row.fixed});
    }
    // The trim only tests for emptiness; a condition that counts keeps its own blanks.
    const QString freeCondition = input.freeCondition.trimmed().isEmpty() ? QString() : input.freeCondition;
    // One condition, so that the brackets it goes into hold it whole.
    if (!freeCondition.isEmpty())
        UserCondition::check(freeCondition);
    const QString hotels = hotelList(input.hotels);

    bool restricted = !hotels.isEmpty();
    bool userOr = !freeCondition.isEmpty() && isOr(input.freeConnector);
    for (const Part& part : parts) {
        restricted = restricted || part.fixed;
        userOr = userOr || (!part.fixed && isOr(part.connector));
    }
    // Without the split, "BRANCH = 1 AND A = 1 OR B = 2" would let in rows of other branches, as
    // AND binds tighter than OR. With BRANCH fixed, the text becomes " and (BRANCH = 1)AND ((A =
    // 1)OR (B = 2))".
    const bool separate = restricted && userOr;

    QString where;
    // The first condition's own connector is dropped for " and", because the text will follow 1=1.
    // Later connectors stand directly after a closing bracket, as in ")OR (".
    const auto add = [&where](const QString& connector, const QString& condition) {
        where += where.isEmpty() ? QStringLiteral(" and (") : connector + QStringLiteral(" (");
        where += condition + QLatin1Char(')');
    };
    QString user;
    for (const Part& part : parts) {
        if (!separate || part.fixed)
            add(part.connector, part.condition);
        else
            user += user.isEmpty() ? QLatin1Char('(') + part.condition + QLatin1Char(')')
                                   : part.connector + QStringLiteral(" (") + part.condition + QLatin1Char(')');
    }
    if (!freeCondition.isEmpty()) {
        if (separate) {
            user += user.isEmpty() ? QLatin1Char('(') + freeCondition + QLatin1Char(')')
                                   : QLatin1Char(' ') + input.freeConnector + QStringLiteral(" (") + freeCondition
                                         + QLatin1Char(')');
        } else {
            where += where.trimmed().isEmpty() ? QStringLiteral(" AND ") : QLatin1Char(' ') + input.freeConnector;
            where += QStringLiteral(" (") + freeCondition + QLatin1Char(')');
        }
    }
    // Filled only when the parts are separate. It goes in after all the fixed rows, wherever the
    // user's rows stood among them.
    if (!user.isEmpty())
        add(QStringLiteral("AND"), user);
    // A pick sets restricted, so an OR of the user is already inside its own bracket and this AND
    // applies to the whole of it.
    if (!hotels.isEmpty())
        where += QStringLiteral(" AND ( OTEL IN(") + hotels + QStringLiteral(") )");
    if (!where.trimmed().isEmpty())
        where = QStringLiteral("  ( 1=1 ") + where + QStringLiteral(" )");
    return where;
}

} // namespace velmora
