#pragma once

#include "platform/grid/GridColumn.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace velmora {

class DataField;
class DataSet;

// Lines pasted from a spreadsheet into the rows of a grid's dataset: each line's cells go into
// the new row by their heading or, without headings, into the visible columns in their order.
// A text longer than its field holds is refused, never cut. It holds no widget: the form adds
// and saves the rows.
class PastedRows {
public:
    // data: the grid's dataset; columns: the grid's columns, in their order. The stock rows'
    // STOKID by name and by code are read once, when the table exists.
    PastedRows(DataSet& data, const std::vector<GridColumn>& columns);

    // The field a heading names: by display label, by field name, then by the caption of a
    // column; null for none.
    static DataField* fieldOf(DataSet* data, const std::vector<GridColumn>& columns, const QString& heading);
    // The headings among the first count that name no field, as "[A], [B]".
    QString missingHeadings(const QStringList& headings, int count) const;
    // The cells into the dataset's current row, by headings when given. "Stok Adı" and
    // "Stok Kodu" over STOKID are looked up in the stock rows (left NULL when none matches).
    void fill(const QStringList* headings, const QStringList& cells) const;

private:
    DataSet& m_data;
    const std::vector<GridColumn>& m_columns;
    QHash<QString, QVariant> m_stockByName;
    QHash<QString, QVariant> m_stockByCode;
};

} // namespace velmora
