/*
 * Checks how TTranPrn sends a file to a printer: open, start the document, write blocks, end,
 * close. The fixture gives it a prepared file and a recording printer that logs those calls and
 * can be told to fail at one of them. Print returns at once and the blocks are written on another
 * thread, while events and the final callback arrive through the event loop, so a test has to run
 * events before it looks at the result. The later tests cover a second print during a job, a
 * program that keeps running meanwhile and a printer object destroyed midway.
 */
#include "reports/text/TTranPrn.h"

#include "support/RecordingRawPrinter.h"
#include "support/ScriptedPrompter.h"
#include "support/Settle.h"
#include "support/TempProgramFolder.h"

#include <QFile>
#include <QTimer>

#include <atomic>
#include <optional>
#include <thread>

#include <QDeadlineTimer>
#include <gtest/gtest.h>

namespace velmora::test {
namespace VELMORA_TEST_FILE {

class TTranPrnTest : public ::testing::Test {
public:
    TTranPrnTest()
    {
        QByteArray bytes;
        // 251 does not divide the 4096-byte block, so neighbouring blocks differ: the second
        // starts with 4096 mod 251 = 80. A block sent twice or out of order therefore shows in the
        // comparison.
        for (int i = 0; i < 10000; ++i)
            bytes += char(i % 251);
        folder.writeFile(QStringLiteral("Temp/Dokum0.Txt"), bytes);
        content = bytes;
        printer.FileName = folder.filePath(QStringLiteral("Temp/Dokum0.Txt"));
        printer.PrinterName = QStringLiteral("Epson LX-300");
        // Keeps a failure that has no event handler from opening a message; one test turns it on
        // again.
        printer.DefaultMessage = false;
    }

    // Records the events in the order they come.
    void recordEvents()
    {
        // Builds one handler per event, which checks that the sender is the fixture's printer and
        // adds the event's name to the list.
        const auto note = [this](const char* name) {
            return [this, name](TTranPrn* sender) {
                EXPECT_EQ(sender, &printer);
                events << QString::fromLatin1(name);
            };
        };
        printer.OnBeforePrint = note("before");
        printer.OnAfterPrint = note("after");
        printer.OnOpenPrinterError = note("openPrinterError");
        printer.OnOpenFileError = note("openFileError");
        printer.OnStartDocPrinterError = note("startDocError");
        printer.OnWritePrinterError = note("writeError");
    }

    // Starts a print and runs events until it has ended; its outcome.
    bool print()
    {
        std::optional<bool> outcome;
        // A refused print gives up here, without waiting for a callback.
        if (!printer.Print([&](bool printed) { outcome = printed; }))
            return false;
        EXPECT_TRUE(settle([&] { return outcome.has_value(); }));
        return outcome.value_or(false);
    }

