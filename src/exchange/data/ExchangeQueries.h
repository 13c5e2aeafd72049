#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <optional>
#include <utility>

namespace velmora {

class TVelmoraDB;

// Small reads and writes the record handlers and the folio posting share. Every value is
// bound; table names come from the program, never from a record.
namespace ExchangeQueries {

// The text as a column of width characters keeps it; an empty text is stored as NULL, as
// the framework's datasets store it.
QVariant fitted(const QString& text, int width);

// The first row of a query, or no value.
std::optional<QVariantList> firstRow(TVelmoraDB& db, const QString& sql, const QVariantList& values = {});

// YERI of the extension in the extension table (ICHAT or ICHAT2); no value when the
// extension is not there.
std::optional<QString> roomOfExtension(TVelmoraDB& db, const QString& extensionTable, const QString& extension);

// A row to insert: each column with its value.
using ColumnValues = QList<std::pair<QString, QVariant>>;

// Inserts a row and returns the new value of identityColumn (empty: none read back).
QVariant insertRow(TVelmoraDB& db, const QString& table, const ColumnValues& row,
                   const QString& identityColumn = QString());

// The helpers of the standard data module the handlers need, each raising AppError while the
// module does not exist. Call them before a booking's transaction begins: they run on the
// main connection, and on the local file a write there would wait for the booking.
QDate programDate();

// For its life programDate() answers with the date read when it began (it raises what that
// read raised). A batch of records holds the file's write lock, so no one changes the date
// meanwhile, and each record need not read it again.
class HeldProgramDate {
public:
    HeldProgramDate();
    ~HeldProgramDate();
    HeldProgramDate(const HeldProgramDate&) = delete;
    HeldProgramDate& operator=(const HeldProgramDate&) = delete;

private:
    std::optional<QDate> m_outer;
};

} // namespace ExchangeQueries
} // namespace velmora
