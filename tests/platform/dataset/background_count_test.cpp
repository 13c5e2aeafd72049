/*
 * Checks a paged DataSet whose rows are shown before their number is known. open() reads the first
 * page and, when more rows may follow, a background reader counts them; the result reaches the
 * list through the event loop, so tests settle before they look at the final state. The database
 * calls backgroundReadHook with false before a background statement and with true after it, and a
 * Gate used there holds the reader at that point while the test looks at the list or changes the
 * table. Rows are compared with those that direct SQL gives for the same places.
 */
#include "core/data/TVelmoraDB.h"
#include "platform/dataset/DataSet.h"
#include "support/Settle.h"
#include "support/SantralRows.h"
#include "support/SqliteTestDatabase.h"
#include "support/StatementLog.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <atomic>
#include <functional>
#include <semaphore>

namespace VELMORA_TEST_FILE {

using namespace velmora;
using test::settle;

// Holds the background reader where the test wants it; opened on the way out, so a failed
// test never leaves the worker waiting.
struct Gate {
    // Released by the reader when it arrives at the hook, acquired by the test, which so knows
    // that the reader stands still.
    std::counting_semaphore<64> reached{0};
    std::counting_semaphore<64> pass{0};
    // Covers up to 32 further stops and stays within the 64 permits the semaphore can hold.
    ~Gate() { pass.release(32); }
};

class CountObserver : public DataSetObserver {
public:
    // from is the number of rows shown so far, to the counted one: a first page of 50 and 1000
    // rows give {50, 1000}.
    void rowsCounted(int from, int to) override { counted.push_back({from, to}); }
    void readFailed(const QString& message) override { failures.append(message); }
    void dataSetReset() override { ++resets; }
    std::vector<std::pair<int, int>> counted;
    int resets = 0;
    QStringList failures;
};

class BackgroundCountTest : public ::testing::Test {
protected:
    static constexpr int kRows = 1000;

    void SetUp() override
    {
        test::createSantral(data.db(), kRows);
        calls.setConnection(&data.db());
        calls.setUpdateTableName(QStringLiteral("SANTRAL"));
        calls.setCommandText(QStringLiteral("SELECT * FROM [SANTRAL] ORDER BY TARIH DESC"));
        calls.setPaged(true);
        // recordCount() is 50 after open() and until the count comes, which the tests use to tell
        // the two states apart.
        calls.setPageSize(50, 3);
        calls.setCountInBackground(true);
        calls.addObserver(&observer);
    }
    // The NO that belongs at a position counted from 0, asked of the database directly. Rows with
    // the same TARIH are settled by NO DESC, the order the paged list must follow too. recNo()
    // counts from 1, so record 621 is position 620.
    int numberAt(int position)
    {
        return data.text(QStringLiteral("SELECT NO FROM SANTRAL ORDER BY TARIH DESC, NO DESC LIMIT 1 OFFSET %1").arg(position))
            .toInt();
    }
    int no() { return calls.fieldByName("NO").asInteger(); }

