/*
 * Turns dataset rows into inserts, updates and deletes on the connection. Existing rows are
 * addressed by their original values in the key columns, so original must hold what the table has;
 * insert and update copy values into it once written. Held changes go through the same paths
 * inside one transaction, working on a copy of the rows that replaces the store's only after
 * everything has succeeded.
 */
#include "platform/dataset/RowWriter.h"

#include "platform/Errors.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetCommand.h"
#include "platform/dataset/RowStore.h"
#include "platform/dataset/ValueCompare.h"

#include <algorithm>

namespace velmora {

namespace {

bool writable(const DataField& field)
{
    return field.isData() && !field.isAutoIncrement() && !field.isReadOnly();
}

} // namespace

QString RowWriter::table() const
{
    const QString table = m_owner.updateTableName();
    if (table.isEmpty())
        throw AppError(QStringLiteral("%1: Kayıt yazılamaz; tablo adı bilinmiyor.").arg(m_owner.name()));
    return table;
}

QStringList RowWriter::keyColumns()
{
    const QString name = table();
    // The keys are worked out once per table and again when the update table's name changes.
    if (m_keysTable == name)
        return m_keys;
    QStringList keys = m_command.connection().primaryKey(name);
    // One key column missing from the data fields makes the whole key unusable, since a partial
    // key could name several rows.
    const bool allPresent = !keys.isEmpty() && std::all_of(keys.begin(), keys.end(), [this](const QString& k) {
        const DataField* f = m_owner.findField(k);
        return f && f->isData();
    });
    if (!allPresent) {
        // Without a usable key the row is named by all its comparable values.
        keys.clear();
        for (int i = 0; i < m_owner.fieldCount(); ++i) {
            const DataField& f = m_owner.field(i);
            if (f.isData() && !FieldKinds::isBinary(f.kind()) && !FieldKinds::isMemo(f.kind()))
                keys.append(f.fieldName());
        }
    }
    m_keys = keys;
    m_keysTable = name;
    return m_keys;
}

RowChange RowWriter::keyed(RowChange::Kind kind, const DataRow& row)
{
    RowChange change;
    change.kind = kind;
    change.keyColumns = keyColumns();
    change.table = m_owner.updateTableName();
    // The original value is used, not the current one: if a key was edited from 5 to 7, the
    // table's row is still found under 5.
    for (const QString& key : change.keyColumns)
        change.keyValues.append(row.original.value(m_owner.fieldByName(key).index()));
    return change;
}

void RowWriter::insert(DataRow& row)
{
    DataConnection& connection = m_command.connection();
    RowChange change;
    change.kind = RowChange::Kind::Insert;
    change.table = table();
    int autoIndex = -1;
    for (int i = 0; i < m_owner.fieldCount(); ++i) {
        const DataField& f = m_owner.field(i);
        // Only the first auto-increment field receives the generated value.
        if (f.isData() && f.isAutoIncrement() && autoIndex < 0) {
            autoIndex = i;
            change.autoIncrementColumn = f.fieldName();
        }
        // Null values are left out, so the change names only columns that have something to store.
        if (writable(f) && !row.values[i].isNull()) {
            change.columns.append(f.fieldName());
            change.values.append(row.values[i]);
        }
    }
    const QVariant newId = connection.writeRow(change);
    if (autoIndex >= 0 && !newId.isNull())
        row.values[autoIndex] = DataField::convert(newId, m_owner.field(autoIndex).kind());
    row.original = row.values;
}

void RowWriter::update(DataRow& row)
{
    DataConnection& connection = m_command.connection();
    RowChange change = keyed(RowChange::Kind::Update, row);
    for (int i = 0; i < m_owner.fieldCount(); ++i) {
        // Only fields that differ from the original are sent; if none do, nothing is written but
        // the row still ends Unmodified.
        if (writable(m_owner.field(i)) && !sameValue(row.values[i], row.original[i])) {
            change.columns.append(m_owner.field(i).fieldName());
            change.values.append(row.values[i]);
        }
    }
    if (!change.columns.isEmpty())
        connection.writeRow(change);
    row.original = row.values;
    row.status = UpdateStatus::Unmodified;
}

void RowWriter::remove(const DataRow& row)
{
    DataConnection& connection = m_command.connection();
    connection.writeRow(keyed(RowChange::Kind::Delete, row));
}

void RowWriter::readAgain(DataRow& row)
{
    const RowChange key = keyed(RowChange::Kind::Update, row);
    const auto result = m_command.connection().readRow(key.table, key.keyColumns, key.keyValues);
    // No result and an empty result both mean the row is gone; the local copy is unchanged when
    // this raises.
    if (!result || result->rows.empty())
        throw AppError(QStringLiteral("Kayıt bulunamadı; başka bir kullanıcı silmiş olabilir."));
    const QVector<QVariant>& values = result->rows.front();
    // Result columns are matched to fields by name, so their order may differ; those without a
    // data field are skipped. Setting values and original together discards unposted differences
    // in these fields.
    for (int c = 0; c < result->columns.size(); ++c) {
        const DataField* f = m_owner.findField(result->columns.at(c).name);
        if (f && f->isData() && c < values.size()) {
            row.values[f->index()] = DataField::convert(values.at(c), f->kind());
            row.original[f->index()] = row.values[f->index()];
        }
    }
}

void RowWriter::applyHeld(RowStore& rows)
{
    DataConnection& connection = m_command.connection();
    // If the caller already has a transaction open, committing or rolling back is left to the
    // caller.
    const bool ownTransaction = !connection.inTransaction();
    if (ownTransaction)
        connection.beginTransaction();
    // insert() and update() change the rows they write, so they work on a copy. After a failure
    // the store still holds each change with its status and can be applied again.
    std::vector<DataRow> written = rows.all();
    try {
        // Deletes go first, so a new row can reuse a key value that a deleted row held.
        for (const DataRow& row : rows.deleted())
            remove(row);
        for (DataRow& row : written) {
            if (row.status == UpdateStatus::Inserted)
                insert(row);
            else if (row.status == UpdateStatus::Modified)
                update(row);
            row.status = UpdateStatus::Unmodified;
        }
        if (ownTransaction)
            connection.commitTransaction();
    } catch (...) {
        // The transaction may already have ended by the time an error arrives, so it is rolled
        // back only if still open.
        if (ownTransaction && connection.inTransaction())
            connection.rollbackTransaction();
        throw;
    }
    rows.keepWritten(std::move(written));
}

} // namespace velmora
