#pragma once

#include "platform/dataset/DataSet.h"
#include "platform/grid/GridColumn.h"
#include "platform/grid/GroupTree.h"

#include <QAbstractTableModel>
#include <QHash>
#include <vector>

namespace velmora {

// The rows of a grid view: the dataset's rows, or when grouped the rows of a GroupTree (group
// rows indented by level, the rows of expanded groups, group footers under their columns).
// Column c shows the field of the view's column c. Edits go to the dataset (see
// DataSetModel); errors are kept in lastError().
class GridModel : public QAbstractTableModel, private DataSetObserver {
    Q_OBJECT
public:
    GridModel(DataSet& dataSet, const std::vector<GridColumn>& columns, QObject* parent = nullptr);

    DataSet& dataSet() const { return m_dataSet; }
    const QString& lastError() const { return m_lastError; }
    // The field a column shows; null when the dataset lacks it.
    const DataField* field(int column) const { return fieldOf(column); }
    // The text a data cell of the column shows for a value of its field (look-up name, the
    // column's or the field's display format).
    QString displayText(int column, const QVariant& value) const;
    // The view's column; null outside them.
    const GridColumn* gridColumn(int column) const
    {
        return column >= 0 && column < static_cast<int>(m_columns.size()) ? &m_columns[size_t(column)] : nullptr;
    }
    void columnsChanged();

    // A group row's level (0 the first), for its indent; null on other rows.
    static constexpr int GroupLevelRole = Qt::UserRole + 40;

    // Grouping: an empty list shows the rows ungrouped. Groups read without their summaries
    // (counts alone, the sums still being read) show none.
    void setGroups(std::vector<GridGroup> groups, bool withSummaries = true);
    // The same grouping read again (counted, summed, or with rows added or gone): the rows
    // change in place, the current row and the rest the view holds staying on the group or row
    // they were on, the view's scroll place too.
    void updateGroups(std::vector<GridGroup> groups, bool withSummaries = true);
    // Counts of groups read before the others', by group: their rows show them.
    void setGroupCounts(const std::vector<std::pair<int, int>>& counts);
    // True once every group is counted.
    bool groupsCounted() const { return m_tree.counted(); }
    // Rows of the dataset edited, added or removed here so far: groups read from before a
    // change may count it or not.
    int rowChanges() const { return m_rowChanges; }
    const std::vector<GridGroup>& groups() const { return m_tree.groups(); }
    bool isGrouped() const { return m_grouped; }
    void setExpanded(int group, bool expanded);
    void setAllExpanded(bool expanded);
    // The pattern of date and time columns whose field has no display format of its own
    // (see formatDateTimeText); empty: the field's text.
    void setDateFormat(const QString& pattern);
    // A footer row after each shown group with its group-footer summaries.
    bool showGroupFooters() const { return m_tree.footers(); }
    void setShowGroupFooters(bool shown);
    // The group of a view row when it is a group row, else -1.
    int groupAt(int viewRow) const;
    // The group of a view row when it is a group footer row, else -1.
    int footerAt(int viewRow) const;
    // The view rows of the group rows on screen.
    std::vector<int> groupRows() const;
    // The column that shows a group row's text: the first shown one.
    int groupTextColumn() const { return m_textColumn; }
    // The dataset position of a view row (-1 for a group or footer row) and back.
    int dataRow(int viewRow) const;
    int viewRow(int dataRow) const;
    // The text of a group row: its column's caption and value, its count and summaries.
    QString groupText(int group) const;
    // The view row of the row being inserted, which shows there with its pending values (at
    // the end of a grouped view) until it is posted or cancelled; -1 when there is none.
    int insertingRow() const { return m_insertingRow; }
    // True while rows are being added, removed or moved: the view's current row then moves
    // by itself, not by the user.
    bool changingRows() const { return m_changing; }
    // A group footer's text under a column; empty without a group-footer summary.
    QString groupFooterText(int group, int column) const;
    // A summary as its column shows it: a count as a whole number, else by the format or
    // the field's own display.
    static QString summaryText(const DataSet& dataSet, const QString& fieldName, SummaryKind kind,
                               const QString& format, const QVariant& value);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // A cell's roles at once, as a delegate asks for them to paint it.
    void multiData(const QModelIndex& index, QModelRoleDataSpan roleDataSpan) const override;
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
    void rowsCounted(int from, int to) override;
    void stateChanged() override;
    void insertingRowChanged() override;
    const DataField* fieldOf(int column) const;
    QVariant valueAt(int viewRow, int fieldIndex) const;
    // A role of a data row's cell (not a group or footer row's).
    QVariant cellData(const QModelIndex& index, const DataField& field, int role) const;
    int insertingPlace() const;
    bool setInsertingValue(const DataField& field, const QVariant& value);
    void fail(const QString& message);
    void setLookupKeys(const DataField& field, const QVariant& shown);
    void rebuildStarts();
    void assignGroups(std::vector<GridGroup> groups, bool withSummaries);
    void indexColumns();
    // The shown text of a look-up column's key (see GridColumn::lookupList); null for none.
    QString lookupText(int column, const QVariant& key) const;

    DataSet& m_dataSet;
    const std::vector<GridColumn>& m_columns;
    std::vector<int> m_fieldIndex; // of each column, -1 when the dataset lacks the field
    bool m_grouped = false;
    GroupTree m_tree;
    std::vector<int> m_groupColumns;  // by level
    std::vector<int> m_summarySlot;   // of each column in a group's summaries, -1 for none
    std::vector<int> m_footerSlot;    // likewise in its footer summaries
    QStringList m_summariesRead;      // field and kind of each group-row summary the groups hold
    QStringList m_footersRead;        // likewise of each group-footer summary
    int m_textColumn = 0;
    int m_rowCount = 0;
    int m_insertingRow = -1;
    bool m_changing = false;
    int m_rowChanges = 0;
    QString m_lastError;
    // Each look-up column's keys and shown texts, read again when its list changes.
    struct LookupTexts {
        const DataSet* list = nullptr;
        int rows = -1;
        QString names; // the key and shown field names read
        QHash<QString, QString> byKey;
    };
    mutable std::vector<LookupTexts> m_lookupTexts;
    QString m_dateFormat;
};

} // namespace velmora
