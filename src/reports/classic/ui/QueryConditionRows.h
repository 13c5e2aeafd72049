#pragma once

#include "reports/classic/WhereBuilder.h"

#include <QList>
#include <QStringList>
#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QObject;
class QPushButton;
class QWidget;

namespace velmora {

class ClassicReportQuery;
class ReportServices;

// The condition rows of the classic report query form, named as the form's components: a
// field box, a first and a last value with the names found for them, and the copy button.
struct QueryConditionControls {
    static constexpr int RowCount = 7;

    std::array<QComboBox*, RowCount> TableCB{};
    std::array<QLineEdit*, RowCount> EDeger{};
    std::array<QLineEdit*, RowCount> EDegerS{};
    std::array<QLabel*, RowCount> EDegerAdi{};
    std::array<QLabel*, RowCount> EDegerSAdi{};
    std::array<QPushButton*, RowCount> BtnCopy{};
    std::array<QComboBox*, RowCount> RGBaglac{};
    std::array<QComboBox*, RowCount> KosulCB{};
};

// What the query form's condition rows do: made into a group box, their field boxes filled
// with the report's fields, the branch preset into the first free row, the rows read as the
// run's conditions, and a value stepped with Up and Down (a date by a day, another value to
// the neighbouring one the report lists, with its name).
class QueryConditionRows {
public:
    QueryConditionRows(QueryConditionControls& controls, const ClassicReportQuery& query, ReportServices& services);

    // The rows in a group box on page; the value boxes' keys go to keyFilter.
    QGroupBox* build(QWidget& page, QObject& keyFilter);
    // The field boxes of the rows a preset did not fix: empty, then names.
    void fillFieldBoxes(const QStringList& names);
    // Fixes branch into the first free row unless a fixed row holds SUBEID already.
    void presetBranch(const QString& branch);
    QList<ReportConditionRow> rows() const;
    // The row of a value box and whether it is the last value; -1 for any other object.
    int rowOf(const QObject* box, bool* last) const;
    // Up and Down step the value; Left and Right do nothing; another key clears its name.
    void keyDown(QLineEdit* box, int key);

private:
    QueryConditionControls& c;
    const ClassicReportQuery& m_query;
    ReportServices& m_services;
};

} // namespace velmora
