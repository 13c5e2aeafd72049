/*
 * Decides whether outside text may join a SQL statement by reading it with the T-SQL tokenizer and
 * parser instead of searching it for forbidden words. Conditions and columns go through
 * expressionOf, which checks the tokens before parsing and leaves the caller to judge the kind of
 * node that comes back. Table names are checked on their tokens alone. Failures end in refuse,
 * which throws, so a normal return means the text was accepted.
 */
#include "core/data/UserCondition.h"

#include "core/data/StoredTokens.h"
#include "core/data/TsqlParser.h"
#include "platform/Errors.h"

namespace velmora::UserCondition {

namespace {

// Being noreturn lets expressionOf end in a catch block without returning a value.
[[noreturn]] void refuse(const QString& what, const QString& text, const QString& reason)
{
    // This form of arg fills all three places at once, so a %1 in the user's text stays as typed.
    throw AppError(QStringLiteral("%1 kabul edilmedi: \"%2\" (%3)").arg(what, text.simplified(), reason));
}

// Refuses an empty text, a comment (a line comment would hide the brackets the text is put
// in) and a statement separator.
void refuseGaps(const QString& what, const QString& text, const std::vector<tsql::Token>& tokens)
{
    // A lone token is the End that tokenize adds to any text.
    if (tokens.size() == 1)
        refuse(what, text, QStringLiteral("boş"));
    int last = 0;
    for (const tsql::Token& t : tokens) {
        const int end = t.kind == tsql::Token::End ? int(text.size()) : t.pos;
        // The tokenizer drops comments without a trace, so they show only as something other than
        // blanks between two tokens. In "X = 1 -- a" the last literal ends at 5, and the rest up
        // to the text's length is not blank.
        if (!text.mid(last, end - last).trimmed().isEmpty())
            refuse(what, text, QStringLiteral("açıklama içeremez"));
        last = t.end;
        if (stored::isPunct(t, ";"))
            refuse(what, text, QStringLiteral("komut ayırıcı \";\" içeremez"));
    }
}

// The expression of text, read whole; raises with reason where it is not one.
const tsql::Expr* expressionOf(const QString& what, const QString& text, tsql::Tree& tree)
{
    std::vector<tsql::Token> tokens;
    try {
        tokens = tsql::tokenize(text);
    } catch (const tsql::Refusal& refusal) {
        refuse(what, text, refusal.reason);
    }
    refuseGaps(what, text, tokens);
    try {
        return tsql::parseExpression(text, tree);
    } catch (const tsql::Refusal& refusal) {
        refuse(what, text, refusal.reason);
    }
}

// Only the topmost node counts: a bare column, for one, falls to the default and is refused.
bool isCondition(const tsql::Expr* e)
{
    switch (e->kind) {
    case tsql::Expr::Compare:
    case tsql::Expr::Logic:
    case tsql::Expr::Not:
    case tsql::Expr::IsNull:
    case tsql::Expr::Between:
    case tsql::Expr::Like:
    case tsql::Expr::InList:
        return true;
    default:
        return false;
    }
}

} // namespace

void check(const QString& text)
{
    const QString what = QStringLiteral("Koşul");
    tsql::Tree tree;
    const tsql::Expr* e = expressionOf(what, text, tree);
    // The tree's whole list of selects is tested, as a sub-query deep in the expression would not
    // show in the top node.
    if (!tree.selects.empty())
        refuse(what, text, QStringLiteral("alt sorgu içeremez"));
    if (!isCondition(e))
        refuse(what, text, QStringLiteral("bir koşul değil"));
}

QString checkedContinuation(const QString& text)
{
    QString condition = text.trimmed();
    const std::optional<std::vector<tsql::Token>> tokens = stored::tokens(condition);
    // Text skipped here still goes through check below. The size test also makes sure that the
    // token after the AND exists.
    if (tokens && tokens->size() > 1) {
        if (stored::isWord(tokens->front(), "OR"))
            refuse(QStringLiteral("Koşul"), text, QStringLiteral("OR ile başlayamaz: önceki koşulları genişletir"));
        // In "AND X = 1" the second token starts at 4, which leaves "X = 1". Only one AND is
        // removed.
        if (stored::isWord(tokens->front(), "AND"))
            condition = condition.mid((*tokens)[1].pos);
    }
    check(condition);
    return condition;
}

void checkColumn(const QString& name)
{
    const QString what = QStringLiteral("Alan adı");
    tsql::Tree tree;
    if (expressionOf(what, name, tree)->kind != tsql::Expr::Column)
        refuse(what, name, QStringLiteral("bir alan adı değil"));
}

void checkTable(const QString& name)
{
    const QString what = QStringLiteral("Tablo adı");
    std::vector<tsql::Token> tokens;
    try {
        tokens = tsql::tokenize(name);
    } catch (const tsql::Refusal& refusal) {
        refuse(what, name, refusal.reason);
    }
    refuseGaps(what, name, tokens);
    // Names and dots in turn: up to four parts, only a middle one left out (DB..NAME).
    int dots = 0;
    // True while the last token read was a name part. A dot needs a part or another dot before it,
    // so DB..T passes with two dots, while .T and "A B" are refused.
    bool named = false;
    for (const tsql::Token& t : tokens) {
        if (t.kind == tsql::Token::End)
            break;
        const bool part = t.kind == tsql::Token::Word || t.kind == tsql::Token::Name;
        const bool dot = stored::isPunct(t, ".") && (named || dots > 0);
        if ((part && named) || (!part && !dot))
            refuse(what, name, QStringLiteral("bir tablo adı değil"));
        named = part;
        dots += dot ? 1 : 0;
    }
    // The text must end in a part, which refuses "DB.", and three dots are the limit for four
    // parts.
    if (!named || dots > 3)
        refuse(what, name, QStringLiteral("bir tablo adı değil"));
}

void checkComparison(const QString& column, const QString& op)
{
    checkColumn(column);
    const QString what = QStringLiteral("Karşılaştırma");
    // Only this copy is normalised, so "not   like" matches NOT LIKE while the caller's op stays
    // as written.
    const QString sign = op.simplified().toUpper();
    static const QStringList known = {"=", "<>", "<", "<=", ">", ">=", "LIKE", "NOT LIKE", "BETWEEN", "NOT BETWEEN"};
    if (!known.contains(sign))
        refuse(what, column + QLatin1Char(' ') + op, QStringLiteral("bilinmeyen karşılaştırma"));
}

} // namespace velmora::UserCondition
