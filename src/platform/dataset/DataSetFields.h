#pragma once

#include "platform/dataset/DataConnection.h"
#include "platform/dataset/DataField.h"

#include <QVector>
#include <memory>
#include <vector>

namespace velmora {

class DataSet;

// The fields of a dataset and the result column each data field reads. Fields added before
// the dataset opens are persistent: only those are bound, by name, and a missing column fails
// the binding. Without persistent fields every column becomes a field.
class DataSetFields {
public:
    explicit DataSetFields(DataSet& owner) : m_owner(owner) {}

    // Raises when a field of the name (case-insensitive) is there already.
    DataField& add(const QString& name, FieldKind kind, int size, FieldRole role);
    int count() const { return static_cast<int>(m_fields.size()); }
    DataField& at(int index) const { return *m_fields.at(static_cast<size_t>(index)); }
    DataField* find(const QString& name) const; // case-insensitive
    bool persistent() const { return m_persistent; }
    const std::vector<std::unique_ptr<DataField>>& all() const { return m_fields; }
    void clear(); // persistent ones too
    // The fields made from columns go; persistent ones stay.
    void dropUnlessPersistent();

    // Binds the data fields to the columns of a result; raises for a persistent field without
    // a column.
    void bind(const QVector<ColumnInfo>& columns);
    // A result row's values in field order, each converted to its field's kind; NULL for
    // fields that are not data fields.
    QVector<QVariant> valuesOf(const QVector<QVariant>& source) const;

private:
    DataSet& m_owner;
    std::vector<std::unique_ptr<DataField>> m_fields;
    bool m_persistent = false;
    std::vector<int> m_columns; // result column of each data field, -1 for others
};

} // namespace velmora
