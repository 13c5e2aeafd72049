// The design chooser over a list on a real SQLite file: the design tools on real files, the
// printer kept per computer or per design, and screen, printer and mail once or once per
// selected row (mails through the SMTP stand-in and a fake desktop mail program).

#include "DesignRunnerFixture.h"

#include "core/feedback/ModalResult.h"
#include "platform/Errors.h"
#include "platform/MachineIdentity.h"
#include "platform/grid/ui/GridView.h"
#include "platform/report/ReportEngine.h"
#include "reports/band/ui/TFRSor.h"
#include "reports/band/ui/TFRaporSec.h"
#include "reports/mail/ReportMail.h"
#include "support/FileSizeLimit.h"
#include "support/Settle.h"
#include "support/SmtpTestServer.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>

namespace velmora::test {
namespace VELMORA_TEST_FILE {

// Puts two designs into the folder and makes front the report that the global FFastReport3 points
// at. Tests call show() first, then select a file by name and trigger the chooser's actions
// directly; what the user would have been asked or shown is read back from services, screens and
// env.prompter().
class ReportChooserTest : public DesignRunnerTest {
protected:
    ReportChooserTest()
    {
        writeDesign(designs.filePath(QStringLiteral("Fatura.fr3")));
        writeDesign(designs.filePath(QStringLiteral("Liste.fr3")));
        FFastReport3 = &front;
        front.frDB.setDataSet(&kisi);
    }
    ~ReportChooserTest() override
    {
        // The destructor body runs before the members go, so the chooser is hidden while front,
        // grid and mail still exist, and the global pointer is cleared before front is destroyed.
        chooser.Modal = true;
        chooser.hide();
        FFastReport3 = nullptr;
    }
    void show(bool paged = false)
    {
        // paged counts only while the list is closed. A second show() in the same test keeps the
        // open list and its mode.
        if (!kisi.isActive()) {
            kisi.setPaged(paged);
            kisi.open();
        }
        grid.setDataSet(&kisi);
        chooser.setFolder(designs.path());
        // Adds to what the box already holds, so a test that calls show() twice has to clear the
        // box in between.
        chooser.CBPrinter->addItems({QStringLiteral("EPSON"), QStringLiteral("Lazer")});
        chooser.DBG = &grid;
        chooser.Modal = true;
        chooser.show();
    }
    // Reads the list widget and not the folder, so a comparison also proves that the chooser
    // refreshed what it shows.
    QStringList listed() const
    {
        QStringList names;
        for (int i = 0; i < chooser.RFLB->count(); ++i)
            names << chooser.RFLB->item(i)->text();
        return names;
    }
    QString path(const QString& name) const { return designs.filePath(name); }

