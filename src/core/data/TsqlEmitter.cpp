/*
 * Writes a parsed T-SQL tree as SQLite statement texts. write() walks the statements and
 * statement() picks a writer for each kind; select(), core(), sources() and tableRef() call one
 * another down through nested queries, and expressions go to value(). A Scope lists the tables in
 * view, so tables must be entered before the expressions that name their columns are written; the
 * column types found there steer collations and date literals. Where one statement becomes
 * several, the further ones travel in the extra list. Forms that cannot be carried over throw a
 * Refusal, and a table without known columns makes the result uncacheable.
 */
#include "core/data/TsqlEmitter.h"

#include "core/data/SqlDialect.h"

namespace velmora::tsql {
namespace {

// Compares exactly, so the type name has to arrive in upper case. columnDefinition() uses the
// answer to give text columns a collation.
bool isTextTypeName(const QString& name)
{
    return name == QLatin1String("CHAR") || name == QLatin1String("VARCHAR") || name == QLatin1String("NCHAR")
        || name == QLatin1String("NVARCHAR") || name == QLatin1String("TEXT") || name == QLatin1String("NTEXT")
        || name == QLatin1String("SYSNAME");
}

// Maps a server collation to one SQLite can use. SQLite's built-in names pass through, binary and
// case-sensitive ones ("Latin1_General_CS_AS", "Latin1_General_BIN2") become BINARY, and the rest
// take the dialect's collation.
QString collationOf(const QString& name)
{
    const QString up = name.toUpper();
    if (up == QLatin1String("BINARY") || up == QLatin1String("NOCASE") || up == QLatin1String("RTRIM"))
        return up;
    if (up.contains(QLatin1String("_BIN")) || up.contains(QLatin1String("_CS_")))
        return QStringLiteral("BINARY");
    return SqlDialect::collationName();
}

QString quotedList(const QStringList& names)
{
    QStringList out;
    for (const QString& n : names)
        out.append(quoteName(n));
    return out.join(QStringLiteral(", "));
}

} // namespace

// Doubles inner quotes, so a name such as a"b is written "a""b" and cannot end the quoting early.
QString quoteName(const QString& name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

QString quoteLiteral(const QString& text)
{
    return SqlDialect::quoteText(text);
}

// Looks for parts of the name, so lengths and prefixes do not matter, and the first match wins.
// "SMALLDATETIME" stops at the date test, while "DECIMAL(18,2)" passes dates, texts and integers
// before it counts as a number. BIT has to match whole.
ValueType valueTypeOfDeclared(const QString& declaredType)
{
    const QString t = declaredType.toUpper();
    if (t.contains(QLatin1String("DATE")) || t.contains(QLatin1String("TIME")))
        return ValueType::DateTime;
    if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("TEXT")) || t.contains(QLatin1String("CLOB"))
        || t.contains(QLatin1String("UNIQUEIDENTIFIER")) || t.contains(QLatin1String("SYSNAME")))
        return ValueType::Text;
    if (t.contains(QLatin1String("INT")) || t == QLatin1String("BIT"))
        return ValueType::Integer;
    if (t.contains(QLatin1String("FLOAT")) || t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("DOUB"))
        || t.contains(QLatin1String("DEC")) || t.contains(QLatin1String("NUM")) || t.contains(QLatin1String("MONEY")))
        return ValueType::Number;
    return ValueType::Unknown;
}

Emitted Emitter::write(const Tree& tree)
{
    Emitted out;
    for (const Statement& s : tree.statements) {
        QStringList extra;
        // True for a lone SELECT of one query block without WITH that has an ORDER BY and a row
        // limit. It is set anew for each statement, before the statement is written.
        m_page = tree.statements.size() == 1 && s.kind == Statement::SelectStatement && s.select
            && s.select->with.empty() && s.select->cores.size() == 1 && !s.select->orderBy.empty()
            && (s.select->limit || s.select->cores.front().top.count);
        const QString sql = statement(s, &extra);
        if (!sql.isEmpty())
            out.statements.append(sql);
        // The further statements follow the one they depend on; a trigger, for instance, needs its
        // table to exist.
        out.statements.append(extra);
        // Any kind not listed here alters tables, views or indexes. Native text is judged
        // separately, by its first word.
        if (s.kind != Statement::SelectStatement && s.kind != Statement::Insert && s.kind != Statement::Update
            && s.kind != Statement::Delete && s.kind != Statement::Native)
            out.changesSchema = true;
        if (s.kind == Statement::Native && s.native.startsWith(QLatin1String("CREATE"), Qt::CaseInsensitive))
            out.changesSchema = true;
    }
    // Read after the loop, because tableSource() and insert() clear the flag while statements are
    // being written.
    out.cacheable = m_cacheable;
    if (!m_rangeProbe.isEmpty() && !m_rangesAsFilters) {
        out.rangeProbe = m_rangeProbe;
        // The same tree is written a second time by a fresh Emitter, so no state of this run leaks
        // into the other form. value(0) yields an empty text if that run writes nothing.
        out.byOrder = Emitter(m_catalog, true).write(tree).statements.value(0);
    }
    return out;
}

