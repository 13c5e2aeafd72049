#include "exchange/data/TFDM.h"

#include "core/data/TVelmoraDB.h"
#include "core/datamodule/LiveDataModules.h"
#include "support/FsdmTestEnvironment.h"

#include <memory>

#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

TEST(TFDM, IsAListedDataModuleWhileItLives)
{
    QObject* listed = nullptr;
    {
        TFDM module;
        listed = &module;
        EXPECT_TRUE(LiveDataModules::modules().contains(listed));
    }
    EXPECT_FALSE(LiveDataModules::modules().contains(listed));
}

// A tick's records book under savepoints in one transaction: their journals stay in memory on
// the exchange's connection, while the standard one keeps SQLite's temporary files, where a
// large read (DISTINCT, a materialised subquery) spills instead of growing in memory.
TEST(TFDM, ItsConnectionKeepsStatementJournalsInMemory)
{
    test::FsdmTestEnvironment env{test::FsdmTestEnvironment::Options{.runStartUp = true}};
    const std::unique_ptr<TFDM> module(createExchangeDataModule());
    module->DB.ensureConnected();
    EXPECT_EQ(module->DB.scalar(QStringLiteral("PRAGMA temp_store")).toInt(), 2);
    EXPECT_EQ(env.db().scalar(QStringLiteral("PRAGMA temp_store")).toInt(), 0);
}

} // namespace
} // namespace velmora
