/*
 * Shows a list owned elsewhere through a model that holds two callbacks, the line count and the
 * line at an index, and the number of rows last announced to the view. The owner changes its list
 * first and then calls linesAppended(), linesPrepended() or linesChanged(); the model compares the
 * fresh count with the remembered one to work out what to announce.
 */
#include "exchange/ui/ListMemo.h"

#include <QAbstractListModel>
#include <QScrollBar>

namespace velmora {

class ListMemoModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() || !count ? 0 : int(count());
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || !line || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
            return {};
        return line(index.row());
    }

    // Rows the list has gained since the model last counted, at its end or its top.
    void grow(bool atTop)
    {
        const int now = rowCount();
        // A shrunken list cannot be told as an insertion, so the view starts over.
        if (now < shown) {
            resetRows();
            return;
        }
        if (now == shown)
            return;
        // With shown 10 and now 13, lines at the end become rows 10 to 12, lines at the top rows 0
        // to 2.
        const int first = atTop ? 0 : shown;
        beginInsertRows({}, first, first + (now - shown) - 1);
        shown = now;
        endInsertRows();
    }

    void resetRows()
    {
        beginResetModel();
        shown = rowCount();
        endResetModel();
    }

    std::function<qsizetype()> count;
    std::function<QString(qsizetype)> line;
    int shown = 0;
};

ListMemo::ListMemo(QWidget* parent)
    : QListView(parent)
    , m_model(new ListMemoModel(this))
{
    setModel(m_model);
    setUniformItemSizes(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

ListMemo::~ListMemo() = default;

void ListMemo::setSource(std::function<qsizetype()> count, std::function<QString(qsizetype)> line)
{
    m_model->count = std::move(count);
    m_model->line = std::move(line);
    m_model->resetRows();
}

void ListMemo::linesAppended()
{
    const QScrollBar* bar = verticalScrollBar();
    // Read before the model grows, because new rows can move the bar's maximum.
    const bool atEnd = bar->value() == bar->maximum();
    m_model->grow(false);
    if (atEnd)
        scrollToBottom();
}

void ListMemo::linesPrepended()
{
    m_model->grow(true);
}

void ListMemo::linesChanged()
{
    m_model->resetRows();
}

QString ListMemo::toPlainText() const
{
    QStringList lines;
    const int rows = m_model->rowCount();
    for (int i = 0; i < rows; ++i)
        lines.append(m_model->line(i));
    return lines.join(QLatin1Char('\n'));
}

} // namespace velmora
