/*
 * Fills a database for load runs in two independent parts. seed() first completes the schema and
 * then writes rooms, guests, departments and minibar products whose numbers all derive from a loop
 * index, so the rows of different tables fit together. addHistory() bulk-loads old calls and
 * charges through one prepared statement per table, dating them from the program date stored in
 * PTARIH, which must therefore be there before the call. Errors surface as exceptions in both.
 */
#include "support/load/LoadHotel.h"

#include "core/data/TVelmoraDB.h"
#include "core/schema/SchemaDdl.h"
#include "core/schema/SchemaDefinitions.h"

#include <QDate>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <functional>
#include <stdexcept>

namespace velmora::test::LoadHotel {
namespace {

bool tableExists(TVelmoraDB& db, const QString& table)
{
    return !db.scalar(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name=?"), {table}).isNull();
}

bool columnExists(TVelmoraDB& db, const QString& table, const QString& column)
{
    return !db.scalar(QStringLiteral("SELECT name FROM pragma_table_info(?) WHERE name=?"), {table, column}).isNull();
}

// Prepares the statement once and runs it for each n from 0 to rows - 1. values(n) must return its
// values in the order of the placeholders, as they are bound by position.
void insertMany(QSqlDatabase database, const QString& sql, int rows, const std::function<QVariantList(int)>& values)
{
    QSqlQuery query(database);
    if (!query.prepare(sql))
        throw std::runtime_error(query.lastError().text().toStdString());
    for (int n = 0; n < rows; ++n) {
        const QVariantList row = values(n);
        for (int i = 0; i < row.size(); ++i)
            query.bindValue(i, row.at(i));
        if (!query.exec())
            throw std::runtime_error(query.lastError().text().toStdString());
    }
}

} // namespace

// Tables come before columns, because an added column may belong to a table created just above,
// and both come before the rows. Existing tables and columns are skipped, but the rows are
// inserted unconditionally, so call it once per database.
void seed(TVelmoraDB& db)
{
    for (const TableDef& table : frontOfficeRunTimeTables()) {
        if (!tableExists(db, table.name))
            for (const QString& sql : SchemaDdl::createTableStatements(table))
                db.executeStatement(sql);
    }
    for (const AddedColumn& added : frontOfficeRunTimeColumns()) {
        if (!columnExists(db, added.table, added.column.name))
            db.executeStatement(SchemaDdl::addColumnSql(added.table, added.column));
    }
    // Index 0 gives extension and room 101 with guest KNO 6000, index 39 gives 140 and 6039.
    for (int i = 0; i < Rooms; ++i) {
        const QString room = QString::number(FirstRoom + i);
        db.executeStatement(QStringLiteral("INSERT INTO ICHAT (KODU,YERI,CARPAN) VALUES (?,?,1)"), {room, room});
        db.executeStatement(QStringLiteral("INSERT INTO ODALAR (ODANO,DURUM) VALUES (?,'KIRLI')"), {room});
        db.executeStatement(QStringLiteral("INSERT INTO RES (KNO,ODANO,MADI1,DURUM,ACENTAID,EK2,CCTYPE,GRUP,RGUEST) "
                                           "VALUES (?,?,?,'I',0,'','','',0)"),
                            {6000 + i, room, QStringLiteral("Misafir %1").arg(room)});
    }
    db.executeStatement(QStringLiteral("INSERT INTO DEPART (KODU,STDGELIRGRUBU) VALUES ('07','TEL'),('44','MB')"));
    // STOKID ties the two tables together: code 3 becomes stock item 503 and minibar product "03"
    // at 7.5.
    for (int code = 1; code <= 9; ++code) {
        db.executeStatement(QStringLiteral("INSERT INTO STOK (STOKID,ADI,GGRUP) VALUES (?,?,'MB')"),
                            {500 + code, QStringLiteral("Ürün %1").arg(code)});
        db.executeStatement(QStringLiteral("INSERT INTO MINIBAR (KODU,FIYAT,STOKID) VALUES (?,?,?)"),
                            {QStringLiteral("%1").arg(code, 2, 10, QLatin1Char('0')), 2.5 * code, 500 + code});
    }
}

void addHistory(TVelmoraDB& db, int rows, bool onProgramDate)
{
    QSqlDatabase database = db.database();
    // The driver may hand the date over as a QDateTime or as text; of text only the first ten
    // characters, yyyy-MM-dd, are parsed.
    const QVariant stored = db.scalar(QStringLiteral("SELECT TARIH FROM PTARIH"));
    const QDate programDate = stored.typeId() == QMetaType::QDateTime
        ? stored.toDateTime().date()
        : QDate::fromString(stored.toString().left(10), Qt::ISODate);
    if (!programDate.isValid())
        throw std::runtime_error("history: no program date in PTARIH");
    // Without onProgramDate, n = 0 falls on the day before the program date and n = 364 on the
    // 365th day before it; n = 365 starts again at the day before.
    const auto day = [&](int n) {
        return (onProgramDate ? programDate : programDate.addDays(-1 - n % 365))
            .toString(QStringLiteral("yyyy-MM-dd 00:00:00"));
    };
    // Times are stored on the fixed day 1899-12-30. The value n counts seconds: 3725 gives
    // 01:02:05, and after 86400 rows the times repeat.
    const auto time = [](int n) {
        return QStringLiteral("1899-12-30 %1:%2:%3")
            .arg(n / 3600 % 24, 2, 10, QLatin1Char('0'))
            .arg(n / 60 % 60, 2, 10, QLatin1Char('0'))
            .arg(n % 60, 2, 10, QLatin1Char('0'));
    };
    if (!database.transaction())
        throw std::runtime_error("history: no transaction");
    // The final 1 sets AKTARILDI, so these calls count as already posted.
    insertMany(database,
               QStringLiteral("INSERT INTO SANTRAL (TARIH,SAAT,ICHAT,ARANANNO,SURE,KONTUR,FIYAT,AKTARILDI) "
                              "VALUES (?,?,?,?,?,?,?,1)"),
               rows, [&](int n) {
                   // Row 42 is a call from extension 103 to 02120000042 with 17 units at a price
                   // of 17.
                   return QVariantList{day(n), time(n), QString::number(FirstRoom + n % Rooms),
                                       QStringLiteral("0212%1").arg(n, 7, 10, QLatin1Char('0')),
                                       QStringLiteral("00:01:30"), n % 25, double(n % 25)};
               });
    insertMany(database,
               QStringLiteral("INSERT INTO FOLYOISL (FOLYONO,ILKKNO,KISINO,TARIH,SAAT,DEPT,GELIRGRUBU,NOTE,BORC,"
                              "DOVIZKODU,YETKILI) VALUES (?,?,'1',?,?,'07','TEL','eski',?,'TL','Oto.A')"),
               rows, [&](int n) {
                   // Rows 0 to 49 share folio 1000, row 50 opens 1001. Up to 250,000 rows the
                   // folios stay below the 6000 at which the guests of seed() begin.
                   const int folio = 1000 + n / 50; // a stay of fifty charges
                   // Date, time and amount come from the same n as in SANTRAL, so charge n matches
                   // call n.
                   return QVariantList{folio, folio, day(n), time(n), double(n % 25)};
               });
    if (!database.commit())
        throw std::runtime_error("history: commit failed");
}

} // namespace velmora::test::LoadHotel
