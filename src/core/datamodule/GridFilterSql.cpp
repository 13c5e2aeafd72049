/*
 * Turns the criteria tree of a grid filter into the text of a SQL condition. GridFilterText starts
 * at the root, FiltreSQLOlustur recurses through the lists, and criterionCondition writes a single
 * criterion after checking its column and operator. The field kind, supplied by the context's
 * callback, picks the date, boolean or general form. An empty string means "no condition" at every
 * level, and the level above leaves it out. Values enter the text only through SQLQuote, SQLDate,
 * SQLTime or numberText, or as fixed boolean tests.
 */
#include "core/datamodule/GridFilterSql.h"

#include "core/data/TDDSet.h"
#include "core/data/UserCondition.h"
#include "core/datamodule/SqlHelpers.h"
#include "platform/FormatSettings.h"

#include <cmath>

namespace velmora {

namespace {

bool isNotList(FilterListOperator op)
{
    return op == FilterListOperator::AndNot || op == FilterListOperator::OrNot;
}

QString joiningWord(FilterListOperator op)
{
    return op == FilterListOperator::And || op == FilterListOperator::AndNot ? QStringLiteral("AND")
                                                                            : QStringLiteral("OR");
}

bool isText(const QVariant& value)
{
    return value.typeId() == QMetaType::QString;
}

QString valueText(const QVariant& value)
{
    return value.toString();
}

// A date value of a criterion: a date, a date-time or a text in the short date format.
QDate dateOf(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QDate: return value.toDate();
    case QMetaType::QDateTime: return value.toDateTime().date();
    case QMetaType::QString: {
        const QString text = value.toString().trimmed();
        const QDate date = parseShortDate(text);
        if (date.isValid())
            return date;
        // A text with a time behind the date is read here and its time dropped. A text in neither
        // form gives an invalid date, which makes dateCondition return no condition.
        return QDateTime::fromString(text, FormatSettings::current().shortDateFormat + u' '
                                                   + FormatSettings::current().longTimeFormat)
            .date();
    }
    default: return QDate();
    }
}

QTime timeOf(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QTime: return value.toTime();
    case QMetaType::QDateTime: return value.toDateTime().time();
    case QMetaType::QString: {
        const QString text = value.toString().trimmed();
        // "H:mm" takes both "9:05" and "09:05". Seconds are accepted by the second try but play no
        // part later, since dateCondition compares hours and minutes only.
        QTime time = QTime::fromString(text, QStringLiteral("H:mm"));
        if (!time.isValid())
            time = QTime::fromString(text, QStringLiteral("H:mm:ss"));
        return time;
    }
    default: return QTime();
    }
}

// A float or currency value as SQL: its text with "," read as the decimal point; empty when
// it does not read as a number ("inf" and "nan" read as numbers but are no SQL).
QString numberText(const QVariant& value)
{
    // The text itself is returned, not the parsed number, so the digits stay as typed: "12,50"
    // becomes 12.50. With a thousands point, "1.234,5" turns into "1.234.5", does not parse and
    // gives an empty result.
    QString text = valueText(value).trimmed();
    text.replace(u',', u'.');
    bool ok = false;
    const double number = text.toDouble(&ok);
    return ok && std::isfinite(number) ? text : QString();
}

bool isFloatKind(FieldKind kind)
{
    return kind == FieldKind::Float || kind == FieldKind::Currency;
}

bool isDateKind(FieldKind kind)
{
    return kind == FieldKind::Date || kind == FieldKind::DateTime;
}

