#pragma once

#include <QByteArray>
#include <QTreeWidget>
#include <functional>

class QMimeData;

namespace velmora {

// The visible report tree: a drag carries the node it started on, and drops are taken only
// onto a category outside that node's own subtree; the owner moves the node itself.
class ReportTreeWidget : public QTreeWidget {
    Q_OBJECT
public:
    // The columns of a node, in their order; only TITLE is shown.
    enum Column { colPARENTID, colREPORTID, colTITLE, colIMGINDEX, colORDERNO, colEmpty, colREPORTTYPE, colGUID,
                  colMASTERGUID, ColumnCount };

    explicit ReportTreeWidget(QWidget* parent = nullptr);

    // Every node but a report (type 1) is a category.
    static bool isCategory(const QTreeWidgetItem* item);

    std::function<void(QTreeWidgetItem* target)> onDrop;
    // Enter while no title is being edited.
    std::function<void()> onEnter;
    QTreeWidgetItem* itemOf(const QModelIndex& index) const { return itemFromIndex(index); }
    // What a drag of these nodes carries.
    QMimeData* dragData(const QList<QTreeWidgetItem*>& items) const { return mimeData(items); }
    // The node a drag from this tree carries; null for any other data.
    QTreeWidgetItem* draggedItem(const QMimeData* data) const;
    // The category a drop at pos would go into; null where the drop is refused.
    QTreeWidgetItem* dropTarget(const QMimeData* data, const QPoint& pos) const;

protected:
    QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Tells this tree's drags from another's.
    const QByteArray m_dragToken;
};

} // namespace velmora