    QDir designs{env.folder().filePath(QStringLiteral("FRF/KISILER"))};
    TFFastReport3 front{services, context};
    GridView grid;
    ReportMail mail{services, context};
    // Declared last and so destroyed first, before the mail, grid and front it works with.
    TFRaporSec chooser{services, context, screens, mail};
};

TEST_F(ReportChooserTest, CopiesAndDeletesTakeTheFirstFreeNumber)
{
    // Takes number 1 in advance, so the chooser's own copy has to skip to 2.
    QFile::copy(path(QStringLiteral("Fatura.fr3")), path(QStringLiteral("Fatura.fr3 Kopya 1")));
    show();
    chooser.selectFile(QStringLiteral("Fatura.fr3"));
    chooser.KopyalaExecute();
    EXPECT_TRUE(listed().contains(QStringLiteral("Fatura.fr3 Kopya 2")));
    EXPECT_EQ(QFileInfo(path(QStringLiteral("Fatura.fr3 Kopya 2"))).size(), QFileInfo(path(QStringLiteral("Fatura.fr3"))).size());

    // Read before the delete, to compare with the file that ends up in SIL below.
    const QByteArray first = env.folder().readFile(QStringLiteral("FRF/KISILER/Fatura.fr3"));
    chooser.RaporSilExecute();
    EXPECT_EQ(services.confirmations, QStringList{path(QStringLiteral("Fatura.fr3")) + QStringLiteral(" Silinecektir; Emin misiniz?")});
    // Brings a second file of the same name in from outside the chooser, hence the refreshList
    // before it can be selected. Deleting it has to take Sil-2 and leave Sil-1 as it was.
    QFile::copy(path(QStringLiteral("Liste.fr3")), path(QStringLiteral("Fatura.fr3")));
    chooser.refreshList();
    chooser.selectFile(QStringLiteral("Fatura.fr3"));
    chooser.RaporSilExecute();
    EXPECT_EQ(QDir(path(QStringLiteral("SIL"))).entryList(QDir::Files),
              (QStringList{QStringLiteral("Fatura.fr3 Sil-1"), QStringLiteral("Fatura.fr3 Sil-2")}));
    EXPECT_EQ(env.folder().readFile(QStringLiteral("FRF/KISILER/SIL/Fatura.fr3 Sil-1")), first);
    EXPECT_FALSE(listed().contains(QStringLiteral("Fatura.fr3")));

    // From here on the confirmation is answered with no, and the design has to stay in the list.
    services.confirmAnswer = false;
    chooser.selectFile(QStringLiteral("Liste.fr3"));
    chooser.RaporSilExecute();
    EXPECT_TRUE(listed().contains(QStringLiteral("Liste.fr3")));
}

TEST_F(ReportChooserTest, ACopyThatCannotBeWrittenLeavesTheList)
{
    show();
    chooser.selectFile(QStringLiteral("Fatura.fr3"));
    const QStringList before = listed();
    {
        // The braces keep the limit to the copy alone; the checks after them run without it.
        FileSizeLimit full(16);
        chooser.KopyalaExecute();
    }
    EXPECT_EQ(listed(), before);
    // The failure reaches the user as one message, whereas a failed rename throws an AppError to
    // its caller.
    ASSERT_EQ(env.prompter().shownTexts().size(), 1);
    EXPECT_TRUE(env.prompter().shownTexts().first().contains(QStringLiteral("yazılamadı")));
}

TEST_F(ReportChooserTest, RenamesAskAndAFailedOneSaysSo)
{
    show();
    chooser.selectFile(QStringLiteral("Liste.fr3"));
    // Each rename takes the next answer in turn. The first two change nothing, the third succeeds,
    // and the fourth names a file that already exists.
    services.inputs = {QStringLiteral("Liste.fr3"), QString(), QStringLiteral("Kisiler.fr3"),
                       QStringLiteral("Fatura.fr3")};
    chooser.YenidenAdlandirExecute(); // the same name
    chooser.YenidenAdlandirExecute(); // empty
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("Fatura.fr3"), QStringLiteral("Liste.fr3")}));
    // The recorded prompt ends with the present file name, which is offered as the default.
    EXPECT_EQ(services.inputPrompts.first(), QStringLiteral("Zivra|Yeni adı|Liste.fr3"));
    chooser.YenidenAdlandirExecute();
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("Fatura.fr3"), QStringLiteral("Kisiler.fr3")}));
    try {
        // No selectFile comes before this call: the error naming Kisiler.fr3 shows that the
        // selection followed the file to its new name.
        chooser.YenidenAdlandirExecute();
        ADD_FAILURE() << "no error";
    } catch (const AppError& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("Kisiler.fr3 taşınamadı"));
    }
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("Fatura.fr3"), QStringLiteral("Kisiler.fr3")}));
}

