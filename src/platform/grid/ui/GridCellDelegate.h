#pragma once

#include <QPointer>
#include <QStyledItemDelegate>
#include <functional>

namespace velmora {

// The cells of a grid view: each is handed to the view's painting hook first, and is edited
// in an editor of its field's kind: a lookup field in a combo box of the lookup rows' shown
// values, a column with a look-up list in a combo box of the list's shown field that writes
// its key, a column with an edit mask in a masked box, a Boolean in a box of its display
// values, dates and times in date and time boxes, numbers in a box that takes only digits and
// separators, text in a box as long as the field. An empty box makes the value NULL, and an
// editor closed unchanged writes nothing. A column with a look-up list shows the list's shown
// field; a check-box column shows a tick of its values, flipped by a click or the space key.
class GridCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using CellPainter = std::function<bool(QPainter*, const QStyleOptionViewItem&, const QModelIndex&)>;

    GridCellDelegate(const CellPainter* painter, QObject* parent);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    // What a cell shows while it is not edited (public, so it can be read as it is painted).
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
    // The editor last made, while it is open.
    QWidget* openEditor() const { return m_editor && !m_editor->isHidden() ? m_editor.data() : nullptr; }

private:
    QWidget* track(QWidget* editor) const;

    const CellPainter* m_painter;
    mutable QPointer<QWidget> m_editor;
};

} // namespace velmora
