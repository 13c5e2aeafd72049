/*
 * Turns the text of an expression into a tree of ExprNode by recursive descent, one token ahead.
 * Control runs down from parseOr through tighter and tighter operators to parsePrimary, which
 * comes back up to parseOr for parentheses and call arguments, while advance() replaces the
 * current token that they all read. A syntax error throws AppError, so a caller gets either a
 * whole tree or none. Depth is limited twice, in the recursion and in the finished tree, since
 * each can grow without the other.
 */
#include "platform/report/ReportExpression.h"

#include "platform/Errors.h"

#include <algorithm>

namespace velmora::report {

// The name is compared without regard to case, so "Sum(x)" counts, while a bare "Sum" without
// parentheses is a Name node and does not.
bool ExprNode::isAggregateCall() const
{
    if (type != Type::Call)
        return false;
    static const QStringList kAggregates = {QStringLiteral("SUM"), QStringLiteral("COUNT"), QStringLiteral("MIN"),
                                            QStringLiteral("MAX"), QStringLiteral("AVG")};
    return kAggregates.contains(name, Qt::CaseInsensitive);
}

namespace ReportExpression {

namespace {

// The text is the content without its delimiters: quotes and the angle brackets of a reference are
// already gone. The number is filled for Kind::Number alone, and a fresh token is End, which is
// how advance() reports the end of the input.
struct Token {
    enum class Kind { End, Number, String, QuotedName, Identifier, Symbol, Reference };
    Kind kind = Kind::End;
    QString text;
    QVariant number;
};

bool isNameStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

// '#' may continue a name but not start one, so "TotalPages#" is read as a single identifier.
bool isNamePart(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('#');
}

class Parser {
public:
    // Loads the first token, which every parse method expects to find in place. An operand is
    // expected there, so a leading '<' opens a reference; a bad first character already throws
    // here.
    explicit Parser(const QString& text) : m_text(text) { advance(true); }

    std::unique_ptr<ExprNode> parseAll()
    {
        auto node = parseOr();
        // Whatever the grammar did not consume is an error: "1 2" parses the 1 and then stops at
        // the 2, which would otherwise be dropped silently.
        if (m_token.kind != Token::Kind::End)
            fail(QStringLiteral("beklenmeyen '%1'").arg(m_token.text));
        return node;
    }

private:
    [[noreturn]] void fail(const QString& reason) const
    {
        constexpr qsizetype Shown = 200;
        const QString shown = m_text.size() > Shown ? m_text.left(Shown) + QStringLiteral("...") : m_text;
        // Both texts go into one arg() call, so a "%1" or "%2" inside the expression is shown as
        // written and not replaced.
        throw AppError(QStringLiteral("İfade çözümlenemedi (%1): %2").arg(reason, shown));
    }

    // One level more of the parser's recursion for as long as it lives.
    class Nesting {
    public:
        explicit Nesting(Parser& parser) : m_parser(parser)
        {
            // When this throws, the destructor does not run and the count stays raised; that does
            // no harm, as the exception abandons the whole parser.
            if (++m_parser.m_nesting > MaximumDepth)
                m_parser.tooDeep();
        }
        ~Nesting() { --m_parser.m_nesting; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;

    private:
        Parser& m_parser;
    };

    [[noreturn]] void tooDeep() const { fail(QStringLiteral("%1 düzeyden derin").arg(MaximumDepth)); }

    // A node with its children: its height is checked here, where every inner node is made.
    std::unique_ptr<ExprNode> withHeight(std::unique_ptr<ExprNode> node) const
    {
        // The children must already be in args. Chains need this check because they are built by
        // loops, not recursion: in "a+b+c+d" each operator puts the tree so far one level lower
        // while m_nesting stays as it was.
        int below = 0;
        for (const auto& arg : node->args)
            below = std::max(below, arg->height);
        node->height = below + 1;
        if (node->height > MaximumDepth)
            tooDeep();
        return node;
    }

