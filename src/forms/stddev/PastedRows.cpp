/*
 * Writes pasted cells into the current row of a dataset. The constructor reads the stock table
 * once into two lookup tables, by name and by code, which fill uses to turn a stock name or code
 * into its STOKID. fieldOf resolves headings for both missingHeadings and fill, so a heading
 * reported as missing is the same one that fill skips. The dataset and the column list are held by
 * reference and must outlive the object.
 */
#include "forms/stddev/PastedRows.h"

#include "core/data/TDDSet.h"
#include "core/datamodule/SqlHelpers.h"
#include "core/schema/SchemaInstaller.h"
#include "platform/Errors.h"
#include "platform/dataset/DataSet.h"

namespace velmora {

namespace {

const QString kStokAdi = QStringLiteral("Stok Adı");
const QString kStokKodu = QStringLiteral("Stok Kodu");

void setCell(DataField& field, const QString& cell)
{
    // Checked before the value is set, so a refused cell leaves the field as it was. A text field
    // of size 0 has no limit here.
    if (FieldKinds::isText(field.kind()) && field.size() > 0 && cell.size() > field.size())
        throw AppError(QStringLiteral("%1 alanı en çok %2 karakter alır; hücrede %3 karakter var.")
                           .arg(field.fieldName())
                           .arg(field.size())
                           .arg(cell.size()));
    field.setValue(cell);
}

} // namespace

PastedRows::PastedRows(DataSet& data, const std::vector<GridColumn>& columns)
    : m_data(data)
    , m_columns(columns)
{
    // On each early return the lookup tables stay empty, and fill then finds no stock row.
    if (!TableExists(QStringLiteral("STOK")))
        return;
    TDDSet rows;
    TDDSet* query = &rows;
    if (!OpenQueryDataSet(query, QStringLiteral("SELECT * FROM STOK")))
        return;
    const DataField* id = rows.findField(QStringLiteral("STOKID"));
    const DataField* name = rows.findField(QStringLiteral("ADI"));
    const DataField* code = rows.findField(QStringLiteral("KODU"));
    if (!id)
        return;
    for (rows.first(); !rows.eof(); rows.next()) {
        // The first row of a name or code is the one found.
        if (name && !m_stockByName.contains(name->asString()))
            m_stockByName.insert(name->asString(), id->value());
        if (code && !m_stockByCode.contains(code->asString()))
            m_stockByCode.insert(code->asString(), id->value());
    }
}

DataField* PastedRows::fieldOf(DataSet* data, const std::vector<GridColumn>& columns, const QString& heading)
{
    if (!data)
        return nullptr;
    // Display labels are tried on all fields before any field name, so a label wins over another
    // field's name. The label and caption comparisons are case-sensitive.
    for (int i = 0; i < data->fieldCount(); ++i) {
        if (data->field(i).displayLabel() == heading)
            return &data->field(i);
    }
    if (DataField* named = data->findField(heading))
        return named;
    for (const GridColumn& column : columns) {
        if (column.caption == heading)
            return data->findField(column.fieldName);
    }
    return nullptr;
}

QString PastedRows::missingHeadings(const QStringList& headings, int count) const
{
    QString missing;
    for (int j = 0; j < count && j < headings.size(); ++j) {
        if (!fieldOf(&m_data, m_columns, headings.at(j)))
            missing += QStringLiteral(", [") + headings.at(j) + u']';
    }
    // Each entry was added with a comma in front; this takes off the first one. With nothing
    // missing the result stays empty.
    return missing.mid(1);
}

void PastedRows::fill(const QStringList* headings, const QStringList& cells) const
{
    if (headings) {
        // Stops at the shorter list: surplus cells are dropped, and fields without a cell are not
        // touched.
        for (int j = 0; j < cells.size() && j < headings->size(); ++j) {
            const QString& heading = headings->at(j);
            DataField* field = fieldOf(&m_data, m_columns, heading);
            if (!field)
                continue;
            // With "Stok Adı" over STOKID, a cell naming the stock row with STOKID 42 stores 42,
            // not the text. If both stock headings are present, the later one that matches wins.
            if (field->fieldName().compare(QLatin1String("STOKID"), Qt::CaseInsensitive) == 0
                && (heading == kStokAdi || heading == kStokKodu)) {
                const QVariant id = (heading == kStokAdi ? m_stockByName : m_stockByCode).value(cells.at(j));
                if (!id.isNull())
                    field->setValue(id);
                continue;
            }
            setCell(*field, cells.at(j));
        }
        return;
    }
    qsizetype next = 0;
    for (const GridColumn& column : m_columns) {
        if (next >= cells.size())
            break;
        if (!column.visible)
            continue;
        if (DataField* field = m_data.findField(column.fieldName))
            setCell(*field, cells.at(next));
        // A visible column uses up its cell even when it has no field, while a hidden one uses
        // none. With A visible, B hidden and C visible, the cells x, y go to A and C.
        ++next;
    }
}

} // namespace velmora
