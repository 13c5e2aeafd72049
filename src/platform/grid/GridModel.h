#pragma once

#include "platform/dataset/DataSet.h"
#include "platform/grid/GridColumn.h"

#include <QAbstractTableModel>
#include <vector>

namespace velmora {

// A group of a grouped view: the rows of the dataset that hold one value of the grouping
// columns, which are a run since the list is ordered by them first.
struct GridGroup {
    QVariantList values;       // of the grouping columns
    int count = 0;
    QVariantList summaries;    // the group-row summaries, in the order of the columns that have one
    int firstRow = 0;          // the dataset position of its first row
    bool expanded = false;
};

// The rows of a grid view: the dataset's rows, or when grouped a group row before the rows of
// each expanded group. Column c shows the field of the view's column c. Edits go to the
// dataset (see DataSetModel); errors are kept in lastError().
class GridModel : public QAbstractTableModel, private DataSetObserver {
    Q_OBJECT
public:
    GridModel(DataSet& dataSet, const std::vector<GridColumn>& columns, QObject* parent = nullptr);
    ~GridModel() override;

    DataSet& dataSet() const { return m_dataSet; }
    const QString& lastError() const { return m_lastError; }
    // The field a column shows; null when the dataset lacks it.
    const DataField* field(int column) const { return fieldOf(column); }
    // The view's column; null outside them.
    const GridColumn* gridColumn(int column) const
    {
        return column >= 0 && column < static_cast<int>(m_columns.size()) ? &m_columns[size_t(column)] : nullptr;
    }
    void columnsChanged();

    // Grouping: an empty list shows the rows ungrouped.
    void setGroups(std::vector<GridGroup> groups);
    const std::vector<GridGroup>& groups() const { return m_groups; }
    bool isGrouped() const { return m_grouped; }
    void setExpanded(int group, bool expanded);
    // The group of a view row when it is a group row, else -1.
    int groupAt(int viewRow) const;
    // The dataset position of a view row (-1 for a group row) and back.
    int dataRow(int viewRow) const;
    int viewRow(int dataRow) const;
    // The text of a group row.
    QString groupText(int group) const;
    // The view row of the row being inserted, which shows there with its pending values (at
    // the end of a grouped view) until it is posted or cancelled; -1 when there is none.
    int insertingRow() const { return m_insertingRow; }
    // True while rows are being added, removed or moved: the view's current row then moves
    // by itself, not by the user.
    bool changingRows() const { return m_changing; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

signals:
    void readFailedOnce(const QString& message);
    void currentMoved();
    // An edit was refused (the message is also in lastError()).
    void editFailed(const QString& message);
    // Rows were added, removed or moved; the view follows the dataset's current row again.
    void rowsSettled();

private:
    void dataSetReset() override;
    void rowChanged(int row) override;
    void rowInserted(int row) override;
    void rowRemoved(int row) override;
    void readFailed(const QString& message) override;
    void stateChanged() override;
    void insertingRowChanged() override;
    const DataField* fieldOf(int column) const;
    QVariant valueAt(int viewRow, int fieldIndex) const;
    int insertingPlace() const;
    bool setInsertingValue(const DataField& field, const QVariant& value);
    void fail(const QString& message);
    void setLookupKeys(const DataField& field, const QVariant& shown);
    void rebuildStarts();

    DataSet& m_dataSet;
    const std::vector<GridColumn>& m_columns;
    std::vector<int> m_fieldIndex; // of each column, -1 when the dataset lacks the field
    bool m_grouped = false;
    std::vector<GridGroup> m_groups;
    std::vector<int> m_groupStarts; // view row of each group row
    int m_rowCount = 0;
    int m_insertingRow = -1;
    bool m_changing = false;
    QString m_lastError;
};

} // namespace velmora
