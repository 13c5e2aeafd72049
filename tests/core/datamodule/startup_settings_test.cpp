// The settings the start-up reads into the program's switches, each group on its own over the
// program's settings on a real local database file.

#include "core/datamodule/StartupSettings.h"
#include "core/datamodule/TFSDM.h"
#include "core/logs/SlowStatementLog.h"
#include "core/settings/SettingsStore.h"
#include "core/datamodule/DataModuleGlobals.h"
#include "support/FsdmTestEnvironment.h"

#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

TEST(StartupSettings, TheSlowStatementThresholdIsWholeSecondsOrThree)
{
    // Without settings the log is off and the limit is 3. "yedi" is no number, so the limit falls
    // back to 3 while the log stays on.
    const struct {
        const char* set; // null: not set
        bool active;
        int seconds;
    } cases[] = {{nullptr, false, 3}, {"7", true, 7}, {"yedi", true, 3}};
    for (const auto& c : cases) {
        // A new environment for each case keeps the settings written by one case from reaching the
        // next.
        test::FsdmTestEnvironment env;
        // A null case writes neither setting, so it tests both defaults at once.
        if (c.set) {
            SetConfig(QStringLiteral("Sistem"), QStringLiteral("UZUNSQL Log tutma aktif"), QStringLiteral("1"));
            SetConfig(QStringLiteral("Sistem"), QStringLiteral("UZUNSQL logu icin alt limit (3 sn.)"),
                      QString::fromUtf8(c.set));
        }
        SlowStatementLog& slow = env.fsdm().slowStatementLog();
        StartupSettings::readThirdGroup(slow);
        EXPECT_EQ(slow.SlowSqlLogActive, c.active) << (c.set ? c.set : "unset");
        EXPECT_EQ(slow.SlowSqlThreshold, c.seconds) << (c.set ? c.set : "unset");
    }
}

TEST(StartupSettings, TheFirstGroupTellsWhetherMenusGoByTheNetworkUser)
{
    test::FsdmTestEnvironment env;
    // The setting has not been written yet, so this checks its default. The second call returns
    // true, which shows that the value is read anew each time.
    EXPECT_FALSE(StartupSettings::readFirstGroup());
    SetConfig(QStringLiteral("Menu"), QStringLiteral("Kullanıcı Tanımlı Raporlar Network User Name Gore"),
              QStringLiteral("1"));
    EXPECT_TRUE(StartupSettings::readFirstGroup());
}

TEST(StartupSettings, TheLocalCurrencyIsSeededOnce)
{
    test::FsdmTestEnvironment env;
    // The table is emptied first; a currency row already present could otherwise pass for a seeded
    // one.
    env.run({QStringLiteral("DELETE FROM DOVIZ")});
    // Written in small letters on purpose: the code must arrive as TRY both in LocalCurrencyCode
    // and in the table.
    SetConfig(QStringLiteral("TL"), QStringLiteral("TL Kodu"), QStringLiteral("try"));
    StartupSettings::seedLocalCurrency();
    // The second run stands for another program start and must find the row, so the count stays 1.
    StartupSettings::seedLocalCurrency();
    EXPECT_EQ(LocalCurrencyCode, QStringLiteral("TRY"));
    EXPECT_EQ(env.count(QStringLiteral("SELECT COUNT(*) FROM DOVIZ WHERE KODU='TRY'")), 1);
    EXPECT_EQ(env.text(QStringLiteral("SELECT ADI FROM DOVIZ WHERE KODU='TRY'")), QStringLiteral("TURK LIRASI"));
}

} // namespace
} // namespace velmora
