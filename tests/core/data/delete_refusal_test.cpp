/*
 * Checks how DeleteRefusal turns a failed delete into what the user is told: whether a foreign key
 * refused it, which table holds the referring rows, and the text to show. The first test feeds it
 * pairs of message and code without a database. The others delete rows on a local SQLite database
 * and hand over the exception they catch. SQLite's foreign key message names no table, so the
 * connection, the table and the deleted rows go along with it for finding the referring one.
 */
#include "TDDSetFixture.h"

#include "core/data/DatabaseError.h"
#include "core/data/DeleteRefusal.h"
#include "core/data/TDDSet.h"
#include "platform/Errors.h"

namespace VELMORA_TEST_FILE {

using namespace velmora;
using test::TDDSetFixture;

// The referring table's name follows directly after this text; when none is known, the text stands
// alone.
const QString ForeignKeyText = QStringLiteral("Silinen kayıtla ilişkili kayıtlar olduğu için kayıt silinemiyor! İlişkili tablo: ");

TEST(DeleteRefusalText, TellsAForeignKeyByItsErrorAndNamesTheServersTable)
{
    // One failure as the driver reports it, with the verdict and the table name expected from it;
    // an empty table means that none can be named.
    struct Case {
        const char* message;
        const char* code;
        bool foreignKey;
        const char* table;
    };
    // The two server wordings differ in their quotes, and the schema in dbo.FOLYOISL is dropped
    // from the name. A code may also be a list, as in 547;3621. The CHECK case carries 547 too, so
    // that number alone does not make a foreign key.
    const Case cases[] = {
        {"[FreeTDS][SQL Server]DELETE statement conflicted with COLUMN REFERENCE constraint 'FK_FIS'. "
         "The conflict occurred in database 'OTEL', table 'FOLYOISL', column 'FOLYONO'.",
         "547", true, "FOLYOISL"},
        {"[FreeTDS][SQL Server]The DELETE statement conflicted with the REFERENCE constraint \"FK_FIS\". "
         "The conflict occurred in database \"OTEL\", table \"dbo.FOLYOISL\", column 'FOLYONO'.",
         "547;3621", true, "FOLYOISL"},
        // The server's code without its wording still names nothing it cannot read.
        {"The DELETE statement conflicted with the CHECK constraint \"CK_X\".", "547", false, ""},
        {"FOREIGN KEY constraint failed", "787", true, ""},
        {"UNIQUE constraint failed: ODALAR.ODANO", "2067", false, ""},
        {"database is locked", "5", false, ""},
        {"Kayıt silinemedi", "", false, ""},
    };
    for (const Case& c : cases) {
        const DeleteRefusal refusal = DeleteRefusal::of(QString::fromUtf8(c.message), QString::fromUtf8(c.code));
        EXPECT_EQ(refusal.isForeignKey(), c.foreignKey) << c.message;
        EXPECT_EQ(refusal.referencingTable(), QString::fromUtf8(c.table)) << c.message;
        // A refusal of any other kind keeps the message it came with, word for word.
        EXPECT_EQ(refusal.text(), c.foreignKey ? ForeignKeyText + QString::fromUtf8(c.table) : QString::fromUtf8(c.message))
            << c.message;
    }
}

class DeleteRefusalLocalFile : public TDDSetFixture {
protected:
    void SetUp() override
    {
        data.run({"PRAGMA foreign_keys = ON",
                  "CREATE TABLE RES (KNO INT PRIMARY KEY, ADI NVARCHAR(20))",
                  "CREATE TABLE FOLYOISL (COUNTER INTEGER PRIMARY KEY AUTOINCREMENT, FOLYONO INT REFERENCES RES (KNO))",
                  "CREATE TABLE NOTLAR (NOTID INT PRIMARY KEY, KNO INT REFERENCES RES)",
                  "INSERT INTO RES (KNO, ADI) VALUES (5001, 'bir'), (5002, 'iki'), (5003, 'üç')",
                  "INSERT INTO FOLYOISL (FOLYONO) VALUES (5001)",
                  "INSERT INTO NOTLAR (NOTID, KNO) VALUES (1, 5002)"});
    }