QString Emitter::statement(const Statement& s, QStringList* extra)
{
    // A WITH name lives for one statement. Left in place, it would hide a real table of the same
    // name in the next one.
    m_commonTables.clear();
    switch (s.kind) {
    case Statement::SelectStatement:
        return select(s.select, nullptr).sql;
    case Statement::Insert:
        return insert(s) + returning(s);
    case Statement::Update:
        return update(s) + returning(s);
    case Statement::Delete:
        return remove(s) + returning(s);
    case Statement::CreateTable:
        return createTable(s, extra);
    case Statement::CreateIndex: {
        QStringList cols;
        // A column without an entry in the direction list is ascending, since value(i) then gives
        // false.
        for (int i = 0; i < s.columns.size(); ++i)
            cols.append(quoteName(s.columns.at(i)) + (s.descending.value(i) ? QStringLiteral(" DESC") : QString()));
        // For CREATE statements the ifExists flag stands for IF NOT EXISTS.
        return QStringLiteral("CREATE ") + (s.objectKind.isEmpty() ? QString() : s.objectKind + QLatin1Char(' '))
            + QStringLiteral("INDEX ") + (s.ifExists ? QStringLiteral("IF NOT EXISTS ") : QString()) + quoteName(s.name)
            + QStringLiteral(" ON ") + quoteName(s.table.name) + QStringLiteral(" (") + cols.join(QStringLiteral(", "))
            + QLatin1Char(')');
    }
    case Statement::CreateView:
        return QStringLiteral("CREATE VIEW ") + quoteName(s.name) + QStringLiteral(" AS ") + select(s.select, nullptr).sql;
    case Statement::AlterAdd: {
        // SQLite adds one column per ALTER TABLE, so "ADD A INT, B INT" becomes two statements:
        // the first is returned, the second goes to extra. The list of definitions must not be
        // empty, or first() has nothing to return.
        QStringList parts;
        QStringList triggers;
        for (const ColumnDefinition& c : s.definitions) {
            parts.append(QStringLiteral("ALTER TABLE ") + quoteName(s.table.name) + QStringLiteral(" ADD COLUMN ")
                         + columnDefinition(s.table.name, c, false, true, &triggers));
        }
        // The triggers of added identity columns come after the columns.
        extra->append(parts.mid(1) + triggers);
        return parts.first();
    }
    case Statement::AlterDrop: {
        // One column per statement here too, split between the return value and extra as for added
        // columns.
        QStringList parts;
        for (const QString& c : s.columns)
            parts.append(QStringLiteral("ALTER TABLE ") + quoteName(s.table.name) + QStringLiteral(" DROP COLUMN ")
                         + quoteName(c));
        extra->append(parts.mid(1));
        return parts.first();
    }
    case Statement::Drop: {
        // SQLite drops a single object at a time, so "DROP TABLE A, B" turns into two statements,
        // and IF EXISTS is repeated in both.
        QStringList parts;
        for (const QString& n : s.names)
            parts.append(QStringLiteral("DROP ") + s.objectKind + (s.ifExists ? QStringLiteral(" IF EXISTS ") : QStringLiteral(" "))
                         + quoteName(n));
        extra->append(parts.mid(1));
        return parts.first();
    }
    case Statement::Native:
        return s.native;
    }
    return QString();
}

QString Emitter::returning(const Statement& s)
{
    if (s.returning.empty())
        return QString();
    // The scope holds the statement's own table and none of the tables its FROM may join, so
    // returned expressions are resolved against that table alone.
    Scope scope;
    scope.sources.push_back(tableSource(s.table.name, QString(), s.table.pos));
    QStringList items;
    for (const SelectItem& item : s.returning) {
        QString sql = value(item.expr, scope).sql;
        if (!item.alias.isEmpty())
            sql += QStringLiteral(" AS ") + quoteName(item.alias);
        items.append(sql);
    }
    return QStringLiteral(" RETURNING ") + items.join(QStringLiteral(", "));
}