// The condition of a date, date-time or time-of-day field; empty when none.
QString dateCondition(const FilterCriterion& criterion, const FilterFieldInfo& field, const QString& name,
                      const QString& op, const GridFilterContext& context)
{
    if (criterion.isRange()) {
        const QDate first = dateOf(KriterDegeri(criterion.first(), context.wildcard));
        const QDate second = dateOf(KriterDegeri(criterion.second(), context.wildcard));
        if (!first.isValid() || !second.isValid())
            return QString();
        return QStringLiteral(" (") + name + u' ' + op + u' ' + SQLDate(first)
               + QStringLiteral(" AND ") + SQLDate(second) + u')';
    }
    // The display format, not the field kind, decides what is compared: a column shown as HH:MM is
    // matched on its clock time, any other on its date.
    if (field.displayFormat.toUpper() != QLatin1String("HH:MM")) {
        const QDate date = dateOf(criterion.value);
        if (!date.isValid())
            return QString();
        return QStringLiteral(" (") + name + op + u' ' + SQLDate(date) + u')';
    }
    const QTime time = timeOf(criterion.value);
    if (!time.isValid())
        return QString();
    // The five characters compared, as text.
    const QString literal = SQLTime(QStringLiteral("HH:MM"), QDateTime(QDate(1899, 12, 30), time));
    // A date-time without a time part also reads as 00:00, so midnight counts as "no time given"
    // unless the context says otherwise.
    if (literal == SQLQuote(QStringLiteral("00:00")) && !context.midnightIsATime)
        return QString();
    // Style 8 gives hh:mi:ss and the first five characters are hh:mi, so a stored 14:30:59 equals
    // a criterion of 14:30.
    return QStringLiteral(" ( SUBSTRING(CONVERT(NVARCHAR(10),") + name + QStringLiteral(",8),1,5)") + op + u' '
           + literal + u')';
}

QString booleanCondition(const FilterCriterion& criterion, const QString& name)
{
    // Truth and negation cancel out: true with "=" and false with "<>" both ask for <> 0, the
    // other two pairs for '0'. Operators other than "<>" count as "=". Rows holding NULL match
    // neither form.
    const bool truth = criterion.first().toBool();
    const bool negated = criterion.operatorText.trimmed() == QLatin1String("<>");
    if (truth != negated)
        return QStringLiteral(" (") + name + QStringLiteral(" <> 0 )");
    return QStringLiteral(" (") + name + QStringLiteral(" = '0')");
}

// The value part of a criterion on any other field, closing its bracket; empty when the
// value cannot be a condition.
QString valueCondition(const FilterCriterion& criterion, const FilterFieldInfo& field, const QString& op,
                       const GridFilterContext& context)
{
    // NOT LIKE contains LIKE as well, so its value also gets the closing wildcard.
    const bool like = op.contains(QLatin1String("LIKE"), Qt::CaseInsensitive);
    // With the wildcard "%", these two columns are searched anywhere in the text, "ALI" becoming
    // '%ALI%', where other columns get 'ALI%'. The prefix is used only for a single LIKE value,
    // not for a range.
    const QString prefix =
        context.guestNameContains
                && (field.name.compare(QLatin1String("MADI1"), Qt::CaseInsensitive) == 0
                    || field.name.compare(QLatin1String("VNO"), Qt::CaseInsensitive) == 0)
            ? QStringLiteral("%")
            : QString();
    if (criterion.isRange()) {
        if (isFloatKind(field.kind)) {
            const QString first = numberText(criterion.first());
            const QString second = numberText(criterion.second());
            if (first.isEmpty() || second.isEmpty())
                return QString();
            return first + QStringLiteral(" AND ") + second + u')';
        }
        if (like)
            return SQLQuote(valueText(KriterDegeri(criterion.first(), context.wildcard))) + QStringLiteral(" AND ")
                   + SQLQuote(valueText(KriterDegeri(criterion.second(), context.wildcard))) + u')';
        return SQLQuote(valueText(criterion.first())) + QStringLiteral(" AND ") + SQLQuote(valueText(criterion.second()))
               + u')';
    }
    // Numbers go in without quotes; a value that is no number drops the criterion instead of
    // reaching the server.
    if (isFloatKind(field.kind)) {
        const QString number = numberText(criterion.value);
        return number.isEmpty() ? QString() : number + u')';
    }
    if (like)
        return SQLQuote(prefix + valueText(KriterDegeri(criterion.value, context.wildcard))) + u')';
    // Values of other kinds, whole numbers included, are written as quoted text, so 5 becomes '5'
    // and the database converts it.
    return SQLQuote(valueText(criterion.value)) + u')';
}

