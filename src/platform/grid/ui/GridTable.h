#pragma once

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
    // Whether Esc would be taken now; it then goes to the table before the window's shortcuts.
    std::function<bool()> escapeWanted;
    // Down on the last row; true when a row was appended.
    std::function<bool()> onDownAtEnd;
    // A key on the current row before the table's own handling (group rows open and close);
    // true when it was taken.
    std::function<bool(int key)> onRowKey;

    // Opens the cell's editor whatever the edit triggers; a typed key goes on to the editor.
    void startEditing(const QModelIndex& index, QKeyEvent* typed = nullptr);
    // Hands an open editor's value to the model and closes it.
    void finishEditing();

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
};

} // namespace velmora
