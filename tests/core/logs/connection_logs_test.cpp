/*
 * Checks two logs that watch database connections: one records transactions with their statements,
 * the other records statements that take too long. Work is done on one connection while the log
 * rows go to the setup connection, so logging does not depend on the transaction being logged.
 * Time comes from a manual clock that the tests move by hand, which makes end times and durations
 * exact without waiting. Settings and message boxes are replaced in the same way, so a test sets
 * the switch first, runs statements, and then reads the log tables.
 */
#include "support/RowsAsText.h"
#include "core/data/TVelmoraDB.h"
#include "core/settings/SettingsSeams.h"
#include "core/logs/SlowStatementLog.h"
#include "core/logs/TransactionLog.h"
#include "core/feedback/Prompter.h"
#include "platform/Clock.h"
#include "platform/MachineIdentity.h"
#include "support/ScriptedPrompter.h"
#include "support/SqliteTestDatabase.h"

#include <gtest/gtest.h>

namespace VELMORA_TEST_FILE {

using namespace velmora;

// Gives one string per row with the columns joined by "|".
QStringList rows(TVelmoraDB& db, const QString& sql)
{
    return test::rowsAsText(db, sql);
}

// The main database and, in a file of its own, the setup database with the log tables.
class ConnectionLogsTest : public ::testing::Test {
protected:
    ConnectionLogsTest()
        : clock(QDateTime(QDate(2024, 3, 5), QTime(9, 0, 0)))
        , scopedClock(clock)
        , scopedPrompter(prompter)
    {
        // The override is global to the process, so the destructor clears it again for the tests
        // that follow.
        MachineIdentity::setComputerNameOverride(QStringLiteral("RESEPSIYON"));
        main.run({QStringLiteral("CREATE TABLE T (A INT)")});
        // Set before the first statement below needs the setup database, whose tables are all
        // created here.
        setup.createLocalFile = true;
        setup.setConnectionString(test::SqliteTestDatabase::connectionStringFor(QStringLiteral("DB\\SETUP.MDB")));
        setup.executeStatement(QStringLiteral("CREATE TABLE TRANSACTION_LOG (UUID NVARCHAR(40), PROGRAM NVARCHAR(100), "
                                              "KULLANICI NVARCHAR(20), BILGISAYAR NVARCHAR(50), BITIS DATETIME, "
                                              "SONUC NVARCHAR(20), SONUC_LOG NTEXT)"));
        // The UUID column is 38 wide because this table keeps the 36-character id inside braces.
        setup.executeStatement(QStringLiteral("CREATE TABLE TRANSACTION_SQLS (ID INTEGER PRIMARY KEY AUTOINCREMENT, "
                                              "UUID NVARCHAR(38), SQL NTEXT)"));
        setup.executeStatement(QStringLiteral("CREATE TABLE LOG (LOGID INTEGER PRIMARY KEY AUTOINCREMENT, TARIH DATETIME, "
                                              "SAAT NVARCHAR(11), [USER] NVARCHAR(15), ISLEM NVARCHAR(50), "
                                              "[TABLE] NVARCHAR(50), KAYITNO NVARCHAR(25), DEGISIKLIK NVARCHAR(100), "
                                              "ICERIK1 NTEXT)"));
    }
    ~ConnectionLogsTest() override
    {
        MachineIdentity::setComputerNameOverride(QString());
    }
    // Replaces the settings reader after the seams were installed, which works because the
    // installed replacement refers to this same object. Other keys get their default. The value is
    // captured by copy, as the lambda outlives the argument.
    void switchTransactionLog(const QString& value)
    {
        seams.getConfig = [value](const QString& section, const QString& key, const QString& def) {
            return section == "TransLog" && key == "Transaction Log Aktif" ? value : def;
        };
    }

