// The frame journal on its own: folding marks, the census after a stop, resends, marks.
#include "exchange/records/DayFiles.h"
#include "exchange/records/FrameJournal.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/Errors.h"
#include "platform/FormatSettings.h"
#include "support/LinkFixture.h"
#include "support/ReceivedFrameLine.h"
#include "support/TempProgramFolder.h"

#include <QDir>
#include <QFile>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// The F: lines used below are the program's own and have the kind None, while K1 and K2 load as
// calls and B1 as a minibar record. K1 and K2 differ, so K2 between two K1 lines keeps the second
// from being taken for a resend.
const QString K1 = test::receivedFrameLine(QStringLiteral("K 28/12/07 10:06:02 T01 00:01:05 101 3 02124440000"), QStringLiteral("5A"));
const QString K2 = test::receivedFrameLine(QStringLiteral("K 28/12/07 10:07:40 T01 00:00:35 102 1 05321234567"), QStringLiteral("5B"));
const QString B1 = test::receivedFrameLine(QStringLiteral("B 1111 03 2"), QStringLiteral("1C"));

// Members are built in the order declared: the journal refers to dayFiles, which refers to date,
// so they must stay in this order. Time stands still unless a test advances the clock.
class FrameJournalTest : public ::testing::Test {
protected:
    void SetUp() override { FormatSettings::reset(); }

    // Takes the folder as a parameter because table cases write into a folder of their own instead
    // of the fixture's.
    static void writeSnt(const test::TempProgramFolder& in, const QStringList& lines)
    {
        in.writeFile(QStringLiteral("Actions/28.12.2007.snt"), DayFiles::fileText(lines));
    }
    QString sntFile() const
    {
        return CodePage::toUnicode(folder.readFile(QStringLiteral("Actions/28.12.2007.snt")));
    }
    // The booked rows a store would give: so many of every key.
    static FrameJournal::BookedFrames rows(const QHash<QString, int>& byText)
    {
        // Date and texts of the request are ignored. byText is captured by value, so the function
        // stays usable after the argument is gone, and the answer is keyed by FrameList::frameKey,
        // not by the line itself.
        return [byText](const QDate&, const QStringList&) {
            QHash<QString, int> byKey;
            for (auto it = byText.cbegin(); it != byText.cend(); ++it)
                byKey.insert(FrameList::frameKey(it.key()), it.value());
            return byKey;
        };
    }

    test::TempProgramFolder folder;
    ManualClock clock{QDateTime(QDate(2007, 12, 28), QTime(10, 0))};
    ScopedClock clockScope{clock};
    test::FixedProgramDate date{QDate(2007, 12, 28)};
    DayFiles dayFiles{date};
    FrameJournal journal{dayFiles};
};

