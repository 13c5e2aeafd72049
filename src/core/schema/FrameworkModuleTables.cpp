// Framework tables the program does not read column by column: the table-schema module names
// them, so that a new database has them with the columns the other programs over it expect.
#include "core/schema/SchemaColumns.h"
#include "core/schema/SchemaDefinitions.h"

namespace velmora {
namespace {

using namespace schemacolumns;

TableDef dovizbozisl()
{
    // Currency exchanged at the desk.
    return {QStringLiteral("DOVIZBOZISL"),
            {identityKey("DOVIZBOZISLID"), datetime("TARIH"), nvarchar("KODU", 5), floating("MIKTAR"),
             floating("KUR"), floating("TUTAR"), nvarchar("ACIKLAMA", 100), nvarchar("KULLANICI", 15), integer("SUBEID")},
            {indexOn("IX_DOVIZBOZISL_TARIH", {"TARIH"})},
            {}};
}

TableDef sbirim()
{
    // Units of measure.
    return {QStringLiteral("SBIRIM"), {identityKey("SBIRIMID"), nvarchar("KODU", 15), nvarchar("ADI", 50)}, {}, {}};
}

TableDef takvim()
{
    // Calendar days with their notes and holidays.
    return {QStringLiteral("TAKVIM"),
            {identityKey("TAKVIMID"), datetime("TARIH"), nvarchar("ACIKLAMA", 100), bit("TATIL")},
            {indexOn("IX_TAKVIM_TARIH", {"TARIH"})},
            {}};
}

TableDef depo()
{
    // Stores of the branches.
    return {QStringLiteral("DEPO"),
            {identityKey("DEPOID"), nvarchar("KODU", 15), nvarchar("ADI", 50), integer("SUBEID")}, {}, {}};
}

TableDef notlar()
{
    // Desktop notes of the users.
    return {QStringLiteral("TBL_NOTLAR"),
            {identityKey("NOTID"), nvarchar("KULLANICI", 15), datetime("TARIH"), nvarchar("BASLIK", 100), ntext("NOTLAR")},
            {},
            {}};
}

TableDef genelbilgi()
{
    return {QStringLiteral("GENELBILGI"),
            {identityKey("GENELBILGIID"), nvarchar("BASLIK", 100), ntext("BILGI"), datetime("TARIH")}, {}, {}};
}

TableDef setup()
{
    return {QStringLiteral("SETUP"),
            {identityKey("SETUPID"), nvarchar("KODU", 50), nvarchar("DEGER", 255)}, {}, {}};
}

TableDef istakip()
{
    // Jobs handed to departments and followed up.
    return {QStringLiteral("ISTAKIP"),
            {identityKey("ISTAKIPID"), datetime("TARIH"), integer("DEPARTMANID"), nvarchar("KONU", 100),
             ntext("ACIKLAMA"), nvarchar("DURUM", 15), nvarchar("KULLANICI", 15), datetime("BITISTARIHI")},
            {},
            {}};
}

TableDef istakipdepartman()
{
    return {QStringLiteral("ISTAKIPDEPARTMAN"),
            {identityKey("DEPARTMANID"), nvarchar("ADI", 50), nvarchar("EMAIL", 100)}, {}, {}};
}

TableDef rtReports()
{
    // The report tool's definitions and categories, one row each, keyed by the braced GUID text.
    QList<ColumnDef> columns{integer("KULLANICI_ID"), integer("SOL"), integer("UST"), integer("GENISLIK"),
                             integer("YUKSEKLIK"), nvarchar("BASLIK", 50), ntext("MESAJ"), bit("SILINDI"),
                             integer("RENK"), integer("GORUNURLUK"), integer("YENI_MI"), datetime("TARIH"),
                             integer("FIRMAID"), integer("STAKIPID"), identity("REPORTID"), integer("REPORTTYPE"),
                             integer("MODULEID"), nvarchar("TITLE", 100), ntext("SQL"), ntext("GRIDDESIGN"),
                             ntext("FRDESIGN"), ntext("PAGEDESIGN"), nvarchar("STYLESNAME", 50),
                             integer("DEFAULTFORMAT"), integer("PARENTID")};
    for (const char* view : {"VIEW1", "VIEW2", "VIEW3", "VIEW4", "VIEW5"})
        columns.append(ntext(view));
    columns.append(integer("ORDERNO"));
    for (const char* title : {"VIEW1_TITLE", "VIEW2_TITLE", "VIEW3_TITLE", "VIEW4_TITLE", "VIEW5_TITLE"})
        columns.append(nvarchar(title, 50));
    columns.append(ntext("PIVOTDESIGN"));
    for (const char* view : {"PIVOT_VIEW1", "PIVOT_VIEW2", "PIVOT_VIEW3", "PIVOT_VIEW4", "PIVOT_VIEW5"})
        columns.append(ntext(view));
    columns += {key(nvarchar("GUID", 50)), nvarchar("MASTERGUID", 50), nvarchar("KEYFIELDS", 50), nvarchar("RPRNAME", 50)};
    // GUID is the key and has its own unique index besides, as databases made by the report
    // tool's upkeep on the server have always had; the tree reads a module's rows by MODULEID.
    return {QStringLiteral("RT_REPORTS"),
            columns,
            {indexOn("IX_RT_REPORTS", {"GUID"}, true), indexOn("IX_RT_REPORTS_MODULEID", {"MODULEID"})},
            {}};
}

TableDef rtUserRights()
{
    // Report rows hidden from user groups.
    return {QStringLiteral("RT_USERRIGHTS"),
            {identityKey("RT_USERRIGHTSID"), notNull(varchar("USERCODE", 15)), notNull(smallint("RIGHTS")),
             integer("REPORTID")},
            {},
            {}};
}

TableDef subefirmalar()
{
    // Companies each branch works for.
    return {QStringLiteral("SUBEFIRMALAR"),
            {identityKey("SUBEFIRMAID"), integer("SUBEID"), nvarchar("FIRMAKODU", 15), nvarchar("FIRMAADI", 100)},
            {},
            {}};
}

TableDef muhHesap()
{
    // Accounts, the source of tHesapKod.
    return {QStringLiteral("MUH_HESAP"),
            {identityKey("HESAPID"), nvarchar("KODU", 30), nvarchar("ADI", 100), integer("SUBEID")},
            {indexOn("IX_MUH_HESAP_KODU", {"KODU"})},
            {}};
}

TableDef faaliyetPlan()
{
    // Activity plan codes, the source of tFaaliyetPlan.
    return {QStringLiteral("FAALIYET_PLAN"),
            {identityKey("FAALIYETID"), nvarchar("KODU", 15), nvarchar("ACIKLAMA", 100), nvarchar("DOVTURU", 5)},
            {},
            {}};
}

} // namespace

QList<TableDef> frameworkModuleTables()
{
    return {dovizbozisl(), sbirim(), takvim(), depo(), notlar(), genelbilgi(), setup(), istakip(), istakipdepartman(),
            rtReports(), rtUserRights(), subefirmalar(), muhHesap(), faaliyetPlan()};
}

} // namespace velmora
