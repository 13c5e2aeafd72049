#pragma once

#include <QVariant>
#include <QVector>

namespace velmora {

// Status of a row while cached updates are held in memory.
enum class UpdateStatus { Unmodified, Modified, Inserted, Deleted };

// One row a dataset holds: its current values, the values as read, and its held change.
struct DataRow {
    quint64 id = 0;
    QVector<QVariant> values;
    QVector<QVariant> original;
    UpdateStatus status = UpdateStatus::Unmodified;
};

} // namespace velmora
