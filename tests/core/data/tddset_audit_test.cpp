/*
 * Checks the row that a dataset writes to the table LOG when an edit is posted or a record
 * deleted. The first test looks at the INSERT statement alone; the others change rows through a
 * TDDSet and read LOG back from the local file. The connection's eUserCode must be filled for a
 * row to be written. Most of the expected texts hinge on which fields are left out, how values are
 * cut and how quotes are replaced.
 */
#include "TDDSetFixture.h"

#include "core/data/AuditRow.h"

using namespace velmora;
using test::TDDSetFixture;

class TDDSetAudit : public TDDSetFixture {
protected:
    void SetUp() override
    {
        // The columns are chosen for the rules: SIFRESI and the memo NOTU never show up in the
        // logged content, BAKIYE shows how numbers are written, and ACIKLAMA has room for a very
        // long value.
        data.run({QStringLiteral("CREATE TABLE MUSTERI (MUSTERIID INT PRIMARY KEY, ADI NVARCHAR(30), SIFRESI NVARCHAR(10), "
                                 "BAKIYE DECIMAL(18,2), NOTU NTEXT, ACIKLAMA NVARCHAR(2000))"),
                  QStringLiteral("INSERT INTO MUSTERI VALUES (1, 'Ali', 'gizli', 10.5, 'not', 'kısa')")});
        // Twenty characters, longer than the log keeps: the expected rows show the first 15,
        // OPERATOR-KULLAN.
        db().eUserCode = "OPERATOR-KULLANICISI";
        customers.eTableName = "MUSTERI";
        customers.open();
    }
    // Ordered by LOGID, so the rows come in the order they were written.
    QStringList logRows()
    {
        return rows("SELECT TARIH, SAAT, [USER], ISLEM, [TABLE], KAYITNO, DEGISIKLIK, ICERIK1 FROM LOG ORDER BY LOGID");
    }
    TDDSet customers{&db()};
};

// The values travel beside the statement and not in it, so O'NEIL keeps its single apostrophe and
// an empty content is still bound as a value.
TEST(AuditRowStatement, ExactTextWithEveryValueBound)
{
    AuditRow row;
    row.date = QDate(2024, 3, 5);
    row.time = "14:30:15";
    row.user = "ADMIN";
    row.islem = "YENILE";
    row.table = "MUSTERI";
    row.kayitNo = "O'NEIL";
    row.degisiklik = "BP : ";
    row.icerik = "";
    const SqlStatement s = auditInsertStatement(row);
    EXPECT_EQ(s.sql, "INSERT INTO LOG (TARIH,SAAT,[USER],ISLEM,[TABLE],KAYITNO,DEGISIKLIK,ICERIK1) VALUES (?,?,?,?,?,?,?,?)");
    EXPECT_EQ(s.values, (QVariantList{QDate(2024, 3, 5), "14:30:15", "ADMIN", "YENILE", "MUSTERI", "O'NEIL", "BP : ", ""}));
    // On the server the date goes as a date-time value, not as text in any language's order.
    EXPECT_EQ(SqlDialect(true).bindValue(s.values.first()), QVariant(QDateTime(QDate(2024, 3, 5), QTime(0, 0))));
}

TEST_F(TDDSetAudit, AnEditWritesWhatChangedAndNeverThePassword)
{
    customers.edit();
    customers.fieldByName("ADI").setValue("Veli");
    customers.fieldByName("SIFRESI").setValue("yeni");
    customers.fieldByName("BAKIYE").setValue(12);
    customers.post();
    // Names are padded to 12 characters and each line ends in \r. A changed text shows old and new
    // value, but the changed number shows just the new one, 12, and is absent from DEGISIKLIK. The
    // password is missing from both texts although it was changed.
    const QString content = QStringLiteral("MUSTERIID   : 1\r"
                                           "ADI         : Ali\t--> Veli\r"
                                           "BAKIYE      : 12\r"
                                           "ACIKLAMA    : kısa\r");
    EXPECT_EQ(logRows(), QStringList{"2024-03-05 00:00:00|14:30:15|OPERATOR-KULLAN|YENILE|MUSTERI|1|BP : ADI:Ali->Veli / |"
                                     + content});
}

// Three reasons for silence in turn: a value set to what it already was, a new row, and an empty
// user code, which stops the log for the edit and for the delete alike.
TEST_F(TDDSetAudit, NothingIsLoggedForNewRowsUnchangedRowsOrWithoutAUserCode)
{
    customers.edit();
    customers.fieldByName("ADI").setValue("Ali");
    customers.post();
    customers.append();
    customers.fieldByName("ADI").setValue("Yeni");
    customers.post();
    db().eUserCode.clear();
    customers.edit();
    customers.fieldByName("ADI").setValue("Değişti");
    customers.post();
    customers.deleteRecord();
    EXPECT_EQ(rows("SELECT COUNT(*) FROM LOG"), QStringList{"0"});
}

