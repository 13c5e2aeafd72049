/*
 * Copies a row by value through memory: all fields are read first, then a new row is inserted and
 * filled with those that skipsField lets through.
 */
#include "forms/stddev/RecordClone.h"

#include "platform/dataset/DataSet.h"

#include <QVariant>
#include <vector>

namespace velmora {

bool RecordClone::skipsField(const DataField& field, const QStringList& ignoreList)
{
    const QString upper = field.fieldName().toUpper();
    // A field "PersonId" is skipped at index 0 but copied at index 3, unless another test catches
    // it.
    return !field.isData() || ignoreList.contains(field.fieldName(), Qt::CaseInsensitive)
           || upper == QLatin1String("ID") || upper.contains(QLatin1String("OTOID"))
           || field.isAutoIncrement() || (field.index() == 0 && upper.contains(QLatin1String("ID")));
}

void RecordClone::cloneCurrentRow(DataSet& dataSet, const QStringList& ignoreList)
{
    // The values must be read before insert(), which makes the new row the current one.
    std::vector<QVariant> kept;
    kept.reserve(static_cast<size_t>(dataSet.fieldCount()));
    for (int i = 0; i < dataSet.fieldCount(); ++i)
        kept.push_back(dataSet.field(i).value());
    dataSet.insert();
    for (int i = 0; i < dataSet.fieldCount(); ++i) {
        DataField& field = dataSet.field(i);
        const QVariant& value = kept[static_cast<size_t>(i)];
        if (value.isNull() || skipsField(field, ignoreList))
            continue;
        field.setValue(value);
    }
}

} // namespace velmora