TEST_F(ReportChooserTest, ARenameWithAFolderPartIsRefusedAndTheDesignStays)
{
    // The subfolder has to exist, otherwise "alt/Liste.fr3" would fail simply for lack of a target
    // folder and prove nothing about the refusal.
    QDir(designs.path()).mkdir(QStringLiteral("alt"));
    show();
    // Covers a way up, a way down, a backslash path, an absolute path and the bare parent entry.
    // Each has to be refused by the message that begins with the name as typed, and the list has
    // to stay the same after each round.
    for (const char* name : {"../../kacak.fr3", "alt/Liste.fr3", "..\\kacak.fr3", "/tmp/kacak.fr3", ".."}) {
        SCOPED_TRACE(name);
        chooser.selectFile(QStringLiteral("Liste.fr3"));
        services.inputs = {QString::fromUtf8(name)};
        try {
            chooser.YenidenAdlandirExecute();
            ADD_FAILURE() << "no error";
        } catch (const AppError& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QString::fromUtf8(name) + QStringLiteral(" : yeni ad klasör")))
                << e.what();
        }
        EXPECT_EQ(listed(), (QStringList{QStringLiteral("Fatura.fr3"), QStringLiteral("Liste.fr3")}));
    }
    // Two levels up from FRF/KISILER is the environment's root folder, where the first name would
    // have landed.
    EXPECT_FALSE(QFileInfo::exists(env.folder().filePath(QStringLiteral("kacak.fr3"))));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("alt/Liste.fr3"))));
}

TEST_F(ReportChooserTest, ThePdfForAMailIsNamedByTheDesignAndTheTime)
{
    // The file name carries the time, so the clock is held at 14:05:09, which gives the ending
    // _14_05_09.
    env.clock().setNow(QDateTime(QDate(2024, 3, 15), QTime(14, 5, 9)));
    show();
    chooser.selectFile(QStringLiteral("Fatura.fr3"));
    ASSERT_TRUE(chooser.RaporuYukle());
    EXPECT_EQ(chooser.ExportPdfForMail(), env.folder().filePath(QStringLiteral("EXPORT/Fatura.fr3_14_05_09.pdf")));
    EXPECT_TRUE(pdfText(env.folder().filePath(QStringLiteral("EXPORT/Fatura.fr3_14_05_09.pdf"))).contains(QStringLiteral("Kisi Cem")));
    EXPECT_EQ(context.ReportFileName, path(QStringLiteral("Fatura.fr3")));
}

// The design prepared straight into a PDF: a preparation cancelled part way leaves no file.
TEST_F(ReportChooserTest, ACancelledPdfLeavesNoFile)
{
    show();
    chooser.selectFile(QStringLiteral("Fatura.fr3"));
    // The design is loaded into the report behind FFastReport3, which is front; that is why front
    // can export it below.
    ASSERT_TRUE(chooser.RaporuYukle());
    const QString path = env.folder().filePath(QStringLiteral("iptal.pdf"));
    report::PrepareOptions options;
    int asked = 0;
    // Answers no to the first two questions and yes from the third on, so the cancel arrives after
    // preparation has begun.
    options.cancelled = [&] { return ++asked > 2; };
    EXPECT_FALSE(front.exportPdf(path, &options));
    EXPECT_FALSE(QFileInfo::exists(path));
    // The same report exports in full straight afterwards, so a cancelled run leaves nothing
    // behind that blocks the next one.
    EXPECT_TRUE(front.exportPdf(path));
    EXPECT_TRUE(pdfText(path).contains(QStringLiteral("Kisi Cem")));
}

