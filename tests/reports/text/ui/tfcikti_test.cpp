/*
 * Drives the report window as an operator would: show a report, then print, mail, save, open
 * another file or change the settings. The fixture replaces the window's hooks for dialogs, mail,
 * printer setup and font choice, and a scripted prompter answers its questions, so nothing waits
 * for a person. Answers must be queued before the action that asks for them. Windows printing is
 * checked by reading back a PDF with pdftotext, raw printing through a recording printer and the
 * job file it was sent from.
 */
#include "reports/text/ui/TFCikti.h"

#include "core/feedback/ModalResult.h"
#include "platform/Errors.h"
#include "support/ReportTestSupport.h"
#include "reports/text/ui/TFDosCikti.h"
#include "reports/text/ui/TFPrnSetup.h"
#include "reports/text/ui/TPrnComboBox.h"
#include "reports/text/TTranPrn.h"
#include "support/Settle.h"
#include "support/RecordingRawPrinter.h"
#include "support/ScriptedPrompter.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>

namespace velmora::test {
namespace VELMORA_TEST_FILE {

// Needs at least four lines, because indexes 2 and 3 are overwritten with the column titles and
// their rule. The other lines are filled with dots to width, which sets how wide the report counts
// as.
QStringList report(int count, int width = 20)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << QStringLiteral("Satir %1").arg(i).leftJustified(width, QLatin1Char('.'));
    lines[2] = QStringLiteral("Oda  Tutar");
    lines[3] = QStringLiteral("---- -----");
    return lines;
}

class TFCiktiTest : public ReportTest {
protected:
    TFCiktiTest()
    {
        // Takes the place of running the dialog modally: it notes the dialog and returns the
        // test's answer, or Cancel if the test has set none.
        window.RunDialog = [this](QDialog& dialog) {
            shownDialogs << &dialog;
            return dialogAnswer ? dialogAnswer(dialog) : int(ModalResult::Cancel);
        };
        window.SendMail = [this](const QString& subject, const QString& attachment) {
            // One mail adds two entries, first the subject and then the attachment's path.
            mails << subject << attachment;
        };
    }
    void open(const QStringList& lines)
    {
        window.SetReport(QStringLiteral("DCAGRI.LST"), lines);
        window.show();
    }
    // Prints through the window's F4 into a PDF and returns its text, page by page.
    QStringList printToPdf()
    {
        const QString pdf = folder.filePath(QStringLiteral("rapor.pdf"));
        // Stands in for the printer dialog; returning true accepts the choice, and the output goes
        // to a PDF file instead of a printer.
        window.PrinterSetup = [pdf](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return true;
        };
        window.WindowsCiktisi();
        QProcess pdftotext;
        pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        EXPECT_TRUE(pdftotext.waitForFinished(30000));
        // pdftotext ends each page with a form feed, so the split leaves an empty piece after the
        // last page, which is dropped to keep the page count right.
        QStringList pages = QString::fromUtf8(pdftotext.readAllStandardOutput()).split(QChar(12));
        if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
            pages.removeLast();
        return pages;
    }

