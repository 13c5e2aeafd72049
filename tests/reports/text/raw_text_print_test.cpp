/*
 * Checks the raw text print from the line list to the bytes a printer gets. LayOutRawJob adds page
 * breaks, headings and control characters to the lines, PrintTextRaw writes them to a numbered job
 * file in Temp and hands that file to a TTranPrn, and the outcome comes back later through a
 * callback. Most tests put a recording printer behind TTranPrn; the last two go through a private
 * CUPS server. Settings come from the services' configuration map, so a test must fill it before
 * the layout or print reads it.
 */
#include "reports/text/RawTextPrint.h"

#include "platform/Errors.h"
#include "platform/print/CupsRawPrinter.h"
#include "support/ReportTestSupport.h"
#include "reports/text/TTranPrn.h"
#include "support/PrivateCupsServer.h"
#include "support/RecordingRawPrinter.h"
#include "support/Settle.h"

#include <QDir>
#include <QFile>

#include <optional>

namespace velmora::test {
namespace VELMORA_TEST_FILE {

const QString FF = QString(QChar(12));
// The control character that switches a printer to condensed type; the layout appends it to the
// first line of the job.
const QString SI = QString(QChar(15));

QStringList numberedLines(int count)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << QStringLiteral("Satir %1").arg(i);
    return lines;
}

class RawTextPrint : public ReportTest {
protected:
    void setPageLength(const QString& length)
    {
        services.pcConfig.insert(QStringLiteral("Printer|DOS Çıktı Satır Sayısı"), length);
    }
    QByteArray jobFile(int number = 0) const
    {
        return folder.readFile(QStringLiteral("Temp/Dokum%1.Txt").arg(number));
    }

    // Prints and runs events until the printer is done; its outcome.
    bool print(QStringList& lines, const QString& heading1, const QString& heading2, const QString& printerName,
               TTranPrn& with)
    {
        // The outcome arrives through the event loop, so it stays empty until settle() has run
        // events; an outcome that does not come fails the test and counts as not printed.
        std::optional<bool> outcome;
        PrintTextRaw(lines, heading1, heading2, printerName, services, with, [&](bool printed) { outcome = printed; });
        EXPECT_TRUE(settle([&] { return outcome.has_value(); }));
        return outcome.value_or(false);
    }

