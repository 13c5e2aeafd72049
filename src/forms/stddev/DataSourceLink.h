#pragma once

#include "platform/dataset/DataSet.h"

#include <QObject>

namespace velmora {

// A data source between a dataset and the views bound to it: whether typing starts an edit
// (AutoEdit), and a signal when the dataset's state changes.
class DataSourceLink : public QObject, private DataSetObserver {
    Q_OBJECT
public:
    explicit DataSourceLink(QObject* parent = nullptr);

    DataSet* dataSet() const { return m_dataSet; }
    void setDataSet(DataSet* dataSet);

    bool autoEdit() const { return m_autoEdit; }
    void setAutoEdit(bool on) { m_autoEdit = on; }

signals:
    void dataStateChanged();
    void dataSetChanged();
    // The row count read in the background arrived.
    void countArrived();

private:
    void stateChanged() override { emit dataStateChanged(); }
    void dataSetReset() override { emit dataStateChanged(); }
    void rowsCounted(int, int) override { emit countArrived(); }
    void dataSetDestroyed() override;

    DataSet* m_dataSet = nullptr;
    bool m_autoEdit = false;
};

} // namespace velmora
