/*
 * Presents a dataset to Qt views as a flat table and follows it as an observer. Reads go straight
 * to the dataset, so the model holds no copy of the rows. An edit from a view runs the dataset's
 * own move, edit, set and post steps, and the dataset's notifications come back as a model reset
 * or a dataChanged signal.
 */
#include "platform/dataset/DataSetModel.h"

#include "platform/ErrorLogSink.h"
#include "platform/Errors.h"

namespace velmora {

DataSetModel::DataSetModel(DataSet& dataSet, QObject* parent)
    : QAbstractTableModel(parent)
    , m_dataSet(dataSet)
{
    m_dataSet.addObserver(this);
}

int DataSetModel::rowCount(const QModelIndex& parent) const
{
    // A table has no child rows, so a valid parent gives 0, as does a closed dataset.
    return parent.isValid() || !m_dataSet.isActive() ? 0 : m_dataSet.recordCount();
}

int DataSetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_dataSet.isActive() ? 0 : m_dataSet.fieldCount();
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.column() >= m_dataSet.fieldCount())
        return {};
    const QVariant value = m_dataSet.rowValue(index.row(), index.column());
    // Editors get the raw value, while the display gets the text the field makes of it.
    if (role == Qt::EditRole)
        return value;
    if (role == Qt::DisplayRole)
        return m_dataSet.field(index.column()).displayText(value);
    return {};
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section < m_dataSet.fieldCount() ? QVariant(m_dataSet.field(section).fieldName()) : QVariant();
    return section + 1;
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.isValid() && index.column() < m_dataSet.fieldCount()) {
        const DataField& field = m_dataSet.field(index.column());
        if (field.isData() && !field.isReadOnly())
            flags |= Qt::ItemIsEditable;
    }
    return flags;
}

bool DataSetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    m_lastError.clear();
    try {
        // Record numbers start at 1 and model rows at 0: row 0 is record 1.
        m_dataSet.setRecNo(index.row() + 1);
        m_dataSet.edit();
        m_dataSet.field(index.column()).setValue(value);
        m_dataSet.post();
        return true;
    } catch (const AppError& e) {
        m_lastError = e.message();
    } catch (const SilentAbort&) {
        // A silent abort leaves lastError empty, so a false result without a message means there
        // is nothing to show.
        m_lastError.clear();
    } catch (const std::exception& e) {
        m_lastError = QString::fromUtf8(e.what());
    }
    try {
        // Leaves the edit state the failed attempt may have left open, so the row shows its stored
        // values again.
        m_dataSet.cancel();
    } catch (const std::exception& e) {
        // The failure above is the one reported; this one only goes to the log.
        ErrorLogSink::log(QString::fromUtf8(e.what()));
    }
    return false;
}

void DataSetModel::dataSetReset()
{
    // The dataset has already changed when it tells, so the reset begins and ends with nothing
    // between.
    beginResetModel();
    endResetModel();
}

void DataSetModel::rowChanged(int row)
{
    emit dataChanged(index(row, 0), index(row, std::max(0, m_dataSet.fieldCount() - 1)));
}

void DataSetModel::rowInserted(int row)
{
    // The row is in the dataset already; a reset keeps the view consistent whatever moved.
    Q_UNUSED(row);
    dataSetReset();
}

void DataSetModel::rowRemoved(int row)
{
    Q_UNUSED(row);
    dataSetReset();
}

} // namespace velmora
