/*
 * Keeps a dataset's field list and maps each data field to a result column. bind must run on a
 * result's columns before valuesOf can turn its rows into field order, because valuesOf reads the
 * map that bind leaves in m_columns. Fields added by hand switch the list to persistent, and bind
 * then matches them by name instead of rebuilding the list.
 */
#include "platform/dataset/DataSetFields.h"

#include "platform/Errors.h"
#include "platform/dataset/DataSet.h"

namespace velmora {

DataField& DataSetFields::add(const QString& name, FieldKind kind, int size, FieldRole role)
{
    if (find(name))
        throw AppError(QStringLiteral("%1 alanı zaten tanımlı.").arg(name));
    m_persistent = true;
    // The new field's index is the count before it is added, so indexes follow the order of
    // adding.
    m_fields.push_back(std::make_unique<DataField>(m_owner, count(), name, kind, size, role));
    return *m_fields.back();
}

DataField* DataSetFields::find(const QString& name) const
{
    for (const auto& field : m_fields) {
        if (field->fieldName().compare(name, Qt::CaseInsensitive) == 0)
            return field.get();
    }
    return nullptr;
}

void DataSetFields::clear()
{
    m_fields.clear();
    m_columns.clear();
    m_persistent = false;
}

void DataSetFields::dropUnlessPersistent()
{
    if (!m_persistent)
        m_fields.clear();
}

void DataSetFields::bind(const QVector<ColumnInfo>& columns)
{
    if (!m_persistent) {
        m_fields.clear();
        for (const ColumnInfo& column : columns) {
            const FieldKind kind = column.autoIncrement ? FieldKind::AutoInc : column.kind;
            m_fields.push_back(
                std::make_unique<DataField>(m_owner, count(), column.name, kind, column.size, FieldRole::Data));
            m_fields.back()->setReadOnly(column.autoIncrement);
            m_fields.back()->setRequired(column.required);
        }
    }
    // Calculated and lookup fields keep -1, which valuesOf turns into NULL.
    m_columns.assign(m_fields.size(), -1);
    for (const auto& field : m_fields) {
        if (!field->isData())
            continue;
        // The first column of the name wins; the position of columns in the result does not
        // matter.
        int found = -1;
        for (int c = 0; c < columns.size(); ++c) {
            if (columns.at(c).name.compare(field->fieldName(), Qt::CaseInsensitive) == 0) {
                found = c;
                break;
            }
        }
        if (found < 0)
            throw AppError(QStringLiteral("%1: '%2' alanı bulunamadı.").arg(m_owner.name(), field->fieldName()));
        m_columns[static_cast<size_t>(field->index())] = found;
    }
}

QVector<QVariant> DataSetFields::valuesOf(const QVector<QVariant>& source) const
{
    QVector<QVariant> values(count());
    // The second bound covers fields that have no entry in m_columns yet; they stay NULL.
    for (int i = 0; i < count() && i < static_cast<int>(m_columns.size()); ++i) {
        const int column = m_columns[static_cast<size_t>(i)];
        if (column >= 0 && column < source.size())
            values[i] = DataField::convert(source.at(column), at(i).kind());
    }
    return values;
}

} // namespace velmora
