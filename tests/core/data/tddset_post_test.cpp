/*
 * Drives TDDSet through inserts, edits, deletes, cloning and refreshing on a KART table holding
 * one row, number 41, and checks the stored result with direct queries. An append asks the
 * SAYACLAR counter for an id, a post fills in defaults, audit and branch fields before the row is
 * written, and the flags on the data set or its connection switch these steps. The tests share the
 * cards data set of the fixture and set its flags before the step that reads them. A text
 * translation through dictionary tables is covered as well.
 */
#include "TDDSetFixture.h"

#include "platform/Errors.h"

using namespace velmora;
using test::TDDSetFixture;

class TDDSetPost : public TDDSetFixture {
protected:
    void SetUp() override
    {
        data.run({QStringLiteral("CREATE TABLE KART (KARTID INT PRIMARY KEY, ADI NVARCHAR(20), ADET INT, SUBEID INT, "
                                 "BAGLIID INT, TUTAR FLOAT, AKTIF BIT, ADD_USERID INT, ADD_DATE DATETIME, "
                                 "EDIT_USERID INT, EDIT_DATE DATETIME)"),
                  QStringLiteral("INSERT INTO KART (KARTID, ADI, ADET) VALUES (41, 'ilk', 1)")});
        cards.eTableName = "KART";
    }
    TDDSet cards{&db()};
};

TEST_F(TDDSetPost, ANewRowGetsItsIdFromTheCounterAfterTheFormsHandler)
{
    QStringList order;
    cards.events.onNewRecord = [&](DataSet& d) {
        order << (d.field(0).isNull() ? "handler sees no id" : "handler sees an id");
    };
    cards.open();
    cards.append();
    // The handler runs before the id is assigned, so it cannot rely on the id of the new row.
    EXPECT_EQ(order, QStringList{"handler sees no id"});
    EXPECT_EQ(cards.fieldByName("KARTID").asInteger(), 42);
    cards.post();
    cards.append();
    EXPECT_EQ(cards.fieldByName("KARTID").asInteger(), 43);
    cards.cancel();
    // SIRANO holds the next number to hand out. 42 was posted and 43 went to the cancelled row; a
    // cancel does not give its number back, so the counter stands at 44.
    EXPECT_EQ(rows("SELECT TABLENAME, SIRANO FROM SAYACLAR"), QStringList{"KART|44"});
}

TEST_F(TDDSetPost, ACounterFailureFailsTheInsert)
{
    cards.open();
    // Dropped after the open, so that the append itself is what fails. The half-started row must
    // vanish: the data set is browsing again with its one record.
    data.run({"DROP TABLE SAYACLAR"});
    EXPECT_THROW(cards.append(), AppError);
    EXPECT_TRUE(cards.isBrowsing());
    EXPECT_EQ(cards.recordCount(), 1);
}

TEST_F(TDDSetPost, OnlyAnIntegerFirstFieldEndingInIdTakesACounterId)
{
    struct Case {
        const char* column;
        const char* type;
        bool takesId;
    };
    // IDXID is refused although it ends in ID, so the ending alone does not decide. The text
    // column and the identity column are refused for their type; the database numbers the latter
    // itself.
    const Case cases[] = {
        {"ODAID", "INT", true},         {"ID", "INT", true},
        {"IDNO", "INT", false},         {"IDXID", "INT", false},
        {"KODID", "NVARCHAR(5)", false}, {"OTOID", "INTEGER PRIMARY KEY AUTOINCREMENT", false},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A table per case, T1 to T6, keeps counter rows and column types of one case out of the
        // next.
        const QString table = QStringLiteral("T%1").arg(++n);
        data.run({QStringLiteral("CREATE TABLE %1 (%2 %3, X INT)").arg(table, c.column, c.type)});
        TDDSet d(&db());
        d.eTableName = table;
        d.open();
        d.append();
        EXPECT_EQ(!d.field(0).isNull(), c.takesId) << c.column;
        d.cancel();
    }
}

TEST_F(TDDSetPost, RefusedKindsEndSilentlyAndChangeNothing)
{
    // With inserts alone allowed, edit and delete are refused; the switch to ukModify below turns
    // this round and refuses the append. SilentAbort stops the caller without a dialog, which the
    // empty prompter list confirms.
    cards.eAllowedUpdateKinds = TUpdateKinds(ukInsert);
    cards.open();
    EXPECT_THROW(cards.edit(), SilentAbort);
    EXPECT_TRUE(cards.isBrowsing());
    EXPECT_THROW(cards.deleteRecord(), SilentAbort);
    EXPECT_EQ(cards.recordCount(), 1);
    cards.eAllowedUpdateKinds = TUpdateKinds(ukModify);
    EXPECT_THROW(cards.append(), SilentAbort);
    EXPECT_TRUE(cards.isBrowsing());
    EXPECT_TRUE(prompter.dialogs.empty());
    EXPECT_EQ(rows("SELECT COUNT(*) FROM KART"), QStringList{"1"});
    // The refusal comes before the counter is asked, so a refused append uses up no number.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM SAYACLAR"), QStringList{"0"});
}