// An expression criterion is a test for NULL, but for one with NOT LIKE.
bool isNullTest(const FilterCriterion& criterion)
{
    return criterion.expression
        && criterion.operatorText.trimmed().compare(QLatin1String("NOT LIKE"), Qt::CaseInsensitive) != 0;
}

// A saved view brings its fields and operators back from a stored text: only a column and one
// of the grid's comparisons reach SQL.
void checkCriterion(const QString& fieldName, const FilterCriterion& criterion)
{
    // The operator of a NULL test is only compared with "=" and "<>" and never written into the
    // SQL, so the column alone is checked.
    if (isNullTest(criterion))
        UserCondition::checkColumn(fieldName);
    else
        UserCondition::checkComparison(fieldName, criterion.operatorText.trimmed());
}

QString criterionCondition(const FilterCriterion& criterion, const GridFilterContext& context)
{
    // Without a callback the field keeps its default kind, and the criterion's own name stands in
    // for an empty one.
    FilterFieldInfo field = context.field ? context.field(criterion.fieldName) : FilterFieldInfo();
    if (field.name.isEmpty())
        field.name = criterion.fieldName;
    const QString op = criterion.operatorText.trimmed();
    // This has to come before the text is built, because the name and operator below are inserted
    // without quotes.
    checkCriterion(field.name, criterion);
    if (isNullTest(criterion)) {
        if (op == QLatin1String("="))
            return QStringLiteral(" (") + field.name + QStringLiteral(" IS NULL)");
        if (op == QLatin1String("<>"))
            return QStringLiteral(" (") + field.name + QStringLiteral(" IS NOT NULL)");
        // A NULL test has no form for other operators; the empty result reaches context.unbuilt in
        // the caller.
        return QString();
    }

    const QString sqlOp = KriterOperatoru(criterion, context.wildcard);
    // A lookup column is compared on its result field inside a sub-query over the lookup table.
    const QString name = field.lookup ? field.lookupResultField : field.name;
    QString condition;
    if (isDateKind(field.kind))
        condition = dateCondition(criterion, field, name, sqlOp, context);
    else if (field.kind == FieldKind::Boolean)
        condition = booleanCondition(criterion, name);
    else {
        // valueCondition closes the bracket that is opened below, so the two must change together.
        // When it returns nothing, the opening part must be left out too, or a broken " (NAME = "
        // would remain.
        const QString value = valueCondition(criterion, field, sqlOp, context);
        if (!value.isEmpty())
            condition = QStringLiteral(" (") + name + u' ' + sqlOp + u' ' + value;
    }
    if (condition.isEmpty() || !field.lookup)
        return condition;
    // The finished condition moves into the sub-query, giving for example (K IN (SELECT K2 FROM T
    // WHERE  (NAME LIKE 'A%') )). IN compares a single column here, so keyFields and
    // lookupKeyFields must each name just one.
    return QStringLiteral("(") + field.keyFields + QStringLiteral(" IN ") + QStringLiteral("(SELECT ")
           + field.lookupKeyFields + QStringLiteral(" FROM ") + field.lookupTable + QStringLiteral(" WHERE ")
           + condition + QStringLiteral(" )) ");
}

} // namespace

GridFilterContext GridFilterContextOf(const DataSet* data, bool guestNameContains)
{
    GridFilterContext context;
    context.guestNameContains = guestNameContains;
    // The callback holds the plain data pointer, so the data set must outlive the context. With no
    // data set or an unknown field it returns the name alone, and the criterion is then built as
    // the default kind.
    context.field = [data](const QString& name) {
        FilterFieldInfo info;
        info.name = name;
        const DataField* field = data ? data->findField(name) : nullptr;
        if (!field)
            return info;
        info.kind = field->kind();
        info.displayFormat = field->displayFormat();
        if (field->role() == FieldRole::Lookup && field->lookupDataSet) {
            info.lookup = true;
            info.keyFields = field->keyFields;
            info.lookupKeyFields = field->lookupKeyFields;
            info.lookupResultField = field->lookupResultField;
            // A TDDSet finds its table name itself; other data sets give the table they update.
            const auto* lookupSet = dynamic_cast<const TDDSet*>(field->lookupDataSet);
            info.lookupTable = lookupSet ? lookupSet->TableNameFind() : field->lookupDataSet->updateTableName();
        }
        return info;
    };
    return context;
}

