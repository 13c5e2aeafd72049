#pragma once

#include "platform/report/ExpressionEvaluator.h"

#include <QHash>
#include <QVector>

#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

namespace velmora::report {

class BandDataSource;
class Report;
class ReportBand;
class ReportNode;
class ReportRegistry;

// A text split into its literal parts and its "[...]" expressions.
struct CompiledText {
    struct Segment {
        QString literal;
        QString source; // the expression's text, for messages
        std::unique_ptr<ExprNode> expression;
        // A field of a data link in an object without a display format: printed as the field's
        // display text, which is captured with its row.
        bool fieldText = false;
    };
    std::vector<Segment> segments;
    std::unique_ptr<ExprNode> highlight;
};

// Everything an expression sees while a report is prepared: the data links and their current
// rows, page and line numbers, report and host variables, host functions and the aggregates.
class ReportScope final : public ExpressionContext {
public:
    ReportScope(Report& report, const ReportRegistry* registry);
    ~ReportScope() override;

    void link(const QString& name, BandDataSource* source);
    BandDataSource* source(const QString& name) const;
    // Data bands by name, for aggregates and <band>.DataSet.RecordCount.
    void addDataBand(ReportBand* band);

    // Parses an object's text, highlight and (for group headers) condition; raises AppError
    // naming the object and the expression.
    void compile(ReportNode& node);
    const CompiledText* compiled(const ReportNode& node) const;
    // A group header's condition on the current rows; a null value when it has none.
    QVariant groupValue(const ReportBand& band);

    // Evaluates, raising AppError that names the object and the expression.
    QVariant evaluate(const ExprNode& expression, const ReportNode& owner, const QString& source);
    // A field path's display text; false when the expression is not a field of a data link, or
    // not one whose text a captured row keeps (a segment's fieldText).
    bool fieldDisplayText(const ExprNode& expression, QString* text);

    // The current row of a source: captured when the engine moves to a row, so that group
    // footers still see the rows of their group after the source has moved on. Every value is
    // kept, and the display texts of the fields that texts print (the rest stay null).
    void capture(BandDataSource* source);
    struct Row {
        QVector<QVariant> values;
        QVector<QString> texts;
    };
    Row row(BandDataSource* source) const;
    void setRow(BandDataSource* source, const Row& row);
    // Every data link back on its first row, with no row captured.
    void rewind();

    // Whether the group conditions read nothing but fields, report variables and host names:
    // no aggregate, whose sums a pass that only counts pages does not keep.
    bool conditionsReadFieldsAlone() const { return m_conditionAggregates == 0; }
    // While on, a row is captured with only the values the group conditions read (every value
    // when a condition names a report variable, whose expression may read any field) and no
    // display texts: what a pass that evaluates nothing but the conditions needs.
    void setConditionFieldsOnly(bool only) { m_conditionFieldsOnly = only; }

    void setPage(int page) { m_page = page; }
    void setTotalPages(int total) { m_totalPages = total; }
    // Line# and Line: the row's number in its data band's current run, from 1 (a detail band
    // starts again for each master row).
    void setLine(int line) { m_line = line; }
    int line() const { return m_line; }

    // A row of a data band was printed: its aggregates take the row's values.
    void accumulate(const ReportBand& dataBand);
    // A band was printed: the aggregates it shows start again.
    void resetAggregates(const ReportBand& band);
    void resetAllAggregates();

    QVariant name(const QString& name) override;
    QVariant path(const QStringList& path) override;
    QVariant pathOf(const ExprNode& node) override;
    QVariant call(const QString& name, const QVariantList& args) override;
    QVariant aggregate(const ExprNode& call) override;

private:
    struct Accumulator;
    // A field path of a compiled expression: its link and field, found at its first use.
    struct FieldBinding {
        BandDataSource* source = nullptr;
        int index = -1;
    };
    void addBindings(const ExprNode& node);
    // Null for a path that names no field of a link (path() raises the error then).
    const FieldBinding* binding(const ExprNode& node);
    void registerAggregates(ExprNode& node, const ReportNode& owner, const QString& source);
    std::unique_ptr<ExprNode> parse(const QString& text, const ReportNode& owner);
    // The expression of a "[...]" in a text; nullptr when the brackets hold plain text.
    std::unique_ptr<ExprNode> bracketExpression(const QString& part, const ReportNode& owner);
    bool isKnownName(const QString& name) const;
    bool onlyUnknownNames(const ExprNode& node) const;
    const ReportBand* ownerBand(const ReportNode& node) const;
    using FieldMasks = std::unordered_map<BandDataSource*, std::vector<bool>>;
    // Which fields of a source these field paths read (every one when every is set), worked out
    // at the source's first capture and kept in masks.
    const std::vector<bool>& fieldMask(BandDataSource* source, FieldMasks& masks, const std::vector<const ExprNode*>& fields,
                                       bool every);
    // Which fields of a source some text prints by its display text.
    const std::vector<bool>& shownFields(BandDataSource* source);
    // Which fields of a source some expression reads as a value (every field once an expression
    // names a report variable): a field only printed by its display text is not read for its
    // value.
    const std::vector<bool>& valueFields(BandDataSource* source);
    // Which fields of a source the group conditions read.
    const std::vector<bool>& conditionFields(BandDataSource* source);
    void noteConditionReads(const ExprNode& node);

    Report& m_report;
    const ReportRegistry* m_registry;
    QHash<QString, BandDataSource*> m_links;      // upper-case names
    QHash<QString, ReportBand*> m_dataBands;      // upper-case names
    std::map<const ReportNode*, CompiledText> m_texts;
    struct Condition {
        std::unique_ptr<ExprNode> expression;
        QString source; // for messages
    };
    std::map<const ReportBand*, Condition> m_conditions;
    std::map<BandDataSource*, Row> m_rows;
    std::vector<std::unique_ptr<Accumulator>> m_accumulators;
    // Only the nodes compiled here, which live as long as the scope: a variable's expression,
    // parsed as it is evaluated, looks its fields up by name each time.
    std::unordered_map<const ExprNode*, FieldBinding> m_bindings;
    std::vector<const ExprNode*> m_fieldTexts; // the segments' fields printed by display text
    FieldMasks m_shownFields;
    FieldMasks m_valueFields;
    bool m_variablesNamed = false; // an expression names a report variable
    std::vector<const ExprNode*> m_conditionPaths; // the fields the group conditions read
    FieldMasks m_conditionFields;
    bool m_conditionVariables = false; // a condition names a report variable
    int m_conditionAggregates = 0;
    bool m_conditionFieldsOnly = false;
    int m_page = 1;
    int m_totalPages = 0;
    int m_line = 0;
    int m_variableDepth = 0;
};

} // namespace velmora::report