TEST_F(TDDSetPost, EmptyTextsAndNullNumbersArePreparedBeforeTheFormsHandler)
{
    QString seenByHandler;
    // Captures TUTAR as the handler finds it: "0" means that the NULL number was filled before
    // beforePost ran.
    cards.events.beforePost = [&](DataSet& d) { seenByHandler = d.fieldByName("TUTAR").value().toString(); };
    cards.open();
    cards.append();
    cards.fieldByName("ADI").setValue("");
    cards.post();
    EXPECT_EQ(seenByHandler, "0");
    // ADET, TUTAR, AKTIF become 0; fields whose name holds "ID" stay NULL; "" is saved as NULL.
    EXPECT_EQ(rows("SELECT ADI, ADET, TUTAR, AKTIF, SUBEID, BAGLIID FROM KART WHERE KARTID=42"),
              QStringList{"NULL|0|0|false|NULL|NULL"});

    // This flag turns off both preparations: the numbers stay NULL, and the empty ADI stays empty
    // even though eEmptyStringsToNull has not been switched off yet.
    cards.eNotSetNumFZero = true;
    cards.append();
    cards.fieldByName("ADI").setValue("");
    cards.post();
    EXPECT_EQ(rows("SELECT ADI, ADET, TUTAR FROM KART WHERE KARTID=43"), QStringList{"|NULL|NULL"});

    // With the flags the other way round the two steps separate: ADET becomes 0 again while ADI
    // keeps its empty text.
    cards.eNotSetNumFZero = false;
    cards.eEmptyStringsToNull = false;
    cards.append();
    cards.fieldByName("ADI").setValue("");
    cards.post();
    EXPECT_EQ(rows("SELECT ADI, ADET FROM KART WHERE KARTID=44"), QStringList{"|0"});
}

TEST_F(TDDSetPost, AuditFieldsFollowTheUserId)
{
    cards.open();
    cards.append();
    cards.post();
    EXPECT_EQ(rows("SELECT ADD_USERID, ADD_DATE FROM KART WHERE KARTID=42"), QStringList{"NULL|NULL"});

    // Until here the connection had no user id, and the post left both ADD fields NULL.
    db().eUserID = 5;
    cards.append();
    cards.post();
    EXPECT_EQ(rows("SELECT ADD_USERID, ADD_DATE, EDIT_USERID FROM KART WHERE KARTID=43"),
              QStringList{"5|2024-03-05 14:30:15|NULL"});
    cards.edit();
    cards.fieldByName("ADI").setValue("a");
    cards.post();
    // The user changes and the clock moves 60000 ms, from 14:30:15 to 14:31:15, so a kept
    // EDIT_USERID (5, not 6) can be told from a renewed EDIT_DATE.
    db().eUserID = 6;
    clock.advance(60000);
    cards.edit();
    cards.fieldByName("ADI").setValue("b");
    cards.post();
    // An EDIT_USERID already filled keeps its value; EDIT_DATE is renewed every time.
    EXPECT_EQ(rows("SELECT EDIT_USERID, EDIT_DATE FROM KART WHERE KARTID=43"), QStringList{"5|2024-03-05 14:31:15"});
}

TEST_F(TDDSetPost, BranchComesFromTheConnection)
{
    db().eSUBEID = "3";
    cards.open();
    cards.append();
    EXPECT_TRUE(cards.fieldByName("SUBEID").isNull()) << "only with eSubeZorunlu";
    cards.cancel();
    // From here the branch text "3" is put into the integer SUBEID at the append, and also when an
    // existing row with a NULL branch is edited and posted.
    cards.eSubeZorunlu = true;
    cards.append();
    EXPECT_EQ(cards.fieldByName("SUBEID").asInteger(), 3);
    cards.post();
    cards.first(); // the row read from the table has a NULL SUBEID
    cards.edit();
    cards.fieldByName("ADI").setValue("x");
    cards.post();
    EXPECT_EQ(rows("SELECT SUBEID FROM KART ORDER BY KARTID"), (QStringList{"3", "3"}));
}

