#pragma once

#include <QStyledItemDelegate>
#include <QTableView>
#include <functional>

namespace velmora {

// The table part of a grid view: the empty-list text, the wheel as rows, and a hook that may
// paint a cell itself.
class GridTable : public QTableView {
    Q_OBJECT
public:
    using CellPainter = std::function<bool(QPainter*, const QStyleOptionViewItem&, const QModelIndex&)>;

    GridTable(const CellPainter* painter, QWidget* parent = nullptr);

    QString emptyText;
    int wheelRows = 0;

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
};

// Hands each cell to the view's painting hook first.
class GridCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    GridCellDelegate(const GridTable::CellPainter* painter, QObject* parent);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // Lookup columns get a combo box of the lookup rows' shown values; other kinds the
    // editor of their value type.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    const GridTable::CellPainter* m_painter;
};

} // namespace velmora
