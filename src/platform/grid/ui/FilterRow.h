#pragma once

#include "platform/dataset/FieldKind.h"
#include "platform/grid/FilterCriteria.h"

#include <QHash>
#include <QWidget>
#include <vector>

class QComboBox;
class QLineEdit;
class QHeaderView;

namespace velmora {

// The filter row above a grid's rows: for each column an operator and a value. It never
// filters rows: each change hands the owner the whole filter (the row's criteria, the ticked
// values of column value lists, the filter box's switch) as a FilterCriteria tree.
//
// A value is text in the current formats; "a..b" under "=" is the range from a to b ("<>":
// outside it). On a date column Up and Down step the day. A value that does not fit its
// column is refused in its editor with a hint, and the filter stays as it was.
class FilterRow : public QWidget {
    Q_OBJECT
public:
    // The operators, as the operator box lists them.
    static const QStringList& operators();

    struct Column {
        QString fieldName;
        FieldKind kind = FieldKind::WideString;
    };

    explicit FilterRow(QWidget* parent = nullptr);

    void setColumns(const std::vector<Column>& columns);
    int columnCount() const { return static_cast<int>(m_columns.size()); }
    // Keeps each column's editor over its header section.
    void followHeader(QHeaderView* header, int leftMargin);

    // Applied on each change (default) or only on Enter.
    void setApplyOnEnter(bool onEnter) { m_applyOnEnter = onEnter; }
    bool applyOnEnter() const { return m_applyOnEnter; }

    QLineEdit* editor(int column) const;
    QComboBox* operatorBox(int column) const;
    void setOperator(int column, const QString& op);
    // The hint shown for a refused value; empty when the value fits.
    QString hint(int column) const;

    // Column value lists: the ticked values of a column (an OR list of "=").
    void setTickedValues(const QString& fieldName, const QVariantList& values);
    QVariantList tickedValues(const QString& fieldName) const { return m_ticked.value(fieldName.toUpper()); }

    // The filter box: the criteria as text, on and off, and clearing every criterion.
    QString filterText() const;
    bool filterActive() const { return m_active; }
    void setFilterActive(bool active);
    void clear();

    FilterCriteria criteria() const;
    // Shows a filter in the editors (a restored layout's), as the row would have made it,
    // without handing it over: a criterion of the root list goes to its column's editor, an OR
    // list of "=" on one column to its ticked values; what the row cannot show stays applied.
    void setCriteria(const FilterCriteria& criteria);

    // The editors are made when the row is first shown or asked for, not with the columns.
    void setVisible(bool visible) override;

signals:
    void filterChanged(const velmora::FilterCriteria& criteria);
    void valueRefused(int column, const QString& hint);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Cell {
        QWidget* box = nullptr;
        QComboBox* op = nullptr;
        QLineEdit* edit = nullptr;
        QString hint;
        bool valid = true;
    };

    // The cells, made for the columns the first time they are wanted.
    std::vector<Cell>& cells() const;
    // Whether `columns` names the fields of the row's columns in the same order.
    bool sameFields(const std::vector<Column>& columns) const;
    void showInEditors(const FilterCriteria& criteria);
    void edited(int column, bool enter);
    bool parseValue(int column, QVariant* value, QString* hint) const;
    void emitChanged();
    void layoutCells();

    std::vector<Column> m_columns;
    mutable std::vector<Cell> m_cells;
    mutable bool m_cellsMade = false;
    FilterCriteria m_shown; // what the editors show once they are made
    QHash<QString, QVariantList> m_ticked; // by upper-cased field name
    FilterCriteria m_applied;
    bool m_applyOnEnter = false;
    bool m_active = true;
    QHeaderView* m_header = nullptr;
    int m_leftMargin = 0;
};

// A filter value as the filter box shows it.
QString filterValueText(const QVariant& value);

} // namespace velmora