    RecordingRawPrinter backend;
    // Holds a pointer to backend, so it is declared after it and destroyed before it.
    TTranPrn printer{&backend};
};

TEST_F(RawTextPrint, PagesOfFiftyFiveLinesEndWithFormFeedAndRepeatTheHeading)
{
    const QStringList job = LayOutRawJob(numberedLines(200), QStringLiteral("H1"), QStringLiteral("H2"), RawPrintSettings());
    // 200 lines, two headings on each of three later pages and the closing form feed: 200 + 6 + 1
    // = 207.
    ASSERT_EQ(job.size(), 207);
    EXPECT_EQ(job.first(), QStringLiteral("Satir 0") + SI);
    EXPECT_EQ(job.last(), FF);
    QList<qsizetype> formFeeds;
    // Stops before the last entry, the closing form feed, which has no heading after it.
    for (qsizetype i = 0; i + 1 < job.size(); ++i) {
        if (job.at(i).endsWith(FF)) {
            formFeeds << i;
            EXPECT_EQ(job.at(i + 1), QStringLiteral("H1"));
            EXPECT_EQ(job.at(i + 2), QStringLiteral("H2"));
        }
    }
    // The first page takes 55 lines, indexes 0 to 54. A later page takes 54 entries, two headings
    // and 52 lines, so the next breaks fall at 54 + 54 = 108 and 108 + 54 = 162.
    EXPECT_EQ(formFeeds, QList<qsizetype>({54, 108, 162}));
}

TEST_F(RawTextPrint, PageLengthSettingsThatMakeNoPages)
{
    // "0" means no page breaks; 1 leaves no room for a page; a non-number counts as 0.
    for (const char* length : {"0", "1", "elli"}) {
        SCOPED_TRACE(length);
        setPageLength(QString::fromLatin1(length));
        const QStringList job = LayOutRawJob(numberedLines(200), QStringLiteral("H1"), QStringLiteral("H2"),
                                             RawPrintSettings::read(services));
        // The 200 lines plus the closing form feed; H1 and H2 are not used, since there is no
        // second page to carry them.
        ASSERT_EQ(job.size(), 201);
        EXPECT_EQ(job.filter(FF), QStringList({FF}));
    }
}

TEST_F(RawTextPrint, SwitchesForCondensedPrintAndTheClosingFormFeed)
{
    services.pcConfig.insert(QStringLiteral("Printer|DOS Çıktısında Dar Yazı Komutu Gönder"), QStringLiteral("0"));
    services.pcConfig.insert(QStringLiteral("Printer|Sayfa Sonu Komutu Gonder"), QStringLiteral("0"));
    const QStringList job = LayOutRawJob(numberedLines(3), QString(), QString(), RawPrintSettings::read(services));
    // With both switches at "0" the layout adds nothing, so the job equals its input.
    EXPECT_EQ(job, numberedLines(3));
}

TEST_F(RawTextPrint, TheHeadingIsFoundUnderTheColumnTitlesAfterTheThirdLine)
{
    RawPrintSettings settings;
    settings.pageLength = 6;
    settings.condensed = false;
    settings.closingFormFeed = false;
    QStringList lines = numberedLines(12);
    lines[2] = QStringLiteral("Oda   Tutar");
    lines[3] = QStringLiteral("----- -----");
    // A second dashed line further down must not replace the heading already found at index 3.
    lines[4] = QStringLiteral("--  --");
    const QStringList found = LayOutRawJob(lines, QString(), QString(), settings);
    // A page break is appended to the text of the page's last line and adds no line of its own;
    // with a page length of 6 that is index 5.
    EXPECT_EQ(found.at(5), QStringLiteral("Satir 5") + FF);
    EXPECT_EQ(found.mid(6, 3), QStringList({QStringLiteral("Oda   Tutar"), QStringLiteral("----- -----"), QStringLiteral("Satir 6")}));

    // A rule no later than the third line is a title's underline, not a heading.
    lines = numberedLines(12);
    lines[2] = QStringLiteral("-- --");
    const QStringList none = LayOutRawJob(lines, QString(), QString(), settings);
    // No heading is repeated, so the count stays at 12, yet the page still breaks after index 5.
    EXPECT_EQ(none.size(), 12);
    EXPECT_EQ(none.at(5), QStringLiteral("Satir 5") + FF);
    EXPECT_EQ(none.at(6), QStringLiteral("Satir 6"));
}

TEST_F(RawTextPrint, TheJobFileHoldsTheLinesInTheOemCodePageWithCrLf)
{
    services.pcConfig.insert(QStringLiteral("Printer|DOS Çıktısında Dar Yazı Komutu Gönder"), QStringLiteral("0"));
    services.pcConfig.insert(QStringLiteral("Printer|Sayfa Sonu Komutu Gonder"), QStringLiteral("0"));
    // The check mark has no place in the code page and reaches the file as a question mark.
    QStringList lines = {QStringLiteral("ŞİŞLİ ığüöç"), QStringLiteral("a✓b")};
    EXPECT_TRUE(print(lines, QString(), QString(), QStringLiteral("Epson LX-300"), printer));
    const QByteArray expected = QByteArray::fromHex("9E989E4C98208DA7819487") + "\r\na?b\r\n";
    EXPECT_EQ(jobFile(), expected);
    EXPECT_EQ(backend.received, expected);
    EXPECT_TRUE(services.messages.isEmpty());
}

TEST_F(RawTextPrint, AFailedPrintIsShownAndKeepsItsJobFile)
{
    // The job file is written before the printer is opened, so a failed open still leaves the
    // complete job on disk.
    QStringList lines = numberedLines(2);
    EXPECT_FALSE(print(lines, QString(), QString(), QStringLiteral("Yok"), printer));
    EXPECT_EQ(services.messages, QStringList({QStringLiteral("Error:OpenPrinter!")}));
    EXPECT_EQ(backend.calls, QStringList({QStringLiteral("open Yok")})); // no job
    EXPECT_EQ(jobFile(), QByteArray("Satir 0\x0f\r\nSatir 1\r\n\x0c\r\n"));
    EXPECT_EQ(lines.size(), 3); // the job's lines replace the list
}

TEST_F(RawTextPrint, AnEmptyListPrintsNothing)
{
    QStringList lines;
    // Nothing to print counts as success: the callback gets true, no printer is opened and no job
    // file is made.
    EXPECT_TRUE(print(lines, QString(), QString(), QStringLiteral("Epson LX-300"), printer));
    EXPECT_TRUE(backend.calls.isEmpty());
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("Temp/Dokum0.Txt"))));
}

