/*
 * Parses T-SQL expressions by recursive descent, with one method for each level of precedence.
 * Control runs from orExpr() through andExpr(), notExpr(), predicate(), additive(),
 * multiplicative() and unary() down to primary(), which climbs back to expression() or select()
 * inside parentheses. The methods share the token cursor, the depth counter m_depth and the tree
 * that supplies their nodes; each leaves the cursor on the first token it did not use. Code after
 * refuse() and unexpected() counts on them not returning: several switch cases would otherwise run
 * into the next.
 */
#include "core/data/TsqlParserImpl.h"

namespace velmora::tsql::detail {

Expr* Parser::logic(const char* op, Expr* left, Expr* right, int pos)
{
    Expr* e = m_tree.expr(Expr::Logic, pos);
    e->text = QLatin1String(op);
    e->args = {left, right};
    return e;
}

// Builds a left-leaning tree: a OR b OR c becomes OR(OR(a, b), c). The loop does not recurse, yet
// each link makes the tree one level deeper, so each is counted through enter() and the whole
// chain is given back from m_depth at the end.
Expr* Parser::orExpr()
{
    Expr* left = andExpr();
    int chained = 0;
    while (isWord("OR")) {
        const int pos = next().pos;
        enter(pos);
        ++chained;
        left = logic("OR", left, andExpr(), pos);
    }
    m_depth -= chained;
    return left;
}

Expr* Parser::andExpr()
{
    Expr* left = notExpr();
    int chained = 0;
    while (isWord("AND")) {
        const int pos = next().pos;
        enter(pos);
        ++chained;
        left = logic("AND", left, notExpr(), pos);
    }
    m_depth -= chained;
    return left;
}

Expr* Parser::notExpr()
{
    // NOT binds looser than a comparison, so NOT a = b negates the whole comparison. The recursion
    // accepts NOT NOT a, and the Level object holds one level of depth until the operand has been
    // read.
    if (isWord("NOT")) {
        Expr* e = m_tree.expr(Expr::Not, next().pos);
        const Level level(*this, e->pos);
        e->args = {notExpr()};
        return e;
    }
    return predicate();
}

Expr* Parser::predicate()
{
    Expr* left = additive();
    // This reference is read again after next() has moved the cursor, so advancing must leave the
    // token itself in place.
    const Token& t = peek();
    if (t.kind == Token::Punct) {
        static const QSet<QString> comparisons = {"=", "<>", "!=", "<", ">", "<=", ">=", "!<", "!>"};
        if (comparisons.contains(t.text)) {
            Expr* e = m_tree.expr(Expr::Compare, next().pos);
            // Three spellings are folded into their equals, so a !< b is stored as a >= b. Readers
            // of a Compare node have six operators to handle: =, <>, <, >, <= and >=.
            e->text = t.text == QLatin1String("!=") ? QStringLiteral("<>")
                : t.text == QLatin1String("!<")     ? QStringLiteral(">=")
                : t.text == QLatin1String("!>")     ? QStringLiteral("<=")
                                                    : t.text;
            if (isWord("ALL") || isWord("ANY") || isWord("SOME"))
                refuse(QStringLiteral("ALL / ANY karşılaştırması"), peek().pos);
            e->args = {left, additive()};
            return e;
        }
        // Other punctuation, such as a closing parenthesis or a comma, ends the predicate and
        // stays for the caller.
        return left;
    }
    if (isWord("IS")) {
        Expr* e = m_tree.expr(Expr::IsNull, next().pos);
        e->negated = acceptWord("NOT");
        expectWord("NULL");
        e->args = {left};
        return e;
    }
    const int pos = peek().pos;
    bool negated = false;
    // NOT is taken here only when the word after it is BETWEEN, LIKE or IN; the look one token
    // ahead keeps the cursor still otherwise.
    if (isWord("NOT") && (isWord("BETWEEN", 1) || isWord("LIKE", 1) || isWord("IN", 1))) {
        ++m_i;
        negated = true;
    }
    if (acceptWord("BETWEEN")) {
        Expr* e = m_tree.expr(Expr::Between, pos);
        e->negated = negated;
        // The bounds are read with additive(), not expression(), which would swallow the AND
        // between them. In x BETWEEN 1 AND 5 AND y = 2 the second AND is thus left for andExpr().
        Expr* low = additive();
        expectWord("AND");
        e->args = {left, low, additive()};
        return e;
    }
    if (acceptWord("LIKE")) {
        Expr* e = m_tree.expr(Expr::Like, pos);
        e->negated = negated;
        e->args = {left, additive()};
        if (acceptWord("ESCAPE"))
            e->args.push_back(additive());
        return e;
    }
    if (acceptWord("IN")) {
        expectPunct("(");
        Expr* e = nullptr;
        // A query and a list of values share the opening parenthesis, so the first word inside
        // decides. In an InList node args[0] is the tested value and the candidates follow it.
        if (isWord("SELECT") || isWord("WITH")) {
            e = m_tree.expr(Expr::InSelect, pos);
            e->select = select();
            e->args = {left};
        } else {
            e = m_tree.expr(Expr::InList, pos);
            e->args = {left};
            do {
                e->args.push_back(expression());
            } while (acceptPunct(","));
        }
        expectPunct(")");
        e->negated = negated;
        return e;
    }
    if (negated)
        unexpected();
    return left;
}

Expr* Parser::binary(Expr* left, const QString& op, Expr* right, int pos)
{
    Expr* e = m_tree.expr(Expr::Binary, pos);
    e->text = op;
    e->args = {left, right};
    return e;
}

Expr* Parser::additive()
{
    Expr* left = multiplicative();
    int chained = 0;
    // The bit operators and || rank with plus and minus here, and equal ranks group from the left:
    // a - b - c is (a - b) - c.
    while (isPunct("+") || isPunct("-") || isPunct("&") || isPunct("|") || isPunct("^") || isPunct("||")) {
        const Token& op = next();
        enter(op.pos);
        ++chained;
        left = binary(left, op.text, multiplicative(), op.pos);
    }
    m_depth -= chained;
    return left;
}

Expr* Parser::multiplicative()
{
    Expr* left = unary();
    int chained = 0;
    while (isPunct("*") || isPunct("/") || isPunct("%")) {
        const Token& op = next();
        enter(op.pos);
        ++chained;
        left = binary(left, op.text, unary(), op.pos);
    }
    m_depth -= chained;
    return left;
}

Expr* Parser::unary()
{
    // A sign recurses, so - - 5 nests two nodes. COLLATE is read below the sign and therefore
    // belongs to the operand: -a COLLATE X is -(a COLLATE X).
    if (isPunct("-") || isPunct("+") || isPunct("~")) {
        const Token& op = next();
        const Level level(*this, op.pos);
        Expr* operand = unary();
        // A unary plus changes nothing and leaves no node in the tree.
        if (op.text == QLatin1String("+"))
            return operand;
        Expr* e = m_tree.expr(Expr::Unary, op.pos);
        e->text = op.text;
        e->args = {operand};
        return e;
    }
    Expr* e = primary();
    while (isWord("COLLATE")) {
        Expr* c = m_tree.expr(Expr::Collate, next().pos);
        c->text = identifier();
        c->args = {e};
        e = c;
    }
    return e;
}

Expr* Parser::primary()
{
    const Token& t = peek();
    switch (t.kind) {
    case Token::String: {
        Expr* e = m_tree.expr(Expr::String, next().pos);
        e->text = t.text;
        return e;
    }
    case Token::Number: {
        Expr* e = m_tree.expr(Expr::Number, next().pos);
        e->text = t.text;
        return e;
    }
    case Token::Parameter: {
        Expr* e = m_tree.expr(Expr::Parameter, next().pos);
        e->text = t.text;
        return e;
    }
    case Token::Variable:
        // @@IDENTITY becomes a call of SCOPE_IDENTITY without arguments, so later stages meet one
        // form. Any other variable is refused.
        if (t.text == QLatin1String("@@IDENTITY")) {
            Expr* e = m_tree.expr(Expr::Call, next().pos);
            e->text = QStringLiteral("SCOPE_IDENTITY");
            return e;
        }
        refuse(QStringLiteral("değişken %1").arg(t.raw), t.pos);
    case Token::Punct:
        if (isPunct("(")) {
            const int pos = next().pos;
            if (isWord("SELECT") || isWord("WITH")) {
                Expr* e = m_tree.expr(Expr::SubSelect, pos);
                e->select = select();
                expectPunct(")");
                return e;
            }
            // Grouping parentheses get no node of their own; the shape of the tree alone keeps the
            // order of evaluation.
            Expr* e = expression();
            expectPunct(")");
            return e;
        }
        // A bare star is accepted as an operand so that COUNT(*) passes through the ordinary
        // argument loop in call().
        if (isPunct("*")) {
            Expr* e = m_tree.expr(Expr::Star, next().pos);
            return e;
        }
        unexpected();
    case Token::End:
        unexpected();
    case Token::Word:
    case Token::Name:
        break;
    }
    // A function of the database's own, called by its owner ("dbo.ENGCAPITAL(TR)").
    if (t.text.compare(QLatin1String("DBO"), Qt::CaseInsensitive) == 0 && isPunct(".", 1) && isPunct("(", 3)
        && (peek(2).kind == Token::Word || peek(2).kind == Token::Name)) {
        // Steps over the owner and the dot, leaving the cursor on the function name as call()
        // expects. The owner is not kept in the tree.
        m_i += 2;
        return call();
    }
    // A Token::Name skips these keyword tests, so a name spelled like a keyword still ends up as a
    // column.
    if (t.kind == Token::Word) {
        if (t.text == QLatin1String("NULL"))
            return m_tree.expr(Expr::Null, next().pos);
        if (t.text == QLatin1String("CASE"))
            return caseExpr();
        if (t.text == QLatin1String("EXISTS")) {
            Expr* e = m_tree.expr(Expr::Exists, next().pos);
            expectPunct("(");
            e->select = select();
            expectPunct(")");
            return e;
        }
        if (t.text == QLatin1String("CURRENT_TIMESTAMP")) {
            Expr* e = m_tree.expr(Expr::Call, next().pos);
            e->text = QStringLiteral("GETDATE");
            return e;
        }
        // LEFT and RIGHT also introduce joins; a parenthesis right after them marks the string
        // function, whatever the reserved list says.
        const bool sideCall = t.text == QLatin1String("LEFT") || t.text == QLatin1String("RIGHT");
        if (isPunct("(", 1) && (sideCall || !reservedWords().contains(t.text)))
            return call();
        if (reservedWords().contains(t.text))
            unexpected();
    }
    return columnRef();
}

Expr* Parser::columnRef()
{
    const int pos = peek().pos;
    QStringList parts{identifier()};
    while (isPunct(".")) {
        ++m_i;
        if (isPunct("*")) {
            ++m_i;
            Expr* e = m_tree.expr(Expr::Star, pos);
            e->qualifier = parts.last();
            return e;
        }
        parts.append(identifier());
    }
    // At most owner, table and column are accepted. dbo.T.C keeps C as text and T as qualifier and
    // drops dbo; a fourth part would name another database.
    if (parts.size() > 3)
        refuse(QStringLiteral("başka bir veritabanındaki nesne"), pos);
    Expr* e = m_tree.expr(Expr::Column, pos);
    e->text = parts.last();
    if (parts.size() > 1)
        e->qualifier = parts.at(parts.size() - 2);
    return e;
}

Expr* Parser::caseExpr()
{
    // The arguments lie flat: optional operand, then WHEN and THEN in pairs, then optional ELSE.
    // CASE x WHEN 1 THEN 2 ELSE 3 END gives x, 1, 2, 3, and the two flags tell a reader where the
    // pairs begin and end.
    Expr* e = m_tree.expr(Expr::Case, next().pos);
    if (!isWord("WHEN")) {
        e->hasCaseOperand = true;
        e->args.push_back(expression());
    }
    if (!isWord("WHEN"))
        unexpected();
    while (acceptWord("WHEN")) {
        e->args.push_back(expression());
        expectWord("THEN");
        e->args.push_back(expression());
    }
    if (acceptWord("ELSE")) {
        e->hasElse = true;
        e->args.push_back(expression());
    }
    expectWord("END");
    return e;
}

Expr* Parser::call()
{
    const Token& name = next();
    Expr* e = m_tree.expr(Expr::Call, name.pos);
    e->text = name.text;
    expectPunct("(");
    if (name.text == QLatin1String("CAST")) {
        e->kind = Expr::Cast;
        e->args = {expression()};
        expectWord("AS");
        e->type = typeName();
        expectPunct(")");
        return e;
    }
    if (name.text == QLatin1String("CONVERT")) {
        e->kind = Expr::Convert;
        // CONVERT names the type before the value. The node holds the value in args[0], as for
        // CAST, and an optional style in args[1].
        e->type = typeName();
        expectPunct(",");
        e->args = {expression()};
        if (acceptPunct(","))
            e->args.push_back(expression());
        expectPunct(")");
        return e;
    }
    static const QSet<QString> datePartCalls = {"DATEADD", "DATEDIFF", "DATEPART", "DATENAME"};
    // The first argument is a part name such as DAY. It must be taken before the general loop,
    // where expression() would read it as a column.
    if (datePartCalls.contains(name.text)) {
        if (peek().kind != Token::Word && peek().kind != Token::String)
            refuse(QStringLiteral("tarih parçası bekleniyordu"), peek().pos);
        Expr* part = m_tree.expr(Expr::DatePart, peek().pos);
        part->text = next().text.toUpper();
        e->args.push_back(part);
        if (!acceptPunct(","))
            unexpected();
    }
    if (acceptPunct(")"))
        return e;
    // ALL is the default for an aggregate, so it is consumed without leaving a mark.
    if (acceptWord("DISTINCT"))
        e->distinct = true;
    else
        acceptWord("ALL");
    do {
        e->args.push_back(expression());
    } while (acceptPunct(","));
    expectPunct(")");
    if (isWord("OVER"))
        refuse(QStringLiteral("OVER (pencere işlevi)"), peek().pos);
    return e;
}

} // namespace velmora::tsql::detail
