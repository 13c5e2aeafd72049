#pragma once

#include <QPointer>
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
    // Esc outside an editor, or an editor closed by Esc; true when it was taken.
    std::function<bool()> onEscape;
    // Down on the last row; true when a row was appended.
    std::function<bool()> onDownAtEnd;

    // Opens the cell's editor whatever the edit triggers; a typed key goes on to the editor.
    void startEditing(const QModelIndex& index, QKeyEvent* typed = nullptr);
    // Hands an open editor's value to the model and closes it.
    void finishEditing();

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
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
    // The editor last made, while it is open.
    QWidget* openEditor() const { return m_editor && !m_editor->isHidden() ? m_editor.data() : nullptr; }

private:
    QWidget* track(QWidget* editor) const;

    const GridTable::CellPainter* m_painter;
    mutable QPointer<QWidget> m_editor;
};

} // namespace velmora
