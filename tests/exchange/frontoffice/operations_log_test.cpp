// The operations log model: a row a line, the oldest rows going past the cap.
#include "exchange/frontoffice/OperationsLog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

using ::testing::ElementsAre;

TEST(OperationsLogTest, HoldsARowALine)
{
    OperationsLog log;
    log.append({QStringLiteral("a"), QStringLiteral("b\nc"), QString()});
    EXPECT_THAT(log.lines(), ElementsAre(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QString()));
    ASSERT_EQ(log.rowCount(), 4);
    EXPECT_EQ(log.data(log.index(1)).toString(), QStringLiteral("b"));
    EXPECT_FALSE(log.data(log.index(4)).isValid());
    log.clear();
    EXPECT_EQ(log.rowCount(), 0);
}

TEST(OperationsLogTest, PastTheCapTheOldestRowsGo)
{
    OperationsLog log(3);
    // What a view learns of the rows: they must add up to what the model holds.
    int viewRows = 0;
    QObject::connect(&log, &QAbstractItemModel::rowsInserted,
                     [&](const QModelIndex&, int first, int last) { viewRows += last - first + 1; });
    QObject::connect(&log, &QAbstractItemModel::rowsRemoved,
                     [&](const QModelIndex&, int first, int last) { viewRows -= last - first + 1; });

    const struct {
        QStringList append;
        QStringList kept;
    } steps[] = {
        {{"1", "2"}, {"1", "2"}},
        {{"3", "4"}, {"2", "3", "4"}},
        {{"5", "6", "7", "8"}, {"6", "7", "8"}},
        {{"9\n10\n11"}, {"9", "10", "11"}},
        {{}, {"9", "10", "11"}},
    };
    for (const auto& step : steps) {
        log.append(step.append);
        EXPECT_EQ(log.lines(), step.kept) << step.append.join(QLatin1Char(',')).toStdString();
        EXPECT_EQ(viewRows, log.rowCount());
    }
}

} // namespace
} // namespace velmora
