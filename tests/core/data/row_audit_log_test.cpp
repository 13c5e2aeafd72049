// The audit rows of one dataset row on their own: what an edit and a delete write, when
// nothing is written, and a row that cannot be written.

#include "TDDSetFixture.h"

#include "core/data/RowAuditLog.h"

using namespace velmora;
using test::TDDSetFixture;

class RowAuditLogTest : public TDDSetFixture {
protected:
    void SetUp() override
    {
        data.run({QStringLiteral("CREATE TABLE MUSTERI (MUSTERIID INT PRIMARY KEY, ADI NVARCHAR(30), SIFRESI NVARCHAR(10), "
                                 "NOTU NTEXT)"),
                  QStringLiteral("INSERT INTO MUSTERI VALUES (1, 'Ali', 'gizli', 'not')")});
        // The dataset itself writes nothing while the connection has no user; the log is
        // given the user afterwards.
        customers.eTableName = "MUSTERI";
        customers.open();
        db().eUserCode = "OPERATOR";
    }
    QStringList logRows() { return rows("SELECT [USER], ISLEM, [TABLE], KAYITNO, DEGISIKLIK, ICERIK1 FROM LOG ORDER BY LOGID"); }
    TDDSet customers{&db()};
};

TEST_F(RowAuditLogTest, ADeleteListsEveryFieldButThePasswordAndTheMemo)
{
    RowAuditLog(customers, &db()).deleted("MUSTERI");
    EXPECT_EQ(logRows(), QStringList{"OPERATOR|SIL|MUSTERI|1|BD|MUSTERIID   : 1\rADI         : Ali\r"});
}

TEST_F(RowAuditLogTest, AnEditIsWrittenOnlyWhenAFieldChanged)
{
    const RowAuditLog log(customers, &db());
    log.edited("MUSTERI"); // browsing
    customers.edit();
    log.edited("MUSTERI"); // nothing changed
    EXPECT_TRUE(logRows().isEmpty());
    customers.fieldByName("ADI").setValue("Veli");
    log.edited("MUSTERI");
    EXPECT_EQ(logRows(), QStringList{"OPERATOR|YENILE|MUSTERI|1|BP : ADI:Ali->Veli / |"
                                     "MUSTERIID   : 1\rADI         : Ali\t--> Veli\r"});
    customers.cancel();
    customers.append();
    customers.fieldByName("ADI").setValue("Yeni");
    log.edited("MUSTERI"); // a new row
    EXPECT_EQ(logRows().size(), 1);
}

TEST_F(RowAuditLogTest, NoConnectionOrNoUserWritesNothing)
{
    RowAuditLog(customers, nullptr).deleted("MUSTERI");
    db().eUserCode.clear();
    RowAuditLog(customers, &db()).deleted("MUSTERI");
    EXPECT_TRUE(logRows().isEmpty());
}

TEST_F(RowAuditLogTest, ARowThatCannotBeWrittenIsShownAndTheWorkGoesOn)
{
    data.run({QStringLiteral("DROP TABLE LOG")});
    EXPECT_NO_THROW(RowAuditLog(customers, &db()).deleted("MUSTERI"));
    ASSERT_EQ(notices().size(), 1);
    EXPECT_TRUE(notices().front().startsWith("Log Kaydedilemedi; ")) << notices().front().toStdString();
}