bool WildcardIleBitiyor(const QString& text, QChar wildcard)
{
    return !text.isEmpty() && text.back() == wildcard;
}

// Makes a text a prefix search: with "%", "ALI" becomes "ALI%" and "ALI%" stays as it is, so
// applying this twice does no harm. An empty text is left alone, since a bare wildcard would match
// every non-NULL text.
QVariant KriterDegeri(const QVariant& value, QChar wildcard)
{
    if (!isText(value))
        return value;
    const QString text = value.toString();
    if (text.isEmpty() || WildcardIleBitiyor(text, wildcard))
        return value;
    return QVariant(text + wildcard);
}

// Turns "=" into LIKE for a non-empty text, to go with the wildcard that KriterDegeri adds: "=" on
// "ALI" searches LIKE 'ALI%'. An empty text or a value of another type keeps its operator, and so
// does "<>", which compares the exact value.
QString KriterOperatoru(const FilterCriterion& criterion, QChar wildcard)
{
    const QString op = criterion.operatorText.trimmed();
    const bool prefixSearch = op == QLatin1String("=") || op.compare(QLatin1String("LIKE"), Qt::CaseInsensitive) == 0;
    const QVariant value = KriterDegeri(criterion.first(), wildcard);
    if (prefixSearch && isText(value) && WildcardIleBitiyor(value.toString(), wildcard))
        return QStringLiteral(" LIKE ");
    return op;
}

// Applies the same column and operator checks as the build, through nested lists as well, but
// produces no SQL, so a stored filter can be checked before it is used.
void CheckFilterCriteria(const FilterCriteriaList& list)
{
    for (const FilterCriteriaItem& item : list.items) {
        if (item.isList)
            CheckFilterCriteria(item.list);
        else
            checkCriterion(item.criterion.fieldName, item.criterion);
    }
}

// Each nested list is bracketed so that its own joining word holds inside the outer one, as in A
// AND (B OR C). The list's own NOT is not written here but by whoever embeds it: the loop for
// nested lists, GridFilterText for the root.
QString FiltreSQLOlustur(const FilterCriteriaList& list, const GridFilterContext& context)
{
    QStringList parts;
    for (const FilterCriteriaItem& item : list.items) {
        if (item.isList) {
            const QString inner = FiltreSQLOlustur(item.list, context);
            if (inner.isEmpty())
                continue;
            parts.append(isNotList(item.list.op) ? QStringLiteral(" NOT (") + inner + u')'
                                                 : QStringLiteral(" (") + inner + u')');
        } else {
            const QString condition = criterionCondition(item.criterion, context);
            // Leaving a criterion out changes which rows pass, so context.unbuilt, when set, is
            // told of each one.
            if (!condition.isEmpty())
                parts.append(condition);
            else if (context.unbuilt)
                context.unbuilt(item.criterion);
        }
    }
    return parts.join(u' ' + joiningWord(list.op) + u' ');
}

QString GridFilterText(const FilterCriteria& criteria, const GridFilterContext& context)
{
    if (!criteria.active || criteria.isEmpty())
        return QString();
    const QString text = FiltreSQLOlustur(criteria.root, context);
    // An empty text must return before the negation, or "NOT ()" would reach the server. For a
    // negated root the brackets make NOT cover the whole chain and not just its first condition.
    if (text.isEmpty() || !isNotList(criteria.root.op))
        return text;
    return QStringLiteral("NOT") + QStringLiteral(" (") + text + u')';
}

} // namespace velmora