TEST_F(TDDSetAudit, QuotesInValuesNeitherBreakTheStatementNorReachTheTexts)
{
    data.run({"UPDATE MUSTERI SET MUSTERIID=1, ADI='O''NEIL'"});
    TDDSet byName(&db());
    byName.eTableName = "MUSTERI";
    // With ADI as the first column, KAYITNO takes the name instead of the number. It keeps its
    // apostrophe there, while in the two texts both kinds of quote become spaces.
    byName.eColumns = "ADI, ACIKLAMA";
    byName.open();
    byName.edit();
    byName.fieldByName("ACIKLAMA").setValue("\"tırnak\"");
    byName.post();
    // A log row that cannot be written leaves a notice, so an empty list shows that the INSERT
    // went through.
    EXPECT_TRUE(notices().isEmpty()) << notices().join('\n').toStdString();
    EXPECT_EQ(rows("SELECT KAYITNO, DEGISIKLIK, ICERIK1 FROM LOG"),
              QStringList{"O'NEIL|BP : ACIKLAMA:kısa-> tırnak  / |ADI         : O NEIL\rACIKLAMA    : kısa\t-->  tırnak \r"});
}

TEST_F(TDDSetAudit, ALongLineIsLeftOutOfTheContent)
{
    customers.edit();
    // With its heading, the old value and the arrow this line comes to 14 + 4 + 5 + 990 = 1013
    // characters. It is dropped whole, not shortened, and the other lines stay.
    customers.fieldByName("ACIKLAMA").setValue(QString(990, 'x'));
    customers.post();
    EXPECT_EQ(rows("SELECT ICERIK1 FROM LOG"), QStringList{"MUSTERIID   : 1\rADI         : Ali\rBAKIYE      : 10,5\r"});
}

// For this table both texts stay without field names and values, so neither card number reaches
// the log. The edit stores the table's name cut to 15 characters, while the delete stores all 18.
TEST_F(TDDSetAudit, TheCardTableLogsNoFields)
{
    data.run({QStringLiteral("CREATE TABLE QFO4_REZKREDIKARTI (KARTID INT PRIMARY KEY, KARTNO NVARCHAR(20))"),
              QStringLiteral("INSERT INTO QFO4_REZKREDIKARTI VALUES (1, '4111111111111111')")});
    TDDSet cards(&db());
    cards.eTableName = "QFO4_REZKREDIKARTI";
    cards.open();
    cards.edit();
    cards.fieldByName("KARTNO").setValue("5555555555554444");
    cards.post();
    cards.deleteRecord();
    EXPECT_EQ(rows("SELECT ISLEM, [TABLE], KAYITNO, DEGISIKLIK, ICERIK1 FROM LOG ORDER BY LOGID"),
              (QStringList{"YENILE|QFO4_REZKREDIKA|1|BP : |", "SIL|QFO4_REZKREDIKARTI|1|BD|"}));
}

// KAYITNO keeps the first 25 of BELGENO's 28 digits, but the content lists the full number. The
// apostrophe in a'b becomes a space, as it does for an edit.
TEST_F(TDDSetAudit, ADeleteListsTheRowWithoutThePassword)
{
    data.run({QStringLiteral("CREATE TABLE BELGE (BELGENO NVARCHAR(40) PRIMARY KEY, ACIKLAMA NVARCHAR(10))"),
              QStringLiteral("INSERT INTO BELGE VALUES ('1234567890123456789012345678', 'a''b')")});
    customers.deleteRecord();
    TDDSet documents(&db());
    documents.eTableName = "BELGE";
    documents.open();
    documents.deleteRecord();
    EXPECT_EQ(rows("SELECT ISLEM, [TABLE], KAYITNO, DEGISIKLIK, ICERIK1 FROM LOG ORDER BY LOGID"),
              (QStringList{"SIL|MUSTERI|1|BD|MUSTERIID   : 1\rADI         : Ali\rBAKIYE      : 10,5\rACIKLAMA    : kısa\r",
                           "SIL|BELGE|1234567890123456789012345|BD|BELGENO     : 1234567890123456789012345678\r"
                           "ACIKLAMA    : a b\r"}));
}

TEST_F(TDDSetAudit, AFailedLogRowIsReportedAndThePostGoesOn)
{
    data.run({"DROP TABLE LOG"});
    customers.edit();
    customers.fieldByName("ADI").setValue("Veli");
    customers.post();
    // ASSERT and not EXPECT, because first() on an empty list below would be invalid.
    ASSERT_EQ(notices().size(), 1);
    EXPECT_TRUE(notices().first().startsWith("Log Kaydedilemedi; ")) << notices().first().toStdString();
    EXPECT_EQ(rows("SELECT ADI FROM MUSTERI"), QStringList{"Veli"});
}