    ScriptedPrompter prompter;
    ScopedPrompter scopedPrompter{prompter};
    RecordingRawPrinter backend;
    TTranPrn rawPrinter{&backend};
    // Works with the printer above, so it is declared after it and destroyed before it.
    TFCikti window{services, context, rawPrinter};
    std::function<int(QDialog&)> dialogAnswer;
    // A QPointer turns null when its dialog is deleted, which lets a test see whether the window
    // has freed it.
    QList<QPointer<QDialog>> shownDialogs;
    QStringList mails;
};

TEST_F(TFCiktiTest, PrintsPageByPageWithTheHeadingsRepeatedOnTheNextPage)
{
    services.pcConfig.insert(QStringLiteral("Printer|Windows Çıktısındaki Font Büyüklüğü"), QStringLiteral("8"));
    open(report(100));
    EXPECT_EQ(window.ESS->text(), QStringLiteral("75"));
    const QStringList pages = printToPdf();
    ASSERT_EQ(pages.size(), 2) << pages.join(QStringLiteral("\n<FF>\n")).toStdString();
    EXPECT_TRUE(pages.at(0).contains(QStringLiteral("Sayfa : 1")));
    EXPECT_TRUE(pages.at(0).contains(QStringLiteral("Satir 74")));
    EXPECT_FALSE(pages.at(0).contains(QStringLiteral("Satir 75")));
    // The text of the PDF spaces words as it finds them; the headings stand at the page's top.
    const QStringList top = pages.at(1).trimmed().split(QLatin1Char('\n')).mid(0, 2);
    ASSERT_EQ(top.size(), 2);
    EXPECT_TRUE(top.at(0).contains(QRegularExpression(QStringLiteral("^\\s*Oda\\s+Tutar\\s*$")))) << top.at(0).toStdString();
    EXPECT_TRUE(top.at(1).contains(QRegularExpression(QStringLiteral("^\\s*----\\s+-----\\s*$")))) << top.at(1).toStdString();
    EXPECT_TRUE(pages.at(1).contains(QStringLiteral("Satir 99")));
    EXPECT_TRUE(pages.at(1).contains(QStringLiteral("Sayfa : 2")));
    EXPECT_TRUE(prompter.dialogs.empty()); // 20 characters wide: no question of orientation
}

// With this setting the text bypasses the paged layout. Finding the last line proves that the
// report was printed, so the absent footer means something.
TEST_F(TFCiktiTest, PrintingFromTheEditorItselfHasNoPageFooters)
{
    services.pcConfig.insert(QStringLiteral("Printer|Rich Editten Direk Yazdır"), QStringLiteral("1"));
    open(report(100));
    const QString text = printToPdf().join(QLatin1Char('\n'));
    EXPECT_TRUE(text.contains(QStringLiteral("Satir 99")));
    EXPECT_FALSE(text.contains(QStringLiteral("Sayfa :")));
}

TEST_F(TFCiktiTest, AWideReportProposesLandscapeWithFewerLinesPerPage)
{
    open(report(20, 120));
    // The answer to the orientation question; the question quotes the width of 120 that the report
    // was built with.
    prompter.results = {ModalResult::Ok};
    QPrinter printer;
    window.CheckPrintOrientation(printer);
    ASSERT_EQ(prompter.dialogs.size(), 1u);
    EXPECT_EQ(prompter.dialogs.at(0).text,
              QStringLiteral("120 : Rapor genişliği çok fazla, yatay baskı yapılsın mı ?"));
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    // The window's 75 lines become 53 once the printer is set to landscape.
    EXPECT_EQ(window.LinesPerPage(printer), 53);
}

TEST_F(TFCiktiTest, TheSizeEstimateDividesByTheDosPageLessTwo)
{
    // 530 lines over 55 - 2 = 53 give 10 pages, and over 12 - 2 = 10 give 53. Lengths 2 and 1
    // leave zero or less to divide by, and so does a word, which counts as 0; these show a
    // question mark.
    const struct {
        const char* length;
        const char* pages;
    } cases[] = {{"55", "10"}, {"12", "53"}, {"2", "?"}, {"1", "?"}, {"elli", "?"}};
    open(report(530));
    for (const auto& c : cases) {
        // The setting changes after the report was opened, so the estimate has to read it anew at
        // each call.
        services.pcConfig.insert(QStringLiteral("Printer|DOS Çıktı Satır Sayısı"), QString::fromLatin1(c.length));
        EXPECT_EQ(window.SizeEstimateText(),
                  QStringLiteral("Satir Sayisi:530  Yaklaşık Sayfa Sayısı:") + QString::fromLatin1(c.pages))
            << c.length;
    }
}

// dialogAnswer is not set, so the printer choice returns Cancel. The window must delete the dialog
// and stop before a job file is made or a printer opened.
TEST_F(TFCiktiTest, CancellingThePrinterChoiceFreesItAndPrintsNothing)
{
    open(report(10));
    window.DosCiktisi();
    ASSERT_EQ(shownDialogs.size(), 1);
    EXPECT_TRUE(shownDialogs.at(0).isNull());
    EXPECT_TRUE(backend.calls.isEmpty());
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("Temp/Dokum0.Txt"))));
}

TEST_F(TFCiktiTest, RawPrintSendsTheTextWithTheLastPageHeading)
{
    context.PageHeading1 = QStringLiteral("H1");
    context.PageHeading2 = QStringLiteral("H2");
    open(report(120));
    dialogAnswer = [](QDialog& dialog) {
        // The cast relies on DosCiktisi asking through no other dialog than this one.
        auto& choice = static_cast<TFDosCikti&>(dialog);
        choice.PCB->addItem(QStringLiteral("Epson LX-300"));
        choice.PCB->setCurrentText(QStringLiteral("Epson LX-300"));
        return int(ModalResult::Ok);
    };
    window.DosCiktisi();
    // The job goes to the spooler beside the window.
    ASSERT_TRUE(settle([&] { return !rawPrinter.Printing(); }));
    EXPECT_EQ(backend.calls.first(), QStringLiteral("open Epson LX-300"));
    const QByteArray job = folder.readFile(QStringLiteral("Temp/Dokum0.Txt"));
    EXPECT_EQ(backend.received, job);
    // 120 lines do not fit on one raw page, so the job has a page break, followed by both headings
    // from the context.
    EXPECT_TRUE(job.contains("\x0c\r\nH1\r\nH2\r\n"));
    EXPECT_TRUE(services.messages.isEmpty());
}

