/*
 * Checks where the computer and user names come from: an override set in the program wins over an
 * environment variable, which wins over the system. The test climbs these three steps, then clears
 * the overrides to step down again. Computer names come back in upper case from each source.
 */
#include "platform/MachineIdentity.h"

#include <QSysInfo>
#include <gtest/gtest.h>

namespace VELMORA_TEST_FILE {

using namespace velmora;

class MachineIdentityTest : public ::testing::Test {
protected:
    // Overrides and environment belong to the whole process, so left set they would reach later
    // tests.
    void TearDown() override
    {
        MachineIdentity::setComputerNameOverride(QString());
        MachineIdentity::setUserNameOverride(QString());
        qunsetenv("VELMORA_COMPUTER_NAME");
        qunsetenv("VELMORA_USER_NAME");
    }
};

TEST_F(MachineIdentityTest, OverrideThenEnvironmentThenSystem)
{
    // Values from the surrounding shell would hide the system's names.
    qunsetenv("VELMORA_COMPUTER_NAME");
    qunsetenv("VELMORA_USER_NAME");
    EXPECT_EQ(MachineIdentity::computerName(), QSysInfo::machineHostName().toUpper());
    EXPECT_FALSE(MachineIdentity::userName().isEmpty());

    qputenv("VELMORA_COMPUTER_NAME", "resepsiyon");
    qputenv("VELMORA_USER_NAME", "ayse");
    EXPECT_EQ(MachineIdentity::computerName(), QStringLiteral("RESEPSIYON"));
    EXPECT_EQ(MachineIdentity::userName(), QStringLiteral("ayse"));

    MachineIdentity::setComputerNameOverride(QStringLiteral("Santral-pc"));
    MachineIdentity::setUserNameOverride(QStringLiteral("Operator"));
    EXPECT_EQ(MachineIdentity::computerName(), QStringLiteral("SANTRAL-PC"));
    EXPECT_EQ(MachineIdentity::userName(), QStringLiteral("Operator"));

    MachineIdentity::setComputerNameOverride(QString());
    MachineIdentity::setUserNameOverride(QString());
    EXPECT_EQ(MachineIdentity::computerName(), QStringLiteral("RESEPSIYON"));
    EXPECT_EQ(MachineIdentity::userName(), QStringLiteral("ayse"));
}

} // namespace
