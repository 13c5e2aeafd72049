#pragma once

#include "reports/text/MillionScale.h"
#include "reports/text/PlaceholderText.h"

#include <QString>
#include <vector>

namespace velmora {

// One placeholder of a detail line, read once per detail section: the line's text is the
// same for every record, so positions and options are taken from it before the first row.
struct DetailColumn {
    enum class Kind { Field, RowNumber, Computed, RunningBalance };

    qsizetype start = 0; // the "[" in the line
    int width = 0;       // brackets included
    Kind kind = Kind::Field;
    QChar option;        // the second character as written in the layout
    int tildeDigit = -1; // the digit after "~", -1 when none
    PlaceholderText::Alignment alignment = PlaceholderText::Alignment::Left;
    int decimals = 0;
    bool totalled = false;
    bool group = false;
    bool subgroup = false;
    bool debitCredit = false; // "BA" in a computed column
    MillionScale scale;
    int operandA = 0; // column numbers from 1, of computed and running-balance columns
    int operandB = 0;
    QChar operation;
    QString name; // field name or ".index", blanks and the ":N"/":D" marks removed
};

// The detail line of a layout with its braces blanked, and its placeholders in column order
// (column number = index + 1).
class DetailLine {
public:
    explicit DetailLine(QString line);

    const QString& text() const { return m_text; }
    qsizetype length() const { return m_text.size(); }
    const std::vector<DetailColumn>& columns() const { return m_columns; }
    bool hasGroup() const { return m_hasGroup; }
    bool hasSubgroup() const { return m_hasSubgroup; }
    // Index of the line break mark "é", -1 when none.
    qsizetype breakAt() const { return m_breakAt; }

private:
    static DetailColumn parse(QString placeholder);

    QString m_text;
    std::vector<DetailColumn> m_columns;
    bool m_hasGroup = false;
    bool m_hasSubgroup = false;
    qsizetype m_breakAt = -1;
};

} // namespace velmora
