#pragma once

#include <QString>
#include <QStringList>
#include <deque>
#include <vector>

namespace velmora::tsql {

// A T-SQL token. Blanks and comments are not tokens: the SQLite text is written anew from the
// tree, so nothing of a comment can reach it.
struct Token {
    enum Kind { Word, Name, String, Number, Parameter, Variable, Punct, End };
    Kind kind = End;
    QString text;  // Word: upper case; Name: unquoted; String: the value; Punct: the sign
    QString raw;   // Word and Name as written
    int pos = 0;   // offset in the statement text
    int end = 0;   // offset one past the token's last character
    bool unicode = false; // N'..'
};

// Raised where a statement has no SQLite translation: the reason and the offset in the text.
struct Refusal {
    QString reason;
    int pos = 0;
};

struct Select;

// The value kinds the translator tells apart; they decide "+", collations and dates. Integer
// is a whole number of an integer type (INT, SMALLINT, BIGINT, TINYINT, BIT), which the server
// keeps whole where SQLite would not (AVG); Number any other number.
enum class ValueType { Unknown, Null, Text, Number, Integer, DateTime };

inline bool isNumeric(ValueType type)
{
    return type == ValueType::Number || type == ValueType::Integer;
}

struct TypeName {
    QString name;      // upper case: NVARCHAR, INT, DATETIME
    QStringList args;  // "15", "MAX", "18", "2"
    int pos = 0;
};

struct Expr {
    enum Kind {
        Null, String, Number, Parameter, Column, Star, Unary, Binary, Compare, Logic, Not, IsNull,
        Between, Like, InList, InSelect, Exists, SubSelect, Case, Call, Cast, Convert, Collate, DatePart,
    };
    Kind kind = Null;
    int pos = 0;
    QString text;      // literal value, operator, function name (upper), column name, collation, date part
    QString qualifier; // Column / Star: the table or alias before the name
    bool negated = false;   // NOT BETWEEN / NOT LIKE / NOT IN / IS NOT NULL
    bool distinct = false;  // COUNT(DISTINCT ..)
    std::vector<Expr*> args; // operands; Case: [operand?] when/then pairs [else]
    bool hasCaseOperand = false;
    bool hasElse = false;
    Select* select = nullptr;
    TypeName type;     // Cast, Convert
};

struct TableRef {
    QString name;    // the table as the catalogue knows it (schema dropped)
    QString alias;
    Select* derived = nullptr; // a sub-select in FROM
    std::vector<Expr*> arguments; // a table-valued function of SQLite (pragma_table_info)
    bool function = false;
    int pos = 0;
};

struct Join {
    QString kind;    // "", "INNER", "LEFT", "RIGHT", "FULL", "CROSS"
    TableRef table;
    Expr* on = nullptr;
};

// A source of FROM: a table with the joins that follow it.
struct Source {
    TableRef table;
    std::vector<Join> joins;
};

struct SelectItem {
    Expr* expr = nullptr;
    QString alias;
};

struct OrderItem {
    Expr* expr = nullptr;
    bool descending = false;
};

struct Top {
    Expr* count = nullptr; // null: no TOP
    bool percent = false;
    int pos = 0;
};

// One SELECT of a compound: TOP belongs to it.
struct SelectCore {
    bool distinct = false;
    Top top;
    std::vector<SelectItem> items;
    std::vector<Source> from;
    Expr* where = nullptr;
    std::vector<Expr*> groupBy;
    Expr* having = nullptr;
    Select* parenthesized = nullptr; // "(SELECT ..)" as a branch of a compound
};

struct CommonTable {
    QString name;
    QStringList columns;
    Select* select = nullptr;
};

struct Select {
    std::vector<CommonTable> with;
    std::vector<SelectCore> cores;
    QStringList operators; // between cores: UNION, UNION ALL, EXCEPT, INTERSECT
    std::vector<OrderItem> orderBy; // of the whole compound
    Expr* limit = nullptr;  // SQLite's own LIMIT, as the data layer writes it
    Expr* offset = nullptr;
};

struct ColumnDefinition {
    QString name;
    TypeName type;
    bool identity = false;
    bool primaryKey = false;
    bool notNull = false;
    bool nullable = false;
    bool unique = false;
    Expr* defaultValue = nullptr;
    QString collation;
    QString references; // REFERENCES table (columns) and its clauses, as SQLite text
    int pos = 0;
};

struct Assignment {
    QString column;
    Expr* value = nullptr;
    int pos = 0;
};

struct Statement {
    enum Kind {
        SelectStatement, Insert, Update, Delete, CreateTable, CreateIndex, CreateView, AlterAdd, AlterDrop,
        Drop, Native,
    };
    Kind kind = SelectStatement;
    int pos = 0;
    Select* select = nullptr;      // SELECT, INSERT .. SELECT, CREATE VIEW
    TableRef table;                // INSERT / UPDATE / DELETE / CREATE / ALTER target
    Top top;                       // UPDATE / DELETE TOP (n)
    QStringList columns;           // INSERT columns, index columns, dropped columns
    QList<bool> descending;        // index columns
    std::vector<std::vector<Expr*>> rows; // INSERT VALUES
    bool defaultValues = false;
    std::vector<Assignment> assignments;
    std::vector<Source> from;      // UPDATE / DELETE .. FROM
    Expr* where = nullptr;
    std::vector<ColumnDefinition> definitions;
    QStringList primaryKey;        // table constraint
    QString primaryKeyName;
    std::vector<QStringList> uniqueKeys;
    QString objectKind;            // DROP: TABLE, VIEW, INDEX; CREATE INDEX: "UNIQUE" or ""
    QString name;                  // index / view name
    QStringList names;             // DROP targets
    bool ifExists = false;
    QString native;                // SQLite text passed as it is
    std::vector<SelectItem> returning; // SQLite's RETURNING
};

// Owns every node of one statement batch.
struct Tree {
    std::deque<Expr> exprs;
    std::deque<Select> selects;
    std::vector<Statement> statements;

    Expr* expr(Expr::Kind kind, int pos)
    {
        Expr& e = exprs.emplace_back();
        e.kind = kind;
        e.pos = pos;
        return &e;
    }
    Select* newSelect() { return &selects.emplace_back(); }
};

} // namespace velmora::tsql
