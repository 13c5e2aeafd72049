#pragma once

#include <QString>

namespace velmora {

class DataSet;
class DataSetObservers;

// Told about changes, so that views (the table model) follow the dataset. An observer watches
// one dataset at a time and leaves its list when either of the two goes first.
class DataSetObserver {
public:
    DataSetObserver() = default;
    DataSetObserver(const DataSetObserver&) = delete;
    DataSetObserver& operator=(const DataSetObserver&) = delete;
    virtual ~DataSetObserver();
    virtual void dataSetReset() {}            // opened, closed, re-read or re-filtered
    virtual void rowChanged(int /*row*/) {}   // values of a visible row changed
    virtual void rowInserted(int /*row*/) {}  // a visible row was added at that position
    virtual void rowRemoved(int /*row*/) {}
    virtual void stateChanged() {}
    virtual void cursorMoved() {}           // the current row is another one
    virtual void readFailed(const QString& /*message*/) {} // a page could not be read
    // The row count read in the background arrived: rows [from, to) were added at the end.
    virtual void rowsCounted(int /*from*/, int /*to*/) {}
    virtual void insertingRowChanged() {} // a value of the row being inserted changed
    // The dataset is being destroyed: an observer that outlives it lets go of it here.
    virtual void dataSetDestroyed() {}

private:
    friend class DataSetObservers;
    DataSet* m_observed = nullptr;
};

} // namespace velmora
