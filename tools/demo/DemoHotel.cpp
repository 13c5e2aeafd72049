/*
 * Fills an empty program database with a small hotel. seed() is the entry: it refuses a database
 * that already has rooms or extensions, makes the tariff table and switches its use on, then runs
 * the four add functions in one atomic block. The rows are computed from the room number and the
 * tables at the top, not drawn at random, so two runs on the same program date give the same
 * hotel. occupied() decides which rooms get a guest, and the revenue groups tie the departments to
 * the minibar stock.
 */
#include "DemoHotel.h"

#include "core/data/TVelmoraDB.h"
#include "core/data/AtomicWork.h"
#include "core/settings/SettingsStore.h"
#include "exchange/data/ExchangeQueries.h"
#include "exchange/records/MinibarSale.h"
#include "exchange/runtime/MainWindowSchema.h"

#include <QDate>

#include <iterator>
#include <string_view>

namespace velmora::demo::DemoHotel {
namespace {

using ExchangeQueries::ColumnValues;
using ExchangeQueries::insertRow;

// As many names as there are occupied rooms: 27 of the 40. With more occupied rooms addRooms would
// start again at the first name.
const char* const GuestNames[] = {
    "Ayşe Yıldırım", "Mehmet Öztürk", "Zeynep Çelik", "Hans Weber",    "Elif Şahin",
    "Mustafa Aydın", "Sophie Martin", "Emre Doğan",   "Gül Kılıç",     "James Carter",
    "Burak Güneş",   "Selin Aksoy",   "Ivan Petrov",  "Deniz Koç",     "Hakan Erdem",
    "Maria Rossi",   "Cem Polat",     "Nur Arslan",   "Ömer Kaya",     "Lena Fischer",
    "Can Yücel",     "Esra Turan",    "Kenji Sato",   "Fatma Uçar",    "Oğuz Bilgin",
    "Anna Nowak",    "Tolga Işık",
};

// The prefix is compared with the start of the dialled number. A number starting with 0049 fits
// "", "0" and "00", and the longest, "00", sets its price at 4.50 a minute.
struct TariffLine {
    const char* name;
    const char* prefix;
    double pricePerMinute;
};

// Longest prefix wins: a number fitting no other line is a local call.
const TariffLine Tariff[] = {
    {"Şehir İçi", "", 0.25},
    {"Şehirlerarası", "0", 0.60},
    {"Cep Telefonu", "05", 1.20},
    {"Yurt Dışı", "00", 4.50},
};

struct Product {
    const char* name;
    double price;
};

// The place in this array gives the product its code and stock id, so a new product belongs at the
// end; one put in the middle would renumber those behind it.
const Product Products[] = {
    {"Su 0,5 L", 15}, {"Maden Suyu", 20},   {"Kola", 35},      {"Meyve Suyu", 30}, {"Bira", 80},
    {"Şarap 187 ml", 150}, {"Çikolata", 45}, {"Fıstık", 60}, {"Bisküvi", 25},
};

const QString TelephoneRevenueGroup = QStringLiteral("TEL");
// Used for both the minibar department and its stock items, so the two stay in one group.
const QString MinibarRevenueGroup = QStringLiteral("MB");

// The table name is joined into the SQL text, so pass a fixed name, as seed() does.
bool isEmpty(TVelmoraDB& db, const QString& table)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt() == 0;
}

// Gives each room its ODALAR and ICHAT rows, and an occupied one also a reservation in RES and a
// guest in CIN, both under the same KNO. The variable guest counts occupied rooms only; names,
// nationality and dates follow it and not the room number.
void addRooms(TVelmoraDB& db, const QDate& programDate)
{
    int guest = 0;
    for (int room = FirstRoom; room < FirstRoom + Rooms; ++room) {
        const QString number = QString::number(room);
        const bool inHouse = occupied(room);
        insertRow(db, QStringLiteral("ODALAR"),
                  {{QStringLiteral("ODANO"), number},
                   {QStringLiteral("DURUM"), inHouse ? QStringLiteral("TEMIZ") : QStringLiteral("KIRLI")}});
        insertRow(db, QStringLiteral("ICHAT"),
                  {{QStringLiteral("KODU"), number}, {QStringLiteral("YERI"), number}, {QStringLiteral("CARPAN"), 1.0}});
        if (!inHouse)
            continue;
        // Room 101 gets 1101 and room 140 gets 1140. The UPDATE after the loop sets SONNO to 1000
        // + 101 + 40 = 1141, above the numbers used here.
        const int folio = 1000 + room;
        const QString name = QString::fromUtf8(GuestNames[guest % std::size(GuestNames)]);
        const QString nationality = guest % 4 == 3 ? QStringLiteral("DE") : QStringLiteral("TR");
        // Arrival is 0 to 2 days back and departure 1 to 4 days ahead, so each stay covers the
        // program date. With guest = 5 it runs from two days before to two days after.
        ColumnValues reservation{{QStringLiteral("KNO"), folio},
                                 {QStringLiteral("ODANO"), number},
                                 {QStringLiteral("MADI1"), name},
                                 {QStringLiteral("MUYRUK1"), nationality},
                                 {QStringLiteral("CITARIHI"), programDate.addDays(-(guest % 3))},
                                 {QStringLiteral("COUTTARIHI"), programDate.addDays(1 + guest % 4)},
                                 {QStringLiteral("KONAKLAMA"), QStringLiteral("BB")},
                                 {QStringLiteral("KYAPAN"), QStringLiteral("DEMO")},
                                 {QStringLiteral("DURUM"), QStringLiteral("I")},
                                 {QStringLiteral("EK2"), QString()},
                                 {QStringLiteral("EK3"), QString()},
                                 {QStringLiteral("CCTYPE"), QString()},
                                 {QStringLiteral("GRUP"), QString()},
                                 {QStringLiteral("RGUEST"), 0}};
        // The string_view makes this a comparison of the text; two plain char pointers would be
        // compared by address.
        for (const char* zero : {"ACENTAID", "ODA", "KISI", "EK", "COCUK", "COCUK2", "UCCK", "FCCK"})
            reservation.append({QLatin1String(zero), zero == std::string_view("KISI") ? 1 : 0});
        insertRow(db, QStringLiteral("RES"), reservation);
        insertRow(db, QStringLiteral("CIN"),
                  {{QStringLiteral("KNO"), folio},
                   {QStringLiteral("ODANO"), number},
                   {QStringLiteral("MADI1"), name},
                   {QStringLiteral("MUYRUK1"), nationality},
                   {QStringLiteral("EK3"), QString()}});
        ++guest;
    }
    // Reservation numbers go on after the guests' (the follow-up room's is made on demand).
    db.executeStatement(QStringLiteral("UPDATE KNO SET SONNO = ?"), {1000 + FirstRoom + Rooms});
}

void addDepartments(TVelmoraDB& db)
{
    const QString telephone = GetConfig(QStringLiteral("Genel"), QStringLiteral("Telefon Departman"), QStringLiteral("07"));
    const QString minibar = MinibarSale::readRecordSettings();
    insertRow(db, QStringLiteral("DEPART"), {{QStringLiteral("KODU"), telephone}, {QStringLiteral("STDGELIRGRUBU"), TelephoneRevenueGroup}});
    // Both codes come from the settings and may be the same. The department is then written once,
    // with the telephone's revenue group.
    if (minibar != telephone)
        insertRow(db, QStringLiteral("DEPART"), {{QStringLiteral("KODU"), minibar}, {QStringLiteral("STDGELIRGRUBU"), MinibarRevenueGroup}});
}

void addTariff(TVelmoraDB& db)
{
    for (const TariffLine& line : Tariff) {
        insertRow(db, QStringLiteral("TELTARIFE"),
                  {{QStringLiteral("ULKEADI"), QString::fromUtf8(line.name)},
                   {QStringLiteral("ULKEKODU"), QString::fromLatin1(line.prefix)},
                   {QStringLiteral("FIYAT"), line.pricePerMinute},
                   {QStringLiteral("DOVIZKODU"), QStringLiteral("TL")}},
                  QStringLiteral("TARIFEID"));
    }
}

// Writes each product twice, joined by STOKID: the first is MB01 in STOK and 01 in MINIBAR, both
// with 501. The code is padded to two digits, so it keeps one width up to 99.
void addProducts(TVelmoraDB& db)
{
    for (int i = 0; i < int(std::size(Products)); ++i) {
        const int stockId = 501 + i;
        const QString code = QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0'));
        insertRow(db, QStringLiteral("STOK"),
                  {{QStringLiteral("STOKID"), stockId},
                   {QStringLiteral("KODU"), QStringLiteral("MB") + code},
                   {QStringLiteral("ADI"), QString::fromUtf8(Products[i].name)},
                   {QStringLiteral("TURU"), QStringLiteral("MINIBAR")},
                   {QStringLiteral("GGRUP"), MinibarRevenueGroup}});
        insertRow(db, QStringLiteral("MINIBAR"),
                  {{QStringLiteral("KODU"), code},
                   {QStringLiteral("DOVIZKODU"), QStringLiteral("TL")},
                   {QStringLiteral("FIYAT"), Products[i].price},
                   {QStringLiteral("STOKID"), stockId}},
                  QStringLiteral("COUNTER"));
    }
}

} // namespace