TEST(FrameJournalFoldTest, EveryCopyMarksTheFirstUnmarkedLineOfItsTextBeforeIt)
{
    const struct {
        const char* name;
        QStringList file;
        QStringList folded;
        // True exactly when folding altered the list, so a copy that stays where it is does not
        // count.
        bool changed;
    } cases[] = {
        {"a copy marks its line", {K1, ">>" + K1}, {">>" + K1}, true},
        {"the first of equal lines", {K1, K1, ">>" + K1}, {">>" + K1, K1}, true},
        {"two copies, two lines", {K1, K2, K1, ">>" + K1, ">>" + K1}, {">>" + K1, K2, ">>" + K1}, true},
        {"a copy before its line stays", {">>" + K1, K1}, {">>" + K1, K1}, false},
        {"a copy without a line stays", {">>" + K2, K1}, {">>" + K2, K1}, false},
        {"the program's lines take no copy", {"F: <ACK>", ">>F: <ACK>"}, {"F: <ACK>", ">>F: <ACK>"}, false},
        {"a resend marks nothing", {K1, ">>=" + K1}, {K1, ">>=" + K1}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool changed = false;
        EXPECT_EQ(FrameJournal::fold(c.file, &changed), c.folded);
        EXPECT_EQ(changed, c.changed);
    }
}

TEST_F(FrameJournalTest, LinesKeepTheKindTheyCameWithAndStoredLinesAreReadOnce)
{
    // The kind is handed in with the line here, whereas load() below has to work it out from the
    // text.
    journal.add({{RecordKind::Call, K1}, {RecordKind::None, QString()}, {RecordKind::None, QStringLiteral("F: <ACK>")}});
    EXPECT_TRUE(journal.secure());
    // Replaces what the first journal has just written. Only the second journal reads it; the
    // first goes on with its own list, as the last two checks on kinds show.
    writeSnt(folder, {">>F: <STX>G 101 07:30\\r\\n34<ETX>", "!!" + B1, K1});

    FrameJournal loaded{dayFiles};
    loaded.load();
    const FrameList& list = loaded.list();
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list.kindAt(0), RecordKind::None);
    EXPECT_EQ(list.kindAt(1), RecordKind::Minibar); // a marker of old versions is no mark
    // Unhandled, so the record is still open to be processed although an old marker stood before
    // it.
    EXPECT_FALSE(list.isHandled(1));
    EXPECT_EQ(list.kindAt(2), RecordKind::Call);
    EXPECT_EQ(journal.list().kindAt(0), RecordKind::Call);
    EXPECT_EQ(journal.list().kindAt(2), RecordKind::None);
    // Old markers are written out at once.
    EXPECT_EQ(sntFile(), DayFiles::fileText({">>F: <STX>G 101 07:30\\r\\n34<ETX>", B1, K1}));
}

