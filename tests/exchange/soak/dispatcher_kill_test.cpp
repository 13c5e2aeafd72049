// The program killed while the dispatcher hands records on: what is on the disk at that
// moment must be enough for the next start to hand on exactly the records not yet booked.
#include "support/LinkFixture.h"
#include "exchange/records/DayFiles.h"
#include "exchange/records/RecordDispatcher.h"
#include "exchange/records/RecordingHandlers.h"
#include "platform/CodePage.h"
#include "platform/FormatSettings.h"
#include "support/ReceivedFrameLine.h"
#include "support/ScriptedPrompter.h"
#include "support/TempProgramFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

using ::testing::ElementsAre;

QString received(const QString& record)
{
    return test::receivedFrameLine(record, QStringLiteral("5A")) + QStringLiteral("\r\n");
}

const QString Minibar1 = QStringLiteral("B 101  28/12/07 10:06:02   012031");
const QString Minibar2 = QStringLiteral("B 102  28/12/07 10:07:40   022041");
const QString Minibar3 = QStringLiteral("B 103  28/12/07 10:09:11   032051");

class DispatcherKillTest : public ::testing::Test {
protected:
    void SetUp() override { FormatSettings::reset(); }

    QByteArray frameListFile() const { return folder.readFile(QStringLiteral("Actions/28.12.2007.snt")); }

    test::TempProgramFolder folder;
    test::ScriptedPrompter prompter;
    ScopedPrompter prompterScope{prompter};
    test::FixedProgramDate date{QDate(2007, 12, 28)};
};

TEST_F(DispatcherKillTest, AStartAfterAKillWithinATickHandsOnOnlyWhatWasNotBooked)
{
    QByteArray atKill;
    {
        DayFiles dayFiles{date};
        RecordDispatcher dispatcher{dayFiles};
        test::RecordingHandlers handlers{dispatcher};
        dispatcher.setHandlers(&handlers);
        for (const QString& record : {Minibar1, Minibar2, Minibar3})
            dispatcher.addFrameListText(received(record));
        // Newest first: Minibar3 is booked, then the program dies while it books Minibar2.
        handlers.before = [&](const QString& record) {
            if (record == Minibar2)
                atKill = frameListFile();
        };
        dispatcher.tick();
        ASSERT_THAT(handlers.records, ElementsAre(Minibar3, Minibar2, Minibar1));
    }

    folder.writeFile(QStringLiteral("Actions/28.12.2007.snt"), atKill);
    DayFiles dayFiles{date};
    RecordDispatcher restarted{dayFiles};
    test::RecordingHandlers handlers{restarted};
    restarted.setHandlers(&handlers);
    restarted.loadFrameList();
    restarted.tick();

    EXPECT_THAT(handlers.records, ElementsAre(Minibar2, Minibar1));
    // The list shows each frame once, every one marked.
    const QStringList lines = restarted.frameList();
    EXPECT_EQ(lines.filter(QStringLiteral("<STX>")).size(), 3);
    EXPECT_EQ(lines.filter(QStringLiteral(">>S: <STX>")).size(), 3);
}

} // namespace
} // namespace velmora
