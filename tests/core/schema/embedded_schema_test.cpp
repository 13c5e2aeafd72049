#include "SchemaTestDatabase.h"
#include "core/datamodule/SchemaDdl.h"
#include "core/datamodule/SchemaDefinitions.h"

#include <QSet>
#include <algorithm>
#include <gtest/gtest.h>

namespace velmora {
namespace {

QList<TableDef> embeddedTables()
{
    return frameworkTables() + frontOfficeTables();
}

QStringList embeddedStatements()
{
    QStringList statements;
    for (const TableDef& table : embeddedTables())
        statements += SchemaDdl::createTableStatements(table);
    return statements;
}

// What the main window's first show and the tariff menus do to a new database.
QStringList runTimeStatements()
{
    QStringList statements;
    for (const TableDef& table : frontOfficeRunTimeTables())
        statements += SchemaDdl::createTableStatements(table);
    for (const AddedColumn& added : frontOfficeRunTimeColumns())
        statements.append(SchemaDdl::addColumnSql(added.table, added.column));
    return statements;
}

// The program's statements on these tables, in the form they reach SQLite: TOP as LIMIT, and
// ISNULL as IFNULL (SQLite reads ISNULL as its postfix operator, not as a function).
QStringList programStatements()
{
    return {
        // Settings, counters, program date, audit log, currencies.
        "SELECT SECTIONSTR,KEYNAME,VALUESTR FROM CONFIG WHERE PROGNAME='ZOVER' AND SECTIONSTR='Genel' AND "
        "KEYNAME='Kontür limiti'",
        "INSERT INTO CONFIG (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) VALUES ('ZOVER','Genel','Kontür limiti','9999')",
        "SELECT SIRANO FROM SAYACLAR WHERE [TABLENAME] = 'EVRAKNO'",
        "INSERT INTO SAYACLAR ([TABLENAME],SIRANO) VALUES('EVRAKNO',2)",
        "UPDATE SAYACLAR SET SIRANO = IFNULL(SIRANO,0) + 1 WHERE [TABLENAME] = 'EVRAKNO'",
        "SELECT TARIH FROM PTARIH",
        "INSERT INTO PTARIH (TARIH) VALUES('2024-05-01 00:00:00')",
        "INSERT INTO LOG (TARIH,SAAT,[TABLE],[USER],ISLEM,KAYITNO,DEGISIKLIK) VALUES  ('2024-05-01 00:00:00',"
        "'10:15:00','PTARIH','S(PC)','SETPROGDATE','0','x')",
        "INSERT INTO LOG (TARIH,SAAT,[USER],ISLEM,[TABLE],KAYITNO,DEGISIKLIK,ICERIK1) VALUES ('2024-05-01 "
        "00:00:00','10:15:00','S','SIL', 'SANTRAL','1','BD','NO          : 1')",
        "SELECT KODU FROM DOVIZ WHERE KODU='TL'",
        "INSERT INTO DOVIZ (KODU,ADI) VALUES ('TL','TURK LIRASI')",
        "SELECT KUR3 AS SONUC FROM DOVIZISL WHERE TARIH='2024-05-01 00:00:00' AND KODU='USD'",
        "SELECT MBDOVSATIS,MBEFALIS,MBEFSATIS,KUR1,KUR2,KUR4 FROM DOVIZISL",
        // Users, rights, access log, branches, messages, sentence translations.
        "INSERT INTO [USER] (KODU,ADI,YETKISI,YGRUBU,SUBEID,DEZORO,STOK,SANTRAL,POS,MUHASEBE,NEVRA,PERSONEL,"
        "RAPORLAR,SATINALMA,TICSET,HALVENTO) VALUES  ('GENEL','GENEL',7,1,1,1,1,1,1,1,1,1,1,1,1,1)",
        "INSERT INTO [USER] (KODU,ADI,DIL,GRUBU,YETKISI,SUBEID,DEZORO,NEVRA,PERSONEL,YGRUBU) VALUES  "
        "('S','Supervisor','TR','GENEL',7,1,1,1,1,0)",
        "SELECT * FROM [USER] WHERE ((YGRUBU IS NULL) OR (YGRUBU=0)) AND KODU='S'",
        "SELECT USERID, SIFRESI, SIFRESIFRELI, SKODU, MUHASEBE, DEPOID, GOREVI, DEPT FROM [USER] WHERE KODU='S'",
        "SELECT LISTE,EKLE,YENILE,SIL,SEC,COGALT,YAZDIR,RAPOR,DETAY  FROM USERD WHERE KODU = 'S' AND "
        "FORM = 'Görüşmeler'",
        "SELECT USERDID, USERID, FGRUBU FROM USERD",
        "DELETE FROM USERD WHERE KODU='S'",
        "INSERT INTO ERISIM (USERID,TARIH,SAAT,SUBEID,STATU) VALUES (01,'2024-05-01 00:00:00','1899-12-30 "
        "10:15:00',0,'P') ",
        "UPDATE ERISIM SET TARIH='2024-05-01 00:00:00',SAAT='1899-12-30 10:15:00',SUBEID=0,STATU='A' WHERE USERID=01",
        "SELECT * FROM SUBELER WHERE  SUBEID=01",
        "SELECT HOTELCONNSTR FROM SUBELER WHERE SUBEID=01",
        "SELECT * FROM MESAJ WHERE ALAN='S' AND OKUNDU = 0 ",
        "SELECT * FROM LANGSENT WHERE LANGSENT='KAYIT'",
        "SELECT * FROM LANGSENTD WHERE LANGCODE='EN' AND LANGSENTID=01",
        // Calls: storing and pricing.
        "SELECT * FROM ICHAT WHERE KODU = '1111'",
        "INSERT INTO SANTRAL (TARIH,SAAT,ICHAT,ARANANNO,SURE,KONTUR,FIYAT,NOTE,AKTARILDI) VALUES ('2024-05-01 "
        "00:00:00','1899-12-30 10:15:00','1111','02125550000','00:01:30',3,3,'Tanımsız iç hat ',0)",
        "SELECT ULKEKODU,FIYAT,DOVIZKODU FROM TELTARIFE WHERE '0090212' LIKE ULKEKODU+'%'  LIMIT 1",
        "SELECT TELNO, CARPAN FROM EXTRATEL",
        "SELECT KODU, YERI, KULLANICI, NOTE, GRUBU, CARPAN FROM ICHAT2",
        // Posting calls to folios, by the program and by hand.
        "SELECT KODU,YERI FROM ICHAT WHERE KODU = '1111'",
        "SELECT ODANO FROM ODALAR WHERE ODANO = '101'",
        "SELECT KNO,KONAKLAMA,EK3,ODANO FROM [RES] WHERE DURUM='I' AND ODANO = '101'",
        "SELECT STDGELIRGRUBU FROM DEPART WHERE KODU ='07'",
        "INSERT INTO FOLYOISL (FOLYONO,KISINO,TARIH,SAAT,DEPT,ENO,NOTE,YIYECEK,ICECEK,BORC,YETKILI,ADISYON,"
        "DOVIZKODU,DOVIZTUTAR,IADE,RECID,TTARIH,GELIRGRUBU,ILKKNO) VALUES (1,'1','2024-05-01 00:00:00',"
        "'1899-12-30 10:15:00','07','','1111/0212[00:01:30]01.05.2024)',0,0,3,'Oto.A',0,'TL',0,'',0,NULL,'',1)",
        "UPDATE SANTRAL SET AKTARILDI=1 WHERE NO=1",
        "SELECT * FROM CIN WHERE ODANO='101'",
        "UPDATE SANTRAL SET SACIKLAMA='Manuel Aktarım. Aktarılan Kno:'+'1',AKTARILDI='1' WHERE  NO='1'",
        "SELECT NO,TARIH,SAAT,ICHAT,ARANANNO,SURE,KONTUR,FIYAT,NOTE,AKTARILDI,KCN,SACIKLAMA FROM SANTRAL ORDER BY TARIH",
        // Minibar sales.
        "SELECT YERI FROM ICHAT WHERE KODU='1111'",
        "SELECT KNO,MADI1,ACENTAID,EK2,CCTYPE,GRUP,IFNULL(RGUEST,0) AS RGUEST FROM RES  WHERE DURUM='I' and "
        "ODANO='101'",
        "SELECT IFNULL(INDORAN,0) AS INDORAN,INDID FROM INDTANIM WHERE BASTARIH<='2024-05-01 00:00:00' AND "
        "SONTARIH>='2024-05-01 00:00:00' AND ((ACENTA IS NULL) OR (ACENTA LIKE ('%0%'))) AND ((KAYNAK IS NULL) OR "
        "(KAYNAK LIKE ('%%'))) AND DEPART LIKE('%44%') AND URUNGRUBU LIKE ('%%') AND ((MISGRUBU IS NULL) OR "
        "(MISGRUBU LIKE ('%%'))) AND ((REZGRUBU IS NULL) OR (REZGRUBU='') OR (REZGRUBU = '')) AND ((GELISS=0) OR "
        "(GELISS IS NULL) OR (MINGELISS<0) OR (GELISS=0)) ORDER BY INDORAN DESC LIMIT 1",
        "SELECT SONNO FROM KNO",
        "UPDATE KNO SET SONNO=SONNO+1",
        "INSERT INTO RES (KNO,ACENTAID,ODA,KISI,EK,COCUK,COCUK2,UCCK,FCCK,ODANO,MADI1,CITARIHI,COUTTARIHI,KONAKLAMA,"
        "KYAPAN,DURUM) VALUES (1 ,0,0,0,0,0,0,0,0,'TMINIBAR','Kacak Oda 02.05.2024','2024-05-01 00:00:00',"
        "'2024-05-02 00:00:00','SOLD','MINIBAR','I')",
        "INSERT INTO ADISYON (FISCOUNTER,DEPKODU,MASANO,TARIH,ASAATI,KSAATI,FISNO,GARSONKODU,YETKILIKODU,TUR,"
        "MUSTERIKODU,MUSTERIADI,INDORAN,INDTOPLAM,OACIK,MODANO,FISLI,FUNVANI,STOPLAM,TOPLAM) VALUES (1,'44','Z44',"
        "'2024-05-01 00:00:00','10:15','10:15','1','Otm.','Otm.','SATIS','1','Kacan Oda',0,0,0,'101',1,'0',0,0)",
        "SELECT STOK.ADI AS URUNADI,STOK.STOKID AS URUNKODU,GGRUP,MINIBAR.FIYAT FROM MINIBAR INNER JOIN STOK ON "
        "STOK.STOKID=MINIBAR.STOKID WHERE MINIBAR.KODU='01'",
        "INSERT INTO ADSSATIR (FISCOUNTER,STOKID,ADET,BIRIMFIYAT,TUTAR,YAZ,GARSONKODU,SIP,INDORAN,INDID,GGRUP,HHOUR) "
        "VALUES (1,5,2,10,20,1,'Otm.',0,0,'#','MB',0)",
        "UPDATE ADISYON SET INDTOPLAM=0,STOPLAM=20,TOPLAM=20 WHERE FISCOUNTER=1",
        "INSERT INTO FOLYOISL (FOLYONO,TARIH,SAAT,KISINO,DEPT,ENO,[NOTE],YIYECEK,ICECEK,BORC,YETKILI,ADISYON,"
        "DOVIZKODU,DOVIZTUTAR,IADE,GELIRGRUBU,INDTUTAR, ILKKNO)  SELECT 1,'2024-05-01 00:00:00','10:15','1','44',1,"
        "'101 Otm. Aktarim',0,0,SUM(ADET*BIRIMFIYAT*(100.0-Indoran)/100.0),'Otm.','1','YTL',"
        "SUM(ADET*BIRIMFIYAT*(100.0-Indoran)/100.0),'',GGRUP,SUM(ADET*BIRIMFIYAT*(Indoran/100.0)),1 FROM ADSSATIR "
        "WHERE FISCOUNTER = 1 GROUP BY GGRUP ",
        "SELECT  * FROM [MINIBAR]",
        "SELECT STOKID,KODU,ADI FROM [STOK] WHERE TURU='Mamul'  ORDER BY KODU ",
        // Room status.
        "SELECT DURUM FROM ODALAR WHERE ODANO = '101'",
        "UPDATE ODALAR SET DURUM = 'TEMIZ' WHERE ODANO = '101'",
        "SELECT MINIBARDURUM FROM ODALAR WHERE ODANO = '101'",
        "UPDATE ODALAR SET MINIBARDURUM = 'DOLU' WHERE ODANO = '101'",
        // The front-office poll: wake-ups, check-ins, check-outs, moves.
        "SELECT WUPID,ODANO,TARIH,SAAT,YETKILI,STATU FROM WAKEUP WHERE STATU>0 AND TARIH='2024-05-01 00:00:00'",
        "SELECT YERI FROM ICHAT WHERE YERI='101'",
        "UPDATE WAKEUP  SET STATU=0 WHERE  WUPID=1",
        "SELECT * FROM CIN WHERE ODANO NOT LIKE ('T%') AND ODANO NOT LIKE ('%S') AND ODANO NOT LIKE ('G%') AND  "
        "KNO NOT IN (SELECT KNO FROM SANTRALCIN)",
        "SELECT * FROM RES WHERE DURUM='I' AND ODANO NOT LIKE ('T%') AND ODANO NOT LIKE ('%S') AND "
        "IFNULL(SANTRAL,0)=1 AND KNO NOT IN (SELECT KNO FROM SANTRALCIN)",
        "SELECT KODU FROM ICHAT WHERE YERI='101'",
        "UPDATE [RES]  SET SCIN=1 WHERE  KNO=1",
        "INSERT INTO SANTRALCIN (KNO,ODANO,MADI,UYRUK) VALUES(1,'101','AYSE','TC')",
        "SELECT KNO, ODANO, MADI1, MUYRUK1 FROM RES WHERE KNO IN(SELECT KNO FROM SANTRALCIN WHERE KNO NOT IN(SELECT "
        "KNO FROM CIN))",
        "SELECT SANTRALCIN.ODANO,SANTRALCIN.KNO,MADI1,MUYRUK1 FROM SANTRALCIN,RES WHERE RES.KNO=SANTRALCIN.KNO AND  "
        "RES.ODANO<>SANTRALCIN.ODANO AND RES.ODANO NOT LIKE 'T%' AND RES.ODANO NOT LIKE '%S%'",
        "SELECT SANTRALCIN.ODANO,SANTRALCIN.KNO,MADI1,MUYRUK1 FROM SANTRALCIN,RES WHERE RES.KNO=SANTRALCIN.KNO AND "
        "(RES.ODANO<>SANTRALCIN.ODANO OR (IFNULL(RES.SANTRAL,0)=0 AND RES.KNO IN(SELECT SC.KNO FROM SANTRALCIN AS "
        "SC)))  AND RES.ODANO NOT LIKE 'T%' AND RES.ODANO NOT LIKE '%S%'",
        "UPDATE [RES]  SET SCIN=2 WHERE  KNO=1",
        "DELETE FROM SANTRALCIN WHERE KNO = 1",
    };
}

TEST(EmbeddedSchemaTest, DefinitionsHoldTogether)
{
    QSet<QString> tables;
    QSet<QString> indexes;
    const QList<TableDef> all = embeddedTables() + frontOfficeRunTimeTables();
    for (const TableDef& table : all) {
        SCOPED_TRACE(table.name.toStdString());
        EXPECT_FALSE(tables.contains(table.name.toUpper())) << "defined twice";
        tables.insert(table.name.toUpper());

        QSet<QString> columns;
        int identities = 0;
        for (const ColumnDef& c : table.columns) {
            EXPECT_FALSE(columns.contains(c.name.toUpper())) << c.name.toStdString();
            columns.insert(c.name.toUpper());
            if (c.type == ColumnType::NVarChar || c.type == ColumnType::VarChar) {
                EXPECT_GT(c.size, 0) << c.name.toStdString();
            }
            if (c.primaryKey) {
                EXPECT_FALSE(c.nullable) << c.name.toStdString();
            }
            identities += c.identity ? 1 : 0;
        }
        EXPECT_LE(identities, 1);
        for (const IndexDef& index : table.indexes) {
            EXPECT_FALSE(indexes.contains(index.name.toUpper())) << index.name.toStdString();
            indexes.insert(index.name.toUpper());
            for (const QString& c : index.columns)
                EXPECT_TRUE(columns.contains(c.toUpper())) << index.name.toStdString() << " " << c.toStdString();
        }
    }

    // The one-time steps find their table, and nothing of what they add.
    for (const AddedColumn& added : frontOfficeRunTimeColumns()) {
        const auto it = std::find_if(all.begin(), all.end(), [&](const TableDef& t) { return t.name == added.table; });
        ASSERT_NE(it, all.end()) << added.table.toStdString();
        for (const ColumnDef& c : it->columns)
            EXPECT_NE(c.name.toUpper(), added.column.name.toUpper()) << added.table.toStdString();
    }
}

TEST(EmbeddedSchemaTest, EveryTableIsCreatedOnAnEmptyFile)
{
    test::SchemaTestDatabase db;
    ASSERT_EQ(db.execAll(embeddedStatements()), "");

    for (const TableDef& table : embeddedTables()) {
        SCOPED_TRACE(table.name.toStdString());
        QStringList expected;
        for (const ColumnDef& c : table.columns)
            expected.append(c.name);
        EXPECT_EQ(db.columnNames(table.name), expected);
        for (const IndexDef& index : table.indexes) {
            EXPECT_EQ(db.column(QStringLiteral("SELECT tbl_name FROM sqlite_master WHERE type='index' AND name='%1'")
                                    .arg(index.name)),
                      QStringList(table.name));
        }
    }
    EXPECT_EQ(db.column(QStringLiteral("SELECT SONNO FROM KNO")), QStringList(QStringLiteral("1")));

    // The change-log view over LOG, as the server gets it: the translator drops its read hint.
    for (const ViewDef& view : frameworkViews()) {
        EXPECT_EQ(db.exec(QStringLiteral("CREATE VIEW %1 AS %2").arg(view.name, view.body)), "");
        EXPECT_EQ(db.exec(QStringLiteral("SELECT * FROM %1").arg(view.name)), "");
    }
}

TEST(EmbeddedSchemaTest, TheTablesTheFrameworkModuleNamesAreThere)
{
    test::SchemaTestDatabase db;
    ASSERT_EQ(db.execAll(embeddedStatements()), "");
    for (const char* table : {"DOVIZBOZISL", "SBIRIM", "TAKVIM", "DEPO", "TBL_NOTLAR", "GENELBILGI", "SETUP", "ISTAKIP",
                              "ISTAKIPDEPARTMAN", "RT_REPORTS", "SUBEFIRMALAR", "MUH_HESAP", "FAALIYET_PLAN"})
        EXPECT_TRUE(db.connection().tableExists(QLatin1String(table))) << table;
    // A report row gets its number from the database, its key is the GUID text.
    ASSERT_EQ(db.execAll({QStringLiteral("INSERT INTO RT_REPORTS ([GUID], TITLE) VALUES ('{A}', N'Satış')"),
                          QStringLiteral("INSERT INTO RT_REPORTS ([GUID], TITLE) VALUES ('{B}', N'Çağrı')")}), "");
    EXPECT_EQ(db.column(QStringLiteral("SELECT CAST(REPORTID AS VARCHAR) + ' ' + TITLE FROM RT_REPORTS ORDER BY REPORTID")),
              QStringList({QStringLiteral("1 Satış"), QStringLiteral("2 Çağrı")}));
    EXPECT_NE(db.exec(QStringLiteral("INSERT INTO RT_REPORTS ([GUID]) VALUES ('{a}')")), "") << "the key ignores case";
}

TEST(EmbeddedSchemaTest, ValuesAreStoredAsTheDialectExpects)
{
    test::SchemaTestDatabase db;
    ASSERT_EQ(db.execAll(embeddedStatements()), "");
    ASSERT_EQ(db.exec(QStringLiteral("INSERT INTO SANTRAL (TARIH, ICHAT, AKTARILDI, FIYAT) "
                                     "VALUES ('2024-05-01 00:00:00', 'ab1 ', '1', '2.5')")), "");
    // Dates stay text, the flag written as '1' is the number 1, the price a real number.
    EXPECT_EQ(db.column(QStringLiteral("SELECT typeof(TARIH) || ' ' || typeof(AKTARILDI) || ' ' || typeof(FIYAT) "
                                       "|| ' ' || typeof(NO) FROM SANTRAL")),
              QStringList(QStringLiteral("text integer real integer")));
    // Text columns compare with the connection's collation: case and trailing blanks do not count.
    EXPECT_EQ(db.column(QStringLiteral("SELECT COUNT(*) FROM SANTRAL WHERE ICHAT = 'AB1' AND AKTARILDI = 1")),
              QStringList(QStringLiteral("1")));
    // A key numbers on: two more calls get 2 and 3.
    ASSERT_EQ(db.execAll({QStringLiteral("INSERT INTO SANTRAL (ICHAT) VALUES ('1')"),
                          QStringLiteral("INSERT INTO SANTRAL (ICHAT) VALUES ('2')")}), "");
    EXPECT_EQ(db.column(QStringLiteral("SELECT NO FROM SANTRAL ORDER BY NO")),
              QStringList({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    // A user gets its number from the trigger.
    ASSERT_EQ(db.execAll({QStringLiteral("INSERT INTO [USER] (KODU) VALUES ('GENEL')"),
                          QStringLiteral("INSERT INTO [USER] (KODU) VALUES ('S')")}), "");
    EXPECT_EQ(db.column(QStringLiteral("SELECT USERID FROM [USER] ORDER BY USERID")),
              QStringList({QStringLiteral("1"), QStringLiteral("2")}));
}

TEST(EmbeddedSchemaTest, OneTimeStepsAndTheProgramsStatementsRunOnIt)
{
    test::SchemaTestDatabase db;
    ASSERT_EQ(db.execAll(embeddedStatements()), "");
    ASSERT_EQ(db.execAll(runTimeStatements()), "");
    for (const QString& sql : programStatements())
        EXPECT_EQ(db.exec(sql), "");
}

} // namespace
} // namespace velmora
