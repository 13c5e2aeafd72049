// Expressions of the T-SQL to SQLite emitter.
#include "core/data/SqlDialect.h"
#include "core/data/TsqlDates.h"
#include "core/data/TsqlEmitter.h"

#include <algorithm>

namespace velmora::tsql {
namespace {

// What a constant LIKE pattern allows the file to do in place of our LIKE on each row.
struct LikePattern {
    QString start; // the fixed text every match begins with
    QString glob;  // the same match as a GLOB pattern; empty where it needs case folding
    static LikePattern of(const QString& pattern, QChar escape);
};

// Walks the pattern once and fills both fields side by side. "10_%" gives start "10" and glob
// "10?*"; "AB%" gives start "AB" but no glob, since letters need the Turkish folding that GLOB
// lacks. A null escape means the pattern has none.
LikePattern LikePattern::of(const QString& pattern, QChar escape)
{
    LikePattern out;
    bool fixed = true;
    bool caseless = true;
    QString glob;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        QChar c = pattern.at(i);
        bool literal = false;
        // The escaped character is taken as plain text, so with "\" as escape "50\%%" gives start
        // "50%" and glob "50%*". An escape in the last position has nothing after it to protect
        // and goes through the checks below like any other character.
        if (!escape.isNull() && c == escape && i + 1 < pattern.size()) {
            c = pattern.at(++i);
            literal = true;
        }
        if (!literal && c == u'%') {
            fixed = false;
            // A run of % becomes a single *. A literal star is written as [*] and so ends in a
            // bracket, which means this test can only see a star that came from an earlier %.
            if (!glob.endsWith(u'*'))
                glob += u'*';
        } else if (!literal && c == u'_') {
            fixed = false;
            glob += u'?';
        } else if (!literal && c == u'[') {
            // The start ends here, but what was collected before the bracket stays valid for a
            // range. The glob text goes on being built without the set, which does no harm because
            // caseless is now false and the text is dropped at the end.
            fixed = false;
            caseless = false; // a set: ours alone reads it
        } else {
            if (fixed)
                out.start += c;
            // Only ASCII that is no letter folds to itself alone.
            caseless = caseless && c.unicode() >= 0x20 && c.unicode() < 0x7F && !c.isLetter();
            // These three are wildcards to GLOB but plain characters to LIKE, so each is wrapped
            // in a set of one: "5*%" becomes "5[*]*".
            if (c == u'*' || c == u'?' || c == u'[')
                glob += u'[' + QString(c) + u']';
            else
                glob += c;
        }
    }
    // An empty pattern leaves glob empty as well. Callers read an empty glob as "use LIKE", so the
    // empty pattern is answered by LIKE too.
    if (caseless && !pattern.isEmpty())
        out.glob = glob;
    return out;
}

// Begins with a space so that it can be appended directly to a finished operand.
QString turkish()
{
    return QStringLiteral(" COLLATE ") + SqlDialect::collationName();
}

// Maps the many spellings of a date part to the one name the TSQL_ functions are given, as a
// quoted SQL text: both MI and N become 'MINUTE', while MM and M become 'MONTH'. The lookup is
// exact, so the part's text has to be in upper case already.
QString datePartName(const Expr* part)
{
    static const QHash<QString, QString> parts = {
        {"YEAR", "YEAR"},       {"YY", "YEAR"},     {"YYYY", "YEAR"},    {"QUARTER", "QUARTER"}, {"QQ", "QUARTER"},
        {"Q", "QUARTER"},       {"MONTH", "MONTH"}, {"MM", "MONTH"},     {"M", "MONTH"},         {"DAYOFYEAR", "DAYOFYEAR"},
        {"DY", "DAYOFYEAR"},    {"Y", "DAYOFYEAR"}, {"DAY", "DAY"},      {"DD", "DAY"},          {"D", "DAY"},
        {"WEEK", "WEEK"},       {"WK", "WEEK"},     {"WW", "WEEK"},      {"WEEKDAY", "WEEKDAY"}, {"DW", "WEEKDAY"},
        {"W", "WEEKDAY"},       {"HOUR", "HOUR"},   {"HH", "HOUR"},      {"MINUTE", "MINUTE"},   {"MI", "MINUTE"},
        {"N", "MINUTE"},        {"SECOND", "SECOND"}, {"SS", "SECOND"},  {"S", "SECOND"},        {"MILLISECOND", "MILLISECOND"},
        {"MS", "MILLISECOND"},
    };
    // A missing key yields an empty string, and no entry has an empty name, so empty means an
    // unknown part.
    const QString name = parts.value(part->text);
    if (name.isEmpty())
        throw Refusal{QStringLiteral("bilinmeyen tarih parçası %1").arg(part->text), part->pos};
    return QLatin1Char('\'') + name + QLatin1Char('\'');
}

// A T-SQL type as the conversion function's target kind and size (or scale).
std::pair<QString, int> conversionTarget(const TypeName& t)
{
    const QString& n = t.name;
    // -1 stands for MAX and for a missing length. The text types below replace the missing case by
    // 30, the server's default length in a conversion: VARCHAR(MAX) gives -1, VARCHAR gives 30 and
    // VARCHAR(50) gives 50.
    const int first = t.args.isEmpty() || t.args.first() == QLatin1String("MAX") ? -1 : t.args.first().toInt();
    // The long text types take the value's text as it is stored.
    if (n == QLatin1String("TEXT") || n == QLatin1String("NTEXT"))
        return {QStringLiteral("STORED"), 0};
    if (n == QLatin1String("VARCHAR") || n == QLatin1String("NVARCHAR") || n == QLatin1String("SYSNAME")
        || n == QLatin1String("UNIQUEIDENTIFIER"))
        return {QStringLiteral("TEXT"), t.args.isEmpty() ? 30 : first};
    if (n == QLatin1String("CHAR") || n == QLatin1String("NCHAR"))
        return {QStringLiteral("CHAR"), t.args.isEmpty() ? 30 : first};
    if (n == QLatin1String("INT") || n == QLatin1String("INTEGER") || n == QLatin1String("BIGINT")
        || n == QLatin1String("SMALLINT") || n == QLatin1String("TINYINT"))
        return {QStringLiteral("INT"), 0};
    if (n == QLatin1String("BIT"))
        return {QStringLiteral("BIT"), 0};
    if (n == QLatin1String("FLOAT") || n == QLatin1String("REAL"))
        return {QStringLiteral("FLOAT"), 0};
    // Only the scale is passed on; the precision is dropped. DECIMAL(18, 2) gives 2 and
    // DECIMAL(18) gives 0.
    if (n == QLatin1String("DECIMAL") || n == QLatin1String("NUMERIC"))
        return {QStringLiteral("DECIMAL"), t.args.size() > 1 ? t.args.at(1).toInt() : 0};
    if (n == QLatin1String("MONEY") || n == QLatin1String("SMALLMONEY"))
        return {QStringLiteral("DECIMAL"), 4};
    if (n == QLatin1String("DATETIME") || n == QLatin1String("SMALLDATETIME") || n == QLatin1String("DATETIME2"))
        return {QStringLiteral("DATETIME"), 0};
    if (n == QLatin1String("DATE"))
        return {QStringLiteral("DATE"), 0};
    if (n == QLatin1String("TIME"))
        return {QStringLiteral("TIME"), 0};
    throw Refusal{QStringLiteral("bu tipe çevrilemez: %1").arg(n), t.pos};
}

// Gives the type that later comparisons and "+" will see for a converted value. TIME counts as
// text, so a comparison with it is not treated as one between dates. FLOAT and DECIMAL reach the
// last line. A new kind in conversionTarget needs a case here unless it is a number.
ValueType typeOfTarget(const QString& kind)
{
    if (kind == QLatin1String("TEXT") || kind == QLatin1String("CHAR") || kind == QLatin1String("TIME")
        || kind == QLatin1String("STORED"))
        return ValueType::Text;
    if (kind == QLatin1String("DATETIME") || kind == QLatin1String("DATE"))
        return ValueType::DateTime;
    if (kind == QLatin1String("INT") || kind == QLatin1String("BIT"))
        return ValueType::Integer;
    return ValueType::Number;
}

struct Function {
    const char* sqlite;
    int minArgs;
    int maxArgs;
    ValueType result; // Unknown: the type of the first typed argument
};

// The list of callable functions, keyed by the upper-case T-SQL name. A name that is not here is
// refused by call() instead of being handed to SQLite, so a new function needs an entry with its
// argument bounds. The result type matters as much as the name, because it decides how the
// surrounding "+", comparison or conversion is written.
const QHash<QString, Function>& functions()
{
    static const QHash<QString, Function> table = {
        {"GETDATE", {"GETDATE", 0, 0, ValueType::DateTime}},
        {"SYSDATETIME", {"GETDATE", 0, 0, ValueType::DateTime}},
        {"DATEADD", {"TSQL_DATEADD", 3, 3, ValueType::DateTime}},
        {"DATEDIFF", {"TSQL_DATEDIFF", 3, 3, ValueType::Integer}},
        {"DATEPART", {"TSQL_DATEPART", 2, 2, ValueType::Integer}},
        {"CHARINDEX", {"TSQL_CHARINDEX", 2, 3, ValueType::Integer}},
        {"SUBSTRING", {"TSQL_SUBSTRING", 3, 3, ValueType::Text}},
        {"LEFT", {"TSQL_LEFT", 2, 2, ValueType::Text}},
        {"RIGHT", {"TSQL_RIGHT", 2, 2, ValueType::Text}},
        {"LEN", {"LEN", 1, 1, ValueType::Integer}},
        {"LTRIM", {"LTRIM", 1, 1, ValueType::Text}},
        {"RTRIM", {"RTRIM", 1, 1, ValueType::Text}},
        {"TRIM", {"TRIM", 1, 1, ValueType::Text}},
        {"REPLACE", {"TSQL_REPLACE", 3, 3, ValueType::Text}},
        {"ROUND", {"TSQL_ROUND", 2, 3, ValueType::Number}},
        {"STR", {"TSQL_STR", 1, 3, ValueType::Text}},
        {"SPACE", {"TSQL_SPACE", 1, 1, ValueType::Text}},
        {"REPLICATE", {"TSQL_REPLICATE", 2, 2, ValueType::Text}},
        {"UPPER", {"UPPER", 1, 1, ValueType::Text}},
        // The dictionary's key fold, installed as a function on the server.
        {"ENGCAPITAL", {"ENGCAPITAL", 1, 1, ValueType::Text}},
        {"LOWER", {"LOWER", 1, 1, ValueType::Text}},
        // The Turkish order's byte key of a text, the statement writer's grouping key.
        {"TSQL_SORTKEY", {"TSQL_SORTKEY", 1, 1, ValueType::Unknown}},
        {"ISNULL", {"IFNULL", 2, 2, ValueType::Unknown}},
        {"COALESCE", {"COALESCE", 1, 99, ValueType::Unknown}},
        {"NULLIF", {"NULLIF", 2, 2, ValueType::Unknown}},
        {"IIF", {"IIF", 3, 3, ValueType::Unknown}},
        {"ABS", {"ABS", 1, 1, ValueType::Number}},
        {"SIGN", {"SIGN", 1, 1, ValueType::Number}},
        {"FLOOR", {"TSQL_FLOOR", 1, 1, ValueType::Number}},
        {"CEILING", {"TSQL_CEILING", 1, 1, ValueType::Number}},
        {"ISNUMERIC", {"TSQL_ISNUMERIC", 1, 1, ValueType::Number}},
        {"NEWID", {"NEWID", 0, 0, ValueType::Text}},
        {"SCOPE_IDENTITY", {"last_insert_rowid", 0, 0, ValueType::Number}},
        {"CHAR", {"CHAR", 1, 1, ValueType::Text}},
        {"NCHAR", {"CHAR", 1, 1, ValueType::Text}},
        {"ASCII", {"UNICODE", 1, 1, ValueType::Number}},
        {"UNICODE", {"UNICODE", 1, 1, ValueType::Number}},
        {"COUNT", {"COUNT", 0, 1, ValueType::Integer}},
        // An integer sum or average stays an integer (below); any other is a number.
        {"SUM", {"SUM", 1, 1, ValueType::Number}},
        {"AVG", {"AVG", 1, 1, ValueType::Number}},
        {"MIN", {"MIN", 1, 1, ValueType::Unknown}},
        {"MAX", {"MAX", 1, 1, ValueType::Unknown}},
        // Written by the data layer itself.
        {"GROUP_CONCAT", {"GROUP_CONCAT", 1, 2, ValueType::Text}},
        {"IFNULL", {"IFNULL", 2, 2, ValueType::Unknown}},
        {"INSTR", {"INSTR", 2, 2, ValueType::Number}},
        {"JSON", {"json", 1, 1, ValueType::Text}},
        {"TYPEOF", {"typeof", 1, 1, ValueType::Text}},
        {"LAST_INSERT_ROWID", {"last_insert_rowid", 0, 0, ValueType::Number}},
        {"CHANGES", {"changes", 0, 0, ValueType::Number}},
    };
    return table;
}

} // namespace