    bool isSymbol(const char* s) const
    {
        return m_token.kind == Token::Kind::Symbol && m_token.text == QLatin1String(s);
    }

    // Operator words are ordinary identifiers told apart by their position, in any case. A quoted
    // 'or' is another kind of token and never matches.
    bool isWord(const char* s) const
    {
        return m_token.kind == Token::Kind::Identifier && m_token.text.compare(QLatin1String(s), Qt::CaseInsensitive) == 0;
    }

    // A '<' where an operand is expected opens a reference; elsewhere it is "less than".
    void advance(bool operandExpected = false)
    {
        while (m_pos < m_text.size() && m_text.at(m_pos).isSpace())
            ++m_pos;
        m_token = Token();
        if (m_pos >= m_text.size())
            return;
        const QChar c = m_text.at(m_pos);
        if (c.isDigit()) {
            const qsizetype start = m_pos;
            while (m_pos < m_text.size() && m_text.at(m_pos).isDigit())
                ++m_pos;
            bool real = false;
            // The point belongs to the number only when a digit follows: "1.5" is one token, while
            // "1." gives the number 1 and then a '.' symbol.
            if (m_pos + 1 < m_text.size() && m_text.at(m_pos) == QLatin1Char('.') && m_text.at(m_pos + 1).isDigit()) {
                real = true;
                ++m_pos;
                while (m_pos < m_text.size() && m_text.at(m_pos).isDigit())
                    ++m_pos;
            }
            m_token.kind = Token::Kind::Number;
            m_token.text = m_text.mid(start, m_pos - start);
            bool whole = !real;
            const qlonglong integer = whole ? m_token.text.toLongLong(&whole) : 0;
            // Digits past the 64-bit range read as a real number, not as nothing.
            m_token.number = whole ? QVariant(integer) : QVariant(m_token.text.toDouble());
            return;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            m_token.kind = c == QLatin1Char('\'') ? Token::Kind::String : Token::Kind::QuotedName;
            m_token.text = readQuoted(c);
            return;
        }
        if (isNameStart(c)) {
            const qsizetype start = m_pos;
            while (m_pos < m_text.size() && isNamePart(m_text.at(m_pos)))
                ++m_pos;
            m_token.kind = Token::Kind::Identifier;
            m_token.text = m_text.mid(start, m_pos - start);
            return;
        }
        // Tested before the operators, so in "a < <b>" the first '<', after an operand, is a
        // comparison and the second opens a reference.
        if (c == QLatin1Char('<') && operandExpected) {
            m_token.kind = Token::Kind::Reference;
            m_token.text = readReference();
            return;
        }
        // Tried before the single characters; otherwise "a<=b" would give '<' and then a stray
        // '='.
        static const char* const kTwo[] = {"<>", "<=", ">="};
        for (const char* two : kTwo) {
            if (m_text.mid(m_pos, 2) == QLatin1String(two)) {
                m_token.kind = Token::Kind::Symbol;
                m_token.text = QLatin1String(two);
                m_pos += 2;
                return;
            }
        }
        if (QStringLiteral("+-*/=<>(),.").contains(c)) {
            m_token.kind = Token::Kind::Symbol;
            m_token.text = c;
            ++m_pos;
            return;
        }
        fail(QStringLiteral("geçersiz karakter '%1'").arg(c));
    }

    // Starts on the opening quote and leaves m_pos after the closing one. A doubled quote stands
    // for one: 'it''s' reads as it's.
    QString readQuoted(QChar quote)
    {
        QString out;
        ++m_pos;
        while (m_pos < m_text.size()) {
            const QChar c = m_text.at(m_pos++);
            if (c != quote) {
                out += c;
                continue;
            }
            if (m_pos < m_text.size() && m_text.at(m_pos) == quote) {
                out += quote;
                ++m_pos;
                continue;
            }
            return out;
        }
        fail(QStringLiteral("kapanmayan tırnak"));
    }