    // The order of these members matters. Each scoped replacement follows the object it installs,
    // so on destruction the replacement is withdrawn before that object goes away.
    SettingsSeams seams = SettingsSeams::store();
    ScopedReplacement<SettingsSeams> installedSeams{seams};
    ManualClock clock;
    ScopedClock scopedClock;
    test::ScriptedPrompter prompter;
    ScopedPrompter scopedPrompter;
    test::SqliteTestDatabase main;
    TVelmoraDB setup{QStringLiteral("DBSetup")};
};

TEST(TransactionLogStatements, ServerTexts)
{
    // The begin statement names the database while the finish statement does not, and the \r
    // before the values is part of the expected text.
    EXPECT_EQ(TransactionLog::beginStatement(),
              "INSERT INTO RAVUVIRIVA..TRANSACTION_LOG (UUID, PROGRAM, KULLANICI, BILGISAYAR) VALUES \r(?,?,?,?)");
    EXPECT_EQ(TransactionLog::finishStatement(),
              "UPDATE TRANSACTION_LOG SET BITIS = ?, SONUC = ?, SONUC_LOG = ? WHERE UUID = ? ");
    // Each part is put in double quotes, and an apostrophe becomes a backtick, so "can't" turns
    // into "can`t" and cannot end an SQL string.
    EXPECT_EQ(TransactionLog::errorLines({"547", "Microsoft OLE DB", "can't insert", "23000"}),
              "\"Number : 547\",\"Source : Microsoft OLE DB\",\"Description : can`t insert\",\"SQLState : 23000\"");
}

TEST_F(ConnectionLogsTest, ATransactionAndItsStatementsAreLogged)
{
    switchTransactionLog("1");
    TransactionLog log(main.db(), setup, [] { return QStringLiteral("ADMIN"); });
    main.db().StartTrans();
    // Starting the transaction on the main connection is enough to open a log entry; the id is the
    // UUID without braces, 36 characters.
    const QString id = log.TransLogId();
    EXPECT_EQ(id.size(), 36);
    main.db().executeStatement("INSERT INTO T VALUES (1)");
    // Moves the clock from 09:00:00 to 09:00:02, so BITIS shows the time of the commit and not of
    // the start.
    clock.advance(2000);
    main.db().commitTransaction();
    EXPECT_FALSE(log.StartedTramsLog());
    EXPECT_EQ(rows(setup, "SELECT UUID, KULLANICI, BILGISAYAR, CAST(BITIS AS TEXT), SONUC, SONUC_LOG FROM TRANSACTION_LOG"),
              QStringList{id + "|ADMIN|RESEPSIYON|2024-03-05 09:00:02|Commit|"});
    // The same id is stored with braces here and without them in TRANSACTION_LOG, so a join
    // between the tables has to allow for that.
    EXPECT_EQ(rows(setup, "SELECT UUID, SQL FROM TRANSACTION_SQLS"), QStringList{"{" + id + "}|INSERT INTO T VALUES (1)"});

    // The same log object serves a second transaction with a row of its own. It ends at 09:00:03,
    // which puts it after the commit when sorted by BITIS.
    main.db().StartTrans();
    clock.advance(1000);
    main.db().rollbackTransaction();
    EXPECT_EQ(rows(setup, "SELECT SONUC FROM TRANSACTION_LOG ORDER BY BITIS"), (QStringList{"Commit", "Rollback"}));
}

TEST_F(ConnectionLogsTest, NothingIsLoggedWhileTheSettingIsOff)
{
    // With the setting off the transaction still runs on the main connection, but neither table
    // gets a row.
    switchTransactionLog("0");
    TransactionLog log(main.db(), setup, [] { return QStringLiteral("ADMIN"); });
    main.db().StartTrans();
    main.db().executeStatement("INSERT INTO T VALUES (1)");
    main.db().commitTransaction();
    EXPECT_EQ(rows(setup, "SELECT COUNT(*) FROM TRANSACTION_LOG"), QStringList{"0"});
    EXPECT_EQ(rows(setup, "SELECT COUNT(*) FROM TRANSACTION_SQLS"), QStringList{"0"});
}

TEST_F(ConnectionLogsTest, OnlyStatementsLongerThanTheThresholdAreLogged)
{
    SlowStatementLog slow(setup, main.db());
    slow.SlowSqlLogActive = true;
    // The threshold is in seconds and must be exceeded: 2000 ms is not logged, 3500 ms is.
    slow.SlowSqlThreshold = 2;
    // The user in the log row comes from the main connection, although the slow statement and the
    // row are on the setup connection.
    main.db().eUserCode = "OPERATOR";
    // Each statement on the setup connection "takes" the time this observer lets pass.
    struct Delay : ConnectionObserver {
        ManualClock& clock;
        qint64 ms = 0;
        explicit Delay(ManualClock& c) : clock(c) {}
        // Moving the clock just before the statement runs makes it appear to take that long.
        void willExecute(TVelmoraDB&, const QString&) override { clock.advance(ms); }
    } delay(clock);
    setup.addObserver(&delay);
    delay.ms = 2000;
    setup.scalar("SELECT 1");
    delay.ms = 3500;
    setup.scalar("SELECT 'it''s slow'");
    // Takes 3.5 seconds too but is not logged, because it writes to LOG itself. The final count of
    // 2 is this row plus the one for the slow SELECT.
    setup.executeStatement("INSERT INTO LOG (ISLEM) VALUES ('slow too')");
    // The observer is local while the connection belongs to the fixture, so it must be
    // unregistered before it goes out of scope. The queries below then also run without a delay.
    setup.removeObserver(&delay);
    // The duration has a decimal comma, and every single quote of the statement is turned into a
    // double quote: 'it''s slow' becomes "it""s slow".
    EXPECT_EQ(rows(setup, "SELECT [USER], ISLEM, [TABLE], KAYITNO, DEGISIKLIK, ICERIK1 FROM LOG WHERE ISLEM='SQLTEST'"),
              QStringList{"OPERATOR|SQLTEST|UZUNZAMAN|0|Sure (sn): 3,5|SELECT \"it\"\"s slow\""});
    EXPECT_EQ(rows(setup, "SELECT COUNT(*) FROM LOG"), QStringList{"2"});
}

TEST_F(ConnectionLogsTest, SlowStatementTextOnTheServerAndAFailedInsert)
{
    TVelmoraDB server;
    // Only the text for this connection type is wanted, so the connection is configured but no
    // statement is run on it.
    server.setConnectionString("Provider=SQLOLEDB;User ID=SA;Initial Catalog=RAVUVIRIVA;Data Source=S");
    main.db().eUserCode = "OPERATOR";
    SlowStatementLog serverLog(server, main.db());
    EXPECT_EQ(serverLog.logStatement("SELECT 'x'", 3.5),
              "INSERT INTO LOG (TARIH,SAAT,[USER],ISLEM,[TABLE],KAYITNO,DEGISIKLIK,ICERIK1) VALUES ('20240305',"
              "'09:00:00','OPERATOR','SQLTEST','UZUNZAMAN',0,'Sure (sn): 3,5','SELECT \"x\"')");

    // Without the table the log's own insert fails, which must end in one message and not disturb
    // the statement that was being timed.
    setup.executeStatement("DROP TABLE LOG");
    SlowStatementLog slow(setup, main.db());
    // The threshold keeps its initial value, which the 1.5 seconds below exceed.
    slow.SlowSqlLogActive = true;
    struct Delay : ConnectionObserver {
        ManualClock& clock;
        explicit Delay(ManualClock& c) : clock(c) {}
        void willExecute(TVelmoraDB&, const QString&) override { clock.advance(1500); }
    } delay(clock);
    setup.addObserver(&delay);
    setup.scalar("SELECT 1");
    setup.removeObserver(&delay);
    // Stops the test before the list is indexed if no message was shown.
    ASSERT_EQ(prompter.dialogs.size(), 1u);
    EXPECT_TRUE(prompter.dialogs[0].text.startsWith("SQL Loga Kaydedilemedi; INSERT INTO LOG")) << prompter.dialogs[0].text.toStdString();
}

} // namespace