// Replaces the SQL of a text literal by the same moment in the stored form, so that it compares
// with date columns as plain text. v.literal must be set. The type changes to DateTime along with
// it, so align() leaves the value alone if it meets it again.
void Emitter::dateLiteral(Value& v)
{
    const QString& text = v.literal->text;
    if (text.trimmed().isEmpty()) {
        // This has to come before the parsers, so that a blank text gets the server's meaning and
        // is not refused as unreadable.
        v.sql = quoteLiteral(QStringLiteral("1900-01-01 00:00:00")); // the server reads '' as day 0
    } else if (const auto date = parseDate(text)) {
        v.sql = quoteLiteral(storageText(*date));
    } else if (const auto time = parseTimeOfDay(text)) {
        // A time alone is stored on day zero, as the data layer binds times.
        v.sql = quoteLiteral(storageText(*time));
    } else {
        throw Refusal{QStringLiteral("tarih olarak okunamıyor: '%1'").arg(text), v.literal->pos};
    }
    v.type = ValueType::DateTime;
}

// Every comparison form passes its left side as subject and the rest as others, before any of them
// is joined into SQL, because both sql and type may change here. A collation is appended to
// subject alone: SQLite lets an explicit collation on the left operand govern the comparison.
// Dates are settled first, then numbers, then texts.
void Emitter::align(Value& subject, std::vector<Value*> others)
{
    std::vector<Value*> all = others;
    all.push_back(&subject);
    bool date = false;
    bool number = false;
    // One date among the operands makes the whole comparison a date comparison, even when a number
    // takes part. The subject counts too, so a literal on the left of a date column is found as
    // well.
    for (const Value* v : all) {
        date = date || v->type == ValueType::DateTime;
        number = number || isNumeric(v->type);
    }
    if (date) {
        // A value bound by the data layer is in the stored form already, and a date column
        // compared without a collation keeps its index.
        bool needsCollation = false;
        for (Value* v : all) {
            if (v->type == ValueType::DateTime || isNumeric(v->type) || v->type == ValueType::Null
                || v->parameter)
                continue;
            // A literal can be rewritten now, once, at no cost per row. For a text column or an
            // untyped expression the content is known only when the query runs, so the date
            // collation has to reconcile the two forms there.
            if (v->literal)
                dateLiteral(*v);
            else
                needsCollation = true;
        }
        if (needsCollation)
            subject.sql += QStringLiteral(" COLLATE ") + QLatin1String(DateCollationName);
        return;
    }
    // Collations do not affect numbers in SQLite, and a text column already carries its own.
    // Adding one to the column would gain nothing and could keep an index from being used.
    if (number || (subject.column && subject.type == ValueType::Text))
        return;
    bool allNull = subject.type == ValueType::Null;
    if (allNull)
        return;
    // Reached by literals, parameters, text expressions and columns of unknown type. Without it
    // SQLite could fall back to comparing bytes, as in 'a' = UPPER(x). If the value turns out to
    // be a number, the collation has no effect.
    subject.sql += turkish();
}