    TempProgramFolder folder;
    RecordingRawPrinter backend;
    // Points at backend, so it is declared after it and destroyed first.
    TTranPrn printer{&backend};
    QByteArray content;
    QStringList events;
};

TEST_F(TTranPrnTest, SendsTheFileInBlocksOfFourKilobytesAndClosesTheJob)
{
    recordEvents();
    int blocks = 0;
    printer.OnAfterReadByte = [&](TTranPrn*) { ++blocks; };
    EXPECT_TRUE(print());
    EXPECT_EQ(backend.received, content);
    const QString file = printer.FileName;
    // 10000 bytes make two full blocks and a rest of 10000 - 8192 = 1808. With DocumentName empty,
    // the job is named after the file.
    EXPECT_EQ(backend.calls, QStringList({QStringLiteral("open Epson LX-300"), QStringLiteral("start ") + file,
                                          QStringLiteral("write 4096"), QStringLiteral("write 4096"),
                                          QStringLiteral("write 1808"), QStringLiteral("end"), QStringLiteral("close")}));
    EXPECT_EQ(blocks, 3);
    EXPECT_EQ(events, QStringList({QStringLiteral("before"), QStringLiteral("after")}));
    EXPECT_TRUE(printer.ErrorText().isEmpty());
}

TEST_F(TTranPrnTest, TheDocumentNameNamesTheJobWhenSet)
{
    printer.DocumentName = QStringLiteral("Rapor");
    EXPECT_TRUE(print());
    EXPECT_EQ(backend.calls.at(1), QStringLiteral("start Rapor"));
}

// What was opened is closed again: a failed open needs no close, a missing file or refused job
// needs just the close, and a failed write aborts the document first. A failure at the end of the
// document has no event of its own and is reported as a write error. "before" comes first in each
// case and "after" does not come.
TEST_F(TTranPrnTest, EachFailureReportsItsTextThroughItsEventAndCleansUp)
{
    struct Case {
        const char* name;
        std::function<void(TTranPrnTest&)> arrange;
        const char* text;
        const char* event;
        QStringList calls; // after "open"
    };
    const Case cases[] = {
        {"unknown printer", [](TTranPrnTest& t) { t.printer.PrinterName = QStringLiteral("Yok"); },
         "Error:OpenPrinter!", "openPrinterError", {}},
        {"empty printer name", [](TTranPrnTest& t) { t.printer.PrinterName.clear(); }, "Error:OpenPrinter!",
         "openPrinterError", {}},
        {"missing file", [](TTranPrnTest& t) { t.printer.FileName += QStringLiteral(".yok"); }, "Error:OpenFile!",
         "openFileError", {QStringLiteral("close")}},
        {"job refused", [](TTranPrnTest& t) { t.backend.failStart = true; }, "Error:StartDocPrinter!",
         "startDocError", {QStringLiteral("start"), QStringLiteral("close")}},
        {"second write fails", [](TTranPrnTest& t) { t.backend.failWriteAt = 1; }, "Error:WritePrinter!", "writeError",
         {QStringLiteral("start"), QStringLiteral("write"), QStringLiteral("write"), QStringLiteral("abort"),
          QStringLiteral("close")}},
        {"document not taken", [](TTranPrnTest& t) { t.backend.failEnd = true; }, "Error:EndDocPrinter!", "writeError",
         {QStringLiteral("start"), QStringLiteral("write"), QStringLiteral("write"), QStringLiteral("write"),
          QStringLiteral("end"), QStringLiteral("close")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Assigned in place, so the pointer the printer holds stays valid. Printer name, file name
        // and events are reset too, because the case before may have changed them; arrange must
        // come after the resets.
        backend = RecordingRawPrinter();
        printer.PrinterName = QStringLiteral("Epson LX-300");
        printer.FileName = folder.filePath(QStringLiteral("Temp/Dokum0.Txt"));
        events.clear();
        recordEvents();
        c.arrange(*this);
        EXPECT_FALSE(print());
        EXPECT_EQ(printer.ErrorText(), QString::fromLatin1(c.text));
        EXPECT_EQ(events, QStringList({QStringLiteral("before"), QString::fromLatin1(c.event)}));
        QStringList steps;
        // Keeps the first word of a call, since names and sizes are checked in another test.
        for (const QString& call : backend.calls.mid(1))
            steps << call.section(QLatin1Char(' '), 0, 0);
        EXPECT_EQ(steps, c.calls);
    }
}

// No handlers are set here, so DefaultMessage alone decides whether the failure opens a dialog.
TEST_F(TTranPrnTest, WithoutAnEventTheDefaultMessageShowsTheText)
{
    ScriptedPrompter prompter;
    ScopedPrompter scope(prompter);
    printer.PrinterName = QStringLiteral("Yok");
    EXPECT_FALSE(print());
    EXPECT_TRUE(prompter.dialogs.empty());

    printer.DefaultMessage = true;
    EXPECT_FALSE(print());
    ASSERT_EQ(prompter.dialogs.size(), 1u);
    EXPECT_EQ(prompter.dialogs.at(0).text, QStringLiteral("Error:OpenPrinter!"));
}

TEST_F(TTranPrnTest, APrintStartedWhileOneRunsIsRefused)
{
    // Starts as true so that the test fails if the handler does not run during the job.
    bool inner = true;
    printer.OnAfterReadByte = [&](TTranPrn* sender) {
        // Once the job is over, Print would start a new one; the check keeps the attempt within
        // the running job.
        if (sender->Printing())
            inner = sender->Print();
    };
    EXPECT_TRUE(print());
    EXPECT_FALSE(inner);
    EXPECT_EQ(backend.received, content);
    EXPECT_EQ(backend.calls.filter(QStringLiteral("open")).size(), 1);
}

TEST_F(TTranPrnTest, TheJobIsSentWhileTheProgramGoesOn)
{
    // The spooler takes each block only once the program has run a timer, which it can do
    // only when the job is sent beside it.
    std::atomic<int> ticks{0};
    // Runs on the sending thread and holds the block until the timer has ticked again. The
    // ten-second limit lets the test fail instead of hanging if the event loop stands still.
    backend.beforeWrite = [&] {
        const int seen = ticks.load();
        QDeadlineTimer limit(10000);
        while (ticks.load() == seen && !limit.hasExpired())
            std::this_thread::yield();
    };
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(0);
    std::optional<bool> outcome;
    ASSERT_TRUE(printer.Print([&](bool printed) { outcome = printed; }));
    // No events have run since Print returned, so the callback cannot have come yet.
    EXPECT_FALSE(outcome.has_value());
    EXPECT_TRUE(printer.Printing());
    ASSERT_TRUE(settle([&] { return outcome.has_value(); }));
    EXPECT_TRUE(*outcome);
    EXPECT_EQ(backend.received, content);
    // Three blocks, and each waited for at least one new tick.
    EXPECT_GE(ticks.load(), 3);
    EXPECT_FALSE(printer.Printing());
}

TEST_F(TTranPrnTest, APrinterDestroyedMidJobClosesTheJobAndCallsNoOneBack)
{
    // 400 full blocks, so that the job still has far to go when the printer is destroyed.
    QByteArray bytes(400 * 4096, 'x');
    folder.writeFile(QStringLiteral("Temp/Uzun.Txt"), bytes);
    RecordingRawPrinter slow;
    std::atomic<bool> sending{false};
    std::atomic<bool> release{false};
    slow.beforeWrite = [&] {
        sending = true;
        QDeadlineTimer limit(10000);
        while (!release.load() && !limit.hasExpired())
            std::this_thread::yield();
    };
    auto job = std::make_unique<TTranPrn>(&slow);
    job->FileName = folder.filePath(QStringLiteral("Temp/Uzun.Txt"));
    job->PrinterName = QStringLiteral("Epson LX-300");
    job->DefaultMessage = false;
    bool called = false;
    job->OnAfterReadByte = [&](TTranPrn*) { called = true; };
    ASSERT_TRUE(job->Print([&](bool) { called = true; }));
    // Waits until the first write has begun; destroying the printer sooner would not test a job in
    // progress.
    QDeadlineTimer limit(10000);
    while (!sending.load() && !limit.hasExpired())
        std::this_thread::yield();
    ASSERT_TRUE(sending.load());
    // The release needs a thread of its own, because this one is inside the destructor while the
    // write is being held.
    std::thread releaser([&] { release = true; });
    job.reset(); // the window that owned it closes while the job is being sent
    releaser.join();
    QCoreApplication::processEvents(); // the job's queued events find no printer
    EXPECT_FALSE(called);
    ASSERT_FALSE(slow.calls.isEmpty());
    EXPECT_EQ(slow.calls.last(), QStringLiteral("close"));
    EXPECT_EQ(slow.calls.filter(QStringLiteral("close")).size(), 1);
    // How far the job gets after the release depends on timing, so an aborted and a finished
    // document are both accepted; the single close is not optional.
    EXPECT_TRUE(slow.calls.contains(QStringLiteral("abort")) || slow.calls.contains(QStringLiteral("end")));
}

} // namespace
} // namespace velmora::test
