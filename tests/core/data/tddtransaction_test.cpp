/*
 * Tests TDDTransaction as the owner of changes that several TDDSets hold in memory. With cached
 * updates on, a data set's post() reaches no table; the transaction's Post() writes the held rows
 * of its members in one database transaction, and Cancel() drops them. The fixture joins heads and
 * lines to the transaction before opening it, and an observer on the connection records the
 * statements that are sent. A failed Post must leave no database transaction open and keep the
 * held changes, so that they can be corrected and posted again.
 */
#include "TDDSetFixture.h"

#include "core/data/TDDTransaction.h"
#include "core/data/TVelmoraDB.h"
#include "platform/Errors.h"

#include <memory>

namespace VELMORA_TEST_FILE {

using namespace velmora;
using test::TDDSetFixture;

// The statements a transaction writes with, as they reach the connection.
class StatementRecorder : public ConnectionObserver {
public:
    QStringList statements;
    void willExecute(TVelmoraDB&, const QString& sql) override
    {
        // Leaves out the id counter's statements, so that the expected lists name the data tables
        // alone.
        if (!sql.contains("SAYACLAR"))
            statements << sql;
    }
};

class TDDTransactionTest : public TDDSetFixture {
protected:
    void SetUp() override
    {
        data.run({"CREATE TABLE FIS (FISID INT PRIMARY KEY, ADI NVARCHAR(20))",
                  "CREATE TABLE SATIR (SATIRID INT PRIMARY KEY, FISID INT, ACIKLAMA NVARCHAR(20) NOT NULL)",
                  "INSERT INTO FIS VALUES (1, 'A'), (2, 'B')"});
        heads.setName("heads");
        heads.eTableName = "FIS";
        lines.setName("lines");
        lines.eTableName = "SATIR";
        // Set before the data sets join; a joining member takes the setting over, as
        // MembersJoinAndLeave checks.
        transaction.setCachedUpdates(true);
        heads.setETransaction(&transaction);
        lines.setETransaction(&transaction);
        // Opens both members, so the tests can append to heads and lines straight away.
        transaction.Open();
    }
    // The recorder is destroyed before the base fixture, so it has to leave the connection here.
    void TearDown() override { db().removeObserver(&recorder); }
    void record() { db().addObserver(&recorder); }

    // A new head and a line of it, held in memory.
    void addHeadAndLine(const QString& lineText)
    {
        heads.append();
        heads.fieldByName("ADI").setValue("YENI");
        heads.post();
        lines.append();
        // The head already has its number while it is held in memory: 3 after the stored 1 and 2.
        // The line can therefore point to it before anything is written.
        lines.fieldByName("FISID").setValue(heads.fieldByName("FISID").value());
        lines.fieldByName("ACIKLAMA").setValue(lineText);
        lines.post();
    }

