/*
 * Checks the text file that errors are written to and the rule that decides whether an error is
 * shown, written or neither. User code and settings come through replaceable functions, the time
 * from a manual clock and the messages from a scripted prompter, so the file can be compared byte
 * for byte. Each test gets a program folder of its own. ReportError reads two settings and then
 * either shows the text and throws, or goes on quietly and writes it if asked to.
 */
#include "core/logs/ErrorLog.h"
#include "core/settings/SettingsSeams.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/ErrorLogSink.h"
#include "platform/Errors.h"
#include "support/ScriptedPrompter.h"
#include "support/TempProgramFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

class ErrorLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // These functions are set after the seams were installed and still take effect, which also
        // lets a test change the user midway.
        seams.userCode = [] { return QStringLiteral("ADMIN"); };
        // Fails the test if a setting is read from another section or with a default other than
        // "1". A switch that is not set therefore counts as on.
        seams.getConfig = [this](const QString& section, const QString& key, const QString& defaultValue) {
            EXPECT_EQ(section, QStringLiteral("Error Handling"));
            EXPECT_EQ(defaultValue, QStringLiteral("1"));
            return settings.value(key, defaultValue);
        };
    }
    SettingsSeams seams = SettingsSeams::store();
    ScopedReplacement<SettingsSeams> installedSeams{seams};

    // Returns the raw bytes, so line ends and encoding are compared too. A missing file gives an
    // empty result.
    QByteArray log() const { return folder.readFile(QStringLiteral("Errors/ErrorLog.Txt")); }

    test::TempProgramFolder folder;
    ManualClock clock{QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))};
    ScopedClock scopedClock{clock};
    test::ScriptedPrompter prompter;
    ScopedPrompter scopedPrompter{prompter};
    QMap<QString, QString> settings;
};

TEST_F(ErrorLogTest, TwoErrorsOfOneUserInOneSecondBothStay)
{
    WriteErrorLog(QStringLiteral("ilk hata"));
    WriteErrorLog(QStringLiteral("ikinci hata"));
    // The third entry in the same second gets "(3)". Without the number all three would have the
    // same text before the "=", and a later one could not be told from a repeat.
    WriteErrorLog(QStringLiteral("üçüncü hata"));
    // In a new second the numbering starts again, so the entry at 14:07:10 has no suffix.
    clock.advance(1000);
    WriteErrorLog(QStringLiteral("sonraki saniye"));
    // A new day adds a new date heading below the existing lines.
    clock.setNow(QDateTime(QDate(2024, 3, 6), QTime(8, 0)));
    seams.userCode = [] { return QStringLiteral("AYŞE"); };
    WriteErrorLog(QStringLiteral("ertesi gün"));

    // The file is written in the program's code page and not in UTF-8, hence the conversion of the
    // expected text.
    EXPECT_EQ(log(), CodePage::fromUnicode(QStringLiteral("[05.03.2024]\r\n"
                                                          "14:07:09 : ADMIN=ilk hata\r\n"
                                                          "14:07:09 : ADMIN (2)=ikinci hata\r\n"
                                                          "14:07:09 : ADMIN (3)=üçüncü hata\r\n"
                                                          "14:07:10 : ADMIN=sonraki saniye\r\n"
                                                          "[06.03.2024]\r\n"
                                                          "08:00:00 : AYŞE=ertesi gün\r\n")));
}

TEST_F(ErrorLogTest, ALogThatCannotBeWrittenIsMovedAsideAndTheNextStartsFresh)
{
    // A folder in the log's place cannot be read or written, whoever runs the test.
    ASSERT_TRUE(QDir().mkpath(folder.filePath(QStringLiteral("Errors/ErrorLog.Txt"))));
    // This message is lost: the write fails, the obstacle is renamed with the date in front, and
    // no new file is made until the next call.
    WriteErrorLog(QStringLiteral("kaybolan"));
    EXPECT_TRUE(QFileInfo(folder.filePath(QStringLiteral("Errors/05.03.2024ErrorLog.Txt"))).isDir());
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("Errors/ErrorLog.Txt"))));

    WriteErrorLog(QStringLiteral("yeni"));
    // The new file begins with its own date heading and does not hold the lost message.
    EXPECT_EQ(log(), QByteArray("[05.03.2024]\r\n14:07:09 : ADMIN=yeni\r\n"));
}

TEST_F(ErrorLogTest, ThePlatformLayersFailuresGoToThisLog)
{
    // The sink is called without any setup here, so its link to this log must already be in place,
    // and its lines get the same time and user.
    ErrorLogSink::log(QStringLiteral("iptal edilemedi"));
    EXPECT_EQ(log(), QByteArray("[05.03.2024]\r\n14:07:09 : ADMIN=iptal edilemedi\r\n"));
}

TEST_F(ErrorLogTest, ReportErrorFollowsTheTwoSwitches)
{
    struct Case {
        const char* show;
        const char* save;
        bool shown;
        bool written;
    };
    // Showing wins over saving: with both switches on, the error is shown and not written. It
    // reaches the file only when showing is off and saving is on.
    const Case cases[] = {
        {"1", "1", true, false},
        {"1", "0", true, false},
        {"0", "1", false, true},
        {"0", "0", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "show " << c.show << " save " << c.save);
        // All cases share one folder and one prompter, so the traces of the previous case are
        // removed first.
        QFile::remove(folder.filePath(QStringLiteral("Errors/ErrorLog.Txt")));
        prompter.dialogs.clear();
        settings[QStringLiteral("Error Mesajlarini Goster")] = QLatin1String(c.show);
        settings[QStringLiteral("Error Mesajlarini Kaydet")] = QLatin1String(c.save);
        // A shown error ends the caller's work with SilentAbort. One that is not shown returns
        // normally, and the caller carries on.
        if (c.shown)
            EXPECT_THROW(ReportError(QStringLiteral("Tablo kilitli")), SilentAbort);
        else
            EXPECT_NO_THROW(ReportError(QStringLiteral("Tablo kilitli")));
        ASSERT_EQ(prompter.dialogs.size(), c.shown ? 1u : 0u);
        if (c.shown) {
            EXPECT_EQ(prompter.dialogs.front().kind, MessageKind::Error);
            EXPECT_EQ(prompter.dialogs.front().text, QStringLiteral("Tablo kilitli"));
            EXPECT_TRUE(prompter.dialogs.front().redFrame);
        }
        EXPECT_EQ(log(), c.written ? QByteArray("[05.03.2024]\r\n14:07:09 : ADMIN=Tablo kilitli\r\n") : QByteArray());
    }
}

TEST_F(ErrorLogTest, ReportErrorShowsAnEmptyTextAsItIs)
{
    // No switch is set, so both defaults apply and the error is shown. An empty text still opens
    // the dialog and is not replaced by another text.
    EXPECT_THROW(ReportError(QString()), SilentAbort);
    ASSERT_EQ(prompter.dialogs.size(), 1u);
    EXPECT_EQ(prompter.dialogs.front().text, QString());
}

} // namespace
} // namespace velmora
