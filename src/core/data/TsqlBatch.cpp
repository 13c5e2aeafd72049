#include "core/data/TsqlBatch.h"

#include "core/data/TsqlTokenizer.h"

#include <QSet>

namespace velmora::tsql {
namespace {

// Reserved words that begin a statement; in a query, a procedure call or a declaration they
// stand nowhere else (SELECT only as a sub-query). Cursor statements are left out: FETCH also
// ends a query's page ("OFFSET n ROWS FETCH NEXT m ROWS ONLY").
const QSet<QString>& statementWords()
{
    static const QSet<QString> words = {
        "SELECT",   "INSERT",   "UPDATE",    "DELETE",  "MERGE",    "TRUNCATE", "DROP",     "CREATE",
        "ALTER",    "EXEC",     "EXECUTE",   "DECLARE", "SET",      "IF",       "WHILE",    "BEGIN",
        "COMMIT",   "ROLLBACK", "SAVE",      "GRANT",   "REVOKE",   "DENY",     "USE",      "PRINT",
        "RAISERROR", "RETURN",  "WAITFOR",   "GOTO",    "DBCC",     "KILL",     "SHUTDOWN", "BACKUP",
        "RESTORE",  "BULK",     "CHECKPOINT", "RECONFIGURE",
    };
    return words;
}

const QSet<QString>& compoundWords()
{
    static const QSet<QString> words = {"INSERT", "UPDATE", "DELETE", "MERGE", "CREATE", "ALTER", "IF", "WHILE", "BEGIN"};
    return words;
}

bool isWord(const Token& t, const char* word)
{
    return t.kind == Token::Word && t.text == QLatin1String(word);
}

bool isPunct(const Token& t, const char* sign)
{
    return t.kind == Token::Punct && t.text == QLatin1String(sign);
}

// A word that joins two query blocks into one SELECT.
bool joinsSelects(const Token& t)
{
    return isWord(t, "UNION") || isWord(t, "ALL") || isWord(t, "EXCEPT") || isWord(t, "INTERSECT");
}

} // namespace

int secondStatementAt(const QString& sql)
{
    std::vector<Token> tokens;
    try {
        tokens = tokenize(sql, true);
    } catch (const Refusal&) {
        return -1;
    }
    size_t i = 0;
    const auto skipSemicolons = [&] {
        while (isPunct(tokens[i], ";"))
            ++i;
    };
    skipSemicolons();
    // Session options: SET followed by a word (SET @variable assigns, and counts).
    while (isWord(tokens[i], "SET") && tokens[i + 1].kind == Token::Word) {
        i += 2;
        while (tokens[i].kind != Token::End && !isPunct(tokens[i], ";")
               && !(tokens[i].kind == Token::Word && statementWords().contains(tokens[i].text)))
            ++i;
        skipSemicolons();
    }
    if (tokens[i].kind == Token::End)
        return -1;
    const Token& first = tokens[i];
    const bool query = isWord(first, "SELECT") || isWord(first, "WITH") || isPunct(first, "(");
    // Statements that hold other statements' words in their own grammar (INSERT .. SELECT,
    // UPDATE .. SET, IF .. BEGIN) are split at semicolons only.
    const bool compound = first.kind == Token::Word && compoundWords().contains(first.text);
    // A CTE's query ("WITH a AS (...) SELECT") is the statement's own first outer SELECT.
    bool outerSelectSeen = !isWord(first, "WITH");
    int depth = isPunct(first, "(") ? 1 : 0;
    for (size_t k = i + 1; tokens[k].kind != Token::End; ++k) {
        const Token& t = tokens[k];
        if (isPunct(t, "(")) {
            ++depth;
        } else if (isPunct(t, ")")) {
            --depth;
        } else if (isPunct(t, ";")) {
            size_t next = k;
            while (isPunct(tokens[next], ";"))
                ++next;
            return tokens[next].kind == Token::End ? -1 : tokens[next].pos;
        } else if (!compound && t.kind == Token::Word && statementWords().contains(t.text)) {
            // Elsewhere only sub-queries and joined query blocks begin with a statement word;
            // a derived text ("SELECT COUNT(*) FROM (...)") is read the same way.
            const Token& before = tokens[k - 1];
            const bool subQuery = t.text == QLatin1String("SELECT")
                                  && (isPunct(before, "(")
                                      || (query && (joinsSelects(before) || (depth == 0 && !outerSelectSeen))));
            if (!subQuery)
                return t.pos;
            outerSelectSeen = outerSelectSeen || depth == 0;
        }
    }
    return -1;
}

} // namespace velmora::tsql