// Finds what is known of a table's columns. Names from WITH come before the catalog, so a common
// table hides a stored one of the same name. The key is the alias if there is one, otherwise the
// name, in upper case for comparing qualifiers.
Emitter::ScopeSource Emitter::tableSource(const QString& name, const QString& alias, int pos)
{
    Q_UNUSED(pos);
    ScopeSource src;
    src.key = (alias.isEmpty() ? name : alias).toUpper();
    src.table = name;
    const auto common = m_commonTables.constFind(name.toUpper());
    if (common != m_commonTables.constEnd()) {
        src.isDerived = true;
        src.derived = *common;
        return src;
    }
    src.columns = m_catalog ? m_catalog->columns(name) : nullptr;
    // Without columns the types are unknown, and the text could come out differently once the
    // table is known, so the result is marked as not cacheable.
    if (!src.columns)
        m_cacheable = false;
    return src;
}

QString Emitter::insert(const Statement& s)
{
    Scope scope;
    const TableColumns* target = m_catalog ? m_catalog->columns(s.table.name) : nullptr;
    if (!target)
        m_cacheable = false;
    QStringList columns = s.columns;
    // Values without a column list go by position, so the catalog's order tells which column each
    // one fills. This list serves the date check below; the written INSERT still names no columns.
    if (columns.isEmpty() && target)
        columns = target->names;
    QString sql = QStringLiteral("INSERT INTO ") + quoteName(s.table.name);
    if (!s.columns.isEmpty())
        sql += QStringLiteral(" (") + quotedList(s.columns) + QLatin1Char(')');
    if (s.defaultValues)
        return sql + QStringLiteral(" DEFAULT VALUES");
    if (s.select)
        return sql + QLatin1Char(' ') + select(s.select, nullptr).sql;
    QStringList rows;
    for (const auto& row : s.rows) {
        QStringList values;
        for (size_t i = 0; i < row.size(); ++i) {
            Value v = value(row[i], scope);
            // A value beyond the known columns gets an empty name instead of an index past the end
            // of the list.
            const QString col = int(i) < columns.size() ? columns.at(int(i)).toUpper() : QString();
            // A literal meant for a date column goes through dateLiteral() before its text is
            // taken; computed values stay as written.
            if (target && target->types.value(col) == ValueType::DateTime && v.literal)
                dateLiteral(v);
            values.append(v.sql);
        }
        rows.append(QLatin1Char('(') + values.join(QStringLiteral(", ")) + QLatin1Char(')'));
    }
    return sql + QStringLiteral(" VALUES ") + rows.join(QStringLiteral(", "));
}