    // Destroyed in reverse order: the list goes first, while its observer and its connection still
    // exist.
    test::SqliteTestDatabase data;
    CountObserver observer;
    DataSet calls;
};

TEST_F(BackgroundCountTest, TheFirstPageShowsBeforeTheCountWhichThenGrowsTheRows)
{
    Gate gate;
    // Set before open(), which starts the count and with it the first call of the hook.
    data.db().backgroundReadHook = [&gate](bool ran) {
        if (ran) {
            gate.reached.release();
            gate.pass.acquire();
        }
    };
    calls.open();
    ASSERT_TRUE(calls.readsInPages());
    gate.reached.acquire(); // the count ran on the reader, which now waits
    // Gives a count that came too early the chance to show; while the reader is held, none may.
    QCoreApplication::processEvents();
    EXPECT_TRUE(calls.countPending());
    EXPECT_EQ(calls.recordCount(), 50);
    EXPECT_EQ(no(), numberAt(0));
    EXPECT_TRUE(observer.counted.empty());
    gate.pass.release();
    ASSERT_TRUE(settle([&] { return !calls.countPending(); }));
    EXPECT_EQ(calls.recordCount(), kRows);
    EXPECT_EQ(observer.counted, (std::vector<std::pair<int, int>>{{50, kRows}}));
    EXPECT_TRUE(observer.failures.isEmpty());
    calls.setRecNo(621);
    EXPECT_EQ(no(), numberAt(620));
    calls.last();
    EXPECT_EQ(no(), numberAt(kRows - 1));
}

TEST_F(BackgroundCountTest, AFewRowsAreCountedByTheirPageAlone)
{
    // kRows / 40 is 25 rows, fewer than a page of 50, so the page itself shows where the list ends
    // and no count is needed.
    calls.setCommandText(QStringLiteral("SELECT * FROM [SANTRAL] WHERE ICHAT = '105' ORDER BY TARIH DESC"));
    // Atomic because the hook runs on the reader's thread while the test reads the value.
    std::atomic<int> reads = 0;
    data.db().backgroundReadHook = [&reads](bool ran) { reads += ran ? 1 : 0; };
    calls.open();
    EXPECT_FALSE(calls.countPending());
    EXPECT_EQ(calls.recordCount(), kRows / 40);
    EXPECT_EQ(reads, 0);
}

TEST_F(BackgroundCountTest, ANewerFilterCancelsTheOlderCountWhichSaysNothing)
{
    Gate gate;
    std::atomic<int> reads = 0;
    data.db().backgroundReadHook = [&](bool ran) {
        // reads counts the calls before a statement only, as && stops at !ran; just the first of
        // them is held.
        if (!ran && reads++ == 0) {
            gate.reached.release();
            gate.pass.acquire();
        }
    };
    calls.open();
    gate.reached.acquire(); // the count of every row is about to run
    calls.close();
    calls.setCommandText(QStringLiteral("SELECT * FROM [SANTRAL] WHERE ICHAT >= '110' ORDER BY TARIH DESC"));
    calls.open();
    gate.pass.release();
    ASSERT_TRUE(settle([&] { return !calls.countPending(); }));
    const int expected = data.text("SELECT COUNT(*) FROM SANTRAL WHERE ICHAT >= '110'").toInt();
    EXPECT_EQ(calls.recordCount(), expected);
    // A late result of the older count would appear here as a second entry.
    EXPECT_EQ(observer.counted, (std::vector<std::pair<int, int>>{{50, expected}}));
    EXPECT_TRUE(observer.failures.isEmpty()) << observer.failures.join("\n").toStdString();
    EXPECT_EQ(reads, 2);
}

TEST_F(BackgroundCountTest, ARunningReadIsStoppedInTheDatabaseByANewerOne)
{
    Gate gate;
    std::atomic<int> reads = 0;
    data.db().backgroundReadHook = [&](bool ran) {
        if (!ran && reads++ == 0) {
            gate.reached.release();
            gate.pass.acquire();
        }
    };
    // Set by either callback of the older read, since a cancelled read may report neither a result
    // nor a failure.
    bool olderTold = false;
    QVariant newer;
    // A count of 10^12 rows: this test ends only when the database stops it.
    calls.readInBackground(
        QStringLiteral("count"),
        QStringLiteral("SELECT COUNT(*) FROM SANTRAL A CROSS JOIN SANTRAL B CROSS JOIN SANTRAL C CROSS JOIN SANTRAL D"), {},
        [&](const QueryResult&) { olderTold = true; }, [&](const QString&) { olderTold = true; });
    gate.reached.acquire();
    gate.pass.release(); // it runs, or is about to
    // Started under the same name, count, as the read before it, and so takes its place.
    calls.readInBackground(
        QStringLiteral("count"), QStringLiteral("SELECT COUNT(*) FROM SANTRAL WHERE ICHAT = '101'"), {},
        [&](const QueryResult& r) { newer = r.rows.front().value(0); }, [&](const QString& m) { newer = m; });
    // newer also takes a failure's message, so a failing read ends the wait and shows in the
    // comparison below.
    ASSERT_TRUE(settle([&] { return newer.isValid(); }));
    EXPECT_EQ(newer.toInt(), kRows / 40);
    // A late callback of the older read would run here, before olderTold is looked at.
    QCoreApplication::processEvents();
    EXPECT_FALSE(olderTold);
}

TEST_F(BackgroundCountTest, AWriteDuringTheCountNeitherWaitsNorIsLost)
{
    Gate gate;
    std::atomic<int> reads = 0;
    data.db().backgroundReadHook = [&](bool ran) {
        if (ran && reads++ == 0) {
            gate.reached.release();
            gate.pass.acquire();
        }
    };
    calls.open();
    gate.reached.acquire(); // the count holds its read snapshot
    // The exchange books a call meanwhile on its own connection: no busy wait, no error.
    auto exchange = std::make_unique<TVelmoraDB>(QStringLiteral("Exchange"));
    exchange->setConnectionString(test::SqliteTestDatabase::connectionStringFor(QStringLiteral("DB\\VELMORA.MDB")));
    exchange->open();
    // Runs while the gate is still shut, so an insert that had to wait for the reader could not
    // succeed.
    EXPECT_EQ(exchange->executeStatement(QStringLiteral("INSERT INTO SANTRAL (TARIH, SAAT, ICHAT) "
                                                        "VALUES ('20300101', '20300101', '777')")),
              1);
    gate.pass.release();
    ASSERT_TRUE(settle([&] { return !calls.countPending(); }));
    EXPECT_EQ(calls.recordCount(), kRows); // as the count's snapshot had it
    EXPECT_EQ(data.text("SELECT COUNT(*) FROM SANTRAL WHERE ICHAT = '777'").toInt(), 1);
    // A new count takes a new snapshot, and the booked call makes it 1001.
    calls.refresh();
    ASSERT_TRUE(settle([&] { return !calls.countPending(); }));
    EXPECT_EQ(calls.recordCount(), kRows + 1);
}

TEST_F(BackgroundCountTest, AFailedCountIsToldOnceAndTheListStaysAsItWas)
{
    Gate gate;
    data.db().backgroundReadHook = [&gate](bool ran) {
        if (!ran) {
            gate.reached.release();
            gate.pass.acquire();
        }
    };
    // Read now, as the table is gone by the time it is compared.
    const int first = numberAt(0);
    calls.open();
    gate.reached.acquire();
    data.db().executeStatement(QStringLiteral("DROP TABLE SANTRAL")); // gone before the count runs
    gate.pass.release();
    // A failure ends the pending state as well, so a list does not wait for ever for its count.
    ASSERT_TRUE(settle([&] { return !calls.countPending(); }));
    EXPECT_EQ(calls.recordCount(), 50);
    EXPECT_EQ(no(), first); // the first page as it was read
    EXPECT_EQ(observer.failures.size(), 1) << observer.failures.join("\n").toStdString();
    EXPECT_TRUE(observer.counted.empty());
}

TEST_F(BackgroundCountTest, ALocatedRowShowsWithTheRowsAfterItFirstAndMovesToItsPlaceWhenCounted)
{
    Gate gate;
    // Off during the first count, so that the gate stops only what locate() starts.
    std::atomic<bool> hold = false;
    std::atomic<int> reads = 0;
    data.db().backgroundReadHook = [&](bool ran) {
        reads += ran ? 1 : 0;
        if (ran && hold) {
            gate.reached.release();
            gate.pass.acquire();
        }
    };
    calls.open();
    ASSERT_TRUE(settle([&] { return !calls.countPending(); }));
    hold = true;
    // Position 777 is record 778, the number the list must show once the rows before it are
    // counted.
    const int target = numberAt(777);
    ASSERT_TRUE(calls.locate("NO", {target}));
    gate.reached.acquire(); // the rows before it are being counted
    EXPECT_TRUE(calls.positionPending());
    // The row itself is there at once; only its number is still open.
    EXPECT_EQ(no(), target);
    EXPECT_EQ(calls.recordCount(), kRows);
    // Rows after it come in order from its own values, whatever page they fall on.
    for (int after : {1, 49, 50, 120})
        EXPECT_EQ(calls.rowValue(calls.recNo() - 1 + after, 0).toInt(), numberAt(777 + after)) << after;
    // Taken here because open() and the count before may have reset the list already.
    const int resets = observer.resets;
    // Cleared before the release, or the reader would stop at the gate again on its next
    // statement.
    hold = false;
    gate.pass.release();
    ASSERT_TRUE(settle([&] { return !calls.positionPending(); }));
    EXPECT_EQ(observer.resets, resets + 1);
    EXPECT_EQ(calls.recNo(), 778);
    EXPECT_EQ(no(), target);
    // Takes in both sides of the located row and of position 897, which is 777 + 120, the furthest
    // row looked at while the place was open.
    for (int position : {0, 700, 776, 777, 897, 898, kRows - 1})
        EXPECT_EQ(calls.rowValue(position, 0).toInt(), numberAt(position)) << position;
    EXPECT_TRUE(observer.failures.isEmpty()) << observer.failures.join("\n").toStdString();
    // A row in memory is found where it is, without a read.
    const int readsBefore = reads;
    ASSERT_TRUE(calls.locate("NO", {numberAt(990)})); // on the page read last
    EXPECT_EQ(calls.recNo(), 991);
    EXPECT_FALSE(calls.positionPending());
    EXPECT_EQ(reads, readsBefore);
}

TEST_F(BackgroundCountTest, ANewerReadCancelsThePlaceOfALocatedRowWhichSaysNothing)
{
    Gate gate;
    std::atomic<bool> hold = false;
    data.db().backgroundReadHook = [&](bool ran) {
        // exchange() tests and clears the flag in one step, so one read is held and the ones after
        // it pass.
        if (!ran && hold.exchange(false)) {
            gate.reached.release();
            gate.pass.acquire();
        }
    };
    calls.open();
    ASSERT_TRUE(settle([&] { return !calls.countPending(); }));
    hold = true;
    ASSERT_TRUE(calls.locate("NO", {numberAt(600)}));
    gate.reached.acquire(); // the place is about to be counted
    // Reads the rows and their count anew, so the place being worked out belongs to a list that is
    // gone.
    calls.refresh();
    gate.pass.release();
    ASSERT_TRUE(settle([&] { return !calls.countPending(); }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(calls.positionPending());
    EXPECT_EQ(calls.recordCount(), kRows);
    // The refreshed list stands on its first row, not on the one located before.
    EXPECT_EQ(no(), numberAt(0));
    EXPECT_EQ(calls.rowValue(600, 0).toInt(), numberAt(600));
    EXPECT_TRUE(observer.failures.isEmpty()) << observer.failures.join("\n").toStdString();
}

TEST_F(BackgroundCountTest, TheLastRowOfAListStillBeingCountedIsTheLastOfItsCount)
{
    calls.open();
    ASSERT_TRUE(calls.countPending()); // its result comes from the event loop
    calls.last();
    // Compared before settle(), so last() must show the right row whether or not its number is
    // known.
    EXPECT_EQ(no(), numberAt(kRows - 1));
    ASSERT_TRUE(settle([&] { return !calls.countPending() && !calls.positionPending(); }));
    EXPECT_EQ(calls.recNo(), kRows);
    EXPECT_EQ(no(), numberAt(kRows - 1));
    EXPECT_EQ(calls.recordCount(), kRows);
    EXPECT_TRUE(calls.eof());
}

TEST_F(BackgroundCountTest, TheLastPageShowsBeforeTheCountWhichThenNumbersItsRows)
{
    Gate gate;
    std::atomic<bool> hold = true;
    data.db().backgroundReadHook = [&](bool ran) {
        if (ran && hold.exchange(false)) {
            gate.reached.release();
            gate.pass.acquire();
        }
    };
    calls.open();
    gate.reached.acquire(); // the count is read and held
    calls.last();
    EXPECT_TRUE(calls.countPending());
    EXPECT_TRUE(calls.positionPending());
    EXPECT_EQ(no(), numberAt(kRows - 1));
    EXPECT_TRUE(calls.eof());
    // It follows the rows read so far (a page), the rows before it read back from it.
    ASSERT_EQ(calls.recNo(), 100);
    // Until the count comes, these positions are read backwards from the last row: 99 before it is
    // position 0, which holds numberAt(900) and not the first row.
    for (int before : {1, 49, 50, 99})
        EXPECT_EQ(calls.rowValue(calls.recNo() - 1 - before, 0).toInt(), numberAt(kRows - 1 - before)) << before;
    const int resets = observer.resets;
    gate.pass.release();
    ASSERT_TRUE(settle([&] { return !calls.countPending(); }));
    EXPECT_FALSE(calls.positionPending());
    EXPECT_EQ(observer.resets, resets + 1);
    EXPECT_EQ(calls.recNo(), kRows);
    EXPECT_EQ(calls.recordCount(), kRows);
    EXPECT_EQ(no(), numberAt(kRows - 1));
    // With the real numbers in place, position 0 is the first row of the list again.
    for (int position : {0, 49, 50, 620, kRows - 121, kRows - 51, kRows - 2, kRows - 1})
        EXPECT_EQ(calls.rowValue(position, 0).toInt(), numberAt(position)) << position;
    calls.prior();
    EXPECT_EQ(no(), numberAt(kRows - 2));
    EXPECT_TRUE(observer.failures.isEmpty()) << observer.failures.join("\n").toStdString();
}

TEST_F(BackgroundCountTest, TheFirstRowAfterTheLastWhileCountingIsTheFirstOfTheList)
{
    calls.open();
    ASSERT_TRUE(calls.countPending());
    calls.last();
    calls.first();
    EXPECT_FALSE(calls.positionPending());
    EXPECT_EQ(calls.recNo(), 1);
    EXPECT_EQ(no(), numberAt(0));
    // Looked at without settle(), so the count must be in by the time first() returns.
    EXPECT_EQ(calls.recordCount(), kRows);
}

TEST_F(BackgroundCountTest, TheCountOfAnOlderFilterNeverPlacesTheLastRowsOfANewerOne)
{
    Gate gate;
    std::atomic<bool> hold = true;
    data.db().backgroundReadHook = [&](bool ran) {
        if (!ran && hold.exchange(false)) {
            gate.reached.release();
            gate.pass.acquire();
        }
    };
    calls.open();
    gate.reached.acquire(); // the count of every row is about to run
    // Leaves a last row waiting for its place, which the held count would otherwise settle.
    calls.last();
    ASSERT_TRUE(calls.positionPending());
    calls.close();
    calls.setCommandText(QStringLiteral("SELECT * FROM [SANTRAL] WHERE ICHAT >= '110' ORDER BY TARIH DESC"));
    calls.open();
    gate.pass.release();
    ASSERT_TRUE(settle([&] { return !calls.countPending(); }));
    QCoreApplication::processEvents();
    const int expected = data.text("SELECT COUNT(*) FROM SANTRAL WHERE ICHAT >= '110'").toInt();
    const auto filteredAt = [&](int position) {
        return data
            .text(QStringLiteral("SELECT NO FROM SANTRAL WHERE ICHAT >= '110' ORDER BY TARIH DESC, NO DESC LIMIT 1 OFFSET %1")
                      .arg(position))
            .toInt();
    };
    EXPECT_FALSE(calls.positionPending());
    EXPECT_EQ(calls.recordCount(), expected);
    EXPECT_EQ(calls.recNo(), 1);
    EXPECT_EQ(no(), filteredAt(0));
    for (int position : {0, 50, expected - 1})
        EXPECT_EQ(calls.rowValue(position, 0).toInt(), filteredAt(position)) << position;
    calls.last();
    EXPECT_EQ(no(), filteredAt(expected - 1));
    ASSERT_TRUE(settle([&] { return !calls.positionPending(); }));
    EXPECT_EQ(calls.recNo(), expected);
    EXPECT_TRUE(observer.failures.isEmpty()) << observer.failures.join("\n").toStdString();
}

TEST_F(BackgroundCountTest, AResultWithoutAKeyIsReadInPagesByTheirPlaceWhenAsked)
{
    // Rows no key names (N is no column of the table), in an order that ties: each place
    // holds the row the statement gives there.
    const QString select = QStringLiteral("SELECT ICHAT, NO + 0 AS N, KONTUR FROM SANTRAL ORDER BY ICHAT");
    // Counts places in the statement's own result, as ties in ICHAT leave no other way to say
    // which row comes where.
    const auto rowAt = [&](int position) {
        return data.text(QStringLiteral("SELECT N FROM (%1) LIMIT 1 OFFSET %2").arg(select).arg(position)).toInt();
    };
    DataSet plain;
    plain.setConnection(&data.db());
    plain.setCommandText(select);
    plain.setPaged(true);
    plain.open();
    EXPECT_FALSE(plain.readsInPages()); // read whole unless asked

    calls.setUpdateTableName(QString());
    calls.setCommandText(select);
    calls.setPagesWithoutKey(true);
    test::StatementLog log;
    // Sees the statements from open() on; taken off again before the log goes out of scope.
    data.db().addObserver(&log);
    calls.open();
    ASSERT_TRUE(calls.readsInPages());
    calls.last(); // the count, then the last page from the start: never in a reversed order
    EXPECT_EQ(calls.recNo(), kRows);
    EXPECT_EQ(calls.fieldByName("N").asInteger(), rowAt(kRows - 1));
    for (int position : {0, 49, 50, 620, 999, 3})
        EXPECT_EQ(calls.rowValue(position, 1).toInt(), rowAt(position)) << position;
    data.db().removeObserver(&log);
    // A reversed ORDER BY can settle ties differently, so a last page read that way could hold
    // other rows than the statement gives there.
    for (const QString& statement : log.statements)
        EXPECT_FALSE(statement.contains(QLatin1String("DESC"))) << statement.toStdString();
    calls.setRecNo(621);
    // With no key to go by, the mark must still lead back to record 621 after a move away.
    const QByteArray mark = calls.bookmark();
    calls.first();
    ASSERT_TRUE(calls.bookmarkValid(mark));
    calls.gotoBookmark(mark);
    EXPECT_EQ(calls.recNo(), 621);
    EXPECT_EQ(calls.fieldByName("N").asInteger(), rowAt(620));
    ASSERT_TRUE(calls.locate(QStringLiteral("ICHAT;KONTUR"), {QStringLiteral("105"), 3}));
    EXPECT_EQ(calls.fieldByName("ICHAT").asString(), QStringLiteral("105"));
    EXPECT_EQ(calls.fieldByName("KONTUR").asInteger(), 3);
}


TEST_F(BackgroundCountTest, PagesOfALongListAreReadFromTheRowKeptBeforeThemAsCounted)
{
    test::mixSantralOrderValues(data.db());
    test::StatementLog log;
    data.db().addObserver(&log);
    for (const char* order : {"ICHAT, KONTUR DESC", "KONTUR DESC, NOTE", "NOTE DESC, ICHAT DESC", "TARIH DESC"}) {
        SCOPED_TRACE(order);
        const std::vector<int> expected = test::santralNumbersInOrder(data.db(), QString::fromLatin1(order));
        calls.close();
        calls.setCommandText(QStringLiteral("SELECT * FROM [SANTRAL] ORDER BY %1").arg(order));
        calls.setPageSize(5, 2); // 200 pages
        calls.open();
        ASSERT_TRUE(settle([&] { return !calls.countPending() && !calls.marksPending(); }));
        // Drops what open(), the count and the kept rows' read logged, so that only page reads are
        // judged.
        log.statements.clear();
        // Jumps in both directions, with neighbours on two pages such as 29 and 30 or 5 and 4, so
        // that pages are not reached in their order.
        for (int row : {400, 130, 999, 560, 29, 30, 731, 0, 5, 4, 995, 960, 502})
            ASSERT_EQ(calls.rowValue(row, 0).toInt(), expected[size_t(row)]) << row;
        // Each page one statement, which skips fewer rows than a page.
        EXPECT_LE(log.statements.size(), 13);
        // Counted from the start of the list, the page of row 731 would skip 730 rows; counted
        // from a kept row it skips at most 4.
        for (const QString& sql : log.statements) {
            const QRegularExpressionMatch skip = QRegularExpression(QStringLiteral("OFFSET (\\d+)")).match(sql);
            ASSERT_TRUE(skip.hasMatch()) << sql.toStdString();
            EXPECT_LT(skip.captured(1).toInt(), 5) << sql.toStdString();
        }
    }
    data.db().removeObserver(&log);
    EXPECT_TRUE(observer.failures.isEmpty()) << observer.failures.join("\n").toStdString();
}

TEST_F(BackgroundCountTest, KeptRowsGoWithAnEditADeleteOrAnInsertThePagesStayingAsReadWithoutThem)
{
    // The same calls in a second table, listed with the count read at once: nothing is kept.
    QStringList copy;
    for (const QString& sql : test::santralTableStatements()) {
        // Takes the table and what is defined on it, and renames both in a copy, as replace()
        // changes the string it is called on.
        if (sql.startsWith(QLatin1String("CREATE TABLE [SANTRAL]")) || sql.contains(QLatin1String("ON [SANTRAL]")))
            copy.append(QString(sql).replace(QLatin1String("SANTRAL"), QLatin1String("SANTRAL2")));
    }
    copy.append(QStringLiteral("INSERT INTO SANTRAL2 SELECT * FROM SANTRAL"));
    data.run(copy);
    DataSet plain;
    plain.setConnection(&data.db());
    plain.setUpdateTableName(QStringLiteral("SANTRAL2"));
    plain.setCommandText(QStringLiteral("SELECT * FROM [SANTRAL2] ORDER BY TARIH DESC"));
    plain.setPaged(true);
    for (DataSet* list : {&calls, &plain}) {
        list->setPageSize(5, 2);
        list->open();
    }
    ASSERT_TRUE(settle([&] { return !calls.countPending() && !calls.marksPending(); }));
    // The second list is the measure: each step is done to both, and the same positions must
    // agree. A failed ASSERT leaves only this lambda, so the later steps still run.
    const auto same = [&](const char* step) {
        SCOPED_TRACE(step);
        // Includes position 600, the row edited below, and 301, just after the one deleted.
        for (int row : {400, 130, 999, 560, 29, 731, 0, 502, 600, 301})
            ASSERT_EQ(calls.rowValue(row, 0).toInt(), plain.rowValue(row, 0).toInt()) << row;
    };
    same("as read");
    for (DataSet* list : {&calls, &plain}) {
        list->setRecNo(601);
        list->edit();
        // In SQL the row goes from position 600 to 0 and the 600 rows before it move down by one,
        // so a row kept to start a page no longer fits its place.
        list->fieldByName("TARIH").setValue(QDateTime(QDate(2030, 1, 1), QTime(0, 0))); // first in SQL's order now
        list->post();
    }
    same("a row edited to another place");
    for (DataSet* list : {&calls, &plain}) {
        list->setRecNo(301);
        list->deleteRecord();
    }
    same("a row deleted");
    for (DataSet* list : {&calls, &plain}) {
        list->append();
        list->fieldByName("TARIH").setValue(QDateTime(QDate(2026, 6, 1), QTime(0, 0)));
        list->fieldByName("SAAT").setValue(QDateTime(QDate(1899, 12, 30), QTime(12, 0)));
        list->fieldByName("ICHAT").setValue(QStringLiteral("777"));
        list->post();
    }
    same("a row inserted");
    EXPECT_TRUE(observer.failures.isEmpty()) << observer.failures.join("\n").toStdString();
}

TEST_F(BackgroundCountTest, ReadingTheKeptRowsGivesWayToAReadStartedMeanwhile)
{
    Gate gate;
    std::atomic<int> runs = 0;
    data.db().backgroundReadHook = [&](bool ran) {
        // Holds the second statement alone, so the count is applied while the kept rows are still
        // being read.
        if (ran && ++runs == 2) { // the count's, then the kept rows'
            gate.reached.release();
            gate.pass.acquire();
        }
    };
    calls.setPageSize(5, 2);
    calls.open();
    ASSERT_TRUE(settle([&] { return !calls.countPending(); }));
    ASSERT_TRUE(calls.marksPending());
    gate.reached.acquire(); // the kept rows' statement has run and waits before its rows
    QVariant sum;
    bool keptBefore = true;
    calls.readInBackground(
        QStringLiteral("sum"), QStringLiteral("SELECT SUM(KONTUR) FROM SANTRAL"), {},
        [&](const QueryResult& r) {
            sum = r.rows.front().value(0);
            // Noted at the moment the sum arrives: the kept rows must still be pending then, and
            // finish later.
            keptBefore = !calls.marksPending();
        },
        [&](const QString& m) { sum = m; });
    gate.pass.release();
    ASSERT_TRUE(settle([&] { return sum.isValid() && !calls.marksPending(); }));
    EXPECT_EQ(sum.toString(), data.text("SELECT SUM(KONTUR) FROM SANTRAL"));
    EXPECT_FALSE(keptBefore);
    EXPECT_TRUE(observer.failures.isEmpty()) << observer.failures.join("\n").toStdString();
    // Read anew after it: pages come from the kept rows.
    const int expected = numberAt(702);
    test::StatementLog log;
    data.db().addObserver(&log);
    EXPECT_EQ(calls.rowValue(702, 0).toInt(), expected);
    data.db().removeObserver(&log);
    ASSERT_EQ(log.statements.size(), 1) << log.statements.join("\n").toStdString();
    // Row 702 is on the page from 700 to 704, whose start the kept row marks, so nothing is
    // skipped.
    EXPECT_TRUE(log.statements.front().contains(QLatin1String("OFFSET 0"))) << log.statements.front().toStdString();
}

// A list held for its view's first paint is counted once control returns to the event loop,
// or at once by a read that waits for the count or must follow it; ">|" shows the last rows
// meanwhile, placed when the count comes.
TEST_F(BackgroundCountTest, AHeldCountStartsFromTheEventLoopOrFromWhatNeedsIt)
{
    calls.setCountWhenShown(true);
    bool otherSawCount = false;
    struct Case {
        const char* name;
        std::function<void()> need;
        // The full number is there as need() returns, with no further turn of the event loop.
        bool countedAtOnce;
        // last() shows the last rows without starting the count, which the event loop starts
        // later.
        bool stillHeld;
    };
    const Case cases[] = {
        {"the event loop", [] { QCoreApplication::processEvents(); }, false, false},
        {"waitForCount", [&] { calls.waitForCount(); }, true, false},
        {"last", [&] { calls.last(); }, false, true},
        {"another read",
         [&] {
             calls.readInBackground(
                 QStringLiteral("other"), QStringLiteral("SELECT 1"), {},
                 [&](const QueryResult&) { otherSawCount = !observer.counted.empty(); },
                 [](const QString&) {});
         },
         false, false},
    };
    for (const Case& c : cases) {
        // A new open() for each case, as the list is held only from its open until the count
        // starts.
        calls.close();
        observer.counted.clear();
        otherSawCount = false;
        calls.open();
        EXPECT_TRUE(calls.countHeld()) << c.name;
        EXPECT_TRUE(calls.countPending()) << c.name;
        EXPECT_EQ(calls.recordCount(), 50) << c.name;
        c.need();
        EXPECT_EQ(calls.countHeld(), c.stillHeld) << c.name;
        if (c.countedAtOnce) {
            EXPECT_EQ(calls.recordCount(), kRows) << c.name;
        }
        ASSERT_TRUE(settle([&] { return !calls.countPending() && !calls.positionPending(); })) << c.name;
        EXPECT_EQ(calls.recordCount(), kRows) << c.name;
        if (c.stillHeld) {
            EXPECT_EQ(calls.recNo(), kRows) << c.name;
            EXPECT_EQ(no(), numberAt(kRows - 1)) << c.name;
        }
        // Tied to the case by its name, so the two texts must change together.
        if (std::string(c.name) == "another read") {
            EXPECT_TRUE(settle([&] { return otherSawCount; })) << "the count runs before the read that started it";
        }
    }
    EXPECT_TRUE(observer.failures.isEmpty()) << observer.failures.join("\n").toStdString();
    // Released, the list counts from its open again.
    calls.close();
    calls.setCountWhenShown(false);
    calls.open();
    EXPECT_FALSE(calls.countHeld());
    EXPECT_TRUE(calls.countPending());
}

} // namespace