TEST_F(ReportChooserTest, PrintersAreKeptPerComputerOrPerDesign)
{
    const QString computer = MachineIdentity::computerName();
    // Stored before show(), because the box is expected to stand on the saved printer as soon as
    // the chooser opens.
    services.SetPcConfig(QStringLiteral("StdPrinter"), computer + QStringLiteral(" Std Yazıcı"), QStringLiteral("Lazer"));
    show();
    EXPECT_EQ(chooser.CBPrinter->currentText(), QStringLiteral("Lazer"));
    chooser.CBPrinter->setCurrentText(QStringLiteral("EPSON"));
    chooser.PrnYaziciSabitleExecute();
    EXPECT_EQ(services.GetPcConfig(QStringLiteral("StdPrinter"), computer + QStringLiteral(" Std Yazıcı"), QString()),
              QStringLiteral("EPSON"));
    chooser.hide();

    // Per design: each design's own printer follows the selection; one without keeps the box.
    services.SetConfig(QStringLiteral("Rapor Seç"), QStringLiteral("Form Adı bazinda Yazici Sabitlensin"), QStringLiteral("1"));
    // show() adds both printers again; without the clear the box would list each of them twice.
    chooser.CBPrinter->clear();
    show();
    EXPECT_EQ(chooser.setup_altdizin, QStringLiteral("FRF\\KISILER"));
    chooser.selectFile(QStringLiteral("Liste.fr3"));
    chooser.CBPrinter->setCurrentText(QStringLiteral("Lazer"));
    chooser.PrnYaziciSabitleExecute();
    // The key joins the computer, the folder in its backslash form and the full path of the
    // design, so two designs in one folder keep separate printers.
    EXPECT_EQ(services.GetPcConfig(QStringLiteral("StdPrinter"),
                                   computer + QStringLiteral(" FRF\\KISILER ") + path(QStringLiteral("Liste.fr3")) +
                                       QStringLiteral(" Std Yazıcı"),
                                   QString()),
              QStringLiteral("Lazer"));
    // Fatura has no printer of its own yet. Once it gets EPSON, going back and forth between the
    // two designs has to switch the box each time.
    chooser.selectFile(QStringLiteral("Fatura.fr3"));
    EXPECT_EQ(chooser.CBPrinter->currentText(), QStringLiteral("Lazer")); // none saved: kept
    chooser.CBPrinter->setCurrentText(QStringLiteral("EPSON"));
    chooser.PrnYaziciSabitleExecute();
    chooser.selectFile(QStringLiteral("Liste.fr3"));
    EXPECT_EQ(chooser.CBPrinter->currentText(), QStringLiteral("Lazer"));
    chooser.selectFile(QStringLiteral("Fatura.fr3"));
    EXPECT_EQ(chooser.CBPrinter->currentText(), QStringLiteral("EPSON"));
}

TEST_F(ReportChooserTest, ThreeSelectedRowsGiveOnePreviewThreePrintsThreeMails)
{
    SmtpTestServer stand({SmtpTestServer::Mode::Plain, {}});
    // The keys go through fromUtf8 because one of them holds a letter outside ASCII.
    auto set = [this](const char* key, const QString& value) {
        services.SetConfig(QStringLiteral("MailServer"), QString::fromUtf8(key), value);
    };
    set("Mail Server Host", QStringLiteral("127.0.0.1"));
    set("Mail Server Port", QString::number(stand.port()));
    set("Mail Server UserName", QStringLiteral("otel@x.test"));
    set("Mail Server Password", QStringLiteral("gizli"));
    set("Standart GÖnderen Email Adresi", QStringLiteral("otel@x.test"));
    // Switches the desktop mail program off, so the mails go to the SMTP server set up above.
    services.SetConfig(QStringLiteral("Fast Report Mail"), QStringLiteral("Standart Bir Mail Programi Kullaniliyor"),
                       QStringLiteral("0"));
    mail.setCaInfo(SmtpTestServer::caFile());
    show();
    chooser.CBPrinter->setCurrentText(QStringLiteral("EPSON"));
    grid.selectAll();

    chooser.btnekranClick();
    EXPECT_EQ(screens.previews.size(), 1u);
    // The single preview holds all three rows, one "Kisi " text for each.
    EXPECT_EQ(preparedTexts(screens.previews.back()).filter(QStringLiteral("Kisi ")).size(), 3);

    // Printing runs once per row. With a printer chosen in the box, each job goes straight to it
    // and no print dialog opens.
    chooser.SBYazdirClick();
    EXPECT_EQ(screens.jobs, (QStringList{QStringLiteral("EPSON"), QStringLiteral("EPSON"), QStringLiteral("EPSON")}));
    EXPECT_EQ(screens.printDialogs, 0);

    chooser.SBMailClick();
    // Stops here with the SMTP dialogue as its message when a mail is missing, before the
    // recipients are compared in row order.
    ASSERT_EQ(stand.messages().size(), 3) << stand.commandLines().join(QLatin1Char('\n')).toStdString();
    QStringList recipients = stand.commandLines().filter(QStringLiteral("RCPT TO:"));
    EXPECT_EQ(recipients, (QStringList{QStringLiteral("RCPT TO:<ayse@x.test>"), QStringLiteral("RCPT TO:<burak@x.test>"),
                                       QStringLiteral("RCPT TO:<cem@x.test>")}));
}

