/*
 * Covers small helpers that have little to do with one another, from skin selection and font
 * metrics to the audit user and file copying. The tests call the helpers directly and compare the
 * results with known values or with what Qt and the C library report. Those that depend on stored
 * settings hold a ScopedSettings, and those that copy files work in a TempProgramFolder.
 */
#include "core/data/TVelmoraDB.h"
#include "core/util/ComponentUtilities.h"
#include "core/datamodule/DataModuleIdentity.h"
#include "core/util/FileContents.h"
#include "core/util/FloatingPoint.h"
#include "core/ui/TextMetrics.h"
#include "support/UiTestSupport.h"
#include "platform/Errors.h"
#include "support/TempProgramFolder.h"

#include <QFont>
#include <QFontMetrics>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QLabel>
#include <cfenv>
#include <cmath>
#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

TEST(FormUsesSkin, LeavesOutTheListedWindows)
{
    // Upper and lower case matter: TfrxDesigner is left out, while TFRXDesigner and TFrxOther get
    // the skin.
    const std::pair<const char*, bool> cases[] = {
        {"TFMain", true},      {"TFVlmBloke", false}, {"TFGirisCikis", false}, {"TfrxPreviewForm", false},
        {"TfrxDesigner", false}, {"TFRXDesigner", true}, {"TFrxOther", true},    {"TFGorusmeler", true},
    };
    for (const auto& [name, skinned] : cases)
        EXPECT_EQ(FormUsesSkin(QLatin1String(name)), skinned) << name;
}

TEST(HasPublishedProperty, AsksTheClassOfTheComponent)
{
    QLabel label;
    // "text" and "Text" both find the same QLabel property, so a capital first letter does no
    // harm. A null component is answered with false.
    EXPECT_TRUE(HasPublishedProperty(&label, QStringLiteral("text")));
    EXPECT_TRUE(HasPublishedProperty(&label, QStringLiteral("Text")));
    EXPECT_TRUE(HasPublishedProperty(&label, QStringLiteral("toolTip")));
    EXPECT_FALSE(HasPublishedProperty(&label, QStringLiteral("Caption")));
    EXPECT_FALSE(HasPublishedProperty(nullptr, QStringLiteral("text")));
}

TEST(MaskFloatingPointExceptions, ErrorsGiveSpecialValues)
{
    // The traps are switched on first so that the call has something to switch off. Were they
    // still on, the divisions below would raise SIGFPE and end the test process.
    feenableexcept(FE_DIVBYZERO | FE_INVALID);
    MaskFloatingPointExceptions();
    EXPECT_EQ(fegetexcept(), 0);
    // volatile keeps the compiler from working out the divisions in advance, so they really run
    // with the traps masked.
    volatile double zero = 0.0;
    EXPECT_TRUE(std::isinf(1.0 / zero));
    EXPECT_TRUE(std::isnan(zero / zero));
}

TEST(AverageCharSize, LiesBetweenTheNarrowestAndWidestLetterAndGrowsWithTheFont)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(13);
    const QFontMetrics metrics(font);
    const QSize size = AverageCharSize(font);
    // Qt substitutes another font where Tahoma is not installed, so the width is compared with
    // letters of the same font and not with fixed pixel counts.
    EXPECT_GE(size.width(), metrics.horizontalAdvance(QLatin1Char('i')));
    EXPECT_LE(size.width(), metrics.horizontalAdvance(QLatin1Char('W')));
    EXPECT_GE(size.height(), 13) << "a line holds the letters' full height";

    QFont twice = font;
    twice.setPixelSize(26);
    const QSize larger = AverageCharSize(twice);
    EXPECT_GT(larger.width(), size.width());
    EXPECT_GT(larger.height(), size.height());
}

TEST(HostNameAndAddress, TheLocalHostNameAndAnIpv4Address)
{
    QString name;
    QString address = QStringLiteral("eski");
    QString error;
    ASSERT_TRUE(GetHostNameAndAddress(name, address, error)) << error.toStdString();
    EXPECT_FALSE(name.isEmpty());
    EXPECT_NE(address, QStringLiteral("eski")) << "the address is set, empty when the host has none";
    if (!address.isEmpty()) {
        const QHostAddress host(address);
        EXPECT_EQ(host.protocol(), QAbstractSocket::IPv4Protocol) << address.toStdString();
        EXPECT_TRUE(QNetworkInterface::allAddresses().contains(host)) << "an address of this machine";
    }
}

