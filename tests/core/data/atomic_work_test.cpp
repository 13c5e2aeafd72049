#include "core/data/AtomicWork.h"

#include "core/data/TVelmoraDB.h"
#include "platform/Errors.h"
#include "platform/IniFile.h"
#include "support/SqliteTestDatabase.h"

#include <gtest/gtest.h>

using namespace velmora;

// A commit that fails (here a deferred foreign key) leaves no transaction open behind it:
// the work is undone and the next statements are not swallowed by a transaction nobody ends.
TEST(AtomicWork, AFailedCommitRollsTheWorkBack)
{
    test::SqliteTestDatabase data;
    TVelmoraDB& db = data.db();
    data.run({"PRAGMA foreign_keys = ON", "CREATE TABLE FIS (FISID INT PRIMARY KEY)",
              "CREATE TABLE SATIR (SATIRID INT PRIMARY KEY, FISID INT REFERENCES FIS (FISID) "
              "DEFERRABLE INITIALLY DEFERRED)"});

    EXPECT_THROW(runAtomically(db, "TEST", [&] { db.executeStatement("INSERT INTO SATIR VALUES (1, 99)"); }),
                 AppError);
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(data.text("SELECT COUNT(*) FROM SATIR").toStdString(), "0");

    runAtomically(db, "TEST", [&] { db.executeStatement("INSERT INTO FIS VALUES (1)"); });
    EXPECT_FALSE(db.inTransaction());
    db.close();
    db.open();
    EXPECT_EQ(data.text("SELECT COUNT(*) FROM FIS").toStdString(), "1") << "later work is committed";
}

// The work's error reaches the caller; a rollback that fails behind it is written to the log.
TEST(AtomicWork, AFailedRollbackGoesToTheErrorLogAndTheWorksErrorPassesOn)
{
    test::SqliteTestDatabase data;
    TVelmoraDB& db = data.db();
    data.run({"CREATE TABLE FIS (FISID INT PRIMARY KEY)"});

    try {
        runAtomically(db, "TEST", [&] {
            db.executeStatement("INSERT INTO FIS VALUES (1)");
            db.executeStatement("COMMIT"); // behind the connection's back: nothing left to roll back
            throw AppError(QStringLiteral("iş hatası"));
        });
        ADD_FAILURE() << "the work's error was lost";
    } catch (const AppError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("iş hatası"));
    }
    const IniFile log(data.folder().filePath(QStringLiteral("Errors/ErrorLog.Txt")));
    ASSERT_EQ(log.sections().size(), 1);
    const QStringList keys = log.keys(log.sections().front());
    ASSERT_EQ(keys.size(), 1);
    EXPECT_TRUE(log.readString(log.sections().front(), keys.front()).startsWith(QStringLiteral("İşlem geri alınamadı")));
}

// The database may undo the whole transaction on a unit's error (a full disk, an I/O error;
// here a ROLLBACK behind the connection's back). Units that ended before it are undone with
// it, so the outermost unit fails too and nothing stays; the units after it do not run, where
// their savepoint had started a transaction of its own that the outer commit kept.
TEST(AtomicWork, AUnitWhoseTransactionTheDatabaseUndidFailsTheOutermostAndNothingStays)
{
    test::SqliteTestDatabase data;
    TVelmoraDB& db = data.db();
    data.run({"CREATE TABLE FIS (FISID INT PRIMARY KEY)"});

    QStringList failed;
    EXPECT_THROW(runAtomically(db, "RECORDS",
                               [&] {
                                   for (int n = 1; n <= 3; ++n) {
                                       try {
                                           runAtomically(db, "FRAME", [&] {
                                               db.executeStatement(QStringLiteral("INSERT INTO FIS VALUES (%1)").arg(n));
                                               if (n == 2) {
                                                   db.executeStatement("ROLLBACK");
                                                   throw AppError(QStringLiteral("disk I/O error"));
                                               }
                                           });
                                       } catch (const AppError&) {
                                           failed << QString::number(n);
                                       }
                                   }
                               }),
                 AppError);
    EXPECT_EQ(failed, (QStringList{QStringLiteral("2"), QStringLiteral("3")}));
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(data.text("SELECT COUNT(*) FROM FIS").toStdString(), "0");

    // The next unit of work runs as before.
    runAtomically(db, "RECORDS", [&] {
        runAtomically(db, "FRAME", [&] { db.executeStatement("INSERT INTO FIS VALUES (1)"); });
    });
    EXPECT_EQ(data.text("SELECT COUNT(*) FROM FIS").toStdString(), "1");
}

// Units under one name in one transaction, as a tick's records are: a unit that fails undoes
// only its own work, also after earlier units of that name ended (their savepoints released);
// an outer failure still undoes every unit that ended inside it.
TEST(AtomicWork, EachUnitOfANameUndoesOnlyItsOwnWorkAndTheOuterUndoesThemAll)
{
    test::SqliteTestDatabase data;
    TVelmoraDB& db = data.db();
    data.run({"CREATE TABLE FIS (FISID INT PRIMARY KEY)"});

    const auto units = [&](int first, int failing) {
        for (int n = first; n < first + 4; ++n) {
            try {
                runAtomically(db, "FRAME", [&] {
                    db.executeStatement(QStringLiteral("INSERT INTO FIS VALUES (%1)").arg(n));
                    runAtomically(db, "RECORD", [&] {
                        db.executeStatement(QStringLiteral("INSERT INTO FIS VALUES (%1)").arg(n * 100));
                        if (n == failing)
                            throw AppError(QStringLiteral("kayıt hatası"));
                    });
                });
            } catch (const AppError&) {
            }
        }
    };
    runAtomically(db, "RECORDS", [&] {
        units(1, 3);
        // An ended unit's savepoint is gone: they do not pile up over a tick.
        EXPECT_THROW(db.executeStatement("ROLLBACK TRANSACTION FRAME"), AppError);
    });
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(data.text("SELECT COUNT(*) FROM FIS WHERE FISID IN (1,2,4,100,200,400)").toStdString(), "6");
    EXPECT_EQ(data.text("SELECT COUNT(*) FROM FIS").toStdString(), "6");

    EXPECT_THROW(runAtomically(db, "RECORDS",
                               [&] {
                                   units(5, 0);
                                   throw AppError(QStringLiteral("commit refused"));
                               }),
                 AppError);
    EXPECT_EQ(data.text("SELECT COUNT(*) FROM FIS").toStdString(), "6") << "the released units went with the batch";
}
