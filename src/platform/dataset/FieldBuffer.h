#pragma once

#include "platform/dataset/DataRow.h"

#include <QVariant>
#include <QVector>
#include <functional>

namespace velmora {

class DataField;
class DataSet;
class DataSetFields;
class DataSetObservers;
class RowStore;

// What a dataset's fields read and write: the current row; the buffer of the row being edited
// or inserted; while the filter judges a row, or the calculation handler fills one, that row.
// Rows made from a result get their lookup and calculated fields here.
class FieldBuffer {
public:
    // The value a lookup field takes for a row.
    using Lookup = std::function<QVariant(const DataField&, const DataRow&)>;
    struct Parts {
        DataSetFields& fields;
        RowStore& rows;
        const DataSetObservers& observers;
        Lookup lookup;
    };
    FieldBuffer(DataSet& owner, Parts parts) : m_owner(owner), m_parts(std::move(parts)) {}

    // A new row to be shown at position `at`, its values NULL.
    void startInsert(int at);
    void startEdit(const DataRow& row);
    void clear();
    const QVector<QVariant>& values() const { return m_buffer; }
    int insertAt() const { return m_insertAt; }
    bool modified() const { return m_modified; }
    void setModified(bool modified) { m_modified = modified; }
    // Raises for a required data field (not auto-increment) without a value.
    void checkRequired() const;

    QVariant value(int index) const;
    QVariant oldValue(int index) const; // NULL while inserting
    // A data field only while editing or inserting (and not a read-only one); calculated and
    // lookup fields at any time. Lookup fields of the pending row follow their key fields.
    void setValue(int index, const QVariant& value);

    // A row of a result: values converted, lookup and calculated fields filled.
    DataRow makeRow(const QVector<QVariant>& source);
    // Fills the lookup fields, then the calculated ones through the dataset's handler.
    void calculate(DataRow& row);
    // Whether the dataset's filter lets the row through (every row when it is not filtered).
    bool visible(const DataRow& row);

private:
    DataSet& m_owner;
    Parts m_parts;
    QVector<QVariant> m_buffer; // values being edited or inserted
    int m_insertAt = -1;        // position of the row being inserted
    bool m_modified = false;
    const DataRow* m_judged = nullptr; // the row the filter handler is looking at
    DataRow* m_filling = nullptr;      // the row the calculation handler fills
};

} // namespace velmora