// SQLite's UPDATE .. FROM must not list the target again, so the target is taken out of the FROM
// and its join conditions move to the WHERE. "UPDATE a SET .. FROM T a JOIN U u ON a.K = u.K"
// becomes UPDATE "T" AS "a" SET .. FROM "U" AS "u" WHERE with the condition of the ON.
QString Emitter::update(const Statement& s)
{
    Scope scope;
    QString table = s.table.name;
    QString alias;
    std::vector<Source> rest = s.from;
    std::vector<const Expr*> joinConditions;
    // UPDATE X .. FROM: X is an alias or a table of the FROM, or a table of its own.
    for (size_t i = 0; i < rest.size(); ++i) {
        const TableRef& t = rest[i].table;
        // A table with an alias is matched by that alias alone, as its plain name is then hidden.
        const bool byAlias = !t.alias.isEmpty() && t.alias.compare(table, Qt::CaseInsensitive) == 0;
        const bool byName = t.alias.isEmpty() && !t.derived && t.name.compare(table, Qt::CaseInsensitive) == 0;
        if (!byAlias && !byName)
            continue;
        if (t.derived)
            throw Refusal{QStringLiteral("alt sorgu güncellenemez"), t.pos};
        table = t.name;
        alias = t.alias;
        // t refers into rest and is no longer valid after the erase, so the table name, the alias
        // and the joins are copied before it.
        Source joined = rest[i];
        rest.erase(rest.begin() + long(i));
        for (const Join& j : joined.joins) {
            // An outer join keeps rows that have no partner, which a condition in the WHERE cannot
            // express. Inner and cross joins lose nothing by the move.
            if (!j.kind.isEmpty() && j.kind != QLatin1String("INNER") && j.kind != QLatin1String("CROSS"))
                throw Refusal{QStringLiteral("güncellenen tablo %1 JOIN ile bağlı").arg(j.kind), j.table.pos};
            Source moved;
            moved.table = j.table;
            // The joined tables take the target's place in their original order; i moves along so
            // that the next one lands behind.
            rest.insert(rest.begin() + long(i), moved);
            ++i;
            if (j.on)
                joinConditions.push_back(j.on);
        }
        break;
    }
    // The TOP form below picks its rows from the target table alone, so conditions on other tables
    // would have nothing to refer to.
    if (s.top.count && !rest.empty())
        throw Refusal{QStringLiteral("UPDATE TOP .. FROM"), s.top.pos};
    // The target has to enter the scope first, because its column types are read from the front of
    // the list below.
    scope.sources.push_back(tableSource(table, alias, s.table.pos));
    QString sql = QStringLiteral("UPDATE ") + quoteName(table)
        + (alias.isEmpty() ? QString() : QStringLiteral(" AS ") + quoteName(alias)) + QStringLiteral(" SET ");
    // The FROM's tables are in scope of the values; they are written after them.
    QString fromSql;
    if (!rest.empty())
        fromSql = sources(rest, scope);
    const TableColumns* target = scope.sources.front().columns;
    QStringList sets;
    for (const Assignment& a : s.assignments) {
        Value v = value(a.value, scope);
        if (target && target->types.value(a.column.toUpper()) == ValueType::DateTime && v.literal)
            dateLiteral(v);
        sets.append(quoteName(a.column) + QStringLiteral(" = ") + v.sql);
    }
    sql += sets.join(QStringLiteral(", "));
    if (!fromSql.isEmpty())
        sql += QStringLiteral(" FROM ") + fromSql;
    QStringList conditions;
    // Join conditions come before the statement's own WHERE, all of them written with every table
    // already in scope.
    for (const Expr* c : joinConditions)
        conditions.append(value(c, scope).sql);
    if (s.where)
        conditions.append(value(s.where, scope).sql);
    QString where = conditions.join(QStringLiteral(" AND "));
    if (s.top.count) {
        // SQLite as usually built has no LIMIT on UPDATE, so a sub-query picks the rows by rowid.
        // "UPDATE TOP (5) T" ends in WHERE rowid IN (SELECT rowid FROM "T" .. LIMIT 5), with the
        // conditions inside, before the limit.
        sql += QStringLiteral(" WHERE rowid IN (SELECT rowid FROM ") + quoteName(table)
            + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where) + limit(s.top, scope, QString())
            + QLatin1Char(')');
    } else if (!where.isEmpty()) {
        sql += QStringLiteral(" WHERE ") + where;
    }
    return sql;
}

QString Emitter::remove(const Statement& s)
{
    Scope scope;
    QString table = s.table.name;
    if (s.from.empty()) {
        scope.sources.push_back(tableSource(table, s.table.alias, s.table.pos));
        const QString where = s.where ? value(s.where, scope).sql : QString();
        if (!s.top.count)
            return QStringLiteral("DELETE FROM ") + quoteName(table) + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where);
        // As in update(), the limit sits in a sub-query over rowid, since a plain DELETE takes
        // none.
        return QStringLiteral("DELETE FROM ") + quoteName(table) + QStringLiteral(" WHERE rowid IN (SELECT rowid FROM ")
            + quoteName(table) + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where)
            + limit(s.top, scope, QString()) + QLatin1Char(')');
    }
    // DELETE X FROM ..: the rows of X that the FROM finds.
    QString key = table;
    std::vector<Source> from = s.from;
    bool found = false;
    for (const Source& src : from) {
        auto matches = [&table](const TableRef& t) {
            return (!t.alias.isEmpty() && t.alias.compare(table, Qt::CaseInsensitive) == 0)
                || (t.alias.isEmpty() && !t.derived && t.name.compare(table, Qt::CaseInsensitive) == 0);
        };
        if (matches(src.table)) {
            table = src.table.name;
            found = true;
        }
        for (const Join& j : src.joins) {
            if (matches(j.table)) {
                table = j.table.name;
                found = true;
            }
        }
    }
    // A target that the FROM does not mention is put in front, otherwise the sub-query would have
    // no table to take the rowid from.
    if (!found) {
        Source own;
        own.table = s.table;
        from.insert(from.begin(), own);
    }
    // sources() must run before the WHERE is written, because it fills the scope.
    const QString fromSql = sources(from, scope);
    const QString where = s.where ? value(s.where, scope).sql : QString();
    return QStringLiteral("DELETE FROM ") + quoteName(table) + QStringLiteral(" WHERE rowid IN (SELECT ") + quoteName(key)
        + QStringLiteral(".rowid FROM ") + fromSql + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where)
        + limit(s.top, scope, QString()) + QLatin1Char(')');
}

