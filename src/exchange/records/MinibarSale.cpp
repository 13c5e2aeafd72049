/*
 * Turns one minibar record into a check, its lines and folio charges. book() first gathers the
 * department, program date and time, then fills a shared Sale step by step inside one atomic
 * block: the room, the folio with its discount and, once MinibarBooking has worked out the
 * amounts, the check's counter and number. The insert helpers only read that Sale, so they must
 * run after the fields they store are set. A discount, price or amount that cannot be booked
 * raises AppError instead of being corrected, which ends the whole sale.
 */
#include "exchange/records/MinibarSale.h"

#include "core/data/TVelmoraDB.h"
#include "core/data/AtomicWork.h"
#include "core/settings/SettingsStore.h"
#include "core/datamodule/SqlHelpers.h"
#include "exchange/data/ExchangeQueries.h"
#include "exchange/data/TFDM.h"
#include "exchange/records/MinibarBooking.h"
#include "exchange/records/MinibarRecord.h"
#include "platform/Clock.h"
#include "platform/Errors.h"

#include <cmath>

namespace velmora {

using namespace ExchangeQueries;

namespace {

// The folio a sale goes to and the discount chosen for it.
struct SaleFolio {
    // Kept as the QVariant the query gave, so the folio row gets it unconverted; null when
    // followUpFolio finds no reservation.
    QVariant number; // KNO
    QString guestName;
    // In percent, 0 to 100. It stays 0, with an empty discountId, when no definition matches or
    // the sale goes to the follow-up folio.
    double discountRate = 0;
    QString discountId;
};

// What every row of one sale carries.
struct Sale {
    QString department;
    QDate programDate;
    QTime minute; // the time now, to the minute
    QString room;
    SaleFolio folio;
    // Ties the rows of the sale together: ADISYON and ADSSATIR carry it as FISCOUNTER, FOLYOISL as
    // ADISYON.
    qint64 checkCounter = 0;
    QString checkNumber;
};

// The best discount of INDTANIM for the guest's reservation in the department. The product
// group is not known yet when it is chosen, so one discount serves every product of a record.
void chooseDiscount(TVelmoraDB& db, const QVariantList& guest, const QString& department, const QDate& programDate,
                    SaleFolio* folio)
{
    // arg() replaces only the %1 in the middle, so 12 becomes "%12%". An empty value becomes "%%",
    // which matches any text but not NULL.
    const QString like = QStringLiteral("%%1%");
    // The positions in guest follow the SELECT in saleFolio: 2 ACENTAID, 3 EK2, 4 CCTYPE, 5 GRUP,
    // 6 RGUEST. Reordering those columns would change the discount conditions here without an
    // error.
    const QVariant returnGuest = guest.value(6);
    // A NULL in ACENTA, KAYNAK, MISGRUBU or REZGRUBU sets no condition on the guest. The
    // descending order with TOP 1 takes the highest rate: of 10 and 15 matching, 15 is used.
    const std::optional<QVariantList> row = firstRow(
        db,
        QStringLiteral("SELECT TOP 1 ISNULL(INDORAN,0) AS INDORAN,INDID FROM INDTANIM WHERE BASTARIH<=? AND SONTARIH>=?"
                       " AND ((ACENTA IS NULL) OR (ACENTA LIKE (?))) AND ((KAYNAK IS NULL) OR (KAYNAK LIKE (?)))"
                       " AND DEPART LIKE(?) AND URUNGRUBU LIKE (?) AND ((MISGRUBU IS NULL) OR (MISGRUBU LIKE (?)))"
                       " AND ((REZGRUBU IS NULL) OR (REZGRUBU=?) OR (REZGRUBU = ?))"
                       " AND ((GELISS=0) OR (GELISS IS NULL) OR (MINGELISS<?) OR (GELISS=?)) ORDER BY INDORAN DESC"),
        {programDate, programDate, like.arg(guest.value(2).toString()), like.arg(guest.value(3).toString()),
         like.arg(department), QStringLiteral("%%"), like.arg(guest.value(4).toString()), QString(QLatin1String("")),
         guest.value(5).toString(), returnGuest, returnGuest});
    if (row) {
        // A rate outside 0 to 100 would charge more than the sale or credit the folio.
        bool ok = false;
        // The query has already turned a NULL rate into 0. isfinite is needed beside the range
        // test because NaN passes both comparisons; 0 and 100 themselves are accepted.
        const double rate = row->value(0).toDouble(&ok);
        if (!ok || !std::isfinite(rate) || rate < 0 || rate > 100)
            throw AppError(QStringLiteral("Minibar indirimi geçersiz (İndirim %1): %2. İndirim tanımı düzeltilince satış işlenir.")
                               .arg(row->value(1).toString(), row->value(0).toString()));
        folio->discountRate = rate;
        folio->discountId = MinibarBooking::discountId(row->value(1).toString());
    }
}

// The in-house reservation of the follow-up room, made first when there is none. KNO is
// locked before the look-up, so two workstations cannot both make it, nor take one number.
QVariant followUpFolio(TVelmoraDB& db, const QString& followUpRoom, const QDate& programDate)
{
    const QString reservation = QStringLiteral("SELECT KNO FROM RES WHERE DURUM='I' AND ODANO=?");
    // Changes no value: the update is there for its lock, which lasts until the surrounding
    // transaction ends. Moving it below the look-up would let two workstations both find no
    // reservation.
    db.executeStatement(QStringLiteral("UPDATE KNO SET SONNO=SONNO"));
    if (!firstRow(db, reservation, {followUpRoom})) {
        const std::optional<QVariantList> last = firstRow(db, QStringLiteral("SELECT SONNO FROM KNO"));
        if (!last || last->value(0).isNull())
            throw AppError(QStringLiteral("Rezervasyon numarası okunamadı: KNO tablosunda SONNO yok."));
        // The reservation takes the number as read, and the counter then moves past it: SONNO 500
        // gives reservation 500 and leaves 501 for the next one.
        const QVariant number = last->value(0);
        db.executeStatement(QStringLiteral("UPDATE KNO SET SONNO=SONNO+1"));
        ColumnValues reservationRow{{QStringLiteral("KNO"), number}};
        for (const char* zero : {"ACENTAID", "ODA", "KISI", "EK", "COCUK", "COCUK2", "UCCK", "FCCK"})
            reservationRow.append({QLatin1String(zero), 0});
        // A stay of one night from the program date. ODANO and DURUM 'I' are what the look-up
        // filters on, so the read below and later sales find this row again.
        reservationRow += ColumnValues{
            {QStringLiteral("ODANO"), fitted(followUpRoom, 15)},
            {QStringLiteral("MADI1"), fitted(MinibarBooking::followUpReservationName(programDate), 100)},
            {QStringLiteral("CITARIHI"), programDate},
            {QStringLiteral("COUTTARIHI"), programDate.addDays(1)},
            {QStringLiteral("KONAKLAMA"), QStringLiteral("SOLD")},
            {QStringLiteral("KYAPAN"), QStringLiteral("MINIBAR")},
            {QStringLiteral("DURUM"), QStringLiteral("I")}};
        insertRow(db, QStringLiteral("RES"), reservationRow);
    }
    // Read back in both cases, so the caller gets KNO as RES holds it, whether the row was just
    // made or stood there before.
    const std::optional<QVariantList> row = firstRow(db, reservation, {followUpRoom});
    return row ? row->value(0) : QVariant();
}

// Ends the sale by exception; shown is the rejected value as the message displays it. Since it
// never returns, unitPriceOf needs no fallback price after calling it.
[[noreturn]] void refusePrice(const QString& code, const QString& shown)
{
    throw AppError(QStringLiteral("Minibar ürününün fiyatı geçersiz (Kodu %1): %2. Ürünler listesinde düzeltilince satış işlenir.")
                       .arg(code, shown));
}

// A unit price is a number of at least 0; anything else would book a sale at a price nobody
// set (free, a credit to the folio, or no amount at all), so the sale waits for it.
double unitPriceOf(const QString& code, const QVariant& value)
{
    // Tested before the conversion, since a null QVariant of a numeric type can convert to 0 and
    // would pass as a free product.
    if (value.isNull())
        refusePrice(code, QStringLiteral("(boş)"));
    bool ok = false;
    const double price = value.toDouble(&ok);
    if (!ok || !std::isfinite(price) || price < 0)
        refusePrice(code, value.typeId() == QMetaType::Double ? QString::number(price) : value.toString());
    return price;
}

// A code without a row gives nullopt, and book() goes on without a check line for it; a known code
// with an invalid price raises instead. Through the INNER JOIN, a MINIBAR row whose STOKID is not
// in STOK counts as unknown too.
std::optional<MinibarProduct> productOf(TVelmoraDB& db, const QString& code)
{
    const std::optional<QVariantList> row = firstRow(
        db,
        QStringLiteral("SELECT STOK.ADI AS URUNADI,STOK.STOKID AS URUNKODU,GGRUP,MINIBAR.FIYAT FROM MINIBAR"
                       " INNER JOIN STOK ON STOK.STOKID=MINIBAR.STOKID WHERE MINIBAR.KODU=?"),
        {code});
    if (!row)
        return std::nullopt;
    return MinibarProduct{row->value(0).toString(), row->value(1), row->value(2).toString(), unitPriceOf(code, row->value(3))};
}

// The in-house guest of the sale's room with the discount, else the follow-up folio.
SaleFolio saleFolio(TVelmoraDB& db, const Sale& sale, const QString& followUpRoom)
{
    SaleFolio folio;
    // Without an ORDER BY, the database decides which reservation comes first when several
    // in-house ones share the room.
    const std::optional<QVariantList> guest = firstRow(
        db,
        QStringLiteral("SELECT KNO,MADI1,ACENTAID,EK2,CCTYPE,GRUP,ISNULL(RGUEST,0) AS RGUEST FROM RES"
                       " WHERE DURUM='I' and ODANO=?"),
        {sale.room});
    if (guest) {
        folio.number = guest->value(0);
        folio.guestName = guest->value(1).toString();
        chooseDiscount(db, *guest, sale.department, sale.programDate, &folio);
    } else {
        folio.number = followUpFolio(db, followUpRoom, sale.programDate);
        folio.guestName = MinibarBooking::FollowUpGuestName;
    }
    return folio;
}

// Writes the head of the check with the totals MinibarBooking worked out. ASAATI and KSAATI get
// the same minute as text: a sale at 14:37:52 is stored as 14:37 in both.
void insertCheck(TVelmoraDB& db, const Sale& sale, const MinibarBooking& booking)
{
    const QString minute = sale.minute.toString(QStringLiteral("HH:mm"));
    insertRow(db, QStringLiteral("ADISYON"),
              {{QStringLiteral("FISCOUNTER"), sale.checkCounter},
               {QStringLiteral("DEPKODU"), fitted(sale.department, 5)},
               {QStringLiteral("MASANO"), fitted(MinibarBooking::tableText(sale.department), 10)},
               {QStringLiteral("TARIH"), sale.programDate},
               {QStringLiteral("ASAATI"), minute},
               {QStringLiteral("KSAATI"), minute},
               {QStringLiteral("FISNO"), fitted(sale.checkNumber, 20)},
               {QStringLiteral("GARSONKODU"), MinibarBooking::Staff},
               {QStringLiteral("YETKILIKODU"), MinibarBooking::Staff},
               {QStringLiteral("TUR"), MinibarBooking::Kind},
               {QStringLiteral("MUSTERIKODU"), fitted(sale.folio.number.toString(), 15)},
               {QStringLiteral("MUSTERIADI"), fitted(sale.folio.guestName, 100)},
               {QStringLiteral("INDORAN"), booking.discountRate()},
               {QStringLiteral("INDTOPLAM"), booking.discountTotal()},
               {QStringLiteral("OACIK"), 0},
               {QStringLiteral("MODANO"), fitted(sale.room, 15)},
               {QStringLiteral("FISLI"), 1},
               {QStringLiteral("FUNVANI"), QStringLiteral("0")},
               {QStringLiteral("STOPLAM"), booking.subtotal()},
               {QStringLiteral("TOPLAM"), booking.total()}});
}

// line.product must be set, as it is dereferenced unchecked; book() skips the lines of unknown
// products.
void insertCheckLine(TVelmoraDB& db, const Sale& sale, const MinibarBooking& booking, const MinibarCheckLine& line)
{
    insertRow(db, QStringLiteral("ADSSATIR"),
              {{QStringLiteral("FISCOUNTER"), sale.checkCounter},
               {QStringLiteral("STOKID"), line.product->stockId},
               {QStringLiteral("ADET"), line.item.quantity},
               {QStringLiteral("BIRIMFIYAT"), line.product->unitPrice},
               {QStringLiteral("TUTAR"), line.amount()},
               {QStringLiteral("YAZ"), 1},
               {QStringLiteral("GARSONKODU"), MinibarBooking::Staff},
               {QStringLiteral("SIP"), 0},
               {QStringLiteral("INDORAN"), booking.discountRate()},
               {QStringLiteral("INDID"), fitted(sale.folio.discountId, 15)},
               {QStringLiteral("GGRUP"), fitted(line.product->revenueGroup, 5)},
               {QStringLiteral("HHOUR"), 0}},
              QStringLiteral("COUNTER"));
}

// One charge per revenue group: the discounted sum, its discount, the check as document.
void insertFolioRow(TVelmoraDB& db, const Sale& sale, const MinibarFolioRow& row)
{
    // BORC and DOVIZTUTAR get the same amount, so no currency conversion takes place. ENO and
    // ADISYON lead from the charge back to its check.
    insertRow(db, QStringLiteral("FOLYOISL"),
              {{QStringLiteral("FOLYONO"), sale.folio.number},
               {QStringLiteral("TARIH"), sale.programDate},
               {QStringLiteral("SAAT"), sale.minute},
               {QStringLiteral("KISINO"), QStringLiteral("1")},
               {QStringLiteral("DEPT"), fitted(sale.department, 5)},
               {QStringLiteral("ENO"), fitted(sale.checkNumber, 15)},
               {QStringLiteral("NOTE"), fitted(MinibarBooking::folioNote(sale.room), 30)},
               {QStringLiteral("YIYECEK"), 0.0},
               {QStringLiteral("ICECEK"), 0.0},
               {QStringLiteral("BORC"), row.charge},
               {QStringLiteral("YETKILI"), MinibarBooking::Staff},
               {QStringLiteral("ADISYON"), static_cast<double>(sale.checkCounter)},
               {QStringLiteral("DOVIZKODU"), MinibarBooking::Currency},
               {QStringLiteral("DOVIZTUTAR"), row.charge},
               {QStringLiteral("IADE"), QString(QLatin1String(""))},
               {QStringLiteral("GELIRGRUBU"), fitted(row.revenueGroup, 5)},
               {QStringLiteral("INDTUTAR"), row.discount},
               {QStringLiteral("ILKKNO"), sale.folio.number}},
              QStringLiteral("COUNTER"));
}

} // namespace

// The module is kept by reference and must outlive this object.
MinibarSale::MinibarSale(TFDM& module)
    : m_module(module)
{
}

// An exception from the atomic block passes on to the caller and no day lines are returned. When
// one reaches RecordDispatcher, the record stays pending and is tried again.
QStringList MinibarSale::book(const MinibarRecord& record)
{
    // Parsed first, so a record without a complete group reads no settings, opens no transaction
    // and draws no counter.
    const QList<MinibarConsumption> items = record.items();
    if (items.isEmpty())
        return {};
    Sale sale;
    // Read on the main connection before the transaction begins.
    sale.department = readRecordSettings();
    sale.programDate = ExchangeQueries::programDate();
    // The clock is read once, so the check, the folio rows and the day lines of a sale cannot fall
    // into different minutes.
    const QTime now = Clock::instance().now().time();
    sale.minute = QTime(now.hour(), now.minute());

    TVelmoraDB& db = m_module.DB;
    QStringList dayLines;
    runAtomically(db, QStringLiteral("MINIBARSALE"), [&] {
        // An extension without a room gives an empty room, not an error; the sale goes on with it.
        sale.room = roomOfExtension(db, QStringLiteral("ICHAT"), record.extension).value_or(QString());
        sale.folio = saleFolio(db, sale, m_module.settings.followUpRoom);
        // The discount rate goes into the booking, so the folio must be chosen before this.
        // Products are looked up through the same connection as the rest of the sale.
        const MinibarBooking booking(items, sale.folio.discountRate,
                                     [&db](const QString& code) { return productOf(db, code); });
        // A finite price can still give an infinite amount: 1e308 taken nine times exceeds the
        // largest double, about 1.8e308.
        for (const MinibarCheckLine& line : booking.lines()) {
            if (line.product && !std::isfinite(line.amount()))
                refusePrice(line.item.productCode, QString::number(line.product->unitPrice));
        }
        // Finite lines can overflow when added up, as two of 1e308 do, so the sums are tested as
        // well.
        if (!std::isfinite(booking.subtotal()) || !std::isfinite(booking.total()))
            throw AppError(QStringLiteral("Minibar satışının tutarı hesaplanamadı: %1").arg(record.consumption));
        // Both counters are drawn only after the amounts have passed, and before the inserts that
        // store them.
        sale.checkCounter = NextCounter(QStringLiteral("ADISYON"), db);
        // Each department numbers its checks by its own counter: department 44 uses
        // ADISYONFISNO44.
        sale.checkNumber = QString::number(NextCounter(QStringLiteral("ADISYONFISNO") + sale.department, db));
        insertCheck(db, sale, booking);
        // A product that was not found gets no check line but still its day line, so the returned
        // list matches the record group by group.
        for (const MinibarCheckLine& line : booking.lines()) {
            if (line.product)
                insertCheckLine(db, sale, booking, line);
            dayLines.append(booking.dayLine(now, sale.room, sale.folio.guestName, line));
        }
        for (const MinibarFolioRow& row : booking.folioRows())
            insertFolioRow(db, sale, row);
    });
    return dayLines;
}

// Falls back to MinibarDepartmentDefault when the setting is absent. book() calls it outside its
// atomic block, and the result also selects the check number's counter.
QString MinibarSale::readRecordSettings()
{
    return GetConfig(QStringLiteral("Minibar"), QStringLiteral("Minibar Departman Kodu"), MinibarDepartmentDefault);
}

} // namespace velmora
