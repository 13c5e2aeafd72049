#pragma once

#include "platform/dataset/DataSet.h"

#include <QAbstractTableModel>
#include <QString>

namespace velmora {

// Shows a dataset's visible rows and fields in a Qt view. Edits go through the dataset:
// setData moves to the row, enters edit state, sets the field and posts. A failure is kept
// in lastError() and setData returns false; no exception leaves the model.
class DataSetModel : public QAbstractTableModel, private DataSetObserver {
    Q_OBJECT
public:
    explicit DataSetModel(DataSet& dataSet, QObject* parent = nullptr);

    DataSet& dataSet() const { return m_dataSet; }
    const QString& lastError() const { return m_lastError; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    void dataSetReset() override;
    void rowChanged(int row) override;
    void rowInserted(int row) override;
    void rowRemoved(int row) override;

    DataSet& m_dataSet;
    QString m_lastError;
};

} // namespace velmora