TEST_F(TDDSetPost, InsertingIntoADetailStartsAndPostsTheMasterRowFirst)
{
    data.run({QStringLiteral("CREATE TABLE KARTD (KARTDID INT PRIMARY KEY, KARTID INT, ACIKLAMA NVARCHAR(20))")});
    TDDSet master(&db());
    master.eTableName = "KART";
    // Opens the master without rows, so the detail has no master row to belong to and its append
    // must start one.
    master.eFilter = "1=0";
    TDDSet detail(&db());
    detail.eTableName = "KARTD";
    detail.eMasterDetayFilter = "( KARTID = :KARTID )";
    detail.setMaster(&master);
    master.open();
    detail.open();
    QStringList order;
    master.events.afterInsert = [&](DataSet&) { order << "master insert"; };
    master.events.afterPost = [&](DataSet&) { order << "master post"; };
    detail.events.afterInsert = [&](DataSet&) { order << "detail insert"; };
    detail.append();
    detail.fieldByName("ACIKLAMA").setValue("d");
    detail.post();
    // The master is posted before the detail row exists, so the detail can take over a KARTID that
    // is already stored.
    EXPECT_EQ(order, (QStringList{"master insert", "master post", "detail insert"}));
    // KARTDID is 1 because KARTD was empty; KARTID 42 follows 41 in KART and was never assigned by
    // the test.
    EXPECT_EQ(rows("SELECT KARTDID, KARTID, ACIKLAMA FROM KARTD"), QStringList{"1|42|d"});
}

TEST_F(TDDSetPost, CloneCopiesTheRowUnderANewId)
{
    data.run({QStringLiteral("CREATE TABLE ODA (ODAID INT PRIMARY KEY, ID INT, OTOID INT, ODANO NVARCHAR(10), KAT INT)"),
              QStringLiteral("INSERT INTO ODA VALUES (5, 9, 8, '101', 1)")});
    TDDSet rooms(&db());
    rooms.eTableName = "ODA";
    rooms.open();
    // The append inside takes 6 and the copy then takes 7, so 6 stays unused. ID and OTOID are
    // emptied instead of copied, as the new row must not carry the identifiers 9 and 8 of its
    // source.
    EXPECT_TRUE(rooms.Clone());
    EXPECT_TRUE(rooms.isInserting());
    EXPECT_EQ(rooms.fieldByName("ODAID").asInteger(), 7) << "the new-record id is replaced by a further one";
    EXPECT_TRUE(rooms.fieldByName("ID").isNull());
    EXPECT_TRUE(rooms.fieldByName("OTOID").isNull());
    EXPECT_EQ(rooms.fieldByName("ODANO").asString(), "101");
    EXPECT_EQ(rooms.fieldByName("KAT").asInteger(), 1);
    rooms.post();
    EXPECT_EQ(rows("SELECT ODAID, ODANO FROM ODA ORDER BY ODAID"), (QStringList{"5|101", "7|101"}));
}

TEST_F(TDDSetPost, RefreshRecordReadsTheRowAgain)
{
    cards.open();
    data.run({"UPDATE KART SET ADI='yeni' WHERE KARTID=41"});
    EXPECT_EQ(cards.fieldByName("ADI").asString(), "ilk");
    cards.RefreshRecord();
    EXPECT_EQ(cards.fieldByName("ADI").asString(), "yeni");
    // With its row gone there is nothing to read again, and the refresh reports that as an error
    // instead of keeping the old values.
    data.run({"DELETE FROM KART"});
    EXPECT_THROW(cards.RefreshRecord(), AppError);
}

TEST_F(TDDSetPost, DDSetExcStrTranslatesThroughTheDictionaryTables)
{
    data.run({QStringLiteral("CREATE TABLE LANGSENT (LANGSENTID INT PRIMARY KEY, FORMNAME NVARCHAR(50), "
                             "COMPNAME NVARCHAR(50), LANGSENT NVARCHAR(250))"),
              QStringLiteral("CREATE TABLE LANGSENTD (LANGSENTDID INT PRIMARY KEY, LANGSENTID INT, "
                             "LANGCODE NVARCHAR(5), TRANSLATION NVARCHAR(250))")});
    EXPECT_EQ(cards.DDSetExcStr("Kayıt yok"), "Kayıt yok") << "no language: unchanged";
    db().eUserLang = "tr";
    EXPECT_EQ(cards.DDSetExcStr("Kayıt yok"), "Kayıt yok");
    db().eUserLang = "EN";
    // A text not yet in the dictionary comes back in capitals and is entered in both tables, with
    // itself as its first translation. The apostrophe checks that the text survives being written
    // in SQL.
    EXPECT_EQ(cards.DDSetExcStr("Kullanıcı'nın kaydı yok"), "KULLANICI'NIN KAYDI YOK");
    EXPECT_EQ(rows("SELECT LANGSENTID, FORMNAME, LANGSENT FROM LANGSENT"), QStringList{"1|NULL|KULLANICI'NIN KAYDI YOK"});
    EXPECT_EQ(rows("SELECT LANGSENTID, LANGCODE, TRANSLATION FROM LANGSENTD"),
              QStringList{"1|EN|KULLANICI'NIN KAYDI YOK"});
    // The second call finds the entry made by the first and returns its translation as stored,
    // without capitals; the count of 1 shows that no duplicate was entered.
    data.run({"UPDATE LANGSENTD SET TRANSLATION='The user has no record'"});
    EXPECT_EQ(cards.DDSetExcStr("Kullanıcı'nın kaydı yok"), "The user has no record");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM LANGSENT"), QStringList{"1"});
}