// Writes one expression and reports its type, calling itself for the operands. Operators come back
// in parentheses, so a caller can place the text next to any other operator without thinking about
// precedence. Conditions are typed Number, as SQLite yields 0 or 1. A type that cannot be told
// stays Unknown, and the callers then choose the form that decides at run time.
Emitter::Value Emitter::value(const Expr* e, Scope& scope)
{
    Value v;
    switch (e->kind) {
    case Expr::Null:
        v.sql = QStringLiteral("NULL");
        v.type = ValueType::Null;
        return v;
    case Expr::String:
        v.sql = quoteLiteral(e->text);
        v.type = ValueType::Text;
        v.literal = e;
        return v;
    case Expr::Number:
        v.sql = e->text;
        // 12 is an INT on the server, 12.5 and 1E3 are not.
        v.type = e->text.contains(QLatin1Char('.')) || e->text.contains(QLatin1Char('E'), Qt::CaseInsensitive)
            ? ValueType::Number
            : ValueType::Integer;
        return v;
    case Expr::Parameter:
        // The type stays Unknown, so a "+" with a parameter becomes TSQL_ADD. The flag is read by
        // binary(), which cannot repeat an operand once parameters are in play.
        m_hasParameters = true;
        v.sql = e->text;
        v.parameter = true;
        return v;
    case Expr::Column:
        return column(e, scope);
    case Expr::Star:
        v.sql = e->qualifier.isEmpty() ? QStringLiteral("*") : quoteName(e->qualifier) + QStringLiteral(".*");
        return v;
    case Expr::Unary: {
        const Value a = value(e->args[0], scope);
        // The parentheses also keep two signs apart: a minus within a minus comes out as (-(-5)),
        // where "--5" would start an SQL comment.
        v.sql = QLatin1Char('(') + e->text + a.sql + QLatin1Char(')');
        v.type = a.type == ValueType::Integer ? ValueType::Integer : ValueType::Number;
        return v;
    }
    case Expr::Binary:
        return binary(e, scope);
    case Expr::Compare: {
        Value a = value(e->args[0], scope);
        Value b = value(e->args[1], scope);
        align(a, {&b});
        v.sql = QLatin1Char('(') + a.sql + QLatin1Char(' ') + e->text + QLatin1Char(' ') + b.sql + QLatin1Char(')');
        v.type = ValueType::Number;
        return v;
    }
    case Expr::Logic: {
        // A chain of one operator is written flat in one pair of parentheses: SQLite's parser
        // stops at about a hundred nested ones, and a list's filter can join many conditions.
        std::vector<const Expr*> operands{e->args[1]};
        const Expr* left = e->args[0];
        // Follows only the left side, where a chain such as a AND b AND c nests as ((a AND b) AND
        // c). The operands are collected as c, b, a and written backwards as (a AND b AND c). A
        // different operator ends the walk and is written by its own call, in its own parentheses,
        // so a OR b inside an AND keeps its grouping.
        while (left->kind == Expr::Logic && left->text == e->text) {
            operands.push_back(left->args[1]);
            left = left->args[0];
        }
        operands.push_back(left);
        const QString glue = QLatin1Char(' ') + e->text + QLatin1Char(' ');
        v.sql = QLatin1Char('(');
        for (auto it = operands.rbegin(); it != operands.rend(); ++it) {
            if (it != operands.rbegin())
                v.sql += glue;
            // Operands are emitted in the order they were written. This keeps the parameters in
            // their order, and makes the first prefix range of the filter the one that is kept as
            // the probe.
            v.sql += value(*it, scope).sql;
        }
        v.sql += QLatin1Char(')');
        v.type = ValueType::Number;
        return v;
    }
    case Expr::Not:
        v.sql = QStringLiteral("(NOT ") + value(e->args[0], scope).sql + QLatin1Char(')');
        v.type = ValueType::Number;
        return v;
    case Expr::IsNull:
        v.sql = QLatin1Char('(') + value(e->args[0], scope).sql
            + (e->negated ? QStringLiteral(" IS NOT NULL)") : QStringLiteral(" IS NULL)"));
        v.type = ValueType::Number;
        return v;
    case Expr::Between: {
        Value a = value(e->args[0], scope);
        Value low = value(e->args[1], scope);
        Value high = value(e->args[2], scope);
        // Both bounds are aligned in one call, so with a date column each literal is rewritten to
        // the stored form, and one collation on the tested value serves both ends.
        align(a, {&low, &high});
        v.sql = QLatin1Char('(') + a.sql + (e->negated ? QStringLiteral(" NOT BETWEEN ") : QStringLiteral(" BETWEEN "))
            + low.sql + QStringLiteral(" AND ") + high.sql + QLatin1Char(')');
        v.type = ValueType::Number;
        return v;
    }
    case Expr::Like: {
        // "%" alone (typed to list every row) matches every value that is not NULL; said so,
        // the file answers it without a call for each row.
        const Expr* pattern = e->args[1];
        // Three cases are kept out. NOT LIKE needs the opposite answer, an ESCAPE clause could
        // make % a plain character, and an empty pattern would pass all_of although it matches
        // only an empty text.
        if (!e->negated && e->args.size() == 2 && pattern->kind == Expr::String && !pattern->text.isEmpty()
            && std::all_of(pattern->text.cbegin(), pattern->text.cend(), [](QChar c) { return c == u'%'; })) {
            v.sql = QLatin1Char('(') + value(e->args[0], scope).sql + QStringLiteral(" IS NOT NULL)");
            v.type = ValueType::Number;
            return v;
        }
        const Value subject = value(e->args[0], scope);
        const Expr* escapeArg = e->args.size() > 2 ? e->args[2] : nullptr;
        // An escape that is not a literal of exactly one character cannot be applied while
        // writing. The plan then stays empty, which switches off both GLOB and the range and
        // leaves the whole match to LIKE.
        const bool knownEscape = !escapeArg || (escapeArg->kind == Expr::String && escapeArg->text.size() == 1);
        const LikePattern plan = pattern->kind == Expr::String && knownEscape
            ? LikePattern::of(pattern->text, escapeArg ? escapeArg->text.at(0) : QChar())
            : LikePattern{};
        // A pattern without letters needs no Turkish folding: SQLite's own GLOB matches as our
        // LIKE does, without a call for each row. Else LIKE is the connection's own.
        if (!plan.glob.isEmpty()) {
            v.sql = QLatin1Char('(') + subject.sql + (e->negated ? QStringLiteral(" NOT GLOB ") : QStringLiteral(" GLOB "))
                + quoteLiteral(plan.glob) + QLatin1Char(')');
        } else {
            v.sql = QLatin1Char('(') + subject.sql + (e->negated ? QStringLiteral(" NOT LIKE ") : QStringLiteral(" LIKE "))
                + value(e->args[1], scope).sql;
            if (escapeArg)
                v.sql += QStringLiteral(" ESCAPE ") + value(escapeArg, scope).sql;
            v.sql += QLatin1Char(')');
        }
        v.type = ValueType::Number;
        // A text column's values that begin with the pattern's fixed start lie in one range of
        // the column's collation, which an index on it reads alone; the match then looks only
        // at them. Every value with that start compares at or above it and below it followed by
        // the collation's last character.
        if (!e->negated && subject.column && subject.type == ValueType::Text && !plan.start.trimmed().isEmpty()) {
            const QString range = QStringLiteral("%1 >= %2 AND %1 < %3")
                                      .arg(subject.sql, quoteLiteral(plan.start), quoteLiteral(plan.start + QChar(0xFFFF)));
            // A page's rows in a wide range come sooner from the order's index, the range
            // only filtering them: "+" keeps the column's collation and no index takes it.
            if (m_page && m_coreDepth == 1 && m_rangeProbe.isEmpty())
                m_rangeProbe = QStringLiteral("SELECT COUNT(*) FROM (SELECT 1%1 WHERE %2 LIMIT %3)")
                                   .arg(m_coreFrom, range)
                                   .arg(kRangeProbeLimit);
            const QString shown = m_rangesAsFilters && m_page && m_coreDepth == 1 ? QStringLiteral("+") + subject.sql : subject.sql;
            // name LIKE 'AB%' becomes name >= 'AB' AND name < 'AB' followed by U+FFFF, AND the
            // LIKE itself. The match must stay, because the range covers only the start of the
            // pattern. All four texts go through one arg() call, which does not look for markers
            // in inserted text, so a pattern holding "%1" survives.
            v.sql = QStringLiteral("(%1 >= %2 AND %1 < %3 AND %4)")
                        .arg(shown, quoteLiteral(plan.start), quoteLiteral(plan.start + QChar(0xFFFF)), v.sql);
        }
        return v;
    }
    case Expr::InList: {
        Value a = value(e->args[0], scope);
        std::vector<Value> items;
        items.reserve(e->args.size());
        for (size_t i = 1; i < e->args.size(); ++i)
            items.push_back(value(e->args[i], scope));
        std::vector<Value*> others;
        // The pointers are taken only once items is full, since a vector that grows may move its
        // elements. The first argument is the tested value, so the list starts at index 1.
        for (Value& item : items)
            others.push_back(&item);
        align(a, others);
        QStringList list;
        for (const Value& item : items)
            list.append(item.sql);
        v.sql = QLatin1Char('(') + a.sql + (e->negated ? QStringLiteral(" NOT IN (") : QStringLiteral(" IN (")) + list.join(QStringLiteral(", "))
            + QStringLiteral("))");
        v.type = ValueType::Number;
        return v;
    }
    case Expr::InSelect: {
        Value a = value(e->args[0], scope);
        // Passing this scope as the outer one lets the sub-select refer to columns of the query
        // around it.
        const SelectOut inner = select(e->select, &scope);
        // Stands for the sub-select's first column in align(). Only its type is filled in, and its
        // sql is not written, so the alignment can have an effect on the tested value alone.
        Value first;
        first.type = inner.columns.empty() ? ValueType::Unknown : inner.columns.front().second;
        first.column = true; // the sub-select's column brings its collation
        if (first.type != ValueType::DateTime)
            align(a, {&first});
        v.sql = QLatin1Char('(') + a.sql + (e->negated ? QStringLiteral(" NOT IN (") : QStringLiteral(" IN (")) + inner.sql
            + QStringLiteral("))");
        v.type = ValueType::Number;
        return v;
    }
    case Expr::Exists:
        v.sql = QStringLiteral("(EXISTS (") + select(e->select, &scope).sql + QStringLiteral("))");
        v.type = ValueType::Number;
        return v;
    case Expr::SubSelect: {
        const SelectOut inner = select(e->select, &scope);
        v.sql = QLatin1Char('(') + inner.sql + QLatin1Char(')');
        // A scalar sub-select has the type of its first column. It is not marked as a column, so
        // as the left side of a text comparison it gets the Turkish collation.
        v.type = inner.columns.empty() ? ValueType::Unknown : inner.columns.front().second;
        return v;
    }
    case Expr::Case:
        return caseValue(e, scope);
    case Expr::Call:
        return call(e, scope);
    case Expr::Cast:
    case Expr::Convert:
        return conversion(e, scope);
    case Expr::Collate: {
        Value a = value(e->args[0], scope);
        const QString up = e->text.toUpper();
        // SQLite's three built-in names pass through. Among server collations the binary and
        // case-sensitive ones become BINARY, such as Latin1_General_BIN2 or Latin1_General_CS_AS;
        // the others, such as Turkish_CI_AS, become the connection's Turkish collation.
        const QString name = up == QLatin1String("NOCASE") || up == QLatin1String("BINARY") || up == QLatin1String("RTRIM")
            ? up
            : (up.contains(QLatin1String("_BIN")) || up.contains(QLatin1String("_CS_")) ? QStringLiteral("BINARY")
                                                                                      : SqlDialect::collationName());
        a.sql += QStringLiteral(" COLLATE ") + name;
        a.column = false;
        return a;
    }
    case Expr::DatePart:
        // A date part has meaning only as a function argument, where call() handles it without
        // coming here.
        throw Refusal{QStringLiteral("tarih parçası burada kullanılamaz"), e->pos};
    }
    return v;
}