// Writes one column for CREATE TABLE or, with adding set, for ALTER TABLE. inlineKey says that
// this identity column is the table's whole key. Triggers the column needs are appended to extra,
// to run after the table statement.
QString Emitter::columnDefinition(const QString& table, const ColumnDefinition& c, bool inlineKey, bool adding,
                                  QStringList* extra)
{
    QString sql = quoteName(c.name) + QLatin1Char(' ');
    if (c.identity) {
        // SQLite numbers rows by itself only when the key is declared on the column in exactly
        // this form, so the declared type is dropped.
        if (inlineKey)
            return sql + QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
        // SQLite's ALTER TABLE cannot add a primary key column.
        if (adding && c.primaryKey)
            throw Refusal{QStringLiteral("anahtar sayaç sütunu sonradan eklenemez"), c.pos};
        // A numbered column that is not the key gets its number from a trigger.
        const QString t = quoteName(table);
        const QString col = quoteName(c.name);
        // The trigger fires only if the insert left the number empty, so a number given explicitly
        // stays. The first row of a table gets 1; after 1, 2 and 7 the next is 8, as MAX passes
        // over the new row's NULL.
        extra->append(QStringLiteral("CREATE TRIGGER IF NOT EXISTS ") + quoteName(QStringLiteral("TR_%1_%2").arg(table, c.name))
                      + QStringLiteral(" AFTER INSERT ON ") + t + QStringLiteral(" FOR EACH ROW WHEN NEW.") + col
                      + QStringLiteral(" IS NULL BEGIN UPDATE ") + t + QStringLiteral(" SET ") + col
                      + QStringLiteral(" = (SELECT COALESCE(MAX(") + col + QStringLiteral("), 0) + 1 FROM ") + t
                      + QStringLiteral(") WHERE rowid = NEW.rowid; END"));
        return sql + QStringLiteral("INTEGER IDENTITY") + (c.primaryKey ? QStringLiteral(" PRIMARY KEY") : QString());
    }
    const QString& type = c.type.name;
    sql += type;
    // DECIMAL keeps its "(18,2)", but NVARCHAR(MAX) loses the length, which has no counterpart in
    // SQLite.
    if (!c.type.args.isEmpty() && c.type.args.first() != QLatin1String("MAX"))
        sql += QLatin1Char('(') + c.type.args.join(QLatin1Char(',')) + QLatin1Char(')');
    // With the collation fixed on the column, comparisons pick it up by themselves; orderTerm()
    // relies on this and adds none to a text column.
    if (isTextTypeName(type) || !c.collation.isEmpty())
        sql += QStringLiteral(" COLLATE ") + (c.collation.isEmpty() ? SqlDialect::collationName() : collationOf(c.collation));
    // SQLite adds no NOT NULL column without a default to a table.
    if (c.notNull && !(adding && !c.defaultValue))
        sql += QStringLiteral(" NOT NULL");
    if (c.primaryKey)
        sql += QStringLiteral(" PRIMARY KEY");
    if (c.unique)
        sql += QStringLiteral(" UNIQUE");
    if (!c.references.isEmpty())
        sql += QLatin1Char(' ') + c.references;
    if (c.defaultValue) {
        // A default can refer to no column, hence the empty scope. The date check uses the
        // declared type, because the catalog may not know the column yet. SQLite demands the
        // parentheses around a default that is an expression.
        Scope none;
        Value v = value(c.defaultValue, none);
        if (valueTypeOfDeclared(type) == ValueType::DateTime && v.literal)
            dateLiteral(v);
        sql += QStringLiteral(" DEFAULT (") + v.sql + QLatin1Char(')');
    }
    return sql;
}

