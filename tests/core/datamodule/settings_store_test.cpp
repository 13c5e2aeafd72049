/*
 * Reads a setting that has no row yet and checks that its default is stored in CONFIG and outlives
 * a different default given later.
 */
#include "core/datamodule/SettingsStore.h"
#include "core/datamodule/TFSDM.h"
#include "support/FsdmTestEnvironment.h"

#include <gtest/gtest.h>

using namespace velmora;

TEST(SettingsStore, MissingSettingIsWrittenWithItsDefaultAndReadBack)
{
    test::FsdmTestEnvironment env;
    EXPECT_EQ(GetConfig("Sistem", "Deneme", "5"), "5");
    EXPECT_EQ(env.text("SELECT VALUESTR FROM CONFIG WHERE PROGNAME='ZOVER' AND SECTIONSTR='Sistem' AND KEYNAME='Deneme'"),
              "5");
    EXPECT_EQ(GetConfig("Sistem", "Deneme", "7"), "5");
}
