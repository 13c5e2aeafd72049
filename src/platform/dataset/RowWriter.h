#pragma once

#include "platform/dataset/DataConnection.h"
#include "platform/dataset/DataRow.h"

#include <QStringList>

namespace velmora {

class DataSet;
class DataSetCommand;
class RowStore;

// Writes a dataset's rows to its update table as INSERT, UPDATE and DELETE, a row named by
// the table's key (or, without a key the fields hold, by all its comparable values).
class RowWriter {
public:
    RowWriter(DataSet& owner, const DataSetCommand& command) : m_owner(owner), m_command(command) {}

    // The key columns of the update table, read once per table.
    QStringList keyColumns();
    // The next open reads the key again.
    void forgetKeys() { m_keysTable.clear(); }
    // A change of the row named by its key's original values.
    RowChange keyed(RowChange::Kind kind, const DataRow& row);

    // Each makes the row's values its original ones (an insert reads back a new identity).
    void insert(DataRow& row);
    void update(DataRow& row);
    void remove(const DataRow& row);
    // Reads the row's data fields again from the table by its key (current and read values
    // alike); raises when the row is gone.
    void readAgain(DataRow& row);
    // Writes every held change, deletions first, in one transaction (unless one is open);
    // the rows keep them only when all are written.
    void applyHeld(RowStore& rows);

private:
    QString table() const;

    DataSet& m_owner;
    const DataSetCommand& m_command;
    QStringList m_keys;
    QString m_keysTable;
};

} // namespace velmora
