#include "platform/grid/GridTable.h"

#include "platform/grid/GridModel.h"

#include <QComboBox>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

namespace velmora {

GridCellDelegate::GridCellDelegate(const GridTable::CellPainter* painter, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_painter(painter)
{
}

void GridCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (m_painter && *m_painter && (*m_painter)(painter, option, index))
        return;
    QStyledItemDelegate::paint(painter, option, index);
}

QWidget* GridCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const
{
    const auto* model = qobject_cast<const GridModel*>(index.model());
    const DataField* field = model ? model->field(index.column()) : nullptr;
    if (field && field->role() == FieldRole::Lookup && field->lookupDataSet && field->lookupDataSet->isActive()) {
        auto* combo = new QComboBox(parent);
        combo->setProperty("lookup", true);
        const DataSet& source = *field->lookupDataSet;
        const DataField* shown = source.findField(field->lookupResultField);
        for (int r = 0; shown && r < source.recordCount(); ++r)
            combo->addItem(shown->displayText(source.rowValue(r, shown->index())), source.rowValue(r, shown->index()));
        return combo;
    }
    return QStyledItemDelegate::createEditor(parent, option, index);
}

void GridCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* combo = qobject_cast<QComboBox*>(editor); combo && combo->property("lookup").toBool()) {
        combo->setCurrentIndex(combo->findText(index.data(Qt::DisplayRole).toString()));
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void GridCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* combo = qobject_cast<QComboBox*>(editor); combo && combo->property("lookup").toBool()) {
        model->setData(index, combo->currentData(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

GridTable::GridTable(const CellPainter* painter, QWidget* parent)
    : QTableView(parent)
{
    setItemDelegate(new GridCellDelegate(painter, this));
}

void GridTable::paintEvent(QPaintEvent* event)
{
    QTableView::paintEvent(event);
    if (model() && model()->rowCount() == 0 && !emptyText.isEmpty()) {
        QPainter painter(viewport());
        painter.drawText(viewport()->rect().adjusted(4, 4, -4, -4), Qt::AlignHCenter | Qt::AlignTop, emptyText);
    }
}

void GridTable::wheelEvent(QWheelEvent* event)
{
    if (wheelRows <= 0) {
        QTableView::wheelEvent(event);
        return;
    }
    const int notches = event->angleDelta().y() / 120;
    verticalScrollBar()->setValue(verticalScrollBar()->value() - notches * wheelRows);
    event->accept();
}

} // namespace velmora