    // Returns the raw text up to the first '>' outside quotes, its own quotes kept for the inner
    // parser: <ds."a>b"> gives ds."a>b". A doubled quote closes and reopens at once, so it needs
    // no case of its own.
    QString readReference()
    {
        const qsizetype start = ++m_pos;
        QChar quote;
        while (m_pos < m_text.size()) {
            const QChar c = m_text.at(m_pos);
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
            } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
                quote = c;
            } else if (c == QLatin1Char('>')) {
                ++m_pos;
                return m_text.mid(start, m_pos - 1 - start);
            }
            ++m_pos;
        }
        fail(QStringLiteral("kapanmayan '<'"));
    }

    std::unique_ptr<ExprNode> binary(const QString& op, std::unique_ptr<ExprNode> l, std::unique_ptr<ExprNode> r)
    {
        auto node = std::make_unique<ExprNode>();
        node->type = ExprNode::Type::Binary;
        // Lower case gives "DIV" and "div" one spelling in the tree.
        node->name = op.toLower();
        node->args.push_back(std::move(l));
        node->args.push_back(std::move(r));
        return withHeight(std::move(node));
    }

    std::unique_ptr<ExprNode> parseOr()
    {
        // Parentheses and call arguments all come through here. Parentheses add no node, so
        // "((((a))))" is bounded by this count and not by the tree's height.
        const Nesting nesting(*this);
        auto left = parseAnd();
        while (isWord("or")) {
            advance(true);
            left = binary(QStringLiteral("or"), std::move(left), parseAnd());
        }
        return left;
    }

    std::unique_ptr<ExprNode> parseAnd()
    {
        auto left = parseNot();
        while (isWord("and")) {
            advance(true);
            left = binary(QStringLiteral("and"), std::move(left), parseNot());
        }
        return left;
    }

    // The operand is a whole comparison, so "not a = b" means not (a = b). The recursion for "not
    // not a" bypasses parseOr and therefore counts its own nesting.
    std::unique_ptr<ExprNode> parseNot()
    {
        if (isWord("not")) {
            const Nesting nesting(*this);
            advance(true);
            auto node = std::make_unique<ExprNode>();
            node->type = ExprNode::Type::Unary;
            node->name = QStringLiteral("not");
            node->args.push_back(parseNot());
            return withHeight(std::move(node));
        }
        return parseComparison();
    }

    std::unique_ptr<ExprNode> parseComparison()
    {
        auto left = parseAdditive();
        while (isSymbol("=") || isSymbol("<>") || isSymbol("<") || isSymbol(">") || isSymbol("<=") || isSymbol(">=")) {
            // Copied because advance() overwrites m_token.
            const QString op = m_token.text;
            advance(true);
            left = binary(op, std::move(left), parseAdditive());
        }
        return left;
    }

    // The loop groups from the left: "10-4-3" becomes (10-4)-3. Recursing for the right side
    // instead would make it 10-(4-3).
    std::unique_ptr<ExprNode> parseAdditive()
    {
        auto left = parseMultiplicative();
        while (isSymbol("+") || isSymbol("-")) {
            const QString op = m_token.text;
            advance(true);
            left = binary(op, std::move(left), parseMultiplicative());
        }
        return left;
    }

    std::unique_ptr<ExprNode> parseMultiplicative()
    {
        auto left = parseUnary();
        while (isSymbol("*") || isSymbol("/") || isWord("div") || isWord("mod")) {
            const QString op = m_token.text;
            advance(true);
            left = binary(op, std::move(left), parseUnary());
        }
        return left;
    }

    // A sign binds tighter than '*', so "-a*b" is (-a)*b. Each sign makes a node and a recursion
    // of its own, as in "--a".
    std::unique_ptr<ExprNode> parseUnary()
    {
        if (isSymbol("-") || isSymbol("+")) {
            const Nesting nesting(*this);
            const QString op = m_token.text;
            advance(true);
            auto node = std::make_unique<ExprNode>();
            node->type = ExprNode::Type::Unary;
            node->name = op;
            node->args.push_back(parseUnary());
            return withHeight(std::move(node));
        }
        return parsePrimary();
    }

