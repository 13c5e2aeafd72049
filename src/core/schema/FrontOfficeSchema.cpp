#include "core/schema/SchemaColumns.h"
#include "core/schema/SchemaDefinitions.h"

// The hotel's front-office tables as far as the exchange interface uses them. The front office
// itself owns these tables and has many more columns; a new local database file gets the ones
// below so the program runs on its own. Room numbers are NVARCHAR(15) throughout, as the
// check-in record table keeps them; reservation numbers are INT.

namespace velmora {

using namespace schemacolumns;

namespace {

TableDef santral()
{
    // Every call and wake-up report the exchange sends; posted rows carry AKTARILDI. Before a
    // record is stored its row is looked for by day, extension and time, so that look-up
    // stays one index seek however many calls the day already holds. The call list filters
    // by the dialled number: "%" there counts the numbers in their index, not in the rows.
    return {QStringLiteral("SANTRAL"),
            {identityKey("NO"), datetime("TARIH"), datetime("SAAT"), nvarchar("ICHAT", 10),
             nvarchar("ARANANNO", 20), nvarchar("SURE", 8), integer("KONTUR"), floating("FIYAT"),
             nvarchar("NOTE", 80), bit("AKTARILDI"), nvarchar("KCN", 1), nvarchar("SACIKLAMA", 100)},
            {indexOn("IX_SANTRAL_TARIH", {"TARIH", "ICHAT", "SAAT"}), indexOn("IX_SANTRAL_ICHAT", {"ICHAT", "TARIH"}),
             indexOn("IX_SANTRAL_ARANANNO", {"ARANANNO"}),
             // The call list's order: a page far down is sought, not counted to.
             indexOn("IX_SANTRAL_TARIH_NO", {"TARIH", "NO"})},
            {}};
}

TableDef extensions(const char* name, const char* roomIndex)
{
    // Extensions and their rooms: looked up by extension (calls) and by room (check-in).
    return {QLatin1String(name),
            {key(nvarchar("KODU", 10)), nvarchar("YERI", 30), nvarchar("KULLANICI", 30), nvarchar("NOTE", 50),
             nvarchar("GRUBU", 15), floating("CARPAN")},
            {indexOn(roomIndex, {"YERI"})},
            {}};
}

TableDef folyoisl()
{
    // Folio transactions: call charges, manual transfers and minibar sales.
    return {QStringLiteral("FOLYOISL"),
            {identityKey("COUNTER"), integer("FOLYONO"), nvarchar("KISINO", 1), datetime("TARIH"),
             datetime("SAAT"), nvarchar("DEPT", 5), nvarchar("ENO", 15), nvarchar("NOTE", 30),
             floating("YIYECEK"), floating("ICECEK"), floating("BORC"), nvarchar("YETKILI", 5),
             floating("ADISYON"), nvarchar("DOVIZKODU", 5), floating("DOVIZTUTAR"), nvarchar("IADE", 1),
             floating("RECID"), datetime("TTARIH"), nvarchar("GELIRGRUBU", 5), integer("ILKKNO"),
             floating("INDTUTAR")},
            {indexOn("IX_FOLYOISL_FOLYONO", {"FOLYONO"})},
            {}};
}

TableDef res()
{
    // Reservations: the in-house guest of a room (DURUM 'I'), the telephone switch SANTRAL,
    // and the values the minibar discount is chosen by. The check-in mark SCIN is added by
    // the main window's first show.
    return {QStringLiteral("RES"),
            {key(integer("KNO")), integer("ACENTAID"), integer("ODA"), integer("KISI"), integer("EK"),
             integer("COCUK"), integer("COCUK2"), integer("UCCK"), integer("FCCK"), nvarchar("ODANO", 15),
             nvarchar("MADI1", 100), nvarchar("MUYRUK1", 10), datetime("CITARIHI"), datetime("COUTTARIHI"),
             nvarchar("KONAKLAMA", 10), nvarchar("KYAPAN", 15), nvarchar("DURUM", 1), nvarchar("EK2", 15),
             nvarchar("EK3", 15), nvarchar("CCTYPE", 15), nvarchar("GRUP", 30), integer("RGUEST"),
             smallint("SANTRAL")},
            {indexOn("IX_RES_ODANO_DURUM", {"ODANO", "DURUM"})},
            {}};
}

TableDef cin()
{
    // In-house guests: the source of check-ins and the guest of a manual transfer.
    return {QStringLiteral("CIN"),
            {key(integer("KNO")), nvarchar("ODANO", 15), nvarchar("MADI1", 100), nvarchar("MUYRUK1", 10),
             nvarchar("EK3", 15)},
            {indexOn("IX_CIN_ODANO", {"ODANO"})},
            {}};
}

TableDef odalar()
{
    // Rooms and their housekeeping status; MINIBARDURUM is added by the main window's first show.
    return {QStringLiteral("ODALAR"), {key(nvarchar("ODANO", 15)), nvarchar("DURUM", 10)}, {}, {}};
}

TableDef wakeup()
{
    // Wake-up orders: STATU 1 order, another value above 0 cancellation, 0 sent.
    return {QStringLiteral("WAKEUP"),
            {identityKey("WUPID"), nvarchar("ODANO", 15), datetime("TARIH"), datetime("SAAT"),
             nvarchar("YETKILI", 15), smallint("STATU")},
            {indexOn("IX_WAKEUP_TARIH", {"TARIH", "STATU"})},
            {}};
}

TableDef depart()
{
    // Departments: the revenue group of the telephone department's charges.
    return {QStringLiteral("DEPART"), {key(nvarchar("KODU", 5)), nvarchar("STDGELIRGRUBU", 5)}, {}, {}};
}

TableDef adisyon()
{
    // Minibar checks; the key is the check counter the program draws.
    return {QStringLiteral("ADISYON"),
            {key(integer("FISCOUNTER")), nvarchar("DEPKODU", 5), nvarchar("MASANO", 10), datetime("TARIH"),
             nvarchar("ASAATI", 5), nvarchar("KSAATI", 5), nvarchar("FISNO", 20), nvarchar("GARSONKODU", 5),
             nvarchar("YETKILIKODU", 5), nvarchar("TUR", 10), nvarchar("MUSTERIKODU", 15),
             nvarchar("MUSTERIADI", 100), floating("INDORAN"), floating("INDTOPLAM"), smallint("OACIK"),
             nvarchar("MODANO", 15), smallint("FISLI"), nvarchar("FUNVANI", 100), floating("STOPLAM"),
             floating("TOPLAM")},
            {},
            {}};
}

TableDef adssatir()
{
    // Check lines, summed per revenue group into the folio; numbered like the other line tables.
    return {QStringLiteral("ADSSATIR"),
            {identityKey("COUNTER"), integer("FISCOUNTER"), integer("STOKID"), floating("ADET"),
             floating("BIRIMFIYAT"), floating("TUTAR"), smallint("YAZ"), nvarchar("GARSONKODU", 5),
             smallint("SIP"), floating("INDORAN"), nvarchar("INDID", 15), nvarchar("GGRUP", 5),
             smallint("HHOUR")},
            {indexOn("IX_ADSSATIR_FISCOUNTER", {"FISCOUNTER"})},
            {}};
}

TableDef minibar()
{
    // Minibar products by their two-character code on the exchange. The revenue group GGRUP
    // belongs to STOK only: the minibar statement selects it without a table name.
    return {QStringLiteral("MINIBAR"),
            {identityKey("COUNTER"), nvarchar("KODU", 25), nvarchar("DOVIZKODU", 10), floating("FIYAT"),
             integer("STOKID")},
            {indexOn("IX_MINIBAR_KODU", {"KODU"})},
            {}};
}

TableDef stok()
{
    return {QStringLiteral("STOK"),
            {key(integer("STOKID")), nvarchar("KODU", 25), nvarchar("ADI", 100), nvarchar("TURU", 15),
             nvarchar("GGRUP", 5)},
            {},
            {}};
}

TableDef indtanim()
{
    // Discount definitions; the list columns hold codes matched with LIKE.
    return {QStringLiteral("INDTANIM"),
            {key(integer("INDID")), floating("INDORAN"), datetime("BASTARIH"), datetime("SONTARIH"),
             nvarchar("ACENTA", 250), nvarchar("KAYNAK", 250), nvarchar("DEPART", 250),
             nvarchar("URUNGRUBU", 250), nvarchar("MISGRUBU", 250), nvarchar("REZGRUBU", 50),
             integer("GELISS"), integer("MINGELISS")},
            {},
            {}};
}

TableDef kno()
{
    // The last reservation number: one row, read and incremented when the minibar's follow-up
    // reservation is made, so a new table starts with it.
    return {QStringLiteral("KNO"), {integer("SONNO")}, {}, {QStringLiteral("INSERT INTO KNO (SONNO) VALUES (1)")}};
}

TableDef cari()
{
    // Customer accounts; the contact directory imports the ones it lacks, its columns as wide
    // as the directory's.
    return {QStringLiteral("CARI"),
            {key(integer("CARIID")), nvarchar("UNVANI", 50), nvarchar("ADRES1", 55), nvarchar("ADRES2", 40),
             nvarchar("EMAIL", 50), nvarchar("GSM", 14), nvarchar("FAX", 14), nvarchar("TEL1", 20),
             nvarchar("TEL2", 14), nvarchar("GRUBU", 10), nvarchar("STATUSU", 20)},
            {},
            {}};
}

} // namespace

QList<TableDef> frontOfficeTables()
{
    return {santral(), extensions("ICHAT", "IX_ICHAT_YERI"), extensions("ICHAT2", "IX_ICHAT2_YERI"),
            folyoisl(), res(),     cin(),      odalar(), wakeup(), depart(),
            adisyon(),  adssatir(), minibar(), stok(),   indtanim(), kno(), cari()};
}

QList<TableDef> frontOfficeRunTimeTables()
{
    // As the program's own CREATE statements make them.
    return {{QStringLiteral("SANTRALCIN"),
             {notNull(integer("KNO")), nvarchar("ODANO", 15), nvarchar("MADI", 50), nvarchar("UYRUK", 10)},
             {},
             {}},
            {QStringLiteral("TELTARIFE"),
             {identity("TARIFEID"), nvarchar("ULKEADI", 50), nvarchar("ULKEKODU", 10), floating("FIYAT"),
              nvarchar("DOVIZKODU", 10)},
             {},
             {}},
            {QStringLiteral("EXTRATEL"), {nvarchar("TELNO", 50), floating("CARPAN")}, {}, {}},
            // The exchange records booked, one row each, written in the booking's transaction:
            // the program day of the frame list that held the record and the SHA-1 of its line.
            // A start that finds a booked line without its mark counts them to tell the booked
            // lines from equal ones still to book. Made by the record handlers when missing.
            {QStringLiteral("ISLENENKAYIT"),
             {notNull(datetime("GUN")), notNull(varchar("KAYIT", 40))},
             {indexOn("IX_ISLENENKAYIT_GUN", {"GUN", "KAYIT"})},
             {}}};
}

QList<AddedColumn> frontOfficeRunTimeColumns()
{
    return {{QStringLiteral("RES"), smallint("SCIN")}, {QStringLiteral("ODALAR"), nvarchar("MINIBARDURUM", 10)}};
}

} // namespace velmora
