#include "core/schema/SchemaColumns.h"
#include "core/schema/SchemaDefinitions.h"

namespace velmora {

using namespace schemacolumns;

namespace {

// Key columns come first: the framework's table repair creates a table from its first column.

TableDef sayaclar()
{
    // Counters of SPREADID2 (ids by table name) and of NextCounter (document series).
    return {QStringLiteral("SAYACLAR"), {key(nvarchar("TABLENAME", 50)), integer("SIRANO")}, {}, {}};
}

TableDef config()
{
    // Settings; read by program, section and key at every turn. No unique key: two
    // workstations may insert the same missing setting at once.
    return {QStringLiteral("CONFIG"),
            {identityKey("CONFIGID"), nvarchar("PROGNAME", 50), nvarchar("SECTIONSTR", 200),
             nvarchar("KEYNAME", 200), nvarchar("VALUESTR", 200), smallint("TYPES"),
             nvarchar("ALTERNATIVES", 255)},
            {indexOn("IX_CONFIG_KEYNAME", {"PROGNAME", "SECTIONSTR", "KEYNAME"})},
            {}};
}

TableDef logTable()
{
    // Audit rows of the datasets and of WriteAuditLog; listed through the view LOGLISTESI.
    return {QStringLiteral("LOG"),
            {identityKey("LOGID"), datetime("TARIH"), nvarchar("SAAT", 11), nvarchar("USER", 15),
             nvarchar("ISLEM", 50), nvarchar("TABLE", 50), nvarchar("KAYITNO", 25),
             nvarchar("DEGISIKLIK", 100), ntext("ICERIK1")},
            {indexOn("IX_LOG_TARIH", {"TARIH", "SAAT"})},
            {}};
}

TableDef ptarih()
{
    // The hotel's business date: one row, written by ProgramDate when the table is empty.
    return {QStringLiteral("PTARIH"), {key(datetime("TARIH"))}, {}, {}};
}

TableDef erisim()
{
    return {QStringLiteral("ERISIM"),
            {identityKey("ERISIMID"), integer("USERID"), integer("SUBEID"), datetime("TARIH"),
             datetime("SAAT"), nvarchar("STATU", 1)},
            {},
            {}};
}

TableDef otel()
{
    return {QStringLiteral("OTEL"),
            {key(nvarchar("OTEL", 50)), integer("ODASAYI"), integer("KISISAYI"), nvarchar("UNVAN", 250),
             nvarchar("ADRES", 250), nvarchar("VD", 30), nvarchar("VDNO", 15), nvarchar("YETKILI", 20),
             nvarchar("TEL", 20), nvarchar("FAX", 50), nvarchar("CEP", 20), nvarchar("OTELADI", 50)},
            {},
            {}};
}

TableDef tdmenu()
{
    return {QStringLiteral("TDMENU"),
            {identityKey("MENUID"), nvarchar("FORMADI", 50), nvarchar("CAPTION", 200), integer("USTMENU"),
             nvarchar("TUR", 15), nvarchar("KOMUT", 200)},
            {},
            {}};
}

TableDef tdconnstr()
{
    return {QStringLiteral("TDCONNSTR"),
            {identityKey("TDCONNSTRID"), nvarchar("DEFAULTSTR", 250), nvarchar("CONNSTR", 250),
             nvarchar("ADI", 50), nvarchar("DBNAME", 50)},
            {},
            {}};
}

TableDef user()
{
    // Users and groups (YGRUBU 1). The columns of the data module's user dataset and those the
    // login reads; the columns the login adds itself behind its own markers (DEPARTID,
    // MUHONAY, USERGRUPID, COKLUCALISMA, MASRAFMERKEZLERI) are left to it. SIFRESIFRELI is
    // present, so changed passwords are stored scrambled (three characters for each one typed).
    return {QStringLiteral("USER"),
            {key(nvarchar("KODU", 15)), nvarchar("ADI", 30), nvarchar("GOREVI", 15), nvarchar("DEPT", 15),
             nvarchar("SIFRESI", 60), bit("SIFRESIFRELI"), smallint("YETKISI"), nvarchar("DIL", 15),
             nvarchar("GRUBU", 15), nvarchar("SKODU", 10), integer("SUBEID"), bit("YGRUBU"),
             integer("DEPOID"), identity("USERID"), smallint("DEZORO"), smallint("STOK"),
             smallint("SANTRAL"), smallint("POS"), smallint("MUHASEBE"), smallint("PERSONEL"),
             smallint("NEVRA"), smallint("RAPORLAR"), smallint("SATINALMA"), smallint("TICSET"),
             smallint("HALVENTO")},
            {},
            {}};
}

TableDef userd()
{
    // Rights: nine switches per user or group and form caption (" MENU" rows for menus).
    return {QStringLiteral("USERD"),
            {identityKey("USERDID"), integer("USERID"), nvarchar("FGRUBU", 15), nvarchar("KODU", 15),
             nvarchar("FORM", 100), bit("LISTE"), bit("EKLE"), bit("YENILE"), bit("SIL"), bit("SEC"),
             bit("COGALT"), bit("YAZDIR"), bit("RAPOR"), bit("DETAY")},
            {indexOn("IX_USERD_KODU_FORM", {"KODU", "FORM"})},
            {}};
}

TableDef doviz()
{
    return {QStringLiteral("DOVIZ"), {key(nvarchar("KODU", 5)), nvarchar("ADI", 25)}, {}, {}};
}

TableDef dovizisl()
{
    // Exchange rates, one row per currency and day. The rate entry dataset names its
    // auto-increment key DOVIZISLID, so that is the key here.
    return {QStringLiteral("DOVIZISL"),
            {identityKey("DOVIZISLID"), datetime("TARIH"), nvarchar("KODU", 5), floating("KUR1"),
             floating("KUR2"), floating("KUR3"), floating("KUR4"), floating("MBDOVSATIS"),
             floating("MBEFALIS"), floating("MBEFSATIS")},
            {indexOn("IX_DOVIZISL_KODU_TARIH", {"KODU", "TARIH"})},
            {}};
}

TableDef subeler()
{
    return {QStringLiteral("SUBELER"),
            {key(integer("SUBEID")), nvarchar("SUBEKODU", 15), nvarchar("SUBEADI", 150),
             nvarchar("HOTELCONNSTR", 500)},
            {},
            {}};
}

TableDef mesaj()
{
    // Messages between users. The rows carry no key of their own, so they get a numbered one.
    return {QStringLiteral("MESAJ"),
            {identityKey("MESAJID"), smallint("OKUNDU"), notNull(nvarchar("GONDEREN", 5)),
             notNull(nvarchar("ALAN", 5)), ntext("MESAJ"), datetime("TARIH")},
            {},
            {}};
}

TableDef langdict()
{
    // The translation dictionary: TR holds the folded Turkish key, each language column its
    // translation; a language without a column gets one when it is first loaded. A database
    // made without the unique index LANGDICT_IDX gets it at start (the dictionary's own
    // preparation); the writers never insert a key that exists.
    IndexDef keys = indexOn("LANGDICT_IDX", {"APPNAME", "TYPE", "TR"}, true);
    keys.ignoreDuplicateKeys = true;
    return {QStringLiteral("LANGDICT"),
            {identityKey("ID"), nvarchar("APPNAME", 20), smallint("TYPE"), nvarchar("TR", 300),
             nvarchar("EN", 500), nvarchar("DE", 500), nvarchar("NL", 500), nvarchar("FR", 500),
             nvarchar("RU", 500), nvarchar("IT", 500), nvarchar("AR", 500), nvarchar("NOTE", 50)},
            {keys},
            {}};
}

TableDef langcode()
{
    // The languages the login offers; seeded at start when empty.
    return {QStringLiteral("LANGCODE"), {key(nvarchar("LANGCODE", 3)), nvarchar("LANGNAME", 50)}, {}, {}};
}

TableDef langsent()
{
    // Sentence translations, read by the datasets' message translation on their own
    // connection when the user's language is not Turkish.
    return {QStringLiteral("LANGSENT"),
            {identityKey("LANGSENTID"), nvarchar("FORMNAME", 50), nvarchar("COMPNAME", 50),
             nvarchar("LANGSENT", 500)},
            {indexOn("IX_LANGSENT_LANGSENT", {"LANGSENT"})},
            {}};
}

TableDef langsentd()
{
    return {QStringLiteral("LANGSENTD"),
            {key(integer("LANGSENTID")), key(nvarchar("LANGCODE", 3)), nvarchar("TRANSLATION", 500),
             bit("TRANSLATED")},
            {},
            {}};
}

TableDef formlar()
{
    // Per-form settings rows of the standard list form (the settings editor opened from the
    // main window is one).
    return {QStringLiteral("FORMLAR"),
            {key(nvarchar("FORMADI", 50)), nvarchar("CAPTION", 100), smallint("WSTATE"), integer("WIDTH"),
             integer("HEIGHT"), integer("MAXKAYIT"), nvarchar("LBASLIK", 100), nvarchar("KBASLIK", 100),
             nvarchar("DBASLIK", 100), smallint("LGIRIS"), smallint("DGIRIS"), nvarchar("ETABLENAME", 50),
             nvarchar("EFILTER", 150), nvarchar("ECOLUMNS", 100), nvarchar("EORDER", 15),
             nvarchar("TARIHALANI", 15), integer("TARIHARALIGI"), nvarchar("TABALAN", 15),
             integer("TABGENISLIK"), nvarchar("TABSQL", 250), nvarchar("TABS", 150),
             nvarchar("ZORUNLUALAN", 100), nvarchar("ETIKETLER", 250), integer("TASARIMAKTIF"),
             integer("KAYITSAYFASIAKTIF"), nvarchar("DETAYTABLO", 30), nvarchar("DETAYKEY", 30),
             nvarchar("MASTERKEY", 30), ntext("RDBDDIZAYN"), ntext("DBDDIZAYN"), smallint("ETIKETPASIF"),
             ntext("FSCRIPT"), ntext("SCRIPTEVENTS"), nvarchar("CLASSNAME", 50), integer("KAYITAKTIF")},
            {},
            {}};
}

TableDef formdetay()
{
    return {QStringLiteral("FORMDETAY"),
            {key(integer("FORMDETAYID")), nvarchar("FORMADI", 50), nvarchar("SAHIBI", 50),
             nvarchar("TABLOADI", 50), nvarchar("ALANADI", 50), nvarchar("ALANTIPI", 25),
             integer("ALANUZUNLUK"), nvarchar("ALANETIKETI", 100), integer("ETIKETUZAKLIGI"), integer("UST"),
             integer("SOL"), integer("YUKSEKLIK"), integer("GENISLIK"), bit("GORUNUR"), integer("SIRALAMA"),
             nvarchar("LTABLOSQL", 255), nvarchar("LLISTEALANI", 50), nvarchar("LKEYALANI", 50),
             nvarchar("SECIMLISTESI", 255), nvarchar("OBJEADI", 100), nvarchar("CLASSNAME", 100),
             nvarchar("PARENT", 100), nvarchar("LVERIKAYNAGI", 50), nvarchar("CAPTION", 50)},
            {indexOn("IX_FORMDETAY_FORMADI", {"FORMADI"})},
            {}};
}

TableDef options()
{
    // Pick-list values of the standard list forms' combos, one section per dataset field.
    return {QStringLiteral("OPTIONS"),
            {nvarchar("NAME", 200), nvarchar("VALUE", 50), bit("ACTIVE"), nvarchar("SECTION", 200),
             datetime("MODIFIED"), datetime("CREATED"), bit("DELETED"), identityKey("OPTIONID")},
            {indexOn("IX_OPTIONS_SECTION", {"SECTION", "NAME"})},
            {}};
}

TableDef rehber()
{
    // The contact directory, reachable from every older list form.
    return {QStringLiteral("REHBER"),
            {identityKey("COUNTER"), nvarchar("ADISOYADI", 50), nvarchar("DYERI", 15),
             nvarchar("BABAADI", 15), datetime("DTARIHI"), nvarchar("CINSIYETI", 1), nvarchar("YAZISMA", 2),
             nvarchar("NOT", 1500), nvarchar("FIRMA", 100), nvarchar("ISADRES", 55), nvarchar("ISADRES2", 40),
             nvarchar("ISADRES3", 20), nvarchar("ISPKODU", 7), nvarchar("EVPKODU", 7), nvarchar("VD", 25),
             nvarchar("VDNO", 15), nvarchar("EMAIL", 50), nvarchar("ISTEL", 20), nvarchar("ISTEL2", 14),
             nvarchar("ISTEL3", 14), nvarchar("ISFAXNO", 14), nvarchar("CEPTEL", 14), nvarchar("EVADRES", 40),
             nvarchar("EVADRES2", 40), nvarchar("EVADRES3", 20), nvarchar("EVTEL", 14), nvarchar("EVFAX", 14),
             nvarchar("ARACTEL", 14), nvarchar("GRUBU", 10), nvarchar("GOREVI", 15), nvarchar("NOTLAR", 255),
             varchar("WEB", 100), varchar("OzelKod1", 15), varchar("OzelKod2", 15)},
            {indexOn("IX_REHBER_ADISOYADI", {"ADISOYADI"})},
            {}};
}

} // namespace

QList<TableDef> frameworkTables()
{
    return QList<TableDef>{sayaclar(), config(),  logTable(),   ptarih(),  erisim(),   otel(),      tdmenu(),
                           tdconnstr(), user(),   userd(), doviz(),   dovizisl(), subeler(),   mesaj(),
                           langdict(), langcode(), langsent(), langsentd(), formlar(), formdetay(), rehber(), options()}
        + frameworkModuleTables();
}

QList<ViewDef> frameworkViews()
{
    return {{QStringLiteral("LOGLISTESI"), QStringLiteral("3"),
             QStringLiteral(" SELECT LOGID,TARIH,SAAT,[USER] AS KULLANICI,ISLEM,[TABLE] AS TABLOADI,"
                            "ICERIK1,KAYITNO,DEGISIKLIK FROM [LOG] WITH(NOLOCK) ")}};
}

} // namespace velmora