TEST_F(ReportChooserTest, APagedListPreviewsEachRowAndAnEmptyBoxAsksThePrinter)
{
    show(true);
    grid.selectAll();
    chooser.btnekranClick();
    // Where the unpaged list above gave one preview for three rows, a paged one gives a preview
    // for each.
    ASSERT_EQ(screens.previews.size(), 3u);
    // Index -1 leaves the box without a printer, so the dialog has to ask. With no rows selected
    // either, the output runs once, for the current row.
    chooser.CBPrinter->setCurrentIndex(-1);
    grid.selectNone();
    kisi.setRecNo(2);
    chooser.SBYazdirClick();
    EXPECT_EQ(screens.jobs, QStringList{QStringLiteral("<dialog>")});
    EXPECT_EQ(screens.printDialogs, 1);
}

// The desktop mail program, faked first on PATH: each call appends its arguments.
class FakeMailProgram {
public:
    // Keeps the old PATH before the body changes it, for the destructor to put back.
    FakeMailProgram() : m_path(qgetenv("PATH"))
    {
        QFile script(m_dir.filePath(QStringLiteral("xdg-email")));
        script.open(QIODevice::WriteOnly);
        // Writes one argument per line and appends, so the calls collect in one file and can be
        // counted by a word that occurs once in each.
        script.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> \"$XDG_FAKE_LOG\"\n");
        // Closed before anyone runs it: that flushes the text, and Linux refuses to execute a file
        // that is still open for writing.
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The fake's folder comes first and so wins over an installed xdg-email; the system
        // folders stay for the tools a script needs.
        qputenv("PATH", m_dir.path().toLocal8Bit() + ":/usr/bin:/bin");
        qputenv("XDG_FAKE_LOG", m_dir.filePath(QStringLiteral("args")).toLocal8Bit());
    }
    ~FakeMailProgram()
    {
        qputenv("PATH", m_path);
        qunsetenv("XDG_FAKE_LOG");
    }
    QString log() const
    {
        QFile file(m_dir.filePath(QStringLiteral("args")));
        // Empty as long as no call has written yet, which lets a test poll the log from the start.
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_path;
};

