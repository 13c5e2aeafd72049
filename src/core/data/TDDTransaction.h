#pragma once

#include <QHash>
#include <QList>
#include <QString>

namespace velmora {

class DataSet;
class TDDSet;

// Groups datasets whose changes are held in memory (cached updates) and writes them together
// in one database transaction: Post writes every member's deletes, inserts and updates from
// the change lists its datasets keep, and on a failure rolls the database back and keeps the
// lists, so a later Post writes the same changes again. Cancel drops every held change.
//
// A dataset joins through TDDSet::setETransaction (or AddDataSet); the transaction does not
// own its datasets, and a dataset leaves it when it is destroyed.
class TDDTransaction {
public:
    TDDTransaction();
    ~TDDTransaction();
    TDDTransaction(const TDDTransaction&) = delete;
    TDDTransaction& operator=(const TDDTransaction&) = delete;

    // True while Post or Cancel runs.
    bool Commiting = false;
    bool Rollbacking = false;

    int DatasetCount() const { return static_cast<int>(m_dataSets.size()); }
    TDDSet* dataSet(int index) const { return m_dataSets.at(index); }

    bool CachedUpdates() const { return m_cachedUpdates; }
    // Every member holds its changes in memory while on, and writes them at once while off.
    void setCachedUpdates(bool on);
    bool ReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }

    // Adds the dataset once (it then belongs to this transaction); with CachedUpdates on it
    // holds its changes in memory from now on.
    void AddDataSet(TDDSet* dataSet);
    // The first member whose name is the text (case-sensitive); null when none.
    TDDSet* FindDataSet(const QString& name) const;

    // Posts pending edits; with CachedUpdates on writes every held change in one database
    // transaction and reads the written rows back. Nothing happens while ReadOnly. Errors pass
    // to the caller after the rollback.
    bool Post();
    // Drops every held change. Nothing happens while ReadOnly.
    bool Cancel();
    // Opens every member (its master first); a member without a table name, or one that keeps
    // its command text but has none, is skipped.
    void Open();
    void Close();

    // False while ReadOnly; otherwise whether any member has (uncommitted) changes.
    bool HasChanges() const;
    bool HasUncommittedChanges() const;

private:
    friend class TDDSet;
    void removeDataSet(TDDSet* dataSet);

    void postPending(TDDSet* dataSet);
    void writeMember(TDDSet* dataSet, QList<TDDSet*>& written);
    void writeDataSet(TDDSet* dataSet);
    void restorePendingLists();
    void readBack(TDDSet* dataSet);
    void openMember(TDDSet* dataSet);
    TDDSet* memberMaster(TDDSet* dataSet) const;

    bool m_cachedUpdates = false;
    bool m_readOnly = false;
    QList<TDDSet*> m_dataSets;
    // The members' masters while Post has them unlinked.
    QHash<TDDSet*, DataSet*> m_masters;
};

} // namespace velmora
