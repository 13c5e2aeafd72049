/*
 * Answers questions about a stored SQL text and edits it in place. Most methods split the current
 * text into tokens, let outline() find the statement's own clauses by counting brackets, and then
 * cut or insert at the character positions of those tokens. Token positions are stale after an
 * edit, so each method reads the text anew. Methods that guard what may run raise AppError on
 * unreadable text, while the others fall back to a harmless answer or leave the text alone;
 * readsInPages uses the full parser, and the protected-word tests are plain substring searches.
 */
#include "core/data/StoredStatement.h"

#include "core/data/StoredTokens.h"
#include "core/data/TsqlBatch.h"
#include "core/data/TsqlParser.h"
#include "platform/Errors.h"

namespace velmora {

using stored::isPunct;
using stored::isWord;
using tsql::Token;

namespace {

// The statement's own clauses, as token indexes; -1 where there is none.
struct Outline {
    int select = -1;   // the statement's SELECT: the first one outside brackets
    bool top = false;  // its TOP
    // Set by a UNION, EXCEPT or INTERSECT outside brackets after the SELECT.
    bool compound = false;
    int where = -1;    // its WHERE
    int clauseEnd = -1; // the first token after its FROM and WHERE clauses
    int order = -1;    // ORDER of its ORDER BY
};

// A token that ends the FROM or WHERE clause of a SELECT.
bool endsFilter(const std::vector<Token>& t, size_t i)
{
    const Token& k = t[i];
    if (k.kind == Token::End || isPunct(k, ";"))
        return true;
    if (k.kind != Token::Word)
        return false;
    // GROUP and ORDER count only with BY after them. Reading t[i + 1] is within bounds because k
    // is not the End token here.
    if (k.text == QLatin1String("GROUP") || k.text == QLatin1String("ORDER"))
        return isWord(t[i + 1], "BY");
    static const char* const words[] = {"HAVING", "OPTION", "FOR", "LIMIT", "WINDOW", "COMPUTE",
                                        "UNION", "EXCEPT", "INTERSECT"};
    for (const char* w : words) {
        if (k.text == QLatin1String(w))
            return true;
    }
    return false;
}

// Needs a token list closed by End. Since only depth 0 counts, "WITH C AS (SELECT 1 AS A) SELECT A
// FROM C WHERE A = 1" yields the second SELECT and its WHERE, and the ORDER BY inside an OVER
// (...) is passed over.
Outline outline(const std::vector<Token>& t)
{
    Outline o;
    int depth = 0;
    for (size_t i = 0; t[i].kind != Token::End; ++i) {
        const Token& k = t[i];
        if (isPunct(k, "(")) {
            ++depth;
        } else if (isPunct(k, ")")) {
            --depth;
        } else if (depth == 0) {
            if (o.select < 0) {
                if (isWord(k, "SELECT")) {
                    o.select = int(i);
                    // TOP may follow ALL or DISTINCT, so one such word is stepped over before
                    // looking.
                    const size_t next = isWord(t[i + 1], "ALL") || isWord(t[i + 1], "DISTINCT") ? i + 2 : i + 1;
                    o.top = isWord(t[next], "TOP");
                }
                continue;
            }
            if (isWord(k, "UNION") || isWord(k, "EXCEPT") || isWord(k, "INTERSECT"))
                o.compound = true;
            else if (isWord(k, "WHERE") && o.where < 0 && o.clauseEnd < 0)
                o.where = int(i);
            if (o.clauseEnd < 0 && endsFilter(t, i))
                o.clauseEnd = int(i);
            if (isWord(k, "ORDER") && isWord(t[i + 1], "BY"))
                o.order = int(i);
            if (isPunct(k, ";"))
                break;
        }
    }
    // The loop above stops at End without testing it, so a statement with nothing after its FROM
    // or WHERE gets its clause end here.
    if (o.select >= 0 && o.clauseEnd < 0) {
        size_t end = 0;
        while (t[end].kind != Token::End && !isPunct(t[end], ";"))
            ++end;
        o.clauseEnd = int(end);
    }
    return o;
}

} // namespace

StoredStatement::StoredStatement(QString text, QString origin)
    : m_text(std::move(text))
    , m_origin(std::move(origin))
{
}

QString StoredStatement::subject() const
{
    return m_origin.isEmpty() ? QStringLiteral("Sorgu") : QStringLiteral("\"%1\" raporunun sorgusu").arg(m_origin);
}

StoredStatement& StoredStatement::addConditions(const QString& conditions)
{
    if (conditions.trimmed().isEmpty())
        return *this;
    const QString notAdded = QStringLiteral("koşullar eklenemediği için rapor çalıştırılmadı.");
    std::vector<Token> t;
    try {
        t = tsql::tokenize(m_text, true);
    } catch (const tsql::Refusal& refusal) {
        throw AppError(QStringLiteral("%1 okunamadı (%2); %3").arg(subject(), refusal.reason, notAdded));
    }
    // The tree is not used; the conditions are parsed alone only to prove that they form one
    // expression before they are put into the text.
    try {
        tsql::Tree tree;
        tsql::parseExpression(conditions, tree);
    } catch (const tsql::Refusal& refusal) {
        throw AppError(QStringLiteral("Koşullar tek bir ifade olarak okunamadı (%1); %2\n%3")
                           .arg(refusal.reason, notAdded, conditions.trimmed()));
    }
    // Allows leading semicolons, as in ";WITH ...".
    size_t first = 0;
    while (isPunct(t[first], ";"))
        ++first;
    const Outline o = outline(t);
    if (!(isWord(t[first], "SELECT") || isWord(t[first], "WITH")) || o.select < 0)
        throw AppError(QStringLiteral("%1 bir SELECT değil; %2").arg(subject(), notAdded));
    if (o.compound)
        throw AppError(QStringLiteral("%1 birden çok SELECT'i birleştiriyor (UNION); koşullar ona güvenle "
                                      "eklenemediği için rapor çalıştırılmadı.")
                           .arg(subject()));
    const QString condition = conditions.trimmed();
    // "SELECT A FROM T WHERE B=1 OR C=2 ORDER BY A" with the condition D=3 becomes "SELECT A FROM
    // T WHERE (D=3) AND (B=1 OR C=2) ORDER BY A". The closing bracket goes after the token before
    // ORDER, the rest before B.
    if (o.where >= 0) {
        // With no token between WHERE and the clause end, the brackets would enclose nothing.
        if (o.clauseEnd <= o.where + 1)
            throw AppError(QStringLiteral("%1 okunamadı (WHERE boş); %2").arg(subject(), notAdded));
        // Back to front, so that the first place stays where it is.
        m_text.insert(t[size_t(o.clauseEnd) - 1].end, QLatin1Char(')'));
        m_text.insert(t[size_t(o.where) + 1].pos, QLatin1Char('(') + condition + QStringLiteral(") AND ("));
    } else {
        // Goes before any GROUP BY or ORDER BY, right after the last token of the FROM clause. No
        // brackets are needed, as the condition is the whole WHERE.
        m_text.insert(t[size_t(o.clauseEnd) - 1].end, QStringLiteral(" WHERE ") + condition);
    }
    return *this;
}

StoredStatement& StoredStatement::removeOrder()
{
    const std::optional<std::vector<Token>> t = stored::tokens(m_text);
    if (!t)
        return *this;
    const Outline o = outline(*t);
    if (o.order >= 0 && !o.top)
        m_text.truncate((*t)[size_t(o.order)].pos);
    return *this;
}

// Unlike removeOrder, this replaces the order of a TOP statement too. Where no ORDER BY is found,
// or the text cannot be read, the new one is simply appended.
StoredStatement& StoredStatement::replaceOrder(const QString& order)
{
    if (const std::optional<std::vector<Token>> t = stored::tokens(m_text)) {
        if (const Outline o = outline(*t); o.order >= 0)
            m_text.truncate((*t)[size_t(o.order)].pos);
    }
    m_text += QStringLiteral(" ORDER BY ") + order;
    return *this;
}

bool StoredStatement::hasWhere() const
{
    const std::optional<std::vector<Token>> t = stored::tokens(m_text);
    return t && outline(*t).where >= 0;
}

bool StoredStatement::isQuery() const
{
    const std::optional<std::vector<Token>> t = stored::tokens(m_text);
    if (!t)
        return false;
    size_t i = 0;
    while (isPunct((*t)[i], "("))
        ++i;
    return isWord((*t)[i], "SELECT") || isWord((*t)[i], "WITH") || isWord((*t)[i], "TRANSFORM");
}

const StoredStatement& StoredStatement::requireSingle() const
{
    try {
        tsql::tokenize(m_text, true);
    } catch (const tsql::Refusal& refusal) {
        throw AppError(QStringLiteral("%1 okunamadı (%2); çalıştırılmadı.").arg(subject(), refusal.reason));
    }
    const int second = tsql::secondStatementAt(m_text);
    // A negative position means there is no second statement. The message quotes up to 40
    // characters from where it begins.
    if (second >= 0)
        throw AppError(QStringLiteral("%1 birden çok komut içeriyor; hiçbiri çalıştırılmadı (ikinci komut: \"%2\").")
                           .arg(subject(), m_text.mid(second, 40).simplified()));
    return *this;
}

bool StoredStatement::readsInPages() const
{
    tsql::Tree tree;
    try {
        tsql::parse(m_text, tree);
    } catch (const tsql::Refusal&) {
        return false; // read whole: a statement this reader does not know is the database's to run
    }
    if (tree.statements.size() != 1 || tree.statements.front().kind != tsql::Statement::SelectStatement)
        return false;
    // A compound SELECT has more than one core, so the size test refuses it along with WITH.
    const tsql::Select* select = tree.statements.front().select;
    if (!select->with.empty() || select->cores.size() != 1)
        return false;
    const tsql::SelectCore& core = select->cores.front();
    if (core.distinct || core.top.count || !core.groupBy.empty() || core.having || core.parenthesized
        || core.from.size() != 1)
        return false;
    const tsql::Source& source = core.from.front();
    return source.joins.empty() && !source.table.derived && !source.table.function;
}

// Only the text is upper-cased, so word must be given in upper case. Longer names match as well: a
// column LASTUPDATE counts as UPDATE.
bool StoredStatement::mentions(QLatin1String word) const
{
    return m_text.toUpper().contains(word);
}

bool StoredStatement::namesProtectedTables() const
{
    return mentions(QLatin1String("USER")) || mentions(QLatin1String("CONFIG"));
}

bool StoredStatement::changesFolioTransactions() const
{
    return mentions(QLatin1String("FOLYOISL"))
        && (mentions(QLatin1String("DELETE")) || mentions(QLatin1String("UPDATE")));
}

// Walks the select list item by item. In "SELECT TOP 5 A, ISNULL(B,0) AS TOPLAM FROM T" the start
// moves past TOP 5, A is too short to carry an alias, the comma inside ISNULL is at depth 1 and
// splits nothing, and at FROM the item ends in AS TOPLAM, so "ISNULL(B,0)" is returned.
QString StoredStatement::columnExpression(const QString& alias) const
{
    const std::optional<std::vector<Token>> found = stored::tokens(m_text);
    if (!found)
        return alias;
    const std::vector<Token>& t = *found;
    const Outline o = outline(t);
    if (o.select < 0)
        return alias;
    size_t start = size_t(o.select) + 1;
    // SELECT [ALL | DISTINCT] [TOP n | TOP (n) [PERCENT] [WITH TIES]]
    if (isWord(t[start], "ALL") || isWord(t[start], "DISTINCT"))
        ++start;
    if (isWord(t[start], "TOP")) {
        ++start;
        // Stops on the bracket that closes the count, so that the step below passes it just as it
        // passes a plain number.
        if (isPunct(t[start], "(")) {
            for (int depth = 0; t[start].kind != Token::End; ++start) {
                depth += isPunct(t[start], "(") ? 1 : isPunct(t[start], ")") ? -1 : 0;
                if (depth == 0)
                    break;
            }
        }
        ++start;
        if (isWord(t[start], "PERCENT"))
            ++start;
        if (isWord(t[start], "WITH") && isWord(t[start + 1], "TIES"))
            start += 2;
    }
    int depth = 0;
    for (size_t i = start; t[i].kind != Token::End; ++i) {
        const Token& k = t[i];
        depth += isPunct(k, "(") ? 1 : isPunct(k, ")") ? -1 : 0;
        const bool itemEnd = depth == 0
            && (isPunct(k, ",") || isWord(k, "FROM") || isWord(k, "INTO") || endsFilter(t, i));
        if (!itemEnd)
            continue;
        // The item is t[start .. i): "expression AS alias".
        if (i >= start + 3 && isWord(t[i - 2], "AS")
            && (t[i - 1].kind == Token::Word || t[i - 1].kind == Token::Name)
            && (t[i - 1].kind == Token::Word ? t[i - 1].raw : t[i - 1].text).compare(alias, Qt::CaseInsensitive) == 0)
            return m_text.mid(t[start].pos, t[i - 3].end - t[start].pos).trimmed();
        // Only a comma leads to another item; any other end closes the select list.
        if (!isPunct(k, ","))
            break;
        start = i + 1;
    }
    return alias;
}

QString StoredStatement::asDerivedTable() const
{
    // The result ends with the alias T, so a WHERE or ORDER BY can follow it directly.
    return QStringLiteral("SELECT TOP 100 PERCENT * FROM (") + m_text + QStringLiteral(") T");
}

} // namespace velmora
