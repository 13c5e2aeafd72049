/*
 * Gives the record handlers small database helpers and a program date that can be pinned for a
 * while. Reads go through firstRow and inserts through the RowChange that insertRow fills.
 * programDate asks FSDM unless a HeldProgramDate has stored a date in the shared variable.
 */
#include "exchange/data/ExchangeQueries.h"

#include "core/data/TVelmoraDB.h"
#include "core/datamodule/TFSDM.h"
#include "platform/Errors.h"

namespace velmora::ExchangeQueries {

// The null still carries the string type. A longer text is cut, so "ABCDE" with width 3 gives
// "ABC".
QVariant fitted(const QString& text, int width)
{
    if (text.isEmpty())
        return QVariant(QMetaType(QMetaType::QString));
    return text.left(width);
}

std::optional<QVariantList> firstRow(TVelmoraDB& db, const QString& sql, const QVariantList& values)
{
    const QueryResult result = db.execute(sql, values);
    if (result.rows.empty())
        return std::nullopt;
    return QVariantList(result.rows.front().begin(), result.rows.front().end());
}

std::optional<QString> roomOfExtension(TVelmoraDB& db, const QString& extensionTable, const QString& extension)
{
    const std::optional<QVariantList> row = firstRow(
        db, QStringLiteral("SELECT YERI FROM ") + extensionTable + QStringLiteral(" WHERE KODU = ?"), {extension});
    if (!row)
        return std::nullopt;
    return row->value(0).toString();
}

QVariant insertRow(TVelmoraDB& db, const QString& table, const ColumnValues& row, const QString& identityColumn)
{
    RowChange change;
    change.kind = RowChange::Kind::Insert;
    change.table = table;
    for (const auto& [column, value] : row) {
        change.columns.append(column);
        change.values.append(value);
    }
    change.autoIncrementColumn = identityColumn;
    return db.writeRow(change);
}

namespace {

std::optional<QDate> held;

} // namespace

QDate programDate()
{
    if (held)
        return *held;
    if (!FSDM)
        throw AppError(QStringLiteral("Standart veri modülü oluşturulmadı; program tarihi okunamıyor."));
    return FSDM->ProgramDate();
}

// Saves the outer value before replacing it, so nested holders unwind in order. An inner holder
// gets the outer one's date, because programDate() then answers from held. If the read raises,
// held is unchanged.
HeldProgramDate::HeldProgramDate()
    : m_outer(held)
{
    held = programDate();
}

HeldProgramDate::~HeldProgramDate()
{
    held = m_outer;
}

} // namespace velmora::ExchangeQueries