    // Deletes the row of the given KNO through a framework dataset and returns what refused it.
    DeleteRefusal refusalOfDeleting(int kno, bool withRow)
    {
        TDDSet guests(&db());
        guests.eTableName = "RES";
        guests.open();
        EXPECT_TRUE(guests.locate("KNO", {kno}));
        try {
            guests.deleteRecord();
        } catch (const AppError& e) {
            // The pointer form of the cast gives null for an AppError that is no DatabaseError,
            // and lastCode then says so instead of the test crashing.
            const auto* databaseError = dynamic_cast<const DatabaseError*>(&e);
            lastCode = databaseError ? databaseError->nativeCode() : QStringLiteral("no code");
            // The column is spelled in lower case here and the table goes in brackets below, so
            // the lookup has to match both with the plain names in the schema.
            const QList<QVariantMap> deleted = withRow ? QList<QVariantMap>{{{"kno", kno}}} : QList<QVariantMap>{};
            return DeleteRefusal::of(e, &db(), "[RES]", deleted);
        }
        // FAIL() would return without a value, which a function returning a DeleteRefusal cannot
        // do, so the failure is only recorded.
        ADD_FAILURE() << "the delete was not refused";
        return DeleteRefusal::of(QString(), QString());
    }
    QString lastCode;
};

TEST_F(DeleteRefusalLocalFile, AReferredRowNamesTheTableThatHoldsTheReference)
{
    const DeleteRefusal folio = refusalOfDeleting(5001, true);
    EXPECT_TRUE(folio.isForeignKey());
    EXPECT_EQ(lastCode, "787") << "the connection keeps SQLite's extended code";
    EXPECT_EQ(folio.text(), ForeignKeyText + "FOLYOISL");

    const DeleteRefusal note = refusalOfDeleting(5002, true);
    EXPECT_EQ(note.referencingTable(), "NOTLAR") << "a key written without parent columns refers to the primary key";

    const DeleteRefusal unknownRow = refusalOfDeleting(5001, false);
    EXPECT_EQ(unknownRow.referencingTable(), "FOLYOISL, NOTLAR") << "without the rows every referring table is named";
    // None of the three attempts removed a row.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM RES"), QStringList{"3"});
}

TEST_F(DeleteRefusalLocalFile, AReferenceRefusedAtCommitIsAForeignKeyToo)
{
    // A deferred key is checked only at the commit, so the DELETE itself succeeds and
    // commitTransaction() is the call that raises.
    data.run({"CREATE TABLE ADISYON (ADISYONID INT PRIMARY KEY, KNO INT REFERENCES RES (KNO) DEFERRABLE INITIALLY DEFERRED)",
              "INSERT INTO ADISYON VALUES (1, 5003)"});
    db().beginTransaction();
    db().executeStatement("DELETE FROM RES WHERE KNO = ?", {5003});
    try {
        db().commitTransaction();
        FAIL() << "the commit was not refused";
    } catch (const AppError& e) {
        // SQLite keeps the transaction open when a deferred key refuses the commit. It is rolled
        // back before DeleteRefusal uses the connection.
        if (db().inTransaction())
            db().rollbackTransaction();
        const DeleteRefusal refusal = DeleteRefusal::of(e, &db(), "RES", {{{"KNO", 5003}}});
        EXPECT_TRUE(refusal.isForeignKey());
        EXPECT_EQ(refusal.referencingTable(), "ADISYON");
    }
}

TEST_F(DeleteRefusalLocalFile, AnyOtherRefusalIsToldWithItsMessage)
{
    // No row refers to 5003, so the trigger alone can refuse this delete, with its own text.
    data.run({"CREATE TRIGGER RES_KORU BEFORE DELETE ON RES WHEN OLD.KNO = 5003 "
              "BEGIN SELECT RAISE(ABORT, 'Bu rezervasyon silinemez'); END"});
    const DeleteRefusal refusal = refusalOfDeleting(5003, true);
    EXPECT_FALSE(refusal.isForeignKey());
    EXPECT_TRUE(refusal.text().contains("Bu rezervasyon silinemez")) << refusal.text().toStdString();
    EXPECT_THROW(refusal.raise(), AppError);
}

} // namespace