// Two rooms with a guest, then one without: 101 and 102 are occupied, 103 is empty, 104 is
// occupied again. The range is not checked, so ask only about rooms of the hotel.
bool occupied(int room)
{
    return (room - FirstRoom) % 3 != 2;
}

bool seed(TVelmoraDB& db)
{
    if (!isEmpty(db, QStringLiteral("ODALAR")) || !isEmpty(db, QStringLiteral("ICHAT")))
        return false;
    // As opening the tariff list from the menu makes the table; calls are priced by it.
    MainWindowSchema::addTable(QStringLiteral("SANTRAL"), QStringLiteral("TELTARIFE Tablosu Olusturuldu"),
                               QStringLiteral("TELTARIFE"));
    // Like the table itself, this is done ahead of the atomic block; addTariff needs the table to
    // exist when it inserts.
    SetConfig(QStringLiteral("SANTRAL"), QStringLiteral("TELTARIFE Tablosunu Kullan"), QStringLiteral("1"));
    // Read once, so that the stays are all counted from the same day.
    const QDate programDate = ExchangeQueries::programDate();
    runAtomically(db, QStringLiteral("DEMOHOTEL"), [&] {
        addRooms(db, programDate);
        addDepartments(db);
        addTariff(db);
        addProducts(db);
    });
    return true;
}

} // namespace velmora::demo::DemoHotel