    // Empty or blank text ends up here with an End token and is refused. After an operand
    // advance() is called without its flag, so that a following '<' is read as "less than".
    std::unique_ptr<ExprNode> parsePrimary()
    {
        auto node = std::make_unique<ExprNode>();
        switch (m_token.kind) {
        case Token::Kind::End: fail(QStringLiteral("eksik ifade"));
        case Token::Kind::Number:
            node->value = m_token.number;
            advance();
            return node;
        case Token::Kind::String:
        // Standing alone, a double-quoted text is a literal just like a single-quoted one; it is a
        // name only after a '.' in a path.
        case Token::Kind::QuotedName:
            node->value = m_token.text;
            advance();
            return node;
        case Token::Kind::Reference: {
            const QString inner = m_token.text;
            // The inner parser counts its nesting from zero. That cannot repeat without end: the
            // inner text has no '>' outside quotes, so a further reference within it fails as
            // unclosed.
            auto ref = Parser(inner).parseAll();
            // Only a name or a path may stand between the brackets: <ds.Total> passes, <a+b> and
            // <5> do not.
            if (ref->type != ExprNode::Type::Name && ref->type != ExprNode::Type::Path)
                fail(QStringLiteral("geçersiz başvuru <%1>").arg(inner));
            advance();
            return ref;
        }
        case Token::Kind::Symbol:
            if (isSymbol("(")) {
                advance(true);
                auto inner = parseOr();
                expect(")");
                return inner;
            }
            fail(QStringLiteral("beklenmeyen '%1'").arg(m_token.text));
        case Token::Kind::Identifier: break;
        }
        node->name = m_token.text;
        advance();
        if (isSymbol("(")) {
            node->type = ExprNode::Type::Call;
            advance(true);
            // Empty parentheses are a call without arguments, but after a comma an operand must
            // follow, so "f(a,)" fails.
            if (!isSymbol(")")) {
                node->args.push_back(parseOr());
                while (isSymbol(",")) {
                    advance(true);
                    node->args.push_back(parseOr());
                }
            }
            expect(")");
            return withHeight(std::move(node));
        }
        if (!isSymbol(".")) {
            node->type = ExprNode::Type::Name;
            return node;
        }
        node->type = ExprNode::Type::Path;
        // The path holds the first part too: ds."Unit Price" gives the parts ds and Unit Price,
        // and the node's name stays ds.
        node->path.append(node->name);
        while (isSymbol(".")) {
            advance();
            if (m_token.kind != Token::Kind::Identifier && m_token.kind != Token::Kind::QuotedName)
                fail(QStringLiteral("'.' sonrası ad bekleniyor"));
            node->path.append(m_token.text);
            advance();
        }
        return node;
    }

    void expect(const char* symbol)
    {
        if (!isSymbol(symbol))
            fail(QStringLiteral("'%1' bekleniyor").arg(QLatin1String(symbol)));
        // The closing symbol ends an operand, so in "(a) < b" the '<' is a comparison.
        advance();
    }

    QString m_text;
    // The first character after the current token.
    qsizetype m_pos = 0;
    Token m_token;
    int m_nesting = 0;
};

} // namespace

// The caller owns the tree, which is never null; failures come as AppError.
std::unique_ptr<ExprNode> parse(const QString& text)
{
    Parser parser(text);
    return parser.parseAll();
}

// Looks through the whole tree for a plain name or a called function, ignoring case. Parts of a
// path and literals do not match: "Total" is found in "Total+1" but not in "ds.Total" or 'Total'.
bool mentions(const ExprNode& node, const QString& name)
{
    if ((node.type == ExprNode::Type::Name || node.type == ExprNode::Type::Call)
        && node.name.compare(name, Qt::CaseInsensitive) == 0)
        return true;
    for (const auto& arg : node.args) {
        if (mentions(*arg, name))
            return true;
    }
    return false;
}

} // namespace ReportExpression
} // namespace velmora::report
