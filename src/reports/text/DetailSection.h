#pragma once

#include "reports/text/DetailLine.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace velmora {

struct LayoutFillState;
class ReportRowSource;

// Expands the detail line of a text layout into the body of the report: a line per detail
// record, group and subgroup headings and footers with counts and subtotals, the double
// rule, the totals line, filler lines up to the minimum line count and the closing count.
class DetailSection {
public:
    explicit DetailSection(LayoutFillState& state) : m_state(state) {}

    // Expands lines[index] in place; returns the index of the blank line that now closes
    // the section. detail may be null: the line is then only replaced by the blank line.
    qsizetype run(QStringList& lines, qsizetype index, ReportRowSource* detail);

private:
    enum class SubgroupMode { Normal, WithoutHeading, WithoutTotals };
    struct FieldBinding {
        int index = -1; // -1: the field failed
        bool numeric = false;
        bool currency = false;
        bool namesCurrency = false;
        bool timeName = false;
    };

    void bindFields();
    void produceRecord();
    // The text of a field column; a numeric field gives its number instead.
    QString fieldValue(size_t c, double* number, bool* numeric, bool* present);
    QString failedField(const DetailColumn& column);
    void closeSection(int minimum, qsizetype openBrace);

    void groupFooter(const QString& newValue);
    void subgroupFooter(SubgroupMode mode);
    // L with every totalled column showing total minus line value (footers) or the total.
    QString totalsLine(const std::vector<double>& totals, bool subtractLine, bool debitCredit) const;
    int totalsDecimals(const DetailColumn& column) const;
    bool accountingLayout() const;

    void put(const QString& line) { m_out.append(line); }
    // Output as two lines at the layout's break mark (at, -1 without one): a value's "é" is text.
    void putSplit(const QString& line, qsizetype at, bool limitSecond);
    double column(const std::vector<double>& values, int number) const;

    LayoutFillState& m_state;
    std::optional<DetailLine> m_line;
    ReportRowSource* m_detail = nullptr;
    std::vector<FieldBinding> m_fields;
    QStringList m_out;

    std::vector<double> m_lineValues;
    std::vector<double> m_subgroupTotals;
    std::vector<double> m_groupTotals;
    std::vector<double> m_grandTotals;
    int m_printed = 0;
    int m_groupCount = 0;
    int m_subgroupCount = 0;
    int m_rowCounter = 0;
    QString m_previousGroup;
    QString m_previousSubgroup;
    QString m_currentSubgroup;
    bool m_failureReported = false;
    bool m_accounting = false;
    bool m_yevdef = false;
    bool m_bold = false;
    int m_fontField = -1;
    int m_koduField = -1;
    QString m_boldOn;
    QString m_boldOff;
};

} // namespace velmora
