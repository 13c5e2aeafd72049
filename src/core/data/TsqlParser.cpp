#include "core/data/TsqlParser.h"

#include "core/data/TsqlParserImpl.h"

namespace velmora::tsql {
namespace detail {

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

// Statements ----------------------------------------------------------------------------
Statement Parser::statement()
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
Statement Parser::native(bool trigger)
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

Top Parser::top()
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

Statement Parser::insert()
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
void Parser::returning(Statement& s)
{
    if (!acceptWord("RETURNING"))
        return;
    do {
        s.returning.push_back(selectItem());
    } while (acceptPunct(","));
}

Statement Parser::update()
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

Statement Parser::remove()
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

Statement Parser::create()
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

void Parser::keyColumns(QStringList* names, QList<bool>* descending)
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

void Parser::keyOptions()
{
    if (!acceptWord("CLUSTERED"))
        acceptWord("NONCLUSTERED");
}

void Parser::tableElement(Statement& s)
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

TypeName Parser::typeName()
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

ColumnDefinition Parser::columnDefinition()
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

Statement Parser::alter()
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

Statement Parser::drop()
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
Select* Parser::select()
{
    const Level level(*this, peek().pos);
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

SelectCore Parser::core()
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

SelectItem Parser::selectItem()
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

std::vector<Source> Parser::sources()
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

TableRef Parser::tableRef()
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
Expr* Parser::expression()
{
    const Level level(*this, peek().pos);
    return orExpr();
}

} // namespace detail

void parse(const QString& sql, Tree& tree, const QString& ownDatabase)
{
    detail::Parser(sql, tree, ownDatabase).run();
}

Expr* parseExpression(const QString& text, Tree& tree)
{
    return detail::Parser(text, tree, QStringLiteral("RAVUVIRIVA")).runExpression();
}

} // namespace velmora::tsql
