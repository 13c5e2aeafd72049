#pragma once

#include "core/data/TsqlCatalog.h"
#include "core/data/TsqlSyntax.h"

#include <QHash>
#include <utility>
#include <vector>

namespace velmora::tsql {

// The SQLite text of a parsed batch.
struct Emitted {
    QStringList statements;
    bool changesSchema = false;
    // False when a table was not in the catalogue: its columns were taken for unknown, and
    // the text is not kept for later, when the table may exist.
    bool cacheable = true;
    // A page (one SELECT with ORDER BY and a row limit) whose filter has a prefix range an
    // index reads: the rows counted in that range, at most `kRangeProbeLimit`, and the page
    // written to be read by the order's index with the range as a mere filter. Empty otherwise.
    QString rangeProbe;
    QString byOrder;
};

// Where a prefix range holds at least this many rows, a page is read sooner in its order
// than by sorting the range (see Emitted::rangeProbe).
constexpr int kRangeProbeLimit = 10000;

// Writes a parsed T-SQL batch as SQLite. Types come from the catalogue: "+" is "||" between
// texts, "+" between numbers and TSQL_ADD where only the values can tell; text comparisons,
// ORDER BY, GROUP BY and DISTINCT get the Turkish collation where a column does not bring it;
// date columns compare with date literals in the stored form, or through the date collation.
// Raises Refusal where SQLite has no equivalent.
class Emitter {
public:
    // rangesAsFilters: prefix ranges are written so that no index serves them.
    explicit Emitter(Catalog* catalog, bool rangesAsFilters = false)
        : m_catalog(catalog)
        , m_rangesAsFilters(rangesAsFilters)
    {
    }
    Emitted write(const Tree& tree);

private:
    struct Value {
        QString sql;
        ValueType type = ValueType::Unknown;
        bool column = false;   // a bare column reference
        const Expr* literal = nullptr; // a text literal
        bool parameter = false;
    };
    using Columns = std::vector<std::pair<QString, ValueType>>;
    struct ScopeSource {
        QString key;   // alias, else table name, upper case
        QString table; // the table, for *
        const TableColumns* columns = nullptr;
        Columns derived;
        bool isDerived = false;
    };
    struct Scope {
        std::vector<ScopeSource> sources;
        Scope* outer = nullptr;
    };
    struct SelectOut {
        QString sql;
        Columns columns;
    };

    // Statements (TsqlEmitter.cpp)
    QString statement(const Statement& s, QStringList* extra);
    QString insert(const Statement& s);
    QString update(const Statement& s);
    QString remove(const Statement& s);
    QString returning(const Statement& s);
    QString createTable(const Statement& s, QStringList* extra);
    QString columnDefinition(const QString& table, const ColumnDefinition& c, bool inlineKey, bool adding,
                             QStringList* extra);
    SelectOut select(const Select* s, Scope* outer);
    SelectOut core(const SelectCore& c, Scope* outer, const std::vector<OrderItem>* order, bool withTop);
    QString sources(const std::vector<Source>& list, Scope& scope);
    QString tableRef(const TableRef& t, Scope& scope);
    ScopeSource tableSource(const QString& name, const QString& alias, int pos);
    QString orderTerm(const OrderItem& item, Scope& scope);
    QString limit(const Top& top, Scope& scope, const QString& counted);

    // Expressions (TsqlExpressionEmitter.cpp)
    Value value(const Expr* e, Scope& scope);
    Value column(const Expr* e, Scope& scope);
    Value binary(const Expr* e, Scope& scope);
    Value call(const Expr* e, Scope& scope);
    Value conversion(const Expr* e, Scope& scope);
    Value caseValue(const Expr* e, Scope& scope);
    // Gives subject (and text literals among others) what a comparison needs.
    void align(Value& subject, std::vector<Value*> others);
    void dateLiteral(Value& v);

    Catalog* m_catalog;
    QHash<QString, Columns> m_commonTables;
    bool m_cacheable = true;
    bool m_hasParameters = false;
    bool m_rangesAsFilters = false;
    bool m_page = false;       // writing the cores of a statement that is a page
    int m_coreDepth = 0;
    QString m_coreFrom;        // the FROM of the core being written
    QString m_rangeProbe;
};

QString quoteName(const QString& name);
QString quoteLiteral(const QString& text);

} // namespace velmora::tsql
