#pragma once

#include <QString>

namespace velmora {

// The forms of the program-date placeholder BUGUN that each kind of stored statement replaces.
// BUGUN counts only as a whole word, in upper case, outside literals, bracketed names and
// comments: 'BUGUN', [XBUGUN], BUGUNKU and bugun stay as they are written.
enum class ProgramDateRule {
    // Text layouts: every BUGUN becomes the literal.
    Layout,
    // Classic report files: every BUGUN becomes the literal; a text in double quotes becomes a
    // literal in single quotes, and an asterisk that ends a literal becomes "%".
    ReportFile,
    // The workbench, after a blank is appended to the statement: BUGUN with a blank, "=" or ">"
    // before it and a blank after it, or with "=" before it and ")" after it, becomes the
    // literal followed by a blank.
    Workbench,
    // Report definitions: BUGUN directly after "=", "<", ">" or "(", directly before ")", or
    // between double quotes (the quotes with it), becomes the literal.
    Definition,
};

// A statement the system keeps as text (classic report files, text layouts, report
// definitions, the workbench's editor) and edits before it runs. Every edit works on the
// statement's tokens, so a word inside a literal, a bracketed name, a comment or a longer
// name is never taken for a keyword or the placeholder, and only the statement's own clauses
// count (never those of a sub-query). origin names what the statement belongs to (a report)
// in the messages raised.
class StoredStatement {
public:
    explicit StoredStatement(QString text, QString origin = QString());

    const QString& text() const { return m_text; }

    // A text that cannot be read (an unclosed literal) is left as it is: the database then
    // refuses it with its own message.
    StoredStatement& replaceProgramDate(ProgramDateRule rule, const QString& literal);

    // ANDs conditions (one expression) to the statement's own WHERE, whose condition is put in
    // brackets so that an OR in it cannot take the rows around them; a SELECT without a WHERE
    // gets one. Nothing when conditions is blank. Raises AppError naming the origin where that
    // cannot be done safely: a compound SELECT (UNION, EXCEPT, INTERSECT), a statement that
    // is no SELECT, a text that cannot be read, conditions that are not one expression. The
    // conditions are never left out.
    StoredStatement& addConditions(const QString& conditions);

    // Cuts the statement before its own ORDER BY (and whatever follows it). A statement with
    // TOP keeps it: there the order chooses the rows, and a derived table may keep it.
    StoredStatement& removeOrder();
    // The own ORDER BY replaced by " ORDER BY " and order.
    StoredStatement& replaceOrder(const QString& order);

    // Whether the statement has a WHERE of its own.
    bool hasWhere() const;
    // Whether the statement reads rows: it begins, after any "(", with SELECT, WITH or
    // TRANSFORM. False for a text that cannot be read.
    bool isQuery() const;
    // Raises AppError naming the origin when the text holds more than one statement (a
    // stacked batch: "SELECT 1; DROP TABLE X", or the same without the semicolon) or cannot
    // be read; nothing of it may run then.
    const StoredStatement& requireSingle() const;
    // Whether the result may be read in pages: one SELECT over one table (no join, derived
    // table, compound, grouping, DISTINCT or TOP), whose key then orders the pages.
    bool readsInPages() const;

    // The refusals of stored statements, on the whole text in upper case, as they have always
    // been tested: any USER or CONFIG (a column USERCODE too) names the users or the settings.
    bool namesProtectedTables() const;
    // FOLYOISL together with DELETE or UPDATE.
    bool changesFolioTransactions() const;
    // Whether the upper-case text holds word anywhere.
    bool mentions(QLatin1String word) const;

    // The expression of the statement's own select list that "AS alias" names, as written
    // ("ISNULL(B,0) AS TOPLAM" gives "ISNULL(B,0)"); alias itself when there is none.
    QString columnExpression(const QString& alias) const;

    // "SELECT TOP 100 PERCENT * FROM (<text>) T": the statement as the derived table that a
    // filter, a sort or a grid filter go around (TOP 100 PERCENT lets the server keep an
    // ORDER BY inside it).
    QString asDerivedTable() const;

private:
    // "Sorgu" or the origin's statement, as messages begin.
    QString subject() const;

    QString m_text;
    QString m_origin;
};

} // namespace velmora
