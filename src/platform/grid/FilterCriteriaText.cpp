/*
 * Turns a filter tree into compact JSON and back, with one pair of functions for values, one for
 * lists and one for the whole filter. Both directions recurse, as lists hold lists and a range
 * value holds values. Each value is an object with its type under "t" and its content under "v",
 * and the two sides must agree on these tags and on the date and time formats. Reading is all or
 * nothing: a malformed item anywhere makes the whole text unreadable, so no half-restored filter
 * reaches the caller.
 */
#include "platform/grid/FilterCriteriaText.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTime>

namespace velmora {

namespace {

// Indexed by the number of a FilterListOperator, so the order must follow the enum. An added
// operator needs a name here and a higher bound in the loop of listFromJson.
const char* const kListOps[] = {"and", "or", "andnot", "ornot"};

// Tags a value with its type, since JSON alone would not tell a date from a text. A range from 1
// to 5 becomes {"t":"list","v":[{"t":"i","v":"1"},{"t":"i","v":"5"}]}, each bound going through
// this function again.
QJsonValue valueToJson(const QVariant& value)
{
    QJsonObject o;
    switch (value.typeId()) {
    case QMetaType::QVariantList: {
        QJsonArray items;
        for (const QVariant& item : value.toList())
            items.append(valueToJson(item));
        o[QStringLiteral("t")] = QStringLiteral("list");
        o[QStringLiteral("v")] = items;
        return o;
    }
    case QMetaType::QString: o[QStringLiteral("t")] = QStringLiteral("s"); o[QStringLiteral("v")] = value.toString(); break;
    case QMetaType::Bool: o[QStringLiteral("t")] = QStringLiteral("b"); o[QStringLiteral("v")] = value.toBool(); break;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        // As text: a double would lose digits past 2^53.
        o[QStringLiteral("t")] = QStringLiteral("i");
        o[QStringLiteral("v")] = QString::number(value.toLongLong());
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        o[QStringLiteral("t")] = QStringLiteral("f");
        // Seventeen significant digits are enough for a double to read back as exactly the same
        // number; 0.1 is written as 0.10000000000000001.
        o[QStringLiteral("v")] = QString::number(value.toDouble(), 'g', 17);
        break;
    case QMetaType::QDate: o[QStringLiteral("t")] = QStringLiteral("d"); o[QStringLiteral("v")] = value.toDate().toString(Qt::ISODate); break;
    case QMetaType::QDateTime:
        o[QStringLiteral("t")] = QStringLiteral("dt");
        // The milliseconds are written out, as an equality or a range bound would otherwise shift
        // within its second. valueFromJson parses with this same pattern.
        o[QStringLiteral("v")] = value.toDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
        break;
    case QMetaType::QTime:
        o[QStringLiteral("t")] = QStringLiteral("tm");
        o[QStringLiteral("v")] = value.toTime().toString(QStringLiteral("HH:mm:ss.zzz"));
        break;
    default:
        // A value without a type lands here and is written as a bare "n" with no content. Types
        // that have no tag are kept as their text and come back as a QString.
        if (value.isNull()) {
            o[QStringLiteral("t")] = QStringLiteral("n");
        } else {
            o[QStringLiteral("t")] = QStringLiteral("s");
            o[QStringLiteral("v")] = value.toString();
        }
        break;
    }
    return o;
}

// Rebuilds a value from its tag. The outer optional tells failure from a null value: "n" gives an
// empty QVariant, while an unknown tag or unparsable content gives nullopt. Whole numbers come
// back as 64-bit integers, whichever integer type was written.
std::optional<QVariant> valueFromJson(const QJsonValue& json)
{
    if (!json.isObject())
        return std::nullopt;
    const QJsonObject o = json.toObject();
    const QString type = o.value(QStringLiteral("t")).toString();
    const QJsonValue v = o.value(QStringLiteral("v"));
    if (type == QLatin1String("n"))
        return QVariant();
    if (type == QLatin1String("list")) {
        if (!v.isArray())
            return std::nullopt;
        QVariantList items;
        for (const QJsonValue& item : v.toArray()) {
            auto value = valueFromJson(item);
            // One bad bound spoils the range; leaving it out would move the second bound into the
            // place of the first.
            if (!value)
                return std::nullopt;
            items.append(*value);
        }
        return QVariant(items);
    }
    if (type == QLatin1String("b") && v.isBool())
        return QVariant(v.toBool());
    // Past this point each tag keeps its content as a string, so a bare JSON number is refused. A
    // "b" with string content gets through here but matches no tag below.
    if (!v.isString())
        return std::nullopt;
    const QString text = v.toString();
    bool ok = true;
    QVariant out;
    if (type == QLatin1String("s"))
        out = text;
    else if (type == QLatin1String("i"))
        out = text.toLongLong(&ok);
    else if (type == QLatin1String("f"))
        out = text.toDouble(&ok);
    else if (type == QLatin1String("d")) {
        const QDate d = QDate::fromString(text, Qt::ISODate);
        // Text of the right shape can still name no real day: "2024-02-30" gives an invalid date
        // and is refused.
        ok = d.isValid();
        out = d;
    } else if (type == QLatin1String("dt")) {
        const QDateTime d = QDateTime::fromString(text, QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
        ok = d.isValid();
        out = d;
    } else if (type == QLatin1String("tm")) {
        const QTime t = QTime::fromString(text, QStringLiteral("HH:mm:ss.zzz"));
        ok = t.isValid();
        out = t;
    } else
        ok = false;
    return ok ? std::optional<QVariant>(out) : std::nullopt;
}

// A nested list becomes an object with "list" and "items", a criterion one with "field", "op",
// "expr" and "value". Items keep their order, and listFromJson tells the two apart by the "list"
// key.
QJsonObject listToJson(const FilterCriteriaList& list)
{
    QJsonArray items;
    for (const FilterCriteriaItem& item : list.items) {
        if (item.isList) {
            items.append(listToJson(item.list));
            continue;
        }
        QJsonObject c;
        c[QStringLiteral("field")] = item.criterion.fieldName;
        c[QStringLiteral("op")] = item.criterion.operatorText;
        c[QStringLiteral("expr")] = item.criterion.expression;
        c[QStringLiteral("value")] = valueToJson(item.criterion.value);
        items.append(c);
    }
    QJsonObject o;
    o[QStringLiteral("list")] = QString::fromLatin1(kListOps[static_cast<int>(list.op)]);
    o[QStringLiteral("items")] = items;
    return o;
}

// Fills the list passed in and returns false at the first item it cannot read. By then the list
// may hold the earlier items, so a caller must drop it on failure.
bool listFromJson(const QJsonObject& o, FilterCriteriaList& list, int depth)
{
    // Bounds the recursion: the root is depth 0, so lists nested up to depth 32 are read and one
    // level more is refused.
    if (depth > 32)
        return false;
    const QString op = o.value(QStringLiteral("list")).toString();
    bool known = false;
    for (int i = 0; i < 4; ++i) {
        if (op == QLatin1String(kListOps[i])) {
            list.op = static_cast<FilterListOperator>(i);
            known = true;
        }
    }
    if (!known || !o.value(QStringLiteral("items")).isArray())
        return false;
    for (const QJsonValue& itemJson : o.value(QStringLiteral("items")).toArray()) {
        if (!itemJson.isObject())
            return false;
        const QJsonObject item = itemJson.toObject();
        if (item.contains(QStringLiteral("list"))) {
            FilterCriteriaList nested;
            if (!listFromJson(item, nested, depth + 1))
                return false;
            list.items.push_back(FilterCriteriaItem::of(std::move(nested)));
            continue;
        }
        FilterCriterion c;
        if (!item.value(QStringLiteral("field")).isString() || !item.value(QStringLiteral("op")).isString())
            return false;
        c.fieldName = item.value(QStringLiteral("field")).toString();
        c.operatorText = item.value(QStringLiteral("op")).toString();
        c.expression = item.value(QStringLiteral("expr")).toBool();
        // A missing value is not an object and fails here; a null test therefore has to carry its
        // explicit "n" value.
        auto value = valueFromJson(item.value(QStringLiteral("value")));
        if (!value)
            return false;
        c.value = *value;
        list.items.push_back(FilterCriteriaItem::of(std::move(c)));
    }
    return true;
}

} // namespace

// The compact form has no line breaks, and breaks inside texts are escaped, which keeps the result
// on one line. An empty filter still writes its root list, with no items.
QString filterCriteriaToText(const FilterCriteria& criteria)
{
    QJsonObject o;
    o[QStringLiteral("active")] = criteria.active;
    o[QStringLiteral("wildcard")] = QString(criteria.percentWildcard);
    o[QStringLiteral("root")] = listToJson(criteria.root);
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

std::optional<FilterCriteria> filterCriteriaFromText(const QString& text)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonObject o = doc.object();
    FilterCriteria criteria;
    // An absent "active" counts as switched on and an absent "wildcard" as the percent sign. A
    // wildcard that is given must be exactly one character, and the root has no default.
    criteria.active = o.value(QStringLiteral("active")).toBool(true);
    const QString wildcard = o.value(QStringLiteral("wildcard")).toString(QStringLiteral("%"));
    if (wildcard.size() != 1 || !o.value(QStringLiteral("root")).isObject())
        return std::nullopt;
    criteria.percentWildcard = wildcard.front();
    if (!listFromJson(o.value(QStringLiteral("root")).toObject(), criteria.root, 0))
        return std::nullopt;
    return criteria;
}

} // namespace velmora