TEST_F(ReportChooserTest, WithoutADesignTheOutputsSaySoAndRunNothing)
{
    show();
    // Rows are selected, so the missing design is the only thing that can stop the outputs.
    grid.selectAll();
    const QString empty = env.folder().filePath(QStringLiteral("FRF/BOS"));
    QDir().mkpath(empty);
    const struct {
        const char* name;
        QString folder;
        QString said;
    } cases[] = {
        {"no design in the folder", empty,
         QStringLiteral("Bu liste için rapor tasarımı yok: ") + QDir::toNativeSeparators(empty + QLatin1Char('/'))},
        {"none selected", designs.path(), QStringLiteral("Listeden bir rapor tasarımı seçiniz.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        chooser.setFolder(c.folder);
        // In the second case the folder does hold designs, so the selection has to be taken away
        // explicitly.
        chooser.RFLB->setCurrentRow(-1);
        for (QPushButton* button : {chooser.btnekran, chooser.SBYazdir, chooser.SBMail}) {
            // Cleared for each button, so the comparison proves that every click gives exactly one
            // message.
            services.messages.clear();
            button->click();
            EXPECT_EQ(services.messages, QStringList{c.said}) << button->objectName().toStdString();
        }
        EXPECT_TRUE(screens.previews.empty());
        EXPECT_TRUE(screens.jobs.isEmpty());
    }
}

TEST_F(ReportChooserTest, TheStandardMailProgramGetsAPdfPerRow)
{
    // Has to exist before the click, since the mail program is found through PATH. No setting is
    // changed here, so the desktop program is what the chooser uses by default.
    FakeMailProgram program;
    show();
    grid.selectAll();
    chooser.SBMailClick();
    // Each mail program runs beside the program, the three at once.
    test::settle([&] { return program.log().count(QStringLiteral("--attach")) >= 3; });
    // The wait above ends at three or more, or gives up; this check also catches a fourth call,
    // and prints the log if it fails.
    EXPECT_EQ(program.log().count(QStringLiteral("--attach")), 3) << program.log().toStdString();
}

TEST_F(ReportChooserTest, BelowLevelFiveTheDesignToolsAreHidden)
{
    // Set before show(), one below the level that brings the design tools; the output buttons and
    // the printer box stay.
    UserLevel = 4;
    show();
    EXPECT_FALSE(chooser.TasPanel->isVisible());
    EXPECT_TRUE(chooser.btnekran->isVisible());
    EXPECT_TRUE(chooser.CBPrinter->isVisible());
}

TEST_F(ReportChooserTest, TheUpdateServerToolsUseTheFolder)
{
    show();
    EXPECT_EQ(chooser.btnguncelle->toolTip(), QStringLiteral("FRF\\KISILER Dizinindeki dosyalar gunceller."));
    chooser.btnguncelleClick();
    chooser.selectFile(QStringLiteral("Liste.fr3"));
    // The first answer is refused and the second accepted, so two clicks on upload leave a single
    // "yukle" transfer.
    services.inputs = {QStringLiteral("1234"), QStringLiteral("8647")};
    chooser.btnUploadClick();
    chooser.btnUploadClick();
    EXPECT_EQ(services.transfers, (QStringList{QStringLiteral("dizin FRF\\KISILER FRF\\KISILER"),
                                               QStringLiteral("yukle FRF\\KISILER\\Liste.fr3")}));
}

TEST_F(ReportChooserTest, NewAndDesignOpenTheEditorWithTheListsFolders)
{
    show();
    chooser.selectFile(QStringLiteral("Liste.fr3"));
    front.frxDesigner1.OpenDir = designs.path();
    QStringList edited;
    // Plays the user inside the editor: notes which file it was opened on, adds a band and saves.
    // Other dialogs are simply answered with 0.
    screens.RunDialog = [&](QDialog& dialog) {
        auto* designer = qobject_cast<report::ReportDesigner*>(&dialog);
        if (!designer)
            return 0;
        edited << designer->fileName();
        EXPECT_NE(designer->addBand(report::BandKind::MasterData), nullptr) << designer->message().toStdString();
        EXPECT_TRUE(designer->save()) << designer->message().toStdString();
        return 0;
    };
    // A single answer for the one save prompt expected, given without an extension; the list below
    // shows that .fr3 is added.
    env.prompter().fileNames = {path(QStringLiteral("Yeni"))};
    chooser.TasarimExecute(); // saved into its own file, nothing asked
    chooser.YeniRaporExecute();
    // The new report opens with an empty file name, which is why its save asks for one while the
    // existing design's does not.
    EXPECT_EQ(edited, (QStringList{path(QStringLiteral("Liste.fr3")), QString()}));
    ASSERT_EQ(env.prompter().asked.size(), 1u);
    EXPECT_EQ(env.prompter().asked.front().what, QStringLiteral("saveFile"));
    EXPECT_EQ(QDir::cleanPath(env.prompter().asked.front().prompt), designs.path());
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("Fatura.fr3"), QStringLiteral("Liste.fr3"), QStringLiteral("Yeni.fr3")}));
    report::Report saved;
    saved.loadFromFile(path(QStringLiteral("Yeni.fr3")));
    EXPECT_EQ(saved.find<report::TextObject>(QStringLiteral("Ad")), nullptr); // not Liste's content
    EXPECT_NE(saved.find<report::ReportPage>(QStringLiteral("Page1")), nullptr);
}

