/*
 * Keeps the log as a capped list of rows and tells attached views of each change through the begin
 * and end calls of the Qt model, which must enclose the change itself.
 */
#include "exchange/frontoffice/OperationsLog.h"

#include <algorithm>

namespace velmora {

OperationsLog::OperationsLog(int rowCap, QObject* parent)
    : QAbstractListModel(parent)
    , m_rowCap(std::max(rowCap, 1))
{
}

void OperationsLog::append(const QStringList& lines)
{
    QStringList rows;
    for (const QString& line : lines)
        rows += line.split(QLatin1Char('\n'));
    // A block larger than the cap keeps only its newest rows, so the overflow below never exceeds
    // the rows held.
    if (rows.size() > m_rowCap)
        rows = rows.mid(rows.size() - m_rowCap);
    if (rows.isEmpty())
        return;

    const qsizetype overflow = m_lines.size() + rows.size() - m_rowCap;
    // With a cap of 5, 4 rows held and 3 new, rows 0 to 1 go and the new ones become 2 to 4.
    if (overflow > 0) {
        beginRemoveRows(QModelIndex(), 0, int(overflow) - 1);
        m_lines.remove(0, overflow);
        endRemoveRows();
    }
    const int first = int(m_lines.size());
    beginInsertRows(QModelIndex(), first, first + int(rows.size()) - 1);
    m_lines += rows;
    endInsertRows();
}

void OperationsLog::clear()
{
    if (m_lines.isEmpty())
        return;
    beginResetModel();
    m_lines.clear();
    endResetModel();
}

int OperationsLog::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_lines.size());
}

QVariant OperationsLog::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.parent().isValid() || index.row() >= m_lines.size()
        || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return m_lines.at(index.row());
}

} // namespace velmora