TEST_F(TFCiktiTest, TheMailCarriesTheTextAsShownInAnAttachment)
{
    open(report(5));
    // Set after the report was opened, this text must not reach the attachment, which still
    // carries the lines given to SetReport.
    window.M->setPlainText(QStringLiteral("sonradan"));
    window.EMail();
    ASSERT_EQ(mails.size(), 2);
    EXPECT_EQ(mails.at(0), QStringLiteral("DCAGRI.LST"));
    QFile file(mails.at(1));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("---- -----")));
    EXPECT_FALSE(text.contains(QStringLiteral("sonradan")));
}

TEST_F(TFCiktiTest, SaveAsksForTheFileAndConfirms)
{
    open(report(4));
    const QString path = folder.filePath(QStringLiteral("Text/rapor"));
    prompter.fileNames = {path};
    prompter.results = {ModalResult::Ok};
    window.Kaydet();
    ASSERT_EQ(prompter.dialogs.size(), 1u);
    // The chosen name has no extension, so .TXT is added before the question, and the question
    // names the file that will really be written.
    EXPECT_EQ(prompter.dialogs.at(0).text, path + QStringLiteral(".TXT Kaydedilsin mi ?"));
    // "Satir 0" has 7 characters and gets 13 dots to reach the width of 20; the last line ends
    // with a line break too.
    EXPECT_EQ(folder.readFile(QStringLiteral("Text/rapor.TXT")), QByteArray("Satir 0.............\r\nSatir 1.............\r\nOda  Tutar\r\n---- -----\r\n"));
}

TEST_F(TFCiktiTest, OpeningAFileThatIsNoTextKeepsTheReportShown)
{
    open(report(4));
    const QString shown = window.findChild<QPlainTextEdit*>()->toPlainText();
    // The zero bytes mark the file as no text. The refusal has to come before the shown report is
    // replaced.
    folder.writeFile(QStringLiteral("Text/resim.txt"), QByteArrayLiteral("\x89PNG\r\n\x1a\n\0\0\0\rIHDR"));
    prompter.fileNames = {folder.filePath(QStringLiteral("Text/resim.txt"))};
    EXPECT_THROW(window.Ac(), AppError);
    EXPECT_EQ(window.findChild<QPlainTextEdit*>()->toPlainText(), shown);
}

TEST_F(TFCiktiTest, FunctionKeysReachTheWindowThroughTheEditorButNotWithAlt)
{
    open(report(5));
    // Sends the key to the editor and not to the window, the way it arrives while the operator is
    // in the text.
    const auto press = [this](int key, Qt::KeyboardModifiers modifiers) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(window.M, &event);
    };
    // The Alt press comes first, while no dialog has been recorded, so a message from it cannot be
    // mistaken for the one from plain F6.
    press(Qt::Key_F6, Qt::AltModifier);
    EXPECT_TRUE(prompter.dialogs.empty());
    press(Qt::Key_F6, Qt::NoModifier);
    ASSERT_EQ(prompter.dialogs.size(), 1u);
    EXPECT_EQ(prompter.dialogs.at(0).text, QStringLiteral("Filitreleme Ekranindayken Cikti Turu Olarak Excel Seciniz"));
    press(Qt::Key_F9, Qt::NoModifier);
    // F9 closes the window with the result Cancel.
    EXPECT_EQ(window.result(), int(ModalResult::Cancel));
}

TEST_F(TFCiktiTest, TheSettingsDialogTakesTheWindowsFontAndHandsBackTheNewValues)
{
    open(report(5));
    // Replaces the font dialog with a fixed choice, so the click on SpeedButton1 in the settings
    // gets 12-point Liberation Mono.
    window.FontChooser = [](const QFont&) { return std::optional<QFont>(QFont(QStringLiteral("Liberation Mono"), 12)); };
    dialogAnswer = [](QDialog& dialog) {
        auto& setup = static_cast<TFPrnSetup&>(dialog);
        // The hook runs in place of the modal loop, so the dialog is marked modal and shown by
        // hand before its buttons are clicked; BtnPost then sets the result that is returned.
        setup.Modal = true;
        setup.show();
        setup.SpeedButton1->click();
        setup.WinSatS->setEditText(QStringLiteral("60"));
        setup.BtnPost->click();
        return setup.result();
    };
    window.Ayarlar();
    EXPECT_EQ(services.pcConfig.value(QStringLiteral("Printer|Ekran Çıktı Font Büyüklüğü")), QStringLiteral("12"));
    EXPECT_EQ(services.pcConfig.value(QStringLiteral("Printer|Ekran Çıktı Font Adı")), QStringLiteral("Liberation Mono"));
    // The stored settings are not enough: the open window has to take over the new font and line
    // count without being reopened.
    EXPECT_EQ(window.M->font().pointSize(), 12);
    EXPECT_EQ(window.ESS->text(), QStringLiteral("60"));
}

} // namespace
} // namespace velmora::test
