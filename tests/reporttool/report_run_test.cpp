// A run of a report without a window, over a real local file: the one data set in pages, its
// count against SQL, the grid's filter as SQL, whose definition it runs.
#include "ReportToolFixture.h"

#include "platform/Errors.h"
#include "platform/dataset/DataField.h"
#include "platform/dataset/DataSet.h"
#include "reporttool/ReportRun.h"
#include "support/Settle.h"

#include <QTime>

namespace velmora::test {
namespace VELMORA_TEST_FILE {

// Builds criteria with a single condition. The type of the value is kept as passed, so a caller
// can hand a text to a number column on purpose.
FilterCriteria filterOf(const char* field, const char* op, const QVariant& value)
{
    FilterCriteria criteria;
    criteria.root.items.push_back(
        FilterCriteriaItem::of(FilterCriterion{QString::fromLatin1(field), QString::fromLatin1(op), false, value}));
    return criteria;
}

// Gives each test a fresh table of kRows rows and a report that selects all of them. The values
// follow from the row number, so expected counts can be worked out by hand.
class ReportRunTest : public ReportToolTest {
protected:
    static constexpr int kRows = 3000;
    std::unique_ptr<TVlmReportDesigner> report;

    void SetUp() override
    {
        // SAAT steps by a quarter of an hour, 00:00 every 96th row.
        const QString number = QStringLiteral("(A.N + 10 * B.N + 100 * C.N + 1000 * E.N)");
        // The first argument replaces each %1 by the number expression and the second puts the row
        // limit into %2. The remainder signs stay because a blank follows them. Numbers run from 0
        // to 2999 and ID is one higher; TUTAR goes from 0 to 3 in steps of 0.5.
        env.run({QStringLiteral("CREATE TABLE T_SATIS (ID INT PRIMARY KEY, ADI NVARCHAR(30), TUTAR FLOAT, "
                                "TARIH DATETIME, SAAT DATETIME)"),
                 QStringLiteral("CREATE TABLE D (N INT)"),
                 QStringLiteral("INSERT INTO D VALUES (0),(1),(2),(3),(4),(5),(6),(7),(8),(9)"),
                 QStringLiteral("INSERT INTO T_SATIS SELECT %1 + 1, 'Ad ' + CAST(%1 AS NVARCHAR(10)), (%1 % 7) * 0.5, "
                                "DATEADD(DAY, %1 % 60, '20240101'), DATEADD(MINUTE, (%1 % 96) * 15, '18991230') "
                                "FROM D A CROSS JOIN D B CROSS JOIN D C CROSS JOIN D E WHERE %1 < %2")
                     .arg(number)
                     .arg(kRows)});
        report = newReport(QStringLiteral("SELECT * FROM T_SATIS"));
    }
    // Counts on the table directly, past the run, so that the run's own count is checked against
    // an independent one.
    int count(const QString& where) const
    {
        return db.execute(QStringLiteral("SELECT COUNT(*) FROM T_SATIS WHERE ") + where).rows.front().value(0).toInt();
    }
    // Waits until the run's count has arrived. Reading recordCount() for the total before that
    // would be too early.
    static bool counted(ReportRun& run)
    {
        return settle([&] { return !run.data().countPending(); });
    }
};

TEST_F(ReportRunTest, EveryReportIsReadInPagesAndCountedAsSqlCountsIt)
{
    struct Case {
        const char* name;
        const char* keys;
        FilterCriteria filter;
        QString where; // the same rows, written by hand
    };
    // The prefix "Ad 1" matches 1, 10 to 19, 100 to 199 and 1000 to 1999, which is 1111 rows.
    // TUTAR = 2.5 needs a remainder of 5 by 7, which is 428 rows. The last case covers an empty
    // result.
    const std::vector<Case> cases{
        {"every row by place", "", FilterCriteria(), QStringLiteral("1=1")},
        {"every row by key", "ID", FilterCriteria(), QStringLiteral("1=1")},
        {"a prefix by place", "", filterOf("ADI", "=", QStringLiteral("Ad 1")), QStringLiteral("ADI LIKE 'Ad 1%'")},
        {"a number by key", "ID", filterOf("TUTAR", "=", 2.5), QStringLiteral("TUTAR = 2.5")},
        {"nothing", "", filterOf("ADI", "=", QStringLiteral("Yok")), QStringLiteral("ADI LIKE 'Yok%'")},
    };
    for (const Case& c : cases) {
        // The key has to be set before the copy is made, as the run works on its own copy of the
        // definition.
        report->SetKeyFields(QString::fromLatin1(c.keys));
        auto run = ReportRun::copyOf(*report);
        run->setConditions(nullptr);
        run->open();
        run->setGridFilter(run->conditionOf(c.filter));
        ASSERT_TRUE(run->data().readsInPages()) << c.name;
        ASSERT_TRUE(counted(*run)) << c.name;
        const int expected = count(c.where);
        EXPECT_EQ(run->data().recordCount(), expected) << c.name;
        // The last row is the statement's last, read as one page.
        run->data().last();
        // Row numbers start at 1, so the last row's number equals the count, and an empty result
        // gives 0.
        EXPECT_EQ(run->data().recNo(), expected) << c.name;
        // With no rows there is no last one to compare, and the offset below would be -1.
        if (expected > 0) {
            // A keyed report reads in the order of its key.
            const QString order = run->isKeyed() ? QStringLiteral(" ORDER BY ID") : QString();
            // Fetches the last row with a separate statement: for 1111 rows it skips 1110 and
            // takes one.
            const QString last = db.execute(QStringLiteral("SELECT ID FROM (%1) AS X%2 LIMIT 1 OFFSET %3")
                                                .arg(run->statement(), order)
                                                .arg(expected - 1))
                                     .rows.front()
                                     .value(0)
                                     .toString();
            EXPECT_EQ(run->data().fieldByName(QStringLiteral("ID")).asString(), last) << c.name;
        }
    }
}

TEST_F(ReportRunTest, AFilterThatCannotBeAConditionIsRefusedNeverDropped)
{
    const QHash<QString, QString> formats{{QStringLiteral("SAAT"), QStringLiteral("hh:mm")}};
    auto run = ReportRun::copyOf(*report);
    run->setConditions(nullptr);
    run->open();
    struct Case {
        FilterCriteria filter;
        const char* named; // what the message names
    };
    // A word for a number, a day that February does not have, and an hour and minute out of range.
    // Each must raise an error that names the column, since dropping the condition would return
    // every row.
    const std::vector<Case> refused{
        {filterOf("TUTAR", "=", QStringLiteral("abc")), "TUTAR"},
        {filterOf("TARIH", "=", QStringLiteral("31.02.2024")), "TARIH"},
        {filterOf("SAAT", "=", QStringLiteral("25:99")), "SAAT"},
    };
    for (const Case& c : refused) {
        try {
            run->conditionOf(c.filter, formats);
            ADD_FAILURE() << c.named;
        } catch (const AppError& e) {
            EXPECT_TRUE(e.message().contains(QLatin1String(c.named))) << e.message().toStdString();
        }
    }
    // Midnight is a time like any other.
    run->setGridFilter(run->conditionOf(filterOf("SAAT", "=", QTime(0, 0)), formats));
    ASSERT_TRUE(counted(*run));
    // Rounds up: 3095 / 96 gives 32, for the rows 0, 96 and so on up to 2976.
    EXPECT_EQ(run->data().recordCount(), (kRows + 95) / 96);
    EXPECT_EQ(run->data().fieldByName(QStringLiteral("SAAT")).asDateTime().time(), QTime(0, 0));
}

TEST_F(ReportRunTest, ACopyLeavesTheCallersDefinitionAndATakenOneIsTheRunsOwn)
{
    auto copied = ReportRun::copyOf(*report);
    EXPECT_NE(&copied->definition(), report.get());
    EXPECT_EQ(copied->definition().ReportSqlText(), report->ReportSqlText());
    // A copy remembers whose definition it came from without owning it. Once the caller deletes
    // that one, the answer turns to null and does not dangle.
    EXPECT_EQ(copied->callerDefinition(), report.get());
    report.reset();
    EXPECT_EQ(copied->callerDefinition(), nullptr);

    // Here the ownership moves into the run, so the caller's definition and the run's are one
    // object, and its query is the data set the run reads.
    auto taken = ReportRun::taking(newReport(QStringLiteral("SELECT * FROM T_SATIS")));
    EXPECT_EQ(taken->callerDefinition(), &taken->definition());
    EXPECT_EQ(&taken->data(), taken->definition().AdoQuery());
}

TEST_F(ReportRunTest, EveryRowIsReadForAnOutputInTheBackgroundWithTheCurrentRowKept)
{
    auto run = ReportRun::copyOf(*report);
    run->setConditions(nullptr);
    run->open();
    ASSERT_TRUE(counted(*run));
    // A row away from the start, so that falling back to the first row would be noticed.
    run->data().setRecNo(250);
    const QString id = run->data().fieldByName(QStringLiteral("ID")).asString();
    QList<bool> reading;
    run->onReading = [&](bool now) { reading.append(now); };
    int outputs = 0;
    // The output is handed over as a callback. The run leaves page mode at once, but calls back
    // only when the last row is in memory.
    run->whenEveryRow([&] { ++outputs; });
    // The first rows show at once; the output waits for the rest, which come from the event loop.
    EXPECT_FALSE(run->data().readsInPages());
    EXPECT_EQ(outputs, 0);
    EXPECT_LT(run->data().recordCount(), kRows);
    EXPECT_EQ(run->data().recNo(), 250);
    EXPECT_EQ(run->data().fieldByName(QStringLiteral("ID")).asString(), id);
    ASSERT_TRUE(settle([&] { return outputs > 0; }));
    EXPECT_EQ(outputs, 1);
    EXPECT_EQ(run->data().recordCount(), kRows);
    // The listener hears true when the reading starts and false when it is over.
    EXPECT_EQ(reading.front(), true);
    EXPECT_EQ(reading.back(), false);
    // With every row in memory the next output runs at once.
    run->whenEveryRow([&] { ++outputs; });
    // No waiting here: the callback must have run before whenEveryRow returned.
    EXPECT_EQ(outputs, 2);

    // A new filter reads in pages again, and drops an output waiting for the rows before it.
    run->setGridFilter(QString());
    run->whenEveryRow([&] { ++outputs; });
    run->setGridFilter(run->conditionOf(filterOf("TUTAR", "=", 0.5)));
    EXPECT_TRUE(run->data().readsInPages());
    // The result of the wait is not asserted. It and the extra round of events only give a dropped
    // output the chance to run wrongly, which the count of 2 would then show.
    settle([&] { return !run->data().countPending(); });
    QCoreApplication::processEvents();
    EXPECT_EQ(outputs, 2);
    // Unless every row is wanted.
    run->setReadWhole(true);
    // Reads the remaining rows before it returns, so the count below needs no wait. TUTAR = 0.5 is
    // a remainder of 1 by 7, or 429 rows.
    run->readEveryRowNow();
    EXPECT_FALSE(run->data().readsInPages());
    EXPECT_EQ(run->data().recordCount(), count(QStringLiteral("TUTAR = 0.5")));
    // The wish for every row outlasts a change of filter: clearing it does not bring the pages
    // back.
    run->setGridFilter(QString());
    run->readEveryRowNow();
    EXPECT_FALSE(run->data().readsInPages());
    EXPECT_EQ(run->data().recordCount(), kRows);
}

} // namespace
} // namespace velmora::test