    // Declared before the data sets, so it is destroyed after them: a data set that goes away
    // still has a transaction to leave.
    TDDTransaction transaction;
    TDDSet heads{&db()};
    TDDSet lines{&db()};
    StatementRecorder recorder;
};

TEST_F(TDDTransactionTest, PostWritesTwoDataSetsTogether)
{
    addHeadAndLine("satir");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM SATIR"), QStringList{"0"}) << "held in memory";
    EXPECT_TRUE(transaction.HasUncommittedChanges());

    // Recording starts after the rows are prepared, so the list shows what Post itself sends.
    record();
    EXPECT_TRUE(transaction.Post());
    // The head is written before the line that refers to it, in the order in which the two joined.
    // The rows are read again after both inserts.
    EXPECT_EQ(recorder.statements, (QStringList{
                                       "INSERT INTO FIS (\"FISID\",\"ADI\") VALUES (?,?)",
                                       "INSERT INTO SATIR (\"SATIRID\",\"FISID\",\"ACIKLAMA\") VALUES (?,?,?)",
                                       "SELECT * FROM FIS WHERE \"FISID\"=?",
                                       "SELECT * FROM SATIR WHERE \"SATIRID\"=?",
                                   }));
    EXPECT_EQ(rows("SELECT FISID || ADI FROM FIS ORDER BY FISID"), (QStringList{"1A", "2B", "3YENI"}));
    EXPECT_EQ(rows("SELECT SATIRID || '|' || FISID || '|' || ACIKLAMA FROM SATIR"), QStringList{"1|3|satir"});
    EXPECT_FALSE(transaction.HasUncommittedChanges());
    EXPECT_FALSE(heads.updatesPending());
    EXPECT_FALSE(lines.updatesPending());
    EXPECT_FALSE(transaction.Commiting);
    EXPECT_FALSE(db().inTransaction());

    recorder.statements.clear();
    EXPECT_TRUE(transaction.Post());
    EXPECT_TRUE(recorder.statements.isEmpty()) << "nothing is written twice";
}

TEST_F(TDDTransactionTest, AFailureOfTheSecondRollsBothBackAndKeepsTheChanges)
{
    // An empty text is saved as NULL: the line breaks NOT NULL. The field's required flag is
    // dropped so that the database refuses it when the transaction posts, not the line's post.
    lines.fieldByName("ACIKLAMA").setRequired(false);
    addHeadAndLine(QString());
    // The head's INSERT has already run when the line is refused, so a count still at 2 shows that
    // it was rolled back.
    EXPECT_THROW(transaction.Post(), AppError);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM FIS"), QStringList{"2"});
    EXPECT_EQ(rows("SELECT COUNT(*) FROM SATIR"), QStringList{"0"});
    EXPECT_FALSE(db().inTransaction());
    EXPECT_FALSE(transaction.Commiting);
    EXPECT_TRUE(transaction.HasUncommittedChanges());

    // Correcting the held line is enough: the head is still held as well, and the next Post writes
    // both.
    lines.edit();
    lines.fieldByName("ACIKLAMA").setValue("duzeltildi");
    lines.post();
    transaction.Post();
    EXPECT_EQ(rows("SELECT COUNT(*) FROM FIS"), QStringList{"3"});
    EXPECT_EQ(rows("SELECT ACIKLAMA FROM SATIR"), QStringList{"duzeltildi"});
}

TEST_F(TDDTransactionTest, EditsAndDeletesAreWrittenByTheFirstField)
{
    heads.first();
    heads.edit();
    heads.fieldByName("ADI").setValue("X");
    heads.post();
    heads.next();
    heads.deleteRecord();
    record();
    transaction.Post();
    // The delete of row 2 goes out before the update of row 1, although the update was made first.
    // The update sets the changed column alone, and the deleted row is not read again.
    EXPECT_EQ(recorder.statements, (QStringList{
                                       "DELETE FROM FIS WHERE \"FISID\"=2",
                                       "UPDATE FIS SET \"ADI\" = ? WHERE \"FISID\"=?",
                                       "SELECT * FROM FIS WHERE \"FISID\"=?",
                                   }));
    EXPECT_EQ(rows("SELECT FISID || ADI FROM FIS"), QStringList{"1X"});
    EXPECT_EQ(heads.recordCount(), 1);
}

TEST_F(TDDTransactionTest, CancelDropsEveryHeldChange)
{
    heads.first();
    heads.edit();
    heads.fieldByName("ADI").setValue("X");
    heads.post();
    addHeadAndLine("satir");
    // Leaves the line in the middle of an edit, so Cancel has to end that too before it drops the
    // held rows.
    lines.edit();
    transaction.Cancel();
    EXPECT_FALSE(transaction.HasChanges());
    EXPECT_FALSE(transaction.Rollbacking);
    EXPECT_EQ(heads.recordCount(), 2);
    heads.first();
    EXPECT_EQ(heads.fieldByName("ADI").asString(), "A");
    EXPECT_TRUE(lines.isEmpty());
    record();
    transaction.Post();
    EXPECT_TRUE(recorder.statements.isEmpty());
}

TEST_F(TDDTransactionTest, MembersJoinAndLeave)
{
    EXPECT_EQ(transaction.DatasetCount(), 2);
    EXPECT_EQ(transaction.FindDataSet("lines"), &lines);
    // Names are compared with their letter case.
    EXPECT_EQ(transaction.FindDataSet("LINES"), nullptr);

    TDDTransaction other;
    // Joining another transaction takes the data set out of the first: the count falls from 2 to
    // 1.
    lines.setETransaction(&other);
    EXPECT_EQ(transaction.DatasetCount(), 1);
    EXPECT_EQ(other.FindDataSet("lines"), &lines);
    {
        auto extra = std::make_unique<TDDSet>(&db());
        transaction.AddDataSet(extra.get());
        // Adding the same data set again changes nothing; the count is 2 for heads and extra.
        transaction.AddDataSet(extra.get());
        EXPECT_EQ(extra->eTransaction(), &transaction);
        EXPECT_TRUE(extra->cachedUpdates());
        EXPECT_EQ(transaction.DatasetCount(), 2);
    }
    EXPECT_EQ(transaction.DatasetCount(), 1) << "a destroyed dataset leaves";

    heads.first();
    heads.edit();
    heads.fieldByName("ADI").setValue("X");
    heads.post();
    // The edit is still held by heads, but a read-only transaction reports no changes and its Post
    // writes none, so the table keeps 'A'.
    transaction.setReadOnly(true);
    EXPECT_FALSE(transaction.HasChanges());
    transaction.Post();
    EXPECT_EQ(rows("SELECT ADI FROM FIS WHERE FISID = 1"), QStringList{"A"});
}

TEST_F(TDDTransactionTest, TheNewIdOfAnIdentityKeyIsReadBack)
{
    // An identity key gets no counter id at the append; the database assigns it on insert. 'eski'
    // has 1, so the new row gets 2, and Post must bring that number back into the data set.
    data.run({"CREATE TABLE NOTLAR (NOTID INTEGER PRIMARY KEY AUTOINCREMENT, METIN NVARCHAR(20))",
              "INSERT INTO NOTLAR (METIN) VALUES ('eski')"});
    TDDSet notes(&db());
    notes.eTableName = "NOTLAR";
    notes.setETransaction(&transaction);
    // Joined after transaction.Open(), so it is opened on its own.
    notes.open();
    notes.append();
    notes.fieldByName("METIN").setValue("yeni");
    notes.post();
    transaction.Post();
    EXPECT_EQ(notes.fieldByName("NOTID").asInteger(), 2);
    EXPECT_EQ(rows("SELECT NOTID || METIN FROM NOTLAR ORDER BY NOTID"), (QStringList{"1eski", "2yeni"}));
}

TEST_F(TDDTransactionTest, AFailedCommitRollsBackAndKeepsTheChanges)
{
    data.run({"PRAGMA foreign_keys = ON",
              "CREATE TABLE BAGLI (BAGLIID INT PRIMARY KEY, FISID INT REFERENCES FIS (FISID) "
              "DEFERRABLE INITIALLY DEFERRED)"});
    TDDSet linked(&db());
    linked.eTableName = "BAGLI";
    linked.setETransaction(&transaction);
    linked.open();
    linked.append();
    linked.fieldByName("FISID").setValue(99); // no such head: the commit refuses
    linked.post();

    EXPECT_THROW(transaction.Post(), AppError);
    // SQLite keeps a transaction open when a deferred key refuses its commit, so Post has to roll
    // back explicitly.
    EXPECT_FALSE(db().inTransaction()) << "no transaction is left open";
    EXPECT_EQ(rows("SELECT COUNT(*) FROM BAGLI"), QStringList{"0"});
    EXPECT_TRUE(transaction.HasUncommittedChanges());

    linked.edit();
    linked.fieldByName("FISID").setValue(1);
    linked.post();
    transaction.Post();
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(rows("SELECT FISID FROM BAGLI"), QStringList{"1"});
}

TEST_F(TDDTransactionTest, AFilterIsRefusedWithANoticeThroughThePrompter)
{
    heads.open();
    heads.setFilterText("ADI='A'");
    heads.setFiltered(true);
    // Two notices, one for the filter text and one for switching it on: each setter refuses
    // separately and leaves its property unchanged.
    EXPECT_EQ(notices(), (QStringList{"Transaction kullanıldığında filtre kullanılamaz.!",
                                      "Transaction kullanıldığında filtre kullanılamaz.!"}));
    EXPECT_EQ(heads.filterText(), "");
    EXPECT_FALSE(heads.isFiltered());
    EXPECT_EQ(heads.recordCount(), 2) << "the filter stays as it was";
}

} // namespace
