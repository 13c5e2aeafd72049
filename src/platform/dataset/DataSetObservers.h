#pragma once

#include <QString>
#include <vector>

namespace velmora {

class DataSet;
class DataSetObserver;

// The observers of one dataset and what they are told. While controls are disabled they are
// told nothing but a failed read; enabling them again tells them once that all changed.
// Each is told from a copy of the list: an observer told may add, remove or destroy others.
class DataSetObservers {
public:
    explicit DataSetObservers(DataSet& owner) : m_owner(owner) {}
    ~DataSetObservers() { detachAll(); }
    DataSetObservers(const DataSetObservers&) = delete;
    DataSetObservers& operator=(const DataSetObservers&) = delete;

    // An observer of another dataset leaves that one first.
    void add(DataSetObserver* observer);
    void remove(DataSetObserver* observer);
    // Each observer left lets go of the dataset (dataSetDestroyed), one at a time.
    void detachAll();

    void disable() { ++m_disabled; }
    void enable(); // the last enable tells reset
    bool disabled() const { return m_disabled > 0; }

    void reset() const;
    void rowChanged(int row) const; // nothing for a row below 0
    void rowInserted(int row) const;
    void rowRemoved(int row) const;
    void stateChanged() const;
    void cursorMoved() const;
    void insertingRowChanged() const;
    void rowsCounted(int from, int to) const; // nothing unless rows were added (to > from)
    void readFailed(const QString& message) const; // told while disabled too

private:
    template <typename Tell>
    void tell(Tell tellOne, bool evenDisabled = false) const;

    DataSet& m_owner;
    std::vector<DataSetObserver*> m_list;
    int m_disabled = 0;
};

} // namespace velmora
