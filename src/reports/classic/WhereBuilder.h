#pragma once

#include "reports/classic/ClassicReportFile.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace velmora {

// One condition row of the query form: a field and its first and last value.
struct ReportConditionRow {
    QString field;
    QString first;
    QString last;
};

// What the conditions of a classic report are built from.
struct ReportWhereInput {
    QString reportName;             // named when the conditions cannot be added
    QString statement;              // line 1 of the report file
    QList<ReportConditionRow> rows; // the seven rows; rows without a field or value count for nothing
    QString freeCondition;          // "Ek Koşullar", raw SQL by design
    QString sort;                   // "Göre Sırala"
    QString group;                  // "Göre Grupla"
    QList<ClassicReportField> fields;
    // The report file's lines less line 1 and less its output-type line; the group rewrite
    // marks the group field in its last detail line.
    QStringList layout;
    // The program date as an SQL literal, for "BUGUN" typed in a date box.
    QString programDateLiteral;
    // Whether the user may list a form ("Folyo Islem Listesi", "Gunluk Yonetim Raporu").
    std::function<bool(const QString& formName)> hasListRight;
};

struct ReportWhere {
    QString ekSql;            // the conditions, ANDed to the statement's own WHERE
    QString workingSql;       // the statement with the conditions and the order
    QString reportConditions; // " Koşullar : KODU: A .. B, "
    // The layout with the group field marked, to be saved as the layout file; none without a
    // group field or when the layout has no detail line to mark.
    std::optional<QStringList> groupedLayout;
};

// Builds the conditions of a classic report. Every value reaches the SQL quoted or checked:
// text through SQLQuote, a number only when it reads as one (the Turkish form too, written
// with "."), a date only as "BUGUN" or a short date; the free condition must read as one
// condition (a leading AND allowed) and is ANDed in its own brackets. The conditions go to
// the statement's own WHERE (see StoredStatement::addConditions). Raises AppError (messages in
// Turkish) for a refused statement, a value, name or condition that does not fit, and a
// statement the conditions cannot be added to; nothing is built then.
ReportWhere BuildReportWhere(const ReportWhereInput& input);

// A statement made ready to run by the rule of report files (ProgramDateRule::ReportFile).
QString PrepareReportSql(const QString& statement, const QString& programDateLiteral);

// Whether a statement is opened as a query: its first word is SELECT, WITH or TRANSFORM.
// Anything else is executed.
bool IsReportQuery(const QString& statement);

// The statement that steps a value box to the previous (up) or next value of a field in the
// report's own result: the report statement cut before its own ORDER BY, prepared.
QString SteppingStatement(const QString& reportSql, const QString& field, const QString& value, bool up,
                          const QString& programDateLiteral);

// The column expression an alias stands for in the select list ("ISNULL(B,0) AS TOPLAM"
// gives "ISNULL(B,0)"); the name itself when it is no alias.
QString ResolveReportAlias(const QString& statement, const QString& name);

} // namespace velmora