class AuditUserTest : public ::testing::Test {
protected:
    // The settings are declared before the connection, so they are in place when it is built and
    // still there when it is destroyed.
    test::ScopedSettings settings;
    TVelmoraDB db{QStringLiteral("DB")};
};

TEST_F(AuditUserTest, NamesTheUserAndTheHost)
{
    // The id is trimmed before it is converted, so " 12 " gives 12. The host follows the user code
    // in brackets.
    SetAuditUser(db, QStringLiteral("ADMIN"), QStringLiteral(" 12 "), QStringLiteral("resepsiyon"));
    EXPECT_EQ(db.eUserCode, QStringLiteral("ADMIN (resepsiyon)"));
    EXPECT_EQ(db.eUserID, 12);
}

TEST_F(AuditUserTest, ABlankUserIdLeavesTheIdAlone)
{
    // A blank id is no error: the user code is still set and the id keeps its starting value 0.
    // Text such as "A1", in contrast, raises AppError.
    SetAuditUser(db, QStringLiteral("ADMIN"), QStringLiteral("  "), QStringLiteral("pc"));
    EXPECT_EQ(db.eUserCode, QStringLiteral("ADMIN (pc)"));
    EXPECT_EQ(db.eUserID, 0);
}

TEST_F(AuditUserTest, ALogSwitchedOffLeavesTheConnectionWithoutUser)
{
    // The code and the id are both valid here, so it is the setting "0" alone that keeps them from
    // being stored.
    settings.set(QStringLiteral("Log"), QStringLiteral("Database LogTut Aktif"), QStringLiteral("0"));
    SetAuditUser(db, QStringLiteral("ADMIN"), QStringLiteral("12"), QStringLiteral("pc"));
    EXPECT_EQ(db.eUserCode, QString());
    EXPECT_EQ(db.eUserID, 0);
}

TEST_F(AuditUserTest, AUserIdThatIsNoNumberStopsTheLogin)
{
    EXPECT_THROW(SetAuditUser(db, QStringLiteral("ADMIN"), QStringLiteral("A1"), QStringLiteral("pc")), AppError);
}

TEST(LoadEFaturaMode, TheWorkingModeDefaultsToTheIntegratorSwitch)
{
    test::ScopedSettings settings;
    EXPECT_EQ(LoadEFaturaMode(), 0);
    // The switch decides as long as no working mode is stored and gives 1. Once the mode is stored
    // it wins: the result is 2 although the switch is still on.
    settings.set(QStringLiteral("EFaturaEnt"), QStringLiteral("Entegrator Kullaniliyor"), QStringLiteral("1"));
    EXPECT_EQ(LoadEFaturaMode(), 1);
    settings.set(QStringLiteral("EFatura"), QStringLiteral("EFatura Calisma Yontemi (0=Yok,1=Entegrator,2=Portal,3=DirekEnt)"),
                 QStringLiteral("2"));
    EXPECT_EQ(LoadEFaturaMode(), 2);
}

TEST(CopyFileContents, CopiesEveryByteAndOverwrites)
{
    test::TempProgramFolder folder;
    // The pattern repeats every 251 bytes, which fits no block size that is a power of two, so a
    // block skipped or copied twice would show in the comparison.
    QByteArray content;
    for (int i = 0; i < 200000; ++i)
        content += char(i % 251);
    folder.writeFile(QStringLiteral("kaynak.bin"), content);
    // The target starts out 100000 bytes longer than the source; a copy that did not cut it off
    // would leave old bytes at the end.
    folder.writeFile(QStringLiteral("hedef.bin"), QByteArray(300000, 'x'));
    CopyFileContents(folder.filePath(QStringLiteral("kaynak.bin")), folder.filePath(QStringLiteral("hedef.bin")));
    EXPECT_EQ(folder.readFile(QStringLiteral("hedef.bin")), content);
}

TEST(CopyFileContents, AFileThatCannotBeOpenedReachesTheCaller)
{
    test::TempProgramFolder folder;
    folder.writeFile(QStringLiteral("a.txt"), "a");
    EXPECT_THROW(CopyFileContents(folder.filePath(QStringLiteral("yok.txt")), folder.filePath(QStringLiteral("b.txt"))),
                 AppError);
    // The source can be read this time, so the error comes from the target, whose folder "yok"
    // does not exist.
    EXPECT_THROW(CopyFileContents(folder.filePath(QStringLiteral("a.txt")), folder.filePath(QStringLiteral("yok/b.txt"))),
                 AppError);
}

} // namespace
} // namespace velmora