// The SQL is the name as written; the scopes are searched only to learn its type. The search goes
// from the innermost query outwards, as SQL resolves names. A column that is not found stays
// Unknown and is not refused.
Emitter::Value Emitter::column(const Expr* e, Scope& scope)
{
    Value v;
    v.column = true;
    v.sql = e->qualifier.isEmpty() ? quoteName(e->text) : quoteName(e->qualifier) + QLatin1Char('.') + quoteName(e->text);
    const QString name = e->text.toUpper();
    const QString qualifier = e->qualifier.toUpper();
    for (Scope* s = &scope; s; s = s->outer) {
        for (const ScopeSource& src : s->sources) {
            if (!qualifier.isEmpty() && src.key != qualifier && src.table.toUpper() != qualifier)
                continue;
            if (src.isDerived) {
                for (const auto& [col, type] : src.derived) {
                    if (col.toUpper() == name) {
                        v.type = type;
                        return v;
                    }
                }
            } else if (src.columns) {
                const auto it = src.columns->types.constFind(name);
                if (it != src.columns->types.constEnd()) {
                    v.type = *it;
                    return v;
                }
            }
            // The qualifier has named its source, so the search ends even though the column is not
            // listed there. Going on could take the type of a column of the same name from an
            // outer query.
            if (!qualifier.isEmpty())
                return v;
        }
    }
    return v;
}

