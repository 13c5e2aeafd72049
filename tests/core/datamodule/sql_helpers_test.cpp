/*
 * Tests the SQL helpers from literals up to counters, currency rates and the audit log. The
 * SqlLiterals tests check results without a database; the fixture's tests run on
 * FsdmTestEnvironment, whose data module holds the shared queries q and qL, and look at the stored
 * rows, the dialogs and the error file. Two settings decide whether a failing statement is shown
 * or filed, so tests that expect silence call quietErrors first. Tests that change the global
 * number format have to reset it for those that follow.
 */
#include "core/settings/SettingsStore.h"
#include "core/datamodule/SqlHelpers.h"
#include "core/datamodule/TFSDM.h"
#include "platform/Errors.h"
#include "platform/FormatSettings.h"
#include "support/FsdmTestEnvironment.h"

#include <QSet>
#include <gtest/gtest.h>
#include <thread>

namespace VELMORA_TEST_FILE {

using namespace velmora;

struct LiteralCase {
    const char* what;
    QString actual;
    QString expected;
};

class SqlHelpersTest : public ::testing::Test {
protected:
    // Turns showing off and filing on: a failing statement then opens no dialog, and its text can
    // be found in Errors/ErrorLog.Txt.
    void quietErrors()
    {
        SetConfig("Error Handling", "Error Mesajlarini Goster", "0");
        SetConfig("Error Handling", "Error Mesajlarini Kaydet", "1");
    }
    test::FsdmTestEnvironment env;
};

TEST(SqlLiterals, TSqlAsExactText)
{
    FormatSettings::reset(); // Turkish: decimal ",", thousands "."
    const QDate day(2024, 2, 9);
    const QDateTime moment(day, QTime(7, 5, 3));
    // Numbers keep a decimal point under Turkish settings, and 2/3 stops at 15 significant digits.
    // The counter insert stores 2 because number 1 is handed out by the same call.
    const LiteralCase cases[] = {
        {"quote", SQLQuote("O'Brien"), "'O''Brien'"},
        {"quote empty", SQLQuote(""), "''"},
        {"quote two", SQLQuote("''"), "''''''"},
        {"float Turkish", SQLFloat(1234.5), "1234.5"},
        {"float half", SQLFloat(1.5), "1.5"},
        {"float whole", SQLFloat(3), "3"},
        {"float negative", SQLFloat(-0.25), "-0.25"},
        {"float 15 digits", SQLFloat(2.0 / 3.0), "0.666666666666667"},
        {"date", SQLDate(day), "'20240209'"},
        {"time", SQLTime("HH:MM:SS", moment), "'07:05:03'"},
        {"counter insert", NextCounterInsertText(), "INSERT INTO SAYACLAR ([TABLENAME], SIRANO) VALUES (?, 2)"},
    };
    for (const LiteralCase& c : cases)
        EXPECT_EQ(c.actual.toStdString(), c.expected.toStdString()) << c.what;
}

TEST(SqlLiterals, FloatIgnoresAPointDecimalSeparatorToo)
{
    // These settings outlive the test, so the reset at the end is needed to give later tests the
    // Turkish separators back.
    FormatSettings::current().decimalSeparator = QLatin1Char('.');
    FormatSettings::current().thousandSeparator = QLatin1Char(',');
    EXPECT_EQ(SQLFloat(1234.5), "1234.5");
    FormatSettings::reset();
}

TEST(SqlLiterals, RoundDecimalsTakesExactHalvesToTheEvenNeighbour)
{
    // An exact half goes to the even neighbour: 0.25 to one digit lies between 0.2 and 0.3 and
    // gives 0.2. The double nearest to 1.005 is slightly below the half, so it gives 1.00 and not
    // a tie. With -1 digits, 2.5 still rounds to the whole number 2, not to tens.
    const struct {
        int digits;
        double value;
        double expected;
    } cases[] = {{1, 0.25, 0.2}, {1, 0.75, 0.8}, {0, 2.5, 2}, {0, 3.5, 4}, {-1, 2.5, 2}, {2, 1.005, 1.0}, {2, -1.235, -1.24}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(RoundDecimals(c.digits, c.value), c.expected) << c.digits << " " << c.value;
}

TEST(SqlLiterals, MonthAndYearBounds)
{
    // February 2024 has 29 days. The next two inputs already are the last day of their month and
    // must come back unchanged.
    EXPECT_EQ(LastDayOfMonth(QDate(2024, 2, 3)), QDate(2024, 2, 29));
    EXPECT_EQ(LastDayOfMonth(QDate(2023, 2, 28)), QDate(2023, 2, 28));
    EXPECT_EQ(LastDayOfMonth(QDate(2023, 4, 30)), QDate(2023, 4, 30));
    EXPECT_EQ(FirstDayOfMonth(QDate(2023, 4, 30)), QDate(2023, 4, 1));
    EXPECT_EQ(FirstDayOfYear(QDate(2023, 4, 30)), QDate(2023, 1, 1));
    EXPECT_EQ(LastDayOfYear(QDate(2023, 4, 30)), QDate(2023, 12, 31));
}

TEST(SqlLiterals, QueryTextIsSelectWithinTheFirstThreeCharacters)
{
    // SELECT may be preceded by at most two blanks and must be in capitals. Text that fails this,
    // even a WITH query that returns rows, counts as a statement.
    EXPECT_TRUE(IsQueryText("SELECT 1"));
    EXPECT_TRUE(IsQueryText(" SELECT 1"));
    EXPECT_TRUE(IsQueryText("  SELECT 1"));
    EXPECT_FALSE(IsQueryText("   SELECT 1"));
    EXPECT_FALSE(IsQueryText("select 1"));
    EXPECT_FALSE(IsQueryText("WITH A AS (SELECT 1) SELECT * FROM A"));
    EXPECT_FALSE(IsQueryText("UPDATE X SET A=1"));
}

TEST_F(SqlHelpersTest, LiteralsAreTSqlOnTheLocalFileTooAndFindTheirRows)
{
    env.db().open();
    EXPECT_EQ(SQLDate(QDate(2024, 2, 9)), "'20240209'");
    EXPECT_EQ(SQLToday(), "'20240315'");
    const QDateTime call(QDate(2024, 3, 15), QTime(10, 6, 2));
    // The environment's clock stands at 15 March 2024, so SQLToday gives a fixed day. The date is
    // stored with midnight and the time with the day 1899-12-30, and the same literals must find
    // the row again.
    env.run({"INSERT INTO SANTRAL (TARIH, SAAT, ICHAT) VALUES (" + SQLToday() + ", " + SQLTime("HH:MM:SS", call) + ", '101')"});
    EXPECT_EQ(env.text("SELECT TARIH || ' ' || SAAT FROM SANTRAL"), "2024-03-15 00:00:00 1899-12-30 10:06:02")
        << "stored in the file's own form";
    EXPECT_EQ(env.count("SELECT COUNT(*) FROM SANTRAL WHERE TARIH = " + SQLDate(QDate(2024, 3, 15)) + " AND SAAT = "
                        + SQLTime("HH:MM:SS", call)),
              1);
}

TEST_F(SqlHelpersTest, RunSqlOpensQueriesAndExecutesStatements)
{
    env.run({"INSERT INTO DOVIZ (KODU, ADI) VALUES ('USD', 'DOLAR')"});
    // A statement goes through without leaving q open; a query leaves its rows in q for the caller
    // to read.
    RunSQL("UPDATE DOVIZ SET ADI='AMERIKAN DOLARI'");
    EXPECT_FALSE(env.fsdm().q.isActive());
    EXPECT_EQ(env.text("SELECT ADI FROM DOVIZ"), "AMERIKAN DOLARI");

    RunSQL("  SELECT ADI FROM DOVIZ");
    ASSERT_TRUE(env.fsdm().q.isActive());
    EXPECT_EQ(env.fsdm().q.field(0).asString(), "AMERIKAN DOLARI");

    RunSQL("   SELECT ADI FROM DOVIZ");
    EXPECT_FALSE(env.fsdm().q.isActive()) << "three blanks: executed, its rows are lost";
}

TEST_F(SqlHelpersTest, RunSqlReportsAFailingQueryAndEndsTheAction)
{
    // The user has already seen the one dialog when SilentAbort arrives, so the exception ends the
    // action without a second message.
    EXPECT_THROW(RunSQL("SELECT * FROM YOKTABLO"), SilentAbort);
    ASSERT_EQ(env.prompter().dialogs.size(), 1u);
    EXPECT_TRUE(env.prompter().dialogs[0].text.startsWith("Query Calismadi : "));
}

TEST_F(SqlHelpersTest, RunSqlWithShowingOffFilesTheErrorAndGoesOn)
{
    quietErrors();
    // With showing switched off, a failing statement does not throw, so the code after RunSQL
    // carries on.
    RunSQL("UPDATE YOKTABLO SET A=1");
    EXPECT_TRUE(env.prompter().dialogs.empty());
    EXPECT_TRUE(env.folder().readFile("Errors/ErrorLog.Txt").contains("UPDATE YOKTABLO SET A=1"));
}

TEST_F(SqlHelpersTest, ATimeOutThatIsNotANumberFailsBeforeTheSqlRuns)
{
    quietErrors();
    // The time-out setting is read as a number on each of these calls, so a word makes the
    // conversion fail. Queries pass that failure on as AppError; RunSQL files it for a statement
    // and returns, with the DELETE not run and the row still there.
    SetConfig("Raporlar", "Zaman Asimi Suresi", "beş");
    env.run({"INSERT INTO DOVIZ (KODU, ADI) VALUES ('USD', 'DOLAR')"});
    EXPECT_THROW(RunSQL("SELECT * FROM DOVIZ"), AppError);
    EXPECT_THROW(RunSQL2("SELECT * FROM DOVIZ"), AppError);
    RunSQL("DELETE FROM DOVIZ"); // a statement's conversion error is reported like its own
    EXPECT_EQ(env.count("SELECT COUNT(*) FROM DOVIZ"), 1);
    EXPECT_TRUE(env.folder().readFile("Errors/ErrorLog.Txt").contains("DELETE FROM DOVIZ"));
    RunSQL5("DELETE FROM DOVIZ");
    EXPECT_EQ(env.count("SELECT COUNT(*) FROM DOVIZ"), 0) << "RunSQL5 applies no time-out";
}

TEST_F(SqlHelpersTest, LookupGivesTheFirstColumnOrEmptyText)
{
    env.run({"INSERT INTO DOVIZ (KODU, ADI) VALUES ('USD', 'DOLAR')"});
    // Two columns are selected and the first is returned. No matching row gives empty text, which
    // a caller cannot tell from a stored empty value.
    EXPECT_EQ(SQLLookup("SELECT ADI, KODU FROM DOVIZ"), "DOLAR");
    EXPECT_EQ(SQLLookup("SELECT ADI FROM DOVIZ WHERE KODU='YOK'"), "");
    // The value is returned as a copy and qL is closed again, so a lookup leaves no open rows
    // behind.
    EXPECT_FALSE(env.fsdm().qL.isActive());
}

TEST_F(SqlHelpersTest, OpenReportQueriesTellWhetherARowCame)
{
    env.run({"INSERT INTO DOVIZ (KODU, ADI) VALUES ('USD', 'DOLAR')"});
    EXPECT_TRUE(OpenReportQuery("SELECT * FROM DOVIZ"));
    // False means that no row came. The quiet form also returns false for a query that fails, so
    // its result does not tell the two apart.
    EXPECT_FALSE(OpenReportQuery4("SELECT * FROM DOVIZ WHERE 1=0"));
    EXPECT_FALSE(OpenReportQueryQuiet("SELECT * FROM YOKTABLO"));
    EXPECT_TRUE(env.prompter().dialogs.empty()) << "the quiet form only sets the status text";
    // The pointer is passed in as null and set by the call; the assertion stops the test before a
    // null pointer would be used.
    TDDSet* dataSet = nullptr;
    EXPECT_TRUE(OpenQueryDataSet(dataSet, "SELECT KODU FROM DOVIZ"));
    ASSERT_NE(dataSet, nullptr);
    EXPECT_EQ(dataSet->field(0).asString(), "USD");
}

TEST_F(SqlHelpersTest, CountersStartAtOneAndGoOnFromAStoredRow)
{
    // The row holds the next number to hand out, not the last one used. The first call finds no
    // row, returns 1 and stores 2; a stored 41 is returned and becomes 42. A row with NULL is
    // treated like a new counter.
    EXPECT_EQ(NextCounter("FOLYO"), 1);
    EXPECT_EQ(env.text("SELECT SIRANO FROM SAYACLAR WHERE TABLENAME='FOLYO'"), "2");
    EXPECT_EQ(NextCounter("FOLYO"), 2);
    EXPECT_EQ(env.text("SELECT SIRANO FROM SAYACLAR WHERE TABLENAME='FOLYO'"), "3");

    env.run({"INSERT INTO SAYACLAR (TABLENAME, SIRANO) VALUES ('BELGE', 41)",
             "INSERT INTO SAYACLAR (TABLENAME, SIRANO) VALUES ('BOS', NULL)"});
    EXPECT_EQ(NextCounter("BELGE"), 41);
    EXPECT_EQ(env.text("SELECT SIRANO FROM SAYACLAR WHERE TABLENAME='BELGE'"), "42");
    EXPECT_EQ(NextCounter("BOS"), 1);
    EXPECT_EQ(env.text("SELECT SIRANO FROM SAYACLAR WHERE TABLENAME='BOS'"), "2");

    EXPECT_EQ(NextCounter("O'NE"), 1) << "a quote in the name is bound, not spliced";
    EXPECT_EQ(NextCounter("O'NE"), 2);
}

TEST_F(SqlHelpersTest, CounterJoinsTheCallersTransaction)
{
    TVelmoraDB& db = env.db();
    // Drawn before the transaction starts, so the row with SIRANO 2 is already committed. Inside
    // it the draw returns 2 and stores 3; the rollback brings 2 back, which shows that NextCounter
    // does not commit on its own.
    EXPECT_EQ(NextCounter("FOLYO", db), 1);
    db.beginTransaction();
    EXPECT_EQ(NextCounter("FOLYO", db), 2);
    ASSERT_TRUE(db.inTransaction());
    db.rollbackTransaction();
    EXPECT_EQ(NextCounter("FOLYO", db), 2) << "the rolled-back number is drawn again";
}

TEST_F(SqlHelpersTest, TwoWorkstationsNeverDrawTheSameNumber)
{
    env.db().open();
    constexpr int PerWorkstation = 40;
    std::vector<qint64> drawn[2];
    // Each thread opens its own connection under its own name and writes to its own vector, so the
    // test needs no lock and the database is the single point of contention.
    auto workstation = [&](int index) {
        TVelmoraDB db(QStringLiteral("ISTASYON%1").arg(index));
        db.setConnectionString(test::FsdmTestEnvironment::connectionString());
        db.open();
        for (int i = 0; i < PerWorkstation; ++i)
            drawn[index].push_back(NextCounter("FOLYO", db));
        db.close();
    };
    std::thread first(workstation, 0);
    std::thread second(workstation, 1);
    // Both threads must have ended before the vectors are read or destroyed.
    first.join();
    second.join();
    QSet<qint64> all;
    for (const auto& numbers : drawn) {
        ASSERT_EQ(numbers.size(), size_t(PerWorkstation));
        for (qint64 n : numbers)
            all.insert(n);
    }
    // A set drops duplicates, so 80 entries mean 80 different numbers. With a highest number of 80
    // they run from 1 to 80 without a gap, and the row then holds 81.
    EXPECT_EQ(all.size(), 2 * PerWorkstation) << "no number handed out twice";
    EXPECT_EQ(*std::max_element(all.begin(), all.end()), 2 * PerWorkstation);
    EXPECT_EQ(env.count("SELECT SIRANO FROM SAYACLAR WHERE TABLENAME='FOLYO'"), 2 * PerWorkstation + 1);
}

TEST_F(SqlHelpersTest, ACounterThatCannotBeReadEndsTheActionWithoutANumber)
{
    quietErrors();
    // With the table gone, neither reading nor inserting can work. The call must throw, since a
    // returned value could be taken for a valid number.
    env.run({"DROP TABLE SAYACLAR"});
    EXPECT_THROW(NextCounter("FOLYO"), SilentAbort);
    EXPECT_TRUE(env.folder().readFile("Errors/ErrorLog.Txt").contains("Sayaclar"));
}

TEST_F(SqlHelpersTest, CurrencyRateReadsTheColumnOfTheDayOrOne)
{
    // The rates differ, so each result shows which column was read: an empty type gives KUR3, and
    // KUR6 gives the value from MBEFALIS. A missing day, an unknown or empty code and a zero rate
    // give 1, so multiplying by the rate leaves the amount unchanged.
    env.run({"INSERT INTO DOVIZISL (TARIH, KODU, KUR1, KUR3, MBEFALIS) VALUES ('2024-03-15 00:00:00', 'USD', 31.5, 32.25, 33)",
             "INSERT INTO DOVIZISL (TARIH, KODU, KUR3) VALUES ('2024-03-15 00:00:00', 'GBP', 0)"});
    const QDate day(2024, 3, 15);
    EXPECT_DOUBLE_EQ(GetCurrencyRate("USD", "", day), 32.25);
    EXPECT_DOUBLE_EQ(GetCurrencyRate("USD", "KUR1", day), 31.5);
    EXPECT_DOUBLE_EQ(GetCurrencyRate("USD", "KUR6", day), 33);
    EXPECT_DOUBLE_EQ(GetCurrencyRate("USD", "SATIS", day), 32.25) << "not a KUR column: [Sistem] \"Standart Kur Tipi\"";
    EXPECT_DOUBLE_EQ(GetCurrencyRate("USD", "", day.addDays(1)), 1);
    EXPECT_DOUBLE_EQ(GetCurrencyRate("GBP", "", day), 1) << "a zero rate reads as 1";
    EXPECT_DOUBLE_EQ(GetCurrencyRate("", "", day), 1);
    EXPECT_DOUBLE_EQ(GetCurrencyRate("US'D", "", day), 1) << "a quote in the code is quoted";
    EXPECT_TRUE(env.prompter().dialogs.empty());
    EXPECT_FALSE(env.fsdm().q.isActive());
}

TEST_F(SqlHelpersTest, AuditRowIsCutAndStrippedOfQuotes)
{
    env.fsdm().User = "ADMINISTRATOR";
    // Removing the 48 quotes leaves 72 characters, which must arrive whole. The operation name is
    // cut from 30 characters to 25, and the user cell keeps five letters of the name before the
    // parentheses.
    const QString change = QString("a'b\"c").repeated(24); // 120 characters, 48 of them quotes
    WriteAuditLog("PTARIH", "7", "SETPROGDATE-UZUN-BIR-ISLEM-ADI", change);
    const QueryResult row = env.db().execute("SELECT TARIH, SAAT, [TABLE], [USER], ISLEM, KAYITNO, DEGISIKLIK FROM LOG");
    ASSERT_EQ(row.rows.size(), 1u);
    const auto& values = row.rows.front();
    EXPECT_EQ(values[0].toDateTime(), QDateTime(QDate(2024, 3, 15), QTime(0, 0)));
    EXPECT_EQ(values[1].toString(), "10:00:00");
    EXPECT_EQ(values[2].toString(), "PTARIH");
    EXPECT_EQ(values[3].toString(), "ADMIN(RESEPSIY)");
    EXPECT_EQ(values[4].toString(), "SETPROGDATE-UZUN-BIR-ISLE");
    EXPECT_EQ(values[5].toString(), "7");
    EXPECT_EQ(values[6].toString(), QString("abc").repeated(24));
}

} // namespace