QString Emitter::createTable(const Statement& s, QStringList* extra)
{
    QStringList parts;
    QStringList key = s.primaryKey;
    bool keyInline = false;
    int keyed = 0;
    for (const ColumnDefinition& c : s.definitions)
        keyed += c.primaryKey ? 1 : 0;
    for (const ColumnDefinition& c : s.definitions) {
        // An identity column becomes the inline key if it is the sole key, whether marked on the
        // column or named by the table's constraint: "ID INT IDENTITY, PRIMARY KEY (id)" counts
        // too, in any letter case. In a key of several columns it gets its number from a trigger
        // instead.
        const bool inlineKey = c.identity
            && ((c.primaryKey && keyed == 1 && key.isEmpty())
                || (key.size() == 1 && key.first().compare(c.name, Qt::CaseInsensitive) == 0 && keyed == 0));
        keyInline = keyInline || inlineKey;
        parts.append(columnDefinition(s.table.name, c, inlineKey, false, extra));
    }
    // A key already written on its column must not be repeated, as SQLite refuses a table with two
    // primary keys.
    if (!key.isEmpty() && !keyInline) {
        parts.append((s.primaryKeyName.isEmpty() ? QString() : QStringLiteral("CONSTRAINT ") + quoteName(s.primaryKeyName) + QLatin1Char(' '))
                     + QStringLiteral("PRIMARY KEY (") + quotedList(key) + QLatin1Char(')'));
    }
    for (const QStringList& unique : s.uniqueKeys)
        parts.append(QStringLiteral("UNIQUE (") + quotedList(unique) + QLatin1Char(')'));
    return QStringLiteral("CREATE TABLE ") + (s.ifExists ? QStringLiteral("IF NOT EXISTS ") : QString())
        + quoteName(s.table.name) + QStringLiteral(" (") + parts.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// SELECT ------------------------------------------------------------------------------------

Emitter::SelectOut Emitter::select(const Select* s, Scope* outer)
{
    // Common tables are written first, and each is registered once its text is done, so those
    // after it and the main query find its columns.
    QStringList with;
    for (const CommonTable& ct : s->with) {
        SelectOut inner = select(ct.select, outer);
        Columns cols = inner.columns;
        // A column list after the name renames the columns by position; the shorter of the two
        // lists ends the loop.
        for (int i = 0; i < ct.columns.size() && i < int(cols.size()); ++i)
            cols[size_t(i)].first = ct.columns.at(i);
        m_commonTables.insert(ct.name.toUpper(), cols);
        with.append(quoteName(ct.name) + (ct.columns.isEmpty() ? QString() : QStringLiteral(" (") + quotedList(ct.columns) + QLatin1Char(')'))
                    + QStringLiteral(" AS (") + inner.sql + QLatin1Char(')'));
    }
    SelectOut out;
    if (s->cores.size() == 1) {
        // With one block, core() writes the ORDER BY itself, in the scope of its own FROM, so the
        // query may sort by columns it does not select.
        out = core(s->cores.front(), outer, &s->orderBy, true);
    } else {
        QStringList parts;
        for (size_t i = 0; i < s->cores.size(); ++i) {
            const SelectCore& c = s->cores[i];
            SelectOut branch = core(c, outer, nullptr, true);
            // TOP belongs to its branch: SQLite limits a compound only as a whole.
            const bool own = c.top.count || c.parenthesized;
            // As in SQL generally, the first branch names the columns of the whole.
            if (i == 0)
                out.columns = branch.columns;
            if (i > 0)
                parts.append(s->operators.at(int(i) - 1));
            // SQLite accepts neither a LIMIT nor parentheses directly on a branch, so such a
            // branch is wrapped as a derived table: SELECT * FROM (SELECT .. LIMIT 3) UNION ..
            parts.append(own ? QStringLiteral("SELECT * FROM (") + branch.sql + QLatin1Char(')') : branch.sql);
        }
        out.sql = parts.join(QLatin1Char(' '));
        if (!s->orderBy.empty()) {
            // Sorting a compound can name nothing but its result columns, so the scope holds those
            // as a single derived source and not the branches' tables.
            Scope scope;
            scope.outer = outer;
            ScopeSource result;
            result.isDerived = true;
            result.derived = out.columns;
            scope.sources.push_back(result);
            QStringList terms;
            for (const OrderItem& item : s->orderBy)
                terms.append(orderTerm(item, scope));
            out.sql += QStringLiteral(" ORDER BY ") + terms.join(QStringLiteral(", "));
        }
    }
    if (s->limit || s->offset) {
        Scope scope;
        scope.outer = outer;
        // SQLite knows no OFFSET without LIMIT; -1 stands for no limit.
        out.sql += QStringLiteral(" LIMIT ") + (s->limit ? value(s->limit, scope).sql : QStringLiteral("-1"));
        if (s->offset)
            out.sql += QStringLiteral(" OFFSET ") + value(s->offset, scope).sql;
    }
    if (!with.isEmpty())
        out.sql = QStringLiteral("WITH ") + with.join(QStringLiteral(", ")) + QLatin1Char(' ') + out.sql;
    return out;
}

QString Emitter::orderTerm(const OrderItem& item, Scope& scope)
{
    Value v = value(item.expr, scope);
    QString sql = v.sql;
    const bool ordinal = item.expr->kind == Expr::Number;
    // Text columns bring their collation from the table, and numbers, dates and NULL need none.
    // What remains, computed texts and values of unknown type, would otherwise sort by bytes. A
    // plain number is left bare because it names a result column by position.
    if (!ordinal && !(v.column && v.type == ValueType::Text) && !isNumeric(v.type)
        && v.type != ValueType::DateTime && v.type != ValueType::Null)
        sql += QStringLiteral(" COLLATE ") + SqlDialect::collationName();
    return sql + (item.descending ? QStringLiteral(" DESC") : QString());
}

// Gives the LIMIT clause for a TOP, or an empty text. counted is the query without ordering or
// limit, whose rows a percentage is taken of.
QString Emitter::limit(const Top& top, Scope& scope, const QString& counted)
{
    if (!top.count)
        return QString();
    const Value n = value(top.count, scope);
    if (!top.percent)
        return QStringLiteral(" LIMIT ") + n.sql;
    // "TOP 100 PERCENT", which wraps a statement to order or filter it, is every row.
    if (top.count->kind == Expr::Number && top.count->text.toDouble() >= 100)
        return QString();
    // The counted query would stand in the text a second time, and its parameters with it.
    if (m_hasParameters)
        throw Refusal{QStringLiteral("TOP .. PERCENT ile parametre"), top.pos};
    // The share of the rows, rounded up as the server does.
    return QStringLiteral(" LIMIT (SELECT CAST(COUNT(*) * ") + n.sql + QStringLiteral(" / 100.0 + 0.9999999 AS INTEGER) FROM (")
        + counted + QStringLiteral("))");
}

// Writes one query block and collects the names and types of its columns for the query around it.
// With order given it also sorts, so that the TOP limit falls on the sorted rows.
Emitter::SelectOut Emitter::core(const SelectCore& c, Scope* outer, const std::vector<OrderItem>* order, bool withTop)
{
    if (c.parenthesized)
        return select(c.parenthesized, outer);
    Scope scope;
    scope.outer = outer;
    SelectOut out;
    // Restores the depth and the FROM text of the surrounding block on every way out, a thrown
    // Refusal included.
    struct Nesting {
        Emitter& e;
        QString from;
        ~Nesting()
        {
            --e.m_coreDepth;
            e.m_coreFrom = from;
        }
    } nesting{*this, m_coreFrom};
    ++m_coreDepth;
    QString from;
    // The FROM is written before the select list, though it stands after it, because sources()
    // enters the tables that the list's columns are looked up in.
    if (!c.from.empty())
        from = QStringLiteral(" FROM ") + sources(c.from, scope);
    m_coreFrom = from;
    QStringList items;
    for (const SelectItem& item : c.items) {
        if (item.expr->kind == Expr::Star) {
            const QString& q = item.expr->qualifier;
            // The star stays a star in the text, but its columns are listed in out.columns so that
            // an outer query knows their types. A table without known columns adds none.
            items.append(q.isEmpty() ? QStringLiteral("*") : quoteName(q) + QStringLiteral(".*"));
            for (const ScopeSource& src : scope.sources) {
                if (!q.isEmpty() && src.key != q.toUpper())
                    continue;
                if (src.isDerived) {
                    out.columns.insert(out.columns.end(), src.derived.begin(), src.derived.end());
                } else if (src.columns) {
                    for (const QString& name : src.columns->names)
                        out.columns.emplace_back(name, src.columns->types.value(name.toUpper()));
                }
            }
            continue;
        }
        Value v = value(item.expr, scope);
        QString sql = v.sql;
        // A text that leaves the SELECT keeps the Turkish comparison: DISTINCT, an outer
        // query, a UNION.
        if (!v.column && (v.type == ValueType::Text || v.type == ValueType::Unknown) && item.expr->kind != Expr::Parameter)
            sql += QStringLiteral(" COLLATE ") + SqlDialect::collationName();
        if (!item.alias.isEmpty())
            sql += QStringLiteral(" AS ") + quoteName(item.alias);
        items.append(sql);
        // An unnamed expression is entered with an empty name, which keeps the positions right for
        // a column list after WITH.
        out.columns.emplace_back(!item.alias.isEmpty() ? item.alias : (v.column ? item.expr->text : QString()), v.type);
    }
    QString body = items.join(QStringLiteral(", ")) + from;
    if (c.where)
        body += QStringLiteral(" WHERE ") + value(c.where, scope).sql;
    if (!c.groupBy.empty()) {
        QStringList terms;
        for (const Expr* e : c.groupBy) {
            OrderItem item;
            // Going through orderTerm() gives groups the same collation as sorting, so texts that
            // compare equal fall into one group. The cast merely fits the item's pointer type.
            item.expr = const_cast<Expr*>(e);
            terms.append(orderTerm(item, scope));
        }
        body += QStringLiteral(" GROUP BY ") + terms.join(QStringLiteral(", "));
    }
    if (c.having)
        body += QStringLiteral(" HAVING ") + value(c.having, scope).sql;
    const QString head = c.distinct ? QStringLiteral("SELECT DISTINCT ") : QStringLiteral("SELECT ");
    out.sql = head + body;
    if (order && !order->empty()) {
        QStringList terms;
        for (const OrderItem& item : *order)
            terms.append(orderTerm(item, scope));
        out.sql += QStringLiteral(" ORDER BY ") + terms.join(QStringLiteral(", "));
    }
    // SQLite wants LIMIT after ORDER BY. The text passed for counting leaves the sorting out, as
    // it does not change the number of rows.
    if (withTop && c.top.count)
        out.sql += limit(c.top, scope, head + body);
    return out;
}

// Works from left to right and fills the scope on the way: a joined table is entered before its ON
// is written, so the condition can name it and the tables before it, but none that follow.
QString Emitter::sources(const std::vector<Source>& list, Scope& scope)
{
    QStringList parts;
    for (const Source& src : list) {
        QString sql = tableRef(src.table, scope);
        for (const Join& j : src.joins) {
            sql += QLatin1Char(' ') + (j.kind.isEmpty() ? QString() : j.kind + QLatin1Char(' ')) + QStringLiteral("JOIN ")
                + tableRef(j.table, scope);
            if (j.on)
                sql += QStringLiteral(" ON ") + value(j.on, scope).sql;
        }
        parts.append(sql);
    }
    return parts.join(QStringLiteral(", "));
}

QString Emitter::tableRef(const TableRef& t, Scope& scope)
{
    if (t.derived) {
        // A derived table gets the outer scope and not this one, since it cannot see its
        // neighbours in the same FROM.
        SelectOut inner = select(t.derived, scope.outer);
        ScopeSource src;
        src.key = t.alias.toUpper();
        src.isDerived = true;
        src.derived = inner.columns;
        scope.sources.push_back(src);
        return QLatin1Char('(') + inner.sql + QLatin1Char(')') + (t.alias.isEmpty() ? QString() : QStringLiteral(" AS ") + quoteName(t.alias));
    }
    if (t.function) {
        QStringList args;
        // Unlike a derived table, a function's arguments are written in the current scope and may
        // name tables to its left. Its columns are not known, so its source is entered without
        // any.
        for (const Expr* a : t.arguments)
            args.append(value(a, scope).sql);
        ScopeSource src;
        src.key = (t.alias.isEmpty() ? t.name : t.alias).toUpper();
        src.isDerived = true;
        scope.sources.push_back(src);
        return t.name + QLatin1Char('(') + args.join(QStringLiteral(", ")) + QLatin1Char(')')
            + (t.alias.isEmpty() ? QString() : QStringLiteral(" AS ") + quoteName(t.alias));
    }
    scope.sources.push_back(tableSource(t.name, t.alias, t.pos));
    return quoteName(t.name) + (t.alias.isEmpty() ? QString() : QStringLiteral(" AS ") + quoteName(t.alias));
}

} // namespace velmora::tsql