// For each text, booked rows minus marks already present is the number of lines to mark, taken
// from the top. With K1, K1 and one copy, folding leaves one mark: two rows mark one line more,
// one row marks none.
TEST_F(FrameJournalTest, AfterAStopRowsBeyondTheMarksMarkThatManyUnmarkedLines)
{
    const struct {
        const char* name;
        QStringList file;
        // Booked rows by line text, turned into keys by rows().
        QHash<QString, int> rows;
        QStringList listed; // after the reconcile
    } cases[] = {
        {"booked, its mark lost", {K1}, {{K1, 1}}, {">>" + K1}},
        {"not booked", {K1}, {}, {K1}},
        {"one of two equal lines booked", {K1, K1}, {{K1, 1}}, {">>" + K1, K1}},
        {"marked, and the second booked too", {K1, K1, ">>" + K1}, {{K1, 2}}, {">>" + K1, ">>" + K1}},
        {"marked, the second not booked", {K1, K1, ">>" + K1}, {{K1, 1}}, {">>" + K1, K1}},
        {"others untouched", {K2, B1, "F: <ACK>"}, {{B1, 1}}, {K2, ">>" + B1, "F: <ACK>"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // DayFiles is not told about the folder, so the case's folder has to exist before the
        // journal loads from it.
        test::TempProgramFolder caseFolder;
        writeSnt(caseFolder, c.file);
        DayFiles files{date};
        FrameJournal j{files};
        j.load();
        EXPECT_TRUE(j.needsReconcile());
        // Holds the indexes of the lines this call marked, not of those that folding had marked
        // before.
        const std::vector<qsizetype> marked = j.reconcile(rows(c.rows));
        EXPECT_EQ(j.list().toStringList(), c.listed);
        EXPECT_FALSE(j.needsReconcile());
        for (qsizetype i = 0; i < j.list().size(); ++i) {
            const bool wasMarked = std::find(marked.begin(), marked.end(), i) != marked.end();
            // What stays unmarked is handed on as a replay; what was marked is not.
            EXPECT_EQ(j.isReplayed(i), j.list().kindAt(i) != RecordKind::None && !j.list().isHandled(i)) << i;
            EXPECT_TRUE(!wasMarked || j.list().isHandled(i)) << i;
        }
        // Brings the new marks into the file before the second journal reads it.
        j.sync();
        // The marks are in the file: loading it again finds nothing more to reconcile.
        FrameJournal again{files};
        again.load();
        EXPECT_EQ(again.list().toStringList(), c.listed);
    }
}

TEST_F(FrameJournalTest, ACensusWhoseRowsCannotBeReadWaitsForTheNextTry)
{
    writeSnt(folder, {K1});
    journal.load();
    EXPECT_THROW(journal.reconcile([](const QDate&, const QStringList&) -> QHash<QString, int> {
        throw AppError(QStringLiteral("bağlantı yok"));
    }),
                 AppError);
    EXPECT_TRUE(journal.needsReconcile());
    EXPECT_THAT(journal.reconcile(rows({{K1, 1}})), ElementsAre(0));
}

// The window includes its last millisecond: a pause of ResendWindowMs is a resend, one more is a
// new record. A resend is listed with >>=, counts as handled and loses its kind, so the same call
// is not taken up twice.
TEST_F(FrameJournalTest, AFrameEqualToTheLastWithinTheWindowIsItsResend)
{
    const struct {
        const char* name;
        qint64 pauseMs;
        bool resent;
    } cases[] = {
        {"at once", 0, true},
        {"at the window's end", FrameJournal::ResendWindowMs, true},
        {"after the window", FrameJournal::ResendWindowMs + 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempProgramFolder caseFolder;
        DayFiles files{date};
        FrameJournal j{files};
        j.add({{RecordKind::Call, K1}});
        // The pause is made with the manual clock, so the limit is hit to the millisecond without
        // waiting.
        clock.advance(c.pauseMs);
        const QStringList shown = j.add({{RecordKind::Call, K1}});
        EXPECT_THAT(shown, ElementsAre(c.resent ? ">>=" + K1 : K1));
        EXPECT_EQ(j.list().isHandled(1), c.resent);
        EXPECT_EQ(j.list().kindAt(1), c.resent ? RecordKind::None : RecordKind::Call);
    }
}

// A received record is listed only once the file has it; otherwise it would be processed without a
// trace to recover from. The program's own line is shown all the same.
TEST_F(FrameJournalTest, AReceivedLineTheFileCannotTakeIsNotListedAndNotSecured)
{
    QDir(folder.path()).mkpath(QStringLiteral("Actions/28.12.2007.snt")); // a folder: no file to append to
    const QStringList shown = journal.add({{RecordKind::Call, K1}, {RecordKind::None, QStringLiteral("F: <ACK>")}});
    EXPECT_THAT(shown, ElementsAre(QStringLiteral("F: <ACK>")));
    // The failure is reported by one call to secure() and then cleared, so the second call speaks
    // only for lines added since.
    EXPECT_FALSE(journal.secure());
    EXPECT_TRUE(journal.secure()); // nothing new since
}

TEST_F(FrameJournalTest, MarksAreAppendedCopiesThatLoadingFoldsBack)
{
    journal.add({{RecordKind::Call, K1}, {RecordKind::Call, K2}, {RecordKind::Call, K1}});
    ASSERT_TRUE(journal.roomForMarks({2, 1}));
    journal.markBooked({2});
    journal.markHandled(1); // a line with no booking: no copy
    // The file is compared next, so the appended copy has to be in it by now.
    journal.sync();
    EXPECT_EQ(sntFile(), DayFiles::fileText({K1, K2, K1, ">>" + K1}));
    EXPECT_THAT(journal.list().unhandled(), ElementsAre(0));

    // The copy lands on the first equal line: which of two equal records took it is unknown,
    // and does not matter.
    FrameJournal loaded{dayFiles};
    loaded.load();
    EXPECT_THAT(loaded.list().toStringList(), ElementsAre(">>" + K1, K2, K1));
}

} // namespace
} // namespace velmora