Emitter::Value Emitter::binary(const Expr* e, Scope& scope)
{
    const Value a = value(e->args[0], scope);
    const Value b = value(e->args[1], scope);
    const ValueType ta = a.type;
    const ValueType tb = b.type;
    auto textual = [](ValueType t) { return t == ValueType::Text || t == ValueType::Null; };
    auto numeric = [](ValueType t) { return isNumeric(t) || t == ValueType::Null; };
    // The server's type of arithmetic between two numbers: integers stay integers.
    const ValueType arithmetic = (ta == ValueType::Integer || ta == ValueType::Null)
            && (tb == ValueType::Integer || tb == ValueType::Null) && (ta != ValueType::Null || tb != ValueType::Null)
        ? ValueType::Integer
        : ValueType::Number;
    Value v;
    const QString& op = e->text;
    if (op == QLatin1String("||")) {
        // Never T-SQL: SQLite text of the data layer.
        v.sql = QLatin1Char('(') + a.sql + QStringLiteral(" || ") + b.sql + QLatin1Char(')');
        v.type = ValueType::Text;
        return v;
    }
    if (op == QLatin1String("+")) {
        // NULL counts as text and as number, and this test comes first, so NULL + NULL is written
        // with ||. The result is NULL either way, and 'a' + NULL is NULL as on the server.
        if (textual(ta) && textual(tb)) {
            v.sql = QLatin1Char('(') + a.sql + QStringLiteral(" || ") + b.sql + QLatin1Char(')');
            v.type = ValueType::Text;
        } else if (numeric(ta) && numeric(tb)) {
            v.sql = QLatin1Char('(') + a.sql + QStringLiteral(" + ") + b.sql + QLatin1Char(')');
            v.type = arithmetic;
        } else {
            // Only the values can tell: texts join, a date moves by days, a number converts a text.
            v.sql = QStringLiteral("TSQL_ADD(") + a.sql + QStringLiteral(", ") + b.sql + QLatin1Char(')');
            v.type = ta == ValueType::DateTime || tb == ValueType::DateTime ? ValueType::DateTime
                : isNumeric(ta) || isNumeric(tb)                           ? ValueType::Number
                                                                           : ValueType::Unknown;
        }
        return v;
    }
    if (op == QLatin1String("-")) {
        if (numeric(ta) && numeric(tb)) {
            v.sql = QLatin1Char('(') + a.sql + QStringLiteral(" - ") + b.sql + QLatin1Char(')');
            v.type = arithmetic;
        } else {
            v.sql = QStringLiteral("TSQL_SUB(") + a.sql + QStringLiteral(", ") + b.sql + QLatin1Char(')');
            // Only a date on the left gives a date, as in a date minus 5. Two texts go to TSQL_SUB
            // as well, and their result type stays Unknown.
            v.type = ta == ValueType::DateTime ? ValueType::DateTime
                : isNumeric(ta) || isNumeric(tb) ? ValueType::Number
                                                 : ValueType::Unknown;
        }
        return v;
    }
    v.type = arithmetic;
    // SQLite has no exclusive or, so it is the bits in either operand less the bits in both: 6 ^ 3
    // is 7 - 2 = 5.
    if (op == QLatin1String("^"))
        v.sql = QStringLiteral("((") + a.sql + QStringLiteral(" | ") + b.sql + QStringLiteral(") - (") + a.sql
            + QStringLiteral(" & ") + b.sql + QStringLiteral("))");
    else
        v.sql = QLatin1Char('(') + a.sql + QLatin1Char(' ') + op + QLatin1Char(' ') + b.sql + QLatin1Char(')');
    // The form above writes each operand twice, so a positional parameter would appear twice and
    // shift the values bound after it. The flag covers parameters met earlier as well, not only
    // those in these two operands.
    if (op == QLatin1String("^") && m_hasParameters)
        throw Refusal{QStringLiteral("^ ile parametre"), e->pos};
    return v;
}

