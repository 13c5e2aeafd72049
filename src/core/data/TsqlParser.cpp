#include "core/data/TsqlParser.h"

#include "core/data/TsqlTokenizer.h"

#include <QSet>

namespace velmora::tsql {
namespace {

// Words that end an expression or a name where an alias could stand.
const QSet<QString>& reservedWords()
{
    static const QSet<QString> words = {
        "SELECT", "FROM",  "WHERE", "GROUP",  "ORDER",    "HAVING",    "UNION",  "EXCEPT",  "INTERSECT",
        "JOIN",   "INNER", "LEFT",  "RIGHT",  "FULL",     "CROSS",     "OUTER",  "ON",      "AS",
        "WITH",   "SET",   "VALUES", "INTO",  "AND",      "OR",        "NOT",    "IN",      "IS",
        "LIKE",   "BETWEEN", "CASE", "WHEN",  "THEN",     "ELSE",      "END",    "OPTION",  "FOR",
        "TOP",    "DISTINCT", "ALL", "NULL",  "EXISTS",   "ASC",       "DESC",   "BY",      "COLLATE",
        "INSERT", "UPDATE", "DELETE", "CREATE", "ALTER",  "DROP",      "APPLY",  "ESCAPE",  "PERCENT",
        "LIMIT",  "OFFSET", "RETURNING",
    };
    return words;
}

const QSet<QString>& tableHints()
{
    static const QSet<QString> hints = {
        "NOLOCK", "READUNCOMMITTED", "READCOMMITTED", "READPAST", "ROWLOCK", "PAGLOCK", "TABLOCK", "TABLOCKX",
        "UPDLOCK", "XLOCK", "HOLDLOCK", "NOWAIT", "REPEATABLEREAD", "SERIALIZABLE", "NOEXPAND", "INDEX",
    };
    return hints;
}

class Parser {
public:
    Parser(const QString& sql, Tree& tree) : m_sql(sql), m_t(tokenize(sql)), m_tree(tree) {}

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
    // name, schema.name, or database.[schema].name of the setup database, which on the local
    // file is the file itself; a name in any other database is refused.
    QString objectName()
    {
        const int pos = peek().pos;
        QStringList parts{identifier()};
        while (isPunct(".")) {
            ++m_i;
            parts.append(isPunct(".") ? QString() : identifier()); // "db..table" leaves the schema out
        }
        if (parts.size() > 3 || (parts.size() == 3 && parts.first().compare(QLatin1String("RAVUVIRIVA"), Qt::CaseInsensitive) != 0))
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
    Statement statement()
    {
        const Token& first = peek();
        Statement s;
        s.pos = first.pos;
        if (isWord("SELECT") || isWord("WITH") || isPunct("(")) {
            s.kind = Statement::SelectStatement;
            s.select = select();
            return s;
        }
        if (first.kind != Token::Word)
            unexpected();
        const QString& w = first.text;
        if (w == QLatin1String("INSERT"))
            return insert();
        if (w == QLatin1String("UPDATE"))
            return update();
        if (w == QLatin1String("DELETE"))
            return remove();
        if (w == QLatin1String("CREATE"))
            return create();
        if (w == QLatin1String("ALTER"))
            return alter();
        if (w == QLatin1String("DROP"))
            return drop();
        // T-SQL savepoints: SAVE TRAN[SACTION] x, ROLLBACK TRAN[SACTION] x.
        if ((w == QLatin1String("SAVE") || w == QLatin1String("ROLLBACK"))
            && (isWord("TRAN", 1) || isWord("TRANSACTION", 1)) && isIdentifier(2)) {
            Statement s;
            s.kind = Statement::Native;
            s.pos = first.pos;
            const bool save = w == QLatin1String("SAVE");
            m_i += 2;
            s.native = (save ? QStringLiteral("SAVEPOINT ") : QStringLiteral("ROLLBACK TO ")) + next().raw;
            return s;
        }
        if (w == QLatin1String("SAVEPOINT") || w == QLatin1String("RELEASE") || w == QLatin1String("ROLLBACK")
            || w == QLatin1String("PRAGMA") || w == QLatin1String("BEGIN") || w == QLatin1String("COMMIT"))
            return native(false);
        refuse(QStringLiteral("bu komut yerel veritabanında çalışmaz: %1").arg(first.raw), first.pos);
    }

    // The text up to the next ";" (a trigger: up to its END) as it stands.
    Statement native(bool trigger)
    {
        Statement s;
        s.kind = Statement::Native;
        s.pos = peek().pos;
        while (peek().kind != Token::End) {
            if (!trigger && isPunct(";"))
                break;
            const bool end = isWord("END");
            ++m_i;
            if (trigger && end && (isPunct(";") || peek().kind == Token::End))
                break;
        }
        s.native = m_sql.mid(s.pos, peek().pos - s.pos).trimmed();
        return s;
    }

    Top top()
    {
        Top t;
        if (!isWord("TOP"))
            return t;
        t.pos = next().pos;
        if (acceptPunct("(")) {
            t.count = expression();
            expectPunct(")");
        } else if (peek().kind == Token::Number || peek().kind == Token::Parameter) {
            t.count = primary();
        } else {
            unexpected();
        }
        t.percent = acceptWord("PERCENT");
        if (isWord("WITH") && isWord("TIES", 1))
            refuse(QStringLiteral("TOP .. WITH TIES"), peek().pos);
        return t;
    }

    Statement insert()
    {
        Statement s;
        s.kind = Statement::Insert;
        s.pos = next().pos;
        if (isWord("TOP"))
            refuse(QStringLiteral("INSERT TOP"), peek().pos);
        acceptWord("INTO");
        s.table.pos = peek().pos;
        s.table.name = objectName();
        skipHints();
        if (isPunct("(") && !isWord("SELECT", 1) && !isWord("WITH", 1)) {
            ++m_i;
            do {
                s.columns.append(identifier());
            } while (acceptPunct(","));
            expectPunct(")");
        }
        if (acceptWord("VALUES")) {
            do {
                expectPunct("(");
                std::vector<Expr*> row;
                do {
                    row.push_back(expression());
                } while (acceptPunct(","));
                expectPunct(")");
                s.rows.push_back(std::move(row));
            } while (acceptPunct(","));
        } else if (acceptWord("DEFAULT")) {
            expectWord("VALUES");
            s.defaultValues = true;
        } else if (isWord("SELECT") || isWord("WITH") || isPunct("(")) {
            s.select = select();
        } else {
            unexpected();
        }
        returning(s);
        return s;
    }

    // SQLite's RETURNING, which the data layer writes on the local file.
    void returning(Statement& s)
    {
        if (!acceptWord("RETURNING"))
            return;
        do {
            s.returning.push_back(selectItem());
        } while (acceptPunct(","));
    }

    Statement update()
    {
        Statement s;
        s.kind = Statement::Update;
        s.pos = next().pos;
        s.top = top();
        s.table.pos = peek().pos;
        s.table.name = objectName();
        skipHints();
        expectWord("SET");
        do {
            Assignment a;
            a.pos = peek().pos;
            if (peek().kind == Token::Variable)
                refuse(QStringLiteral("değişken"), peek().pos);
            a.column = identifier();
            while (acceptPunct("."))
                a.column = identifier();
            if (!isPunct("="))
                refuse(QStringLiteral("\"=\" bekleniyordu, \"%1\" var").arg(shown(peek())), peek().pos);
            ++m_i;
            a.value = expression();
            s.assignments.push_back(a);
        } while (acceptPunct(","));
        if (acceptWord("FROM"))
            s.from = sources();
        if (acceptWord("WHERE"))
            s.where = expression();
        returning(s);
        return s;
    }

    Statement remove()
    {
        Statement s;
        s.kind = Statement::Delete;
        s.pos = next().pos;
        s.top = top();
        acceptWord("FROM");
        s.table.pos = peek().pos;
        s.table.name = objectName();
        if (isIdentifier() && !isWord("WHERE"))
            s.table.alias = identifier();
        skipHints();
        if (acceptWord("FROM"))
            s.from = sources();
        if (acceptWord("WHERE"))
            s.where = expression();
        returning(s);
        return s;
    }

    Statement create()
    {
        const int pos = next().pos;
        if (isWord("TRIGGER")) {
            m_i -= 1;
            return native(true);
        }
        Statement s;
        s.pos = pos;
        if (acceptWord("TABLE")) {
            s.kind = Statement::CreateTable;
            if (isWord("IF") && isWord("NOT", 1) && isWord("EXISTS", 2)) {
                m_i += 3;
                s.ifExists = true;
            }
            s.table.pos = peek().pos;
            s.table.name = objectName();
            expectPunct("(");
            do {
                tableElement(s);
            } while (acceptPunct(","));
            expectPunct(")");
            skipStorageClause();
            return s;
        }
        if (acceptWord("VIEW")) {
            s.kind = Statement::CreateView;
            s.name = objectName();
            expectWord("AS");
            s.select = select();
            return s;
        }
        s.kind = Statement::CreateIndex;
        if (acceptWord("UNIQUE"))
            s.objectKind = QStringLiteral("UNIQUE");
        if (!acceptWord("CLUSTERED"))
            acceptWord("NONCLUSTERED");
        expectWord("INDEX");
        if (isWord("IF") && isWord("NOT", 1) && isWord("EXISTS", 2)) {
            m_i += 3;
            s.ifExists = true;
        }
        s.name = objectName();
        expectWord("ON");
        s.table.pos = peek().pos;
        s.table.name = objectName();
        keyColumns(&s.columns, &s.descending);
        if (isWord("WITH") && isPunct("(", 1)) {
            m_i += 2;
            while (!acceptPunct(")")) {
                if (peek().kind == Token::End)
                    unexpected();
                ++m_i;
            }
        }
        skipStorageClause();
        return s;
    }

    void keyColumns(QStringList* names, QList<bool>* descending)
    {
        expectPunct("(");
        do {
            names->append(identifier());
            bool desc = false;
            if (acceptWord("DESC"))
                desc = true;
            else
                acceptWord("ASC");
            if (descending)
                descending->append(desc);
        } while (acceptPunct(","));
        expectPunct(")");
    }

    void keyOptions()
    {
        if (!acceptWord("CLUSTERED"))
            acceptWord("NONCLUSTERED");
    }

    void tableElement(Statement& s)
    {
        QString constraintName;
        if (acceptWord("CONSTRAINT"))
            constraintName = identifier();
        if (isWord("PRIMARY") || isWord("UNIQUE")) {
            const bool primary = acceptWord("PRIMARY");
            if (primary)
                expectWord("KEY");
            else
                ++m_i;
            keyOptions();
            QStringList names;
            keyColumns(&names, nullptr);
            if (isWord("WITH") && isPunct("(", 1)) {
                m_i += 2;
                while (!acceptPunct(")")) {
                    if (peek().kind == Token::End)
                        unexpected();
                    ++m_i;
                }
            }
            skipStorageClause();
            if (primary) {
                s.primaryKey = names;
                s.primaryKeyName = constraintName;
            } else {
                s.uniqueKeys.push_back(names);
            }
            return;
        }
        if (!constraintName.isEmpty() || isWord("FOREIGN") || isWord("CHECK"))
            refuse(QStringLiteral("bu tablo kısıtı yerel veritabanında kurulmaz"), peek().pos);
        s.definitions.push_back(columnDefinition());
    }

    TypeName typeName()
    {
        TypeName t;
        t.pos = peek().pos;
        if (peek().kind != Token::Word && peek().kind != Token::Name)
            refuse(QStringLiteral("veri tipi bekleniyordu, \"%1\" var").arg(shown(peek())), peek().pos);
        t.name = next().raw.toUpper();
        if (acceptPunct("(")) {
            do {
                if (peek().kind == Token::Number || isWord("MAX"))
                    t.args.append(next().text);
                else
                    unexpected();
            } while (acceptPunct(","));
            expectPunct(")");
        }
        return t;
    }

    ColumnDefinition columnDefinition()
    {
        ColumnDefinition c;
        c.pos = peek().pos;
        c.name = identifier();
        c.type = typeName();
        while (true) {
            if (acceptWord("CONSTRAINT")) {
                identifier();
                continue;
            }
            if (acceptWord("IDENTITY")) {
                c.identity = true;
                if (acceptPunct("(")) {
                    expression();
                    expectPunct(",");
                    expression();
                    expectPunct(")");
                }
            } else if (isWord("NOT") && isWord("NULL", 1)) {
                m_i += 2;
                c.notNull = true;
            } else if (acceptWord("NULL")) {
                c.nullable = true;
            } else if (acceptWord("PRIMARY")) {
                expectWord("KEY");
                keyOptions();
                c.primaryKey = true;
            } else if (acceptWord("AUTOINCREMENT")) {
                c.identity = true;
            } else if (acceptWord("UNIQUE")) {
                keyOptions();
                c.unique = true;
            } else if (acceptWord("DEFAULT")) {
                c.defaultValue = unary();
            } else if (acceptWord("COLLATE")) {
                c.collation = identifier();
            } else if (acceptWord("ROWGUIDCOL")) {
            } else if (isWord("REFERENCES")) {
                // Kept as written, up to the next column or the table's end.
                const int from = peek().pos;
                int depth = 0;
                while (peek().kind != Token::End && !(depth == 0 && (isPunct(",") || isPunct(")")))) {
                    if (isPunct("("))
                        ++depth;
                    else if (isPunct(")"))
                        --depth;
                    ++m_i;
                }
                c.references = m_sql.mid(from, peek().pos - from).trimmed();
            } else {
                break;
            }
        }
        return c;
    }

    Statement alter()
    {
        Statement s;
        s.pos = next().pos;
        expectWord("TABLE");
        s.table.pos = peek().pos;
        s.table.name = objectName();
        if (acceptWord("ADD")) {
            s.kind = Statement::AlterAdd;
            if (isWord("CONSTRAINT") || isWord("PRIMARY") || isWord("FOREIGN") || isWord("CHECK"))
                refuse(QStringLiteral("bu tablo kısıtı yerel veritabanında kurulmaz"), peek().pos);
            do {
                acceptWord("COLUMN");
                s.definitions.push_back(columnDefinition());
            } while (acceptPunct(","));
            return s;
        }
        if (acceptWord("DROP")) {
            s.kind = Statement::AlterDrop;
            if (!acceptWord("COLUMN"))
                refuse(QStringLiteral("yalnız sütun kaldırılabilir"), peek().pos);
            do {
                s.columns.append(identifier());
            } while (acceptPunct(",") && (acceptWord("COLUMN") || true));
            return s;
        }
        refuse(QStringLiteral("bu tablo değişikliği yerel veritabanında yapılamaz"), peek().pos);
    }

    Statement drop()
    {
        Statement s;
        s.kind = Statement::Drop;
        s.pos = next().pos;
        if (!isWord("TABLE") && !isWord("VIEW") && !isWord("INDEX") && !isWord("TRIGGER"))
            unexpected();
        s.objectKind = next().text;
        if (isWord("IF") && isWord("EXISTS", 1)) {
            m_i += 2;
            s.ifExists = true;
        }
        do {
            QString name = identifier();
            while (acceptPunct("."))
                name = identifier(); // DROP INDEX T.IX: SQLite names an index alone
            if (s.objectKind == QLatin1String("INDEX") && acceptWord("ON"))
                objectName();
            s.names.append(name);
        } while (acceptPunct(","));
        return s;
    }

    // SELECT ------------------------------------------------------------------------------
    Select* select()
    {
        Select* sel = m_tree.newSelect();
        if (acceptWord("WITH")) {
            do {
                CommonTable ct;
                ct.name = identifier();
                if (acceptPunct("(")) {
                    do {
                        ct.columns.append(identifier());
                    } while (acceptPunct(","));
                    expectPunct(")");
                }
                expectWord("AS");
                expectPunct("(");
                ct.select = select();
                expectPunct(")");
                sel->with.push_back(ct);
            } while (acceptPunct(","));
        }
        sel->cores.push_back(core());
        while (isWord("UNION") || isWord("EXCEPT") || isWord("INTERSECT")) {
            QString op = next().text;
            if (op == QLatin1String("UNION") && acceptWord("ALL"))
                op += QStringLiteral(" ALL");
            sel->operators.append(op);
            sel->cores.push_back(core());
        }
        if (isWord("ORDER")) {
            ++m_i;
            expectWord("BY");
            do {
                OrderItem item;
                item.expr = expression();
                if (acceptWord("DESC"))
                    item.descending = true;
                else
                    acceptWord("ASC");
                sel->orderBy.push_back(item);
            } while (acceptPunct(","));
        }
        // T-SQL's page of an ordered SELECT: OFFSET n ROWS [FETCH NEXT m ROWS ONLY].
        if (!sel->orderBy.empty() && acceptWord("OFFSET")) {
            sel->offset = expression();
            if (!acceptWord("ROWS"))
                expectWord("ROW");
            if (acceptWord("FETCH")) {
                if (!acceptWord("NEXT"))
                    expectWord("FIRST");
                sel->limit = expression();
                if (!acceptWord("ROWS"))
                    expectWord("ROW");
                expectWord("ONLY");
            }
        } else if (acceptWord("LIMIT")) {
            sel->limit = expression();
            if (acceptWord("OFFSET"))
                sel->offset = expression();
        }
        if (isWord("FOR") || isWord("OPTION") || isWord("COMPUTE"))
            refuse(QStringLiteral("bu SELECT eki yerel veritabanında çalışmaz"), peek().pos);
        return sel;
    }

    SelectCore core()
    {
        SelectCore c;
        if (acceptPunct("(")) {
            c.parenthesized = select();
            expectPunct(")");
            return c;
        }
        expectWord("SELECT");
        if (acceptWord("DISTINCT"))
            c.distinct = true;
        else
            acceptWord("ALL");
        c.top = top();
        do {
            c.items.push_back(selectItem());
        } while (acceptPunct(","));
        if (isWord("INTO"))
            refuse(QStringLiteral("SELECT .. INTO"), peek().pos);
        if (acceptWord("FROM"))
            c.from = sources();
        if (acceptWord("WHERE"))
            c.where = expression();
        if (isWord("GROUP")) {
            ++m_i;
            expectWord("BY");
            do {
                c.groupBy.push_back(expression());
            } while (acceptPunct(","));
        }
        if (acceptWord("HAVING"))
            c.having = expression();
        return c;
    }

    SelectItem selectItem()
    {
        SelectItem item;
        // alias = expression
        if ((isIdentifier() || peek().kind == Token::String) && isPunct("=", 1)) {
            item.alias = peek().kind == Token::String ? peek().text : peek().raw;
            m_i += 2;
            item.expr = expression();
            return item;
        }
        item.expr = expression();
        if (acceptWord("AS")) {
            if (peek().kind == Token::String)
                item.alias = next().text;
            else
                item.alias = identifier();
        } else if (isIdentifier()) {
            item.alias = next().raw;
        } else if (peek().kind == Token::String) {
            item.alias = next().text;
        }
        return item;
    }

    std::vector<Source> sources()
    {
        std::vector<Source> list;
        do {
            Source src;
            src.table = tableRef();
            while (true) {
                Join j;
                if (acceptWord("JOIN")) {
                } else if (isWord("INNER") && isWord("JOIN", 1)) {
                    m_i += 2;
                    j.kind = QStringLiteral("INNER");
                } else if (isWord("LEFT") || isWord("RIGHT") || isWord("FULL")) {
                    j.kind = next().text;
                    acceptWord("OUTER");
                    expectWord("JOIN");
                } else if (isWord("CROSS") && isWord("JOIN", 1)) {
                    m_i += 2;
                    j.kind = QStringLiteral("CROSS");
                } else if ((isWord("CROSS") || isWord("OUTER")) && isWord("APPLY", 1)) {
                    refuse(QStringLiteral("APPLY"), peek().pos);
                } else {
                    break;
                }
                j.table = tableRef();
                if (j.kind != QLatin1String("CROSS")) {
                    expectWord("ON");
                    j.on = expression();
                }
                src.joins.push_back(j);
            }
            list.push_back(std::move(src));
        } while (acceptPunct(","));
        return list;
    }

    TableRef tableRef()
    {
        TableRef t;
        t.pos = peek().pos;
        if (acceptPunct("(")) {
            t.derived = select();
            expectPunct(")");
        } else {
            t.name = objectName();
            if (isPunct("(") && !(peek(1).kind == Token::Word && tableHints().contains(peek(1).text))) {
                if (!t.name.startsWith(QLatin1String("pragma_"), Qt::CaseInsensitive))
                    refuse(QStringLiteral("tablo döndüren işlev"), t.pos);
                ++m_i;
                t.function = true;
                if (!isPunct(")")) {
                    do {
                        t.arguments.push_back(expression());
                    } while (acceptPunct(","));
                }
                expectPunct(")");
            }
        }
        skipHints();
        if (acceptWord("AS"))
            t.alias = identifier();
        else if (isIdentifier())
            t.alias = next().raw;
        skipHints();
        return t;
    }

    // Expressions ---------------------------------------------------------------------------
    Expr* expression() { return orExpr(); }

    Expr* logic(const char* op, Expr* left, Expr* right, int pos)
    {
        Expr* e = m_tree.expr(Expr::Logic, pos);
        e->text = QLatin1String(op);
        e->args = {left, right};
        return e;
    }

    Expr* orExpr()
    {
        Expr* left = andExpr();
        while (isWord("OR")) {
            const int pos = next().pos;
            left = logic("OR", left, andExpr(), pos);
        }
        return left;
    }

    Expr* andExpr()
    {
        Expr* left = notExpr();
        while (isWord("AND")) {
            const int pos = next().pos;
            left = logic("AND", left, notExpr(), pos);
        }
        return left;
    }

    Expr* notExpr()
    {
        if (isWord("NOT")) {
            Expr* e = m_tree.expr(Expr::Not, next().pos);
            e->args = {notExpr()};
            return e;
        }
        return predicate();
    }

    Expr* predicate()
    {
        Expr* left = additive();
        const Token& t = peek();
        if (t.kind == Token::Punct) {
            static const QSet<QString> comparisons = {"=", "<>", "!=", "<", ">", "<=", ">=", "!<", "!>"};
            if (comparisons.contains(t.text)) {
                Expr* e = m_tree.expr(Expr::Compare, next().pos);
                e->text = t.text == QLatin1String("!=") ? QStringLiteral("<>")
                    : t.text == QLatin1String("!<")     ? QStringLiteral(">=")
                    : t.text == QLatin1String("!>")     ? QStringLiteral("<=")
                                                        : t.text;
                if (isWord("ALL") || isWord("ANY") || isWord("SOME"))
                    refuse(QStringLiteral("ALL / ANY karşılaştırması"), peek().pos);
                e->args = {left, additive()};
                return e;
            }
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
        if (isWord("NOT") && (isWord("BETWEEN", 1) || isWord("LIKE", 1) || isWord("IN", 1))) {
            ++m_i;
            negated = true;
        }
        if (acceptWord("BETWEEN")) {
            Expr* e = m_tree.expr(Expr::Between, pos);
            e->negated = negated;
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

    Expr* binary(Expr* left, const QString& op, Expr* right, int pos)
    {
        Expr* e = m_tree.expr(Expr::Binary, pos);
        e->text = op;
        e->args = {left, right};
        return e;
    }

    Expr* additive()
    {
        Expr* left = multiplicative();
        while (isPunct("+") || isPunct("-") || isPunct("&") || isPunct("|") || isPunct("^") || isPunct("||")) {
            const Token& op = next();
            left = binary(left, op.text, multiplicative(), op.pos);
        }
        return left;
    }

    Expr* multiplicative()
    {
        Expr* left = unary();
        while (isPunct("*") || isPunct("/") || isPunct("%")) {
            const Token& op = next();
            left = binary(left, op.text, unary(), op.pos);
        }
        return left;
    }

    Expr* unary()
    {
        if (isPunct("-") || isPunct("+") || isPunct("~")) {
            const Token& op = next();
            Expr* operand = unary();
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

    Expr* primary()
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
                Expr* e = expression();
                expectPunct(")");
                return e;
            }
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
            const bool sideCall = t.text == QLatin1String("LEFT") || t.text == QLatin1String("RIGHT");
            if (isPunct("(", 1) && (sideCall || !reservedWords().contains(t.text)))
                return call();
            if (reservedWords().contains(t.text))
                unexpected();
        }
        return columnRef();
    }

    Expr* columnRef()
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
        if (parts.size() > 3)
            refuse(QStringLiteral("başka bir veritabanındaki nesne"), pos);
        Expr* e = m_tree.expr(Expr::Column, pos);
        e->text = parts.last();
        if (parts.size() > 1)
            e->qualifier = parts.at(parts.size() - 2);
        return e;
    }

    Expr* caseExpr()
    {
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

    Expr* call()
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
            e->type = typeName();
            expectPunct(",");
            e->args = {expression()};
            if (acceptPunct(","))
                e->args.push_back(expression());
            expectPunct(")");
            return e;
        }
        static const QSet<QString> datePartCalls = {"DATEADD", "DATEDIFF", "DATEPART", "DATENAME"};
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

    const QString& m_sql;
    std::vector<Token> m_t;
    size_t m_i = 0;
    Tree& m_tree;
};

} // namespace

void parse(const QString& sql, Tree& tree)
{
    Parser(sql, tree).run();
}

} // namespace velmora::tsql
