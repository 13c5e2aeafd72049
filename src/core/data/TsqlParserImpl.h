#pragma once

#include "core/data/TsqlSyntax.h"
#include "core/data/TsqlTokenizer.h"

#include <QSet>
#include <QStringList>

#include <algorithm>
#include <vector>

// The recursive-descent reader behind parse(): token helpers here, statements in
// TsqlParser.cpp, expressions in TsqlExpressionParser.cpp.
namespace velmora::tsql::detail {

const QSet<QString>& reservedWords();
const QSet<QString>& tableHints();

class Parser {
public:
    Parser(const QString& sql, Tree& tree, const QString& ownDatabase)
        : m_sql(sql), m_t(tokenize(sql)), m_tree(tree), m_ownDatabase(ownDatabase)
    {
    }

    void run()
    {
        while (true) {
            while (acceptPunct(";")) {
            }
            if (peek().kind == Token::End)
                break;
            m_tree.statements.push_back(statement());
            if (!acceptPunct(";") && peek().kind != Token::End)
                refuse(QStringLiteral("beklenmeyen \"%1\"").arg(shown(peek())), peek().pos);
        }
        if (m_tree.statements.empty())
            refuse(QStringLiteral("boş komut"), 0);
    }

    // One expression that makes up the whole text.
    Expr* runExpression()
    {
        Expr* e = expression();
        if (peek().kind != Token::End)
            unexpected();
        return e;
    }

private:
    // Tokens ------------------------------------------------------------------------------
    const Token& peek(int k = 0) const
    {
        const size_t i = std::min(m_i + size_t(k), m_t.size() - 1);
        return m_t[i];
    }
    const Token& next() { return m_t[std::min(m_i++, m_t.size() - 1)]; }
    bool isWord(const char* w, int k = 0) const { return peek(k).kind == Token::Word && peek(k).text == QLatin1String(w); }
    bool isPunct(const char* p, int k = 0) const
    {
        return peek(k).kind == Token::Punct && peek(k).text == QLatin1String(p);
    }
    bool acceptWord(const char* w)
    {
        if (!isWord(w))
            return false;
        ++m_i;
        return true;
    }
    bool acceptPunct(const char* p)
    {
        if (!isPunct(p))
            return false;
        ++m_i;
        return true;
    }
    static QString shown(const Token& t)
    {
        switch (t.kind) {
        case Token::End: return QStringLiteral("komut sonu");
        case Token::String: return QLatin1Char('\'') + t.text + QLatin1Char('\'');
        case Token::Word:
        case Token::Name:
        case Token::Variable: return t.raw;
        default: return t.text;
        }
    }
    [[noreturn]] void refuse(const QString& reason, int pos) const { throw Refusal{reason, pos}; }

    // Each nested expression, sub-select, sign and chained operator is a level of the tree;
    // past the limit the statement is refused, so that neither this reader nor a later pass
    // over the tree recurses deeper than the stack allows (SQLite itself stops at 1000).
    static constexpr int MaxDepth = 500;
    void enter(int pos)
    {
        if (++m_depth > MaxDepth)
            refuse(QStringLiteral("iç içe geçme çok derin (en çok %1 düzey)").arg(MaxDepth), pos);
    }
    struct Level {
        Level(Parser& parser, int pos) : m_parser(parser) { m_parser.enter(pos); }
        ~Level() { --m_parser.m_depth; }
        Level(const Level&) = delete;
        Level& operator=(const Level&) = delete;
        Parser& m_parser;
    };
    [[noreturn]] void unexpected() const
    {
        refuse(QStringLiteral("beklenmeyen \"%1\"").arg(shown(peek())), peek().pos);
    }
    void expectWord(const char* w)
    {
        if (!acceptWord(w))
            refuse(QStringLiteral("\"%1\" bekleniyordu, \"%2\" var").arg(QLatin1String(w), shown(peek())), peek().pos);
    }
    void expectPunct(const char* p)
    {
        if (!acceptPunct(p))
            refuse(QStringLiteral("\"%1\" bekleniyordu, \"%2\" var").arg(QLatin1String(p), shown(peek())), peek().pos);
    }
    bool isIdentifier(int k = 0) const
    {
        const Token& t = peek(k);
        return t.kind == Token::Name || (t.kind == Token::Word && !reservedWords().contains(t.text));
    }
    QString identifier()
    {
        if (!isIdentifier())
            refuse(QStringLiteral("ad bekleniyordu, \"%1\" var").arg(shown(peek())), peek().pos);
        return next().raw;
    }
    // name, schema.name, or database.[schema].name of the connection's own database (on the
    // local file the setup database, which is the file itself); a name in any other database
    // is refused.
    QString objectName()
    {
        const int pos = peek().pos;
        QStringList parts{identifier()};
        while (isPunct(".")) {
            ++m_i;
            parts.append(isPunct(".") ? QString() : identifier()); // "db..table" leaves the schema out
        }
        if (parts.size() > 3 || (parts.size() == 3 && parts.first().compare(m_ownDatabase, Qt::CaseInsensitive) != 0))
            refuse(QStringLiteral("başka bir veritabanındaki nesne"), pos);
        return parts.last();
    }
    void skipHints()
    {
        // WITH (NOLOCK, ..) or a bare (NOLOCK)
        const bool with = isWord("WITH") && isPunct("(", 1);
        const int open = with ? 1 : 0;
        if (!isPunct("(", open) || peek(open + 1).kind != Token::Word || !tableHints().contains(peek(open + 1).text))
            return;
        m_i += size_t(open + 1);
        int depth = 1;
        while (depth > 0) {
            if (peek().kind == Token::End)
                unexpected();
            if (isPunct("("))
                ++depth;
            else if (isPunct(")"))
                --depth;
            ++m_i;
        }
    }
    void skipStorageClause()
    {
        while (isWord("ON") || isWord("TEXTIMAGE_ON")) {
            ++m_i;
            if (peek().kind == Token::Name || isWord("PRIMARY"))
                ++m_i;
            else
                unexpected();
        }
    }

    // Statements ----------------------------------------------------------------------------
    Statement statement();
    // The text up to the next ";" (a trigger: up to its END) as it stands.
    Statement native(bool trigger);
    Top top();
    Statement insert();
    // SQLite's RETURNING, which the data layer writes on the local file.
    void returning(Statement& s);
    Statement update();
    Statement remove();
    Statement create();
    void keyColumns(QStringList* names, QList<bool>* descending);
    void keyOptions();
    void tableElement(Statement& s);
    TypeName typeName();
    ColumnDefinition columnDefinition();
    Statement alter();
    Statement drop();
    // SELECT ------------------------------------------------------------------------------
    Select* select();
    SelectCore core();
    SelectItem selectItem();
    std::vector<Source> sources();
    TableRef tableRef();
    // Expressions ---------------------------------------------------------------------------
    Expr* expression();
    Expr* logic(const char* op, Expr* left, Expr* right, int pos);
    Expr* orExpr();
    Expr* andExpr();
    Expr* notExpr();
    Expr* predicate();
    Expr* binary(Expr* left, const QString& op, Expr* right, int pos);
    Expr* additive();
    Expr* multiplicative();
    Expr* unary();
    Expr* primary();
    Expr* columnRef();
    Expr* caseExpr();
    Expr* call();


    const QString& m_sql;
    std::vector<Token> m_t;
    size_t m_i = 0;
    int m_depth = 0;
    Tree& m_tree;
    QString m_ownDatabase;
};

} // namespace velmora::tsql::detail
