#include "exchange/data/TFDM.h"

#include "core/datamodule/LiveDataModules.h"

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

} // namespace
} // namespace velmora
