#include "core/data/PagedSql.h"

#include "core/data/TsqlTokenizer.h"
#include "platform/Errors.h"

#include <algorithm>
#include <functional>

namespace velmora {
namespace {

struct OrderItem {
    QString text;  // the expression as written
    QString field; // the column name when the expression is one, else empty
    bool descending = false;
};

// A SELECT taken apart at its outermost ORDER BY.
struct SplitSelect {
    QString body;
    QList<OrderItem> order;
    bool isSelect = false;
    bool hasTop = false;
    // Where a "TOP 100 PERCENT" stood in the text (from, to), cut from the body.
    std::pair<int, int> wholeTop{-1, -1};
};

const QString kAlias = QStringLiteral(" AS VELMORA_Q");

SplitSelect split(const QString& select)
{
    QString sql = select.trimmed();
    while (sql.endsWith(QLatin1Char(';')))
        sql.chop(1);
    std::vector<tsql::Token> tokens;
    try {
        tokens = tsql::tokenize(sql);
    } catch (const tsql::Refusal& refusal) {
        throw AppError(QStringLiteral("Liste sorgusu okunamadı: %1\n%2").arg(refusal.reason, select));
    }
    SplitSelect out;
    out.body = sql;
    if (tokens.empty() || tokens.front().kind != tsql::Token::Word)
        return out;
    out.isSelect = tokens.front().text == QLatin1String("SELECT");
    size_t first = 1;
    if (first < tokens.size() && (tokens[first].text == QLatin1String("DISTINCT") || tokens[first].text == QLatin1String("ALL")))
        ++first;
    out.hasTop = out.isSelect && first < tokens.size() && tokens[first].kind == tsql::Token::Word
        && tokens[first].text == QLatin1String("TOP");
    if (out.hasTop) {
        // "TOP 100 PERCENT", which wraps a statement to order or filter it, limits nothing: it
        // goes, as the server takes no TOP beside a page clause.
        size_t at = first + 1;
        const bool bracketed = at < tokens.size() && tokens[at].text == QLatin1String("(");
        at += bracketed ? 1 : 0;
        const bool hundred = at < tokens.size() && tokens[at].kind == tsql::Token::Number
            && tokens[at].text.toDouble() == 100;
        const bool closed = !bracketed || (at + 1 < tokens.size() && tokens[at + 1].text == QLatin1String(")"));
        const size_t percent = at + (bracketed ? 2 : 1);
        if (hundred && closed && percent < tokens.size() && tokens[percent].kind == tsql::Token::Word
            && tokens[percent].text == QLatin1String("PERCENT")) {
            out.hasTop = false;
            out.wholeTop = {tokens[first].pos, tokens[percent + 1].pos};
        }
    }
    int depth = 0;
    size_t orderAt = 0;
    size_t limitAt = 0; // the local file's row limit at the end: a row limit as TOP is
    for (size_t i = 0; i + 1 < tokens.size(); ++i) {
        const tsql::Token& t = tokens[i];
        if (t.kind == tsql::Token::Punct && t.text == QLatin1String("("))
            ++depth;
        else if (t.kind == tsql::Token::Punct && t.text == QLatin1String(")"))
            --depth;
        else if (depth == 0 && t.kind == tsql::Token::Word && t.text == QLatin1String("ORDER")
                 && tokens[i + 1].kind == tsql::Token::Word && tokens[i + 1].text == QLatin1String("BY"))
            orderAt = i;
        else if (depth == 0 && out.isSelect && t.kind == tsql::Token::Word && t.text == QLatin1String("LIMIT"))
            limitAt = i;
    }
    if (limitAt > 0)
        out.hasTop = true;
    if (orderAt > 0)
        out.body = sql.left(tokens[orderAt].pos).trimmed();
    if (out.wholeTop.first >= 0)
        out.body.remove(out.wholeTop.first, out.wholeTop.second - out.wholeTop.first);
    if (orderAt == 0)
        return out;
    size_t start = orderAt + 2;
    depth = 0;
    for (size_t i = start; i < tokens.size(); ++i) {
        const tsql::Token& t = tokens[i];
        const bool end = t.kind == tsql::Token::End || (limitAt > 0 && i == limitAt);
        if (!end && t.kind == tsql::Token::Punct && t.text == QLatin1String("("))
            ++depth;
        else if (!end && t.kind == tsql::Token::Punct && t.text == QLatin1String(")"))
            --depth;
        if (!end && !(depth == 0 && t.kind == tsql::Token::Punct && t.text == QLatin1String(",")))
            continue;
        size_t last = i; // one past the term's tokens
        OrderItem item;
        if (last > start && tokens[last - 1].kind == tsql::Token::Word
            && (tokens[last - 1].text == QLatin1String("ASC") || tokens[last - 1].text == QLatin1String("DESC"))) {
            item.descending = tokens[last - 1].text == QLatin1String("DESC");
            --last;
        }
        const int from = tokens[start].pos;
        item.text = sql.mid(from, tokens[last].pos - from).trimmed();
        // A column: NAME, or QUALIFIER.NAME.
        const size_t n = last - start;
        const auto isName = [](const tsql::Token& t) {
            return t.kind == tsql::Token::Word || t.kind == tsql::Token::Name;
        };
        if (n == 1 && isName(tokens[start]))
            item.field = tokens[start].kind == tsql::Token::Word ? tokens[start].raw : tokens[start].text;
        else if (n == 3 && isName(tokens[start]) && tokens[start + 1].text == QLatin1String(".") && isName(tokens[start + 2]))
            item.field = tokens[start + 2].kind == tsql::Token::Word ? tokens[start + 2].raw : tokens[start + 2].text;
        out.order.append(item);
        start = i + 1;
        if (end)
            break;
    }
    return out;
}

// The order completed by the key columns that are not in it yet. They run in the direction
// of the order's last term, so that one index on the order's columns and the key reads the
// page in either direction (a descending date, then an ascending key, sorted each day's rows).
QList<OrderItem> completed(const SplitSelect& s, const QStringList& keys)
{
    QList<OrderItem> items = s.order;
    const bool descending = !items.isEmpty() && items.back().descending;
    for (const QString& key : keys) {
        const bool present = std::any_of(items.begin(), items.end(), [&key](const OrderItem& i) {
            return i.field.compare(key, Qt::CaseInsensitive) == 0;
        });
        if (!present)
            items.append(OrderItem{PagedSql::column(key), key, descending});
    }
    return items;
}

QString orderClause(const QList<OrderItem>& items, bool reversed, bool byField)
{
    QStringList terms;
    for (const OrderItem& item : items)
        terms.append((byField ? PagedSql::column(item.field) : item.text)
                     + (item.descending != reversed ? QStringLiteral(" DESC") : QString()));
    return terms.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + terms.join(QStringLiteral(", "));
}

bool allPlain(const QList<OrderItem>& items)
{
    return std::all_of(items.begin(), items.end(), [](const OrderItem& i) { return !i.field.isEmpty(); });
}

QString aggregateText(const AggregateTerm& term)
{
    const QString field = PagedSql::column(term.field);
    switch (term.kind) {
    case AggregateKind::Sum:
        return QStringLiteral("SUM(%1)").arg(field);
    case AggregateKind::Min:
        return QStringLiteral("MIN(%1)").arg(field);
    case AggregateKind::Max:
        return QStringLiteral("MAX(%1)").arg(field);
    case AggregateKind::Average:
        return QStringLiteral("AVG(CAST(%1 AS FLOAT))").arg(field);
    case AggregateKind::FloatSum:
        return QStringLiteral("SUM(CAST(%1 AS FLOAT))").arg(field);
    case AggregateKind::Count:
        break;
    }
    return term.field.isEmpty() ? QStringLiteral("COUNT(*)") : QStringLiteral("COUNT(%1)").arg(field);
}

} // namespace

QString PagedSql::column(const QString& name)
{
    return QLatin1Char('[') + QString(name).replace(QLatin1Char(']'), QStringLiteral("]]")) + QLatin1Char(']');
}

bool PagedSql::canPage(const QString& select) const
{
    try {
        const SplitSelect s = split(select);
        return s.isSelect && !s.hasTop;
    } catch (const AppError&) {
        return false; // read whole: the statement's own error then comes from the database
    }
}

QString PagedSql::countStatement(const QString& select) const
{
    const SplitSelect s = split(select);
    const QString source = s.hasTop ? select.trimmed() : s.body;
    return QStringLiteral("SELECT COUNT(*) FROM (") + source + QLatin1Char(')') + kAlias;
}

QString PagedSql::pageStatement(const QString& select, const QStringList& keyColumns, int offset, int count,
                                bool fromEnd) const
{
    const SplitSelect s = split(select);
    const QList<OrderItem> order = completed(s, keyColumns);
    QString sql = s.body + orderClause(order, fromEnd, false);
    // SQL Server pages only an ordered statement; without an order its rows come as they are.
    if (m_sqlServer && order.isEmpty())
        sql += QStringLiteral(" ORDER BY (SELECT NULL)");
    if (m_sqlServer)
        sql += QStringLiteral(" OFFSET %1 ROWS FETCH NEXT %2 ROWS ONLY").arg(offset).arg(count);
    else
        sql += QStringLiteral(" LIMIT %1 OFFSET %2").arg(count).arg(offset);
    return sql;
}

QList<SortTerm> PagedSql::pageOrder(const QString& select, const QStringList& keyColumns) const
{
    const QList<OrderItem> items = completed(split(select), keyColumns);
    QList<SortTerm> out;
    if (!allPlain(items))
        return out;
    for (const OrderItem& item : items)
        out.append(SortTerm{item.field, item.descending});
    return out;
}

QString PagedSql::seekStatement(const QString& select, const Seek& seek, QStringList* boundFields) const
{
    if (seek.order.isEmpty())
        throw AppError(QStringLiteral("Liste sırası sütunlardan oluşmuyor: %1").arg(select));
    // Reading backwards is reading forwards in the reversed order, where NULLs change ends
    // along with the direction.
    QList<OrderItem> items;
    QStringList orderColumns;
    for (const SortTerm& term : seek.order) {
        items.append(OrderItem{column(term.field), term.field, term.descending != seek.backwards});
        orderColumns.append(column(term.field));
    }
    const QList<bool>& isNull = seek.isNull;
    // A condition with the fields whose values its "?" placeholders take, in order.
    struct Condition {
        QString text;
        QStringList fields;
        bool isEmpty() const { return text.isEmpty(); }
    };
    const auto null = [&isNull](qsizetype i) { return isNull.value(i); };
    const auto equal = [&](qsizetype i) {
        return null(i) ? Condition{items[i].text + QStringLiteral(" IS NULL"), {}}
                       : Condition{items[i].text + QStringLiteral(" = ?"), {items[i].field}};
    };
    // Past the row's value in the term's own direction, NULLs excluded.
    const auto beyond = [&](qsizetype i) {
        if (null(i))
            return items[i].descending ? Condition{} : Condition{items[i].text + QStringLiteral(" IS NOT NULL"), {}};
        return Condition{items[i].text + (items[i].descending ? QStringLiteral(" < ?") : QStringLiteral(" > ?")),
                         {items[i].field}};
    };
    // NULLs lie past a value when they sort last, in a descending term.
    const auto nullsPast = [&](qsizetype i) { return items[i].descending && !null(i); };
    // Rows past the row in term i and the terms after it, the terms before it being equal;
    // empty where no row can be.
    std::function<Condition(qsizetype)> past = [&](qsizetype i) {
        Condition own = beyond(i);
        if (nullsPast(i))
            own.text = QStringLiteral("(%1 OR %2 IS NULL)").arg(own.text, items[i].text);
        const Condition rest = i + 1 < items.size() ? past(i + 1) : Condition{};
        if (rest.isEmpty())
            return own;
        const Condition eq = equal(i);
        Condition tie{QStringLiteral("(%1 AND %2)").arg(eq.text, rest.text), eq.fields + rest.fields};
        if (own.isEmpty())
            return tie;
        return Condition{QStringLiteral("(%1 OR %2)").arg(own.text, tie.text), own.fields + tie.fields};
    };
    // The first term splits the rows into runs that each read one range of an index on it:
    // equal to the row's value, past it, and the NULLs past it when they sort last.
    std::vector<Condition> branches;
    if (!seek.fromRow) {
        branches.push_back({});
    } else if (items.size() > 1) {
        const Condition rest = past(1);
        if (!rest.isEmpty()) {
            const Condition eq = equal(0);
            branches.push_back({eq.text + QStringLiteral(" AND ") + rest.text, eq.fields + rest.fields});
        }
    }
    if (seek.fromRow) {
        if (const Condition run = beyond(0); !run.isEmpty())
            branches.push_back(run);
        if (nullsPast(0))
            branches.push_back({items[0].text + QStringLiteral(" IS NULL"), {}});
        if (branches.empty()) // nothing lies past the row: an empty page of the same columns
            branches.push_back({QStringLiteral("1 = 0"), {}});
    }
    const SplitSelect s = split(select);
    const QString columns = seek.orderColumnsOnly ? orderColumns.join(QStringLiteral(", ")) : QStringLiteral("*");
    QStringList parts;
    for (const Condition& branch : branches) {
        parts.append(QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM (") + s.body + QLatin1Char(')') + kAlias
                     + (branch.isEmpty() ? QString() : QStringLiteral(" WHERE ") + branch.text));
        boundFields->append(branch.fields);
    }
    QString sql = parts.join(QStringLiteral(" UNION ALL ")) + orderClause(items, false, true);
    if (m_sqlServer)
        sql += QStringLiteral(" OFFSET %1 ROWS FETCH NEXT %2 ROWS ONLY").arg(seek.skip).arg(seek.count);
    else
        sql += QStringLiteral(" LIMIT %1 OFFSET %2").arg(seek.count).arg(seek.skip);
    return sql;
}

QString PagedSql::orderedStatement(const QString& select, const QList<SortTerm>& order) const
{
    const SplitSelect s = split(select);
    QList<OrderItem> items;
    for (const SortTerm& term : order)
        items.append(OrderItem{column(term.field), term.field, term.descending});
    return s.body + orderClause(items, false, false);
}

QList<SortTerm> PagedSql::orderOf(const QString& select) const
{
    const SplitSelect s = split(select);
    QList<SortTerm> out;
    if (!allPlain(s.order))
        return out;
    for (const OrderItem& item : s.order)
        out.append(SortTerm{item.field, item.descending});
    return out;
}

QString PagedSql::aggregateStatement(const QString& select, const QList<AggregateTerm>& terms,
                                     const QStringList& groupBy) const
{
    const SplitSelect s = split(select);
    // A row limit applies to the rows in its own order, so it stays inside.
    const QString source = s.hasTop ? select.trimmed() : s.body;
    QStringList columns;
    QStringList groups;
    for (const QString& group : groupBy)
        groups.append(column(group));
    columns = groups;
    if (!groups.isEmpty())
        columns.append(QStringLiteral("COUNT(*)"));
    for (const AggregateTerm& term : terms)
        columns.append(aggregateText(term));
    if (columns.isEmpty())
        columns.append(QStringLiteral("COUNT(*)"));
    QString sql = QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM (") + source
        + QLatin1Char(')') + kAlias;
    if (!groups.isEmpty()) {
        // On the local file, sums group by the texts' Turkish byte keys: the same groups in
        // the same order, read in one pass over the table and sorted by bytes, where the
        // index in the collation's order sent every row's look-up to a random page. Counts
        // alone read the index itself and stay on it.
        QStringList keys = groups;
        if (!m_sqlServer && !terms.isEmpty()) {
            for (QString& key : keys)
                key = QStringLiteral("TSQL_SORTKEY(") + key + QLatin1Char(')');
        }
        sql += QStringLiteral(" GROUP BY ") + keys.join(QStringLiteral(", ")) + QStringLiteral(" ORDER BY ")
            + keys.join(QStringLiteral(", "));
    }
    return sql;
}

QString PagedSql::groupValuesStatement(const QString& select, const QString& field, int limit) const
{
    // The server takes no subquery in a recursive step: its values cost a GROUP BY.
    if (m_sqlServer)
        return {};
    const SplitSelect s = split(select);
    const QString source = QStringLiteral("(") + (s.hasTop ? select.trimmed() : s.body) + QLatin1Char(')') + kAlias;
    const QString c = column(field);
    // From the least value, each next one the least above it (in the column's collation);
    // NULL, which MIN passes over, first when any row holds it.
    return QStringLiteral("WITH VELMORA_V (V, N) AS (SELECT MIN(%1), 1 FROM %2 UNION ALL "
                          "SELECT (SELECT MIN(%1) FROM %2 WHERE %1 > VELMORA_V.V), N + 1 FROM VELMORA_V "
                          "WHERE V IS NOT NULL AND N < %3) "
                          "SELECT NULL WHERE EXISTS (SELECT 1 FROM %2 WHERE %1 IS NULL) "
                          "UNION ALL SELECT V FROM VELMORA_V WHERE V IS NOT NULL")
        .arg(c, source)
        .arg(std::max(1, limit));
}

QString PagedSql::valueCountsStatement(const QString& select, const QString& field, const QList<bool>& isNull) const
{
    const SplitSelect s = split(select);
    const QString source = QStringLiteral("(") + (s.hasTop ? select.trimmed() : s.body) + QLatin1Char(')') + kAlias;
    const QString c = column(field);
    QStringList counts;
    for (qsizetype i = 0; i < isNull.size(); ++i)
        counts.append(QStringLiteral("SELECT %1, COUNT(*) FROM %2 WHERE %3 %4")
                          .arg(i)
                          .arg(source, c, isNull[i] ? QStringLiteral("IS NULL") : QStringLiteral("= ?")));
    return counts.join(QStringLiteral(" UNION ALL "));
}

QString PagedSql::rowsBeforeStatement(const QString& select, const QStringList& keyColumns,
                                      QStringList* boundFields) const
{
    const SplitSelect s = split(select);
    const QList<OrderItem> items = completed(s, keyColumns);
    if (!allPlain(items) || items.isEmpty())
        return {};
    // Rows before (a, b): a before, or a equal and b before, ... NULLs come first when
    // ascending and last when descending; the row's own values are never NULL here. The
    // alternatives exclude each other and are counted one by one, each a range of an index:
    // one count of their OR had SQLite gather the row ids of every row before (12 MB for
    // 500,000 calls) and took twice as long.
    QStringList counts;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QString c = column(items[i].field);
        const QStringList ends = items[i].descending ? QStringList{c + QStringLiteral(" > ?")}
                                                     : QStringList{c + QStringLiteral(" IS NULL"), c + QStringLiteral(" < ?")};
        for (const QString& end : ends) {
            QStringList parts;
            for (qsizetype j = 0; j < i; ++j) {
                parts.append(column(items[j].field) + QStringLiteral(" = ?"));
                boundFields->append(items[j].field);
            }
            parts.append(end);
            if (end.endsWith(QLatin1Char('?')))
                boundFields->append(items[i].field);
            counts.append(QStringLiteral("(SELECT COUNT(*) FROM (") + s.body + QLatin1Char(')') + kAlias
                          + QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND ")) + QLatin1Char(')'));
        }
    }
    return QStringLiteral("SELECT ") + counts.join(QStringLiteral(" + "));
}

QString PagedSql::firstMatchStatement(const QString& select, const QStringList& keyColumns, const QStringList& fields,
                                      const QList<bool>& isNull, int count) const
{
    const SplitSelect s = split(select);
    QStringList conditions;
    for (qsizetype i = 0; i < fields.size(); ++i)
        conditions.append(column(fields[i]) + (isNull.value(i) ? QStringLiteral(" IS NULL") : QStringLiteral(" = ?")));
    const QList<OrderItem> items = completed(s, keyColumns);
    const QList<OrderItem> order = allPlain(items) ? items : completed(SplitSelect{}, keyColumns);
    return QStringLiteral("SELECT TOP %1 * FROM (").arg(std::max(1, count)) + s.body + QLatin1Char(')') + kAlias
        + QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND ")) + orderClause(order, false, true);
}

} // namespace velmora