TEST_F(ReportChooserTest, TheOpenerPointsTheDesignerAtTheFormsFolder)
{
    // ShowReportChooser builds its own chooser, so the recording screens are installed for it and
    // not passed in.
    ScopedDesignScreens installed(screens);
    ReportChooserSetup setup;
    setup.designFolder = QStringLiteral("FRF\\ODALAR");
    setup.list = &kisi;
    kisi.open();
    writeDesign(env.folder().filePath(QStringLiteral("FRF/ODALAR/Oda.fr3")));
    QStringList folders;
    env.prompter().fileNames = {QString(), QString()}; // both choices cancelled
    // Tries both file choices in the editor. Each is cancelled by an empty answer, but the folder
    // it started in is recorded.
    screens.RunDialog = [&](QDialog& dialog) {
        if (auto* designer = qobject_cast<report::ReportDesigner*>(&dialog)) {
            designer->openDesign();
            designer->saveAs();
        }
        return 0;
    };
    // The callback takes the place of the modal run, and its return value comes back as the result
    // of ShowReportChooser.
    const int result = ShowReportChooser(setup, [&](QDialog& dialog) {
        folders << FFastReport3->frxDesigner1.OpenDir << FFastReport3->frxDesigner1.SaveDir;
        auto& opened = static_cast<TFRaporSec&>(dialog);
        // Nothing was selected by the test: the opener has already chosen the folder's only
        // design.
        EXPECT_EQ(opened.selectedPath(), env.folder().filePath(QStringLiteral("FRF/ODALAR/Oda.fr3")));
        opened.TasarimExecute();
        return 2;
    });
    EXPECT_EQ(result, 2);
    // The global points at the fixture's report again once the chooser has closed.
    EXPECT_EQ(FFastReport3, &front);
    const QString folder = env.folder().filePath(QStringLiteral("FRF/ODALAR"));
    ASSERT_EQ(folders.size(), 2);
    EXPECT_EQ(QDir::cleanPath(folders[0]), folder);
    EXPECT_EQ(QDir::cleanPath(folders[1]), folder);
    ASSERT_EQ(env.prompter().asked.size(), 2u);
    EXPECT_EQ(env.prompter().asked[0].what, QStringLiteral("openFile"));
    EXPECT_EQ(env.prompter().asked[1].what, QStringLiteral("saveFile"));
    for (const auto& asked : env.prompter().asked)
        EXPECT_EQ(QDir::cleanPath(asked.prompt), folder);
}

TEST(ReportActionDialog, ButtonsGiveTheirResultsAndTheWindowButtonTwo)
{
    FsdmTestEnvironment env;
    RecordingServices services;
    ReportContext& context = ReportContext::current();
    context.ReportFileName = QStringLiteral("Fatura.FR3");
    const std::pair<const char*, int> cases[] = {
        {"btnEkran", 11}, {"BtnVazgec", 12}, {"BtnDizayn", 13}, {"SBYazdir", 14}, {"SBMail", 15}};
    for (const auto& [name, result] : cases) {
        // A new dialog for each button, so no result is left over from the round before.
        TFRSor dialog(services, context);
        dialog.show();
        EXPECT_EQ(dialog.BtnDizayn->toolTip(), QStringLiteral("Fatura.FR3"));
        dialog.findChild<QPushButton*>(QString::fromLatin1(name))->click();
        EXPECT_EQ(dialog.result(), result) << name;
    }
    TFRSor closed(services, context);
    closed.show();
    closed.close();
    EXPECT_EQ(closed.result(), ModalResult::Cancel);

    TFRSor dialog(services, context);
    // The system password fails first and then passes: two questions are counted, but only one
    // "indir" transfer.
    services.systemPasswordAnswer = false;
    dialog.btnftpguncelle->click();
    services.systemPasswordAnswer = true;
    dialog.btnftpguncelle->click();
    services.inputs = {QStringLiteral("0000"), QStringLiteral("8647")};
    dialog.btnUploadClick();
    dialog.btnUploadClick();
    EXPECT_EQ(services.systemPasswords, 2);
    EXPECT_EQ(services.transfers,
              (QStringList{QStringLiteral("indir FR3\\Fatura.FR3"), QStringLiteral("yukle FR3\\Fatura.FR3")}));
    // The context is the shared current one, so the name is cleared for the tests that follow.
    context.ReportFileName.clear();
}

} // namespace
} // namespace velmora::test