Emitter::Value Emitter::caseValue(const Expr* e, Scope& scope)
{
    Value v;
    size_t i = 0;
    QString sql = QStringLiteral("CASE");
    Value operand;
    std::vector<Value> whens;
    if (e->hasCaseOperand)
        operand = value(e->args[i++], scope);
    // The arguments lie flat: the operand if there is one, then WHEN and THEN in turn, then ELSE.
    // For CASE x WHEN 1 THEN 'a' ELSE 'b' END there are four, the pairs start at 1 and pairsEnd is
    // 3, so the loop runs once.
    const size_t pairsEnd = e->args.size() - (e->hasElse ? 1 : 0);
    std::vector<Value> results;
    for (; i + 1 < pairsEnd; i += 2) {
        whens.push_back(value(e->args[i], scope));
        results.push_back(value(e->args[i + 1], scope));
    }
    // CASE x WHEN y compares x with y, so it needs the same alignment as "=". The WHEN texts may
    // be rewritten here, and therefore they are joined into sql only afterwards. Without an
    // operand they are conditions that were aligned on their own.
    if (e->hasCaseOperand) {
        std::vector<Value*> others;
        for (Value& w : whens)
            others.push_back(&w);
        align(operand, others);
        sql += QLatin1Char(' ') + operand.sql;
    }
    for (size_t k = 0; k < whens.size(); ++k)
        sql += QStringLiteral(" WHEN ") + whens[k].sql + QStringLiteral(" THEN ") + results[k].sql;
    if (e->hasElse) {
        results.push_back(value(e->args.back(), scope));
        sql += QStringLiteral(" ELSE ") + results.back().sql;
    }
    v.sql = sql + QStringLiteral(" END");
    for (const Value& r : results) {
        // The first branch with a known type speaks for the whole CASE, so THEN NULL ELSE 5 is an
        // Integer.
        if (r.type != ValueType::Null && r.type != ValueType::Unknown) {
            v.type = r.type;
            break;
        }
    }
    return v;
}