TEST_F(RawTextPrint, APrintAskedForWhileOneIsSentIsRefusedAsBusy)
{
    QStringList first = numberedLines(2);
    std::optional<bool> firstOutcome;
    PrintTextRaw(first, QString(), QString(), QStringLiteral("Epson LX-300"), services, printer,
                 [&](bool printed) { firstOutcome = printed; });
    QStringList second = numberedLines(3);
    std::optional<bool> secondOutcome;
    PrintTextRaw(second, QString(), QString(), QStringLiteral("Epson LX-300"), services, printer,
                 [&](bool printed) { secondOutcome = printed; });
    // No events have run since the second call, so its refusal was reported at once, before
    // PrintTextRaw returned; the first job goes on unharmed.
    EXPECT_EQ(secondOutcome, std::optional<bool>(false));
    EXPECT_EQ(services.messages, QStringList({QStringLiteral("Error:Busy!")}));
    ASSERT_TRUE(settle([&] { return firstOutcome.has_value(); }));
    EXPECT_TRUE(*firstOutcome);
    EXPECT_EQ(backend.calls.filter(QStringLiteral("open")).size(), 1);
}

TEST_F(RawTextPrint, AJobFileThatCannotBeCreatedIsSkippedUpToAThousandNumbers)
{
    QDir temp(folder.path());
    // A folder with the job file's name makes creating that file fail, which moves the search on
    // to number 1.
    temp.mkpath(QStringLiteral("Temp/Dokum0.Txt"));
    EXPECT_EQ(CreateRawJobFile(), folder.filePath(QStringLiteral("Temp/Dokum1.Txt")));

    QFile::remove(folder.filePath(QStringLiteral("Temp/Dokum1.Txt")));
    // Together with the folder for number 0 this blocks 0 to 999, so the search gives up and its
    // error names the last file tried.
    for (int number = 1; number < 1000; ++number)
        temp.mkpath(QStringLiteral("Temp/Dokum%1.Txt").arg(number));
    try {
        CreateRawJobFile();
        FAIL() << "no error";
    } catch (const AppError& error) {
        EXPECT_EQ(error.message(), folder.filePath(QStringLiteral("Temp/Dokum999.Txt")) + QStringLiteral(" Dosyası Oluşturulamadı"));
    }
}

// The job through a real scheduler to the printer at the end of a raw queue.
class RawTextPrintThroughCups : public RawTextPrint {
protected:
    // A fatal failure here keeps the test body from running, so the tests can count on a running
    // server and a queue that leads to the device's port.
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(cups.start(&error)) << error.toStdString();
        ASSERT_TRUE(cups.addRawQueue(QStringLiteral("velmora_raw"), device.port(), &error)) << error.toStdString();
    }

    PrivateCupsServer cups;
    RawPrintDevice device;
    TTranPrn cupsPrinter; // the scheduler of CUPS_SERVER
};

TEST_F(RawTextPrintThroughCups, TheQueueDeliversTheJobFileByteForByte)
{
    QStringList lines = numberedLines(200);
    lines[7] = QStringLiteral("ŞİŞLİ ığüöç");
    ASSERT_TRUE(print(lines, QStringLiteral("H1"), QStringLiteral("H2"), QStringLiteral("velmora_raw"), cupsPrinter))
        << services.messages.join(QLatin1Char('\n')).toStdString() << cups.log().toStdString();
    // PrintTextRaw replaces the list with the laid-out job, 207 lines as in the page test.
    EXPECT_EQ(lines.size(), 207);
    QByteArray delivered;
    ASSERT_TRUE(device.receiveJob(&delivered)) << cups.log().toStdString();
    EXPECT_EQ(delivered, jobFile());
    EXPECT_TRUE(delivered.contains(QByteArray::fromHex("9E989E4C98208DA7819487")));
}

TEST_F(RawTextPrintThroughCups, AnUnknownPrinterFailsWithItsText)
{
    QStringList lines = numberedLines(2);
    EXPECT_FALSE(print(lines, QString(), QString(), QStringLiteral("yok_boyle"), cupsPrinter));
    // The real scheduler's failure must give the same text as the recording printer's.
    EXPECT_EQ(services.messages, QStringList({QStringLiteral("Error:OpenPrinter!")}));
    EXPECT_FALSE(jobFile().isEmpty());
}

} // namespace
} // namespace velmora::test