// Looks the name up in functions(), writes the arguments in order and derives the result type
// where the table leaves it open. The name must already be in upper case.
Emitter::Value Emitter::call(const Expr* e, Scope& scope)
{
    QString name = e->text;
    if (name == QLatin1String("YEAR") || name == QLatin1String("MONTH") || name == QLatin1String("DAY")) {
        if (e->args.size() != 1)
            throw Refusal{QStringLiteral("%1 bir değer alır").arg(name), e->pos};
        Value v;
        v.sql = QStringLiteral("TSQL_DATEPART('") + name + QStringLiteral("', ") + value(e->args[0], scope).sql + QLatin1Char(')');
        v.type = ValueType::Integer;
        return v;
    }
    const auto it = functions().constFind(name);
    if (it == functions().constEnd())
        throw Refusal{QStringLiteral("yerel veritabanında olmayan işlev %1").arg(name), e->pos};
    const Function& f = *it;
    const int count = int(e->args.size());
    if (count < f.minArgs || count > f.maxArgs)
        throw Refusal{QStringLiteral("%1 işlevine yanlış sayıda değer").arg(name), e->pos};
    Value v;
    v.type = f.result;
    QStringList args;
    // COUNT(*) does not end up here, because its star is an argument of its own.
    if (name == QLatin1String("COUNT") && count == 0)
        throw Refusal{QStringLiteral("COUNT işlevine yanlış sayıda değer"), e->pos};
    ValueType firstType = ValueType::Unknown;
    for (const Expr* arg : e->args) {
        // DATEADD(day, 1, d) becomes TSQL_DATEADD('DAY', 1, d): the bare word would otherwise be
        // read as a column.
        if (arg->kind == Expr::DatePart) {
            args.append(datePartName(arg));
            continue;
        }
        Value a = value(arg, scope);
        if (arg == e->args.front())
            firstType = a.type;
        // Takes the first argument whose type is known, so COALESCE(NULL, 5) is an Integer. IIF is
        // left out because its first argument is the condition, which would make every IIF a
        // Number.
        if (v.type == ValueType::Unknown && a.type != ValueType::Null && a.type != ValueType::Unknown
            && name != QLatin1String("IIF"))
            v.type = a.type;
        args.append(a.sql);
    }
    // The second argument is written again just for its type, and the text is thrown away.
    if (name == QLatin1String("IIF") && e->args.size() == 3)
        v.type = value(e->args[1], scope).type;
    if ((name == QLatin1String("SUM") || name == QLatin1String("AVG")) && firstType == ValueType::Integer) {
        v.type = ValueType::Integer;
        // The server's average of integers is an integer, cut towards zero.
        if (name == QLatin1String("AVG")) {
            v.sql = QStringLiteral("CAST(AVG(") + (e->distinct ? QStringLiteral("DISTINCT ") : QString())
                + args.join(QStringLiteral(", ")) + QStringLiteral(") AS INTEGER)");
            return v;
        }
    }
    v.sql = QLatin1String(f.sqlite) + QLatin1Char('(') + (e->distinct ? QStringLiteral("DISTINCT ") : QString())
        + args.join(QStringLiteral(", ")) + QLatin1Char(')');
    return v;
}

// CONVERT(VARCHAR(10), d, 104) on a date column d becomes TSQL_CONVERT(d, 'TEXT', 10, 104, 1).
// Without a style the fourth argument is NULL. A target type with no equivalent is refused before
// the operand is written.
Emitter::Value Emitter::conversion(const Expr* e, Scope& scope)
{
    const auto [kind, size] = conversionTarget(e->type);
    const Value a = value(e->args[0], scope);
    const QString style = e->args.size() > 1 ? value(e->args[1], scope).sql : QStringLiteral("NULL");
    Value v;
    v.type = typeOfTarget(kind);
    // The source's kind tells a date from a text that looks like one.
    v.sql = QStringLiteral("TSQL_CONVERT(") + a.sql + QStringLiteral(", '") + kind + QStringLiteral("', ")
        + QString::number(size) + QStringLiteral(", ") + style + QStringLiteral(", ")
        + (a.type == ValueType::DateTime ? QStringLiteral("1") : QStringLiteral("0")) + QLatin1Char(')');
    return v;
}

} // namespace velmora::tsql
