// The standard list form's outputs and tools on a real SQLite file and offscreen views: the
// grid's file exports read back, the design chooser's run, copying rows and pasting them
// back, the SQL view, the form's design rows and layout file, documents of the row.
#include "core/data/TDDSet.h"
#include "core/feedback/ModalResult.h"
#include "core/rights/FormGlobals.h"
#include "core/ui/ClipboardText.h"
#include "core/ui/ListForm.h"
#include "core/util/ProgramFolders.h"
#include "core/settings/SettingsStore.h"
#include "core/ui/FormRegistry.h"
#include "platform/Errors.h"
#include "platform/PathResolver.h"
#include "forms/documents/TFStdBelge.h"
#include "forms/stddev/ListGridView.h"
#include "forms/stddev/TFStdDev.h"
#include "platform/grid/ui/GridView.h"
#include "platform/report/ui/ReportPreview.h"
#include "platform/report/ui/ReportPreviewWindow.h"
#include "reports/band/ui/TFRaporSec.h"
#include "support/FixedClipboard.h"
#include "support/UiTestSupport.h"
#include "support/CardForms.h"
#include "support/FsdmTestEnvironment.h"
#include "support/ReportTestSupport.h"
#include "support/RowsAsText.h"
#include "support/XlsxReadBack.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDialog>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

#include <algorithm>

namespace velmora {
namespace VELMORA_TEST_FILE {

using test::FKart;

// The tests queue these in prompter().results, one for each question in the order it is asked; an
// accepting answer is Ok, not a constant of its own.
constexpr int Yes = ModalResult::Ok;
constexpr int No = ModalResult::No;

using test::FixedClipboard;

// A file that cannot be opened reads as empty bytes, so a missing export fails the caller's
// content checks instead of stopping the test here.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Members are built in the order they are declared and destroyed in reverse: env stands before
// everything that uses the database, and clipboard before the scope that refers to it. The
// constructor body runs after all of them, so it can already use env.
class StdDevOutputsTest : public ::testing::Test {
protected:
    StdDevOutputsTest()
    {
        // These are program-wide globals, so they hold for each form a test opens later. The
        // destructor writes fixed values back, not the ones found here.
        RightsActive = false;
        MdiMode = false;
        UserLevel = 7;
        QStringList statements{"CREATE TABLE KART (KODU NVARCHAR(10) PRIMARY KEY, ADI NVARCHAR(40) NOT NULL, "
                               "TUTAR FLOAT, TARIH DATETIME, STOKID INTEGER)"};
        // Row 1 is K01, a name with a tab in it, 2.5 and 2015-03-02; row 3 is K03, Gelir "3", 7.5
        // and 2015-03-01. The tabs and quotes are there because tab-separated text has to quote
        // such cells, and i % 3 spreads the rows over three dates, four rows to each.
        for (int i = 1; i <= 12; ++i)
            statements << QStringLiteral("INSERT INTO KART VALUES ('K%1', '%2', %3, '2015-03-0%4 00:00:00', NULL)")
                              .arg(i, 2, 10, QLatin1Char('0'))
                              .arg(i % 3 == 0 ? QStringLiteral("Gelir \"%1\"").arg(i) : QStringLiteral("Gider\t%1").arg(i))
                              .arg(i * 2.5)
                              .arg(1 + i % 3);
        env.run(statements);
        // The spreadsheet's file name carries the date, so the clock is pinned; with another day
        // the expected names would no longer match.
        env.clock().setNow(QDateTime(QDate(2015, 3, 5), QTime(9, 0)));
        PrepareUserFolder(QStringLiteral("U1"));
    }
    // Runs even when a test stops at a failed ASSERT, so the changed globals do not reach the next
    // test.
    ~StdDevOutputsTest() override
    {
        RightsActive = true;
        MdiMode = true;
        UserLevel = 0;
    }
    // The services and the fixed random number go in before the form is shown. The caption is set
    // last and holds a slash on purpose: the exports name their files by it, and a slash cannot
    // stand in a file name, so Gelir/Gider has to become Gelir_Gider.
    std::unique_ptr<FKart> openForm()
    {
        auto form = std::make_unique<FKart>();
        form->OutputServices = &services;
        form->ExportRandom = [] { return 7; };
        form->show();
        form->setWindowTitle(QStringLiteral("Gelir/Gider"));
        return form;
    }
    // Ordered by the key, so two snapshots compare equal whatever order the rows were inserted in.
    QStringList kart() { return test::rowsAsText(env.db(), "SELECT * FROM KART ORDER BY KODU"); }

    test::FsdmTestEnvironment env;
    test::FakeReportServices services;
    FixedClipboard clipboard;
    // Puts the fixture's clipboard in the place of the program's ClipboardText for as long as the
    // test lives.
    ScopedReplacement<ClipboardText> clipboardScope{clipboard};
};

TEST_F(StdDevOutputsTest, SpreadsheetExportIsNamedByCaptionDateAndNumberAndHoldsValuesOrShownText)
{
    auto form = openForm();
    // The first export must ignore this format and the second must follow it; without it the two
    // could not be told apart by C3.
    form->tGrid->fieldByName(QStringLiteral("TUTAR")).setDisplayFormat(QStringLiteral("#,##0.00"));
    // Caption, year, month and day without leading zeros, then the random number straight after
    // the day: day 5 and number 7 end the name in 57.
    const QString path = UserFolder + QStringLiteral("Gelir_Gider_2015_3_57.xlsx");
    EXPECT_EQ(form->ExcelExportFileName(), path);

    form->AExceleGonderExecute();
    ASSERT_EQ(services.openedFiles, QStringList{path});
    {
        // The block ends this reader before the second export writes to the same path.
        const test::XlsxReadBack book(path);
        ASSERT_TRUE(book.ok());
        EXPECT_EQ(book.lastRow(), 1 + 1 + 12); // title, captions, rows
        EXPECT_FALSE(book.cell(QStringLiteral("C3")).text);
        EXPECT_EQ(book.cell(QStringLiteral("C3")).value, QStringLiteral("2.5"));
        // The amounts are 2.5 times 1 to 12, so 2.5 * 78 = 195. Comparing with the table's own sum
        // shows that no row was dropped, doubled or turned into text.
        double sum = 0;
        for (int row = 3; row <= 14; ++row)
            sum += book.cell(QStringLiteral("C%1").arg(row)).value.toDouble();
        EXPECT_DOUBLE_EQ(sum, env.text(QStringLiteral("SELECT SUM(TUTAR) FROM KART")).toDouble());
    }

    // The first setting makes the export write numbers as the grid shows them; the second, though
    // off, must not change the file's name.
    services.config.insert(QStringLiteral("Excel|Sayi Formati Griddeki Gibi Olsun"), QStringLiteral("1"));
    services.config.insert(QStringLiteral("Excel|XLSX Formatinda Olsun"), QStringLiteral("0"));
    form->AExceleGonderExecute();
    ASSERT_EQ(services.openedFiles.size(), 2);
    EXPECT_EQ(services.openedFiles.last(), path); // still a workbook named .xlsx
    // Date and random number are unchanged, so the second export replaced the first file and this
    // reads the new content.
    const test::XlsxReadBack shown(path);
    EXPECT_TRUE(shown.cell(QStringLiteral("C3")).text);
    // The same 2.5 now comes as text, with the two decimals of the display format and a decimal
    // comma.
    EXPECT_EQ(shown.cell(QStringLiteral("C3")).value, QStringLiteral("2,50"));
}

TEST_F(StdDevOutputsTest, HtmlXmlAndTextOfAGroupedViewHoldEveryRowUnderASafeName)
{
    auto form = openForm();
    // The twelve rows fall into three date groups of four. The exports have to write the rows
    // inside the groups, not just the group lines.
    form->DBG->gridView()->groupBy({QStringLiteral("TARIH")});
    // The actions are held as pointers to members of the base form, so one loop runs the same
    // checks on the three formats. These names carry neither date nor number.
    const struct {
        void (TFStdDev::*action)();
        const char* file;
    } cases[] = {
        {&TFStdDev::AHTMLGonderExecute, "Gelir_Gider.html"},
        {&TFStdDev::AXMLGonderExecute, "Gelir_Gider.xml"},
        {&TFStdDev::ATextGonderExecute, "Gelir_Gider.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        (form.get()->*c.action)();
        const QString path = UserFolder + QLatin1String(c.file);
        // value() gives an empty string for an index outside the list, so an export that opened
        // nothing fails the comparison instead of reading past the list.
        EXPECT_EQ(services.openedFiles.value(services.openedFiles.size() - 1), path);
        const QString text = QString::fromUtf8(readAll(path));
        // Looks for each key, K01 to K12, padded as the fixture wrote it; the layout of each
        // format is left unchecked.
        for (int i = 1; i <= 12; ++i)
            EXPECT_TRUE(text.contains(QStringLiteral("K%1").arg(i, 2, 10, QLatin1Char('0')))) << i;
    }
}

TEST_F(StdDevOutputsTest, AFileNoProgramOpensIsKeptAndSaidSo)
{
    auto form = openForm();
    // Makes the fake report that no program opened the file. The export has already written it by
    // then, so it must stay on disk.
    services.opens = false;
    // The whole list of messages is compared below, so anything shown while the form opened has to
    // go first.
    env.prompter().dialogs.clear();
    form->AXMLGonderExecute();
    const QString path = UserFolder + QStringLiteral("Gelir_Gider.xml");
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(env.prompter().shownTexts(), QStringList{path + QStringLiteral(" dosyası açılamadı; dosya yazıldı.")});
}

// The form definitions editor as the program registers it: notes how it was opened.
TEST_F(StdDevOutputsTest, TheFormDefinitionsOpenOnThisFormAfterTheSystemPassword)
{
    auto form = openForm();
    // The form is made through the registry by its class name, so the test can put a recording
    // list in its place. The recorded filters are static and outlive a test, hence the clearing.
    FormRegistry::registerClass<test::FilterRecordingList>(QStringLiteral("TFFormList"));
    test::FilterRecordingList::filters.clear();
    SetConfig(QStringLiteral("Sistem"), QStringLiteral("Sistem Şifresi"), QStringLiteral("s1"));
    // Each run asks once and takes the next text: the first run gets the wrong password and must
    // open nothing, the second gets the one stored above.
    env.prompter().texts = {QStringLiteral("yanlis"), QStringLiteral("s1")};
    form->AFormTasAcExecute();
    EXPECT_TRUE(test::FilterRecordingList::filters.isEmpty());
    form->AFormTasAcExecute();
    // The registry is shared by the whole program, so the name is released before the check and
    // not left behind for later tests.
    FormRegistry::unregisterClass(QStringLiteral("TFFormList"));
    // One entry proves that only the second run opened the list; the form's name arrives in
    // capitals, FKART.
    EXPECT_EQ(test::FilterRecordingList::filters, QStringList{QStringLiteral("FORMADI='FKART'")});
}

TEST_F(StdDevOutputsTest, AnUnwritableUserFolderIsAnErrorWithItsPathAndNoFile)
{
    auto form = openForm();
    // Copied first, because the path is needed after the folder itself is gone.
    const QString blocked = UserFolder;
    QFile::remove(blocked);
    QDir(blocked).removeRecursively();
    // UserFolder ends in a separator; chopped(1) drops it, so the path names a file. With a plain
    // file there, the folder can neither be found nor made again.
    QFile plain(blocked.chopped(1)); // a file where the folder should be
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    try {
        form->AHTMLGonderExecute();
        // Reached only if the export returns normally; it ends the test as failed, so a silent
        // export cannot pass.
        FAIL() << "no error";
    } catch (const AppError& e) {
        EXPECT_TRUE(e.message().contains(blocked.chopped(1))) << e.message().toStdString();
    }
    // The failed export must not go on to open a file it never wrote.
    EXPECT_TRUE(services.openedFiles.isEmpty());
}

TEST_F(StdDevOutputsTest, CopiedRowsPastedThroughTheImportComeBackEqual)
{
    // Names a spreadsheet would read as formulas travel as text and come back as they were.
    env.run({R"(UPDATE KART SET ADI='=HYPERLINK("x","a")' WHERE KODU='K04')", "UPDATE KART SET ADI='@SUM(1+1)' WHERE KODU='K05'",
             "UPDATE KART SET ADI='''=1+1' WHERE KODU='K07'", "UPDATE KART SET ADI='''düz' WHERE KODU='K08'"});
    auto form = openForm();
    // Taken after the updates and before the copy, so it is the state the import has to rebuild.
    const QStringList before = kart();
    // The copy takes the selected rows, so all of them are selected first.
    form->ATumunuSecExecute();
    form->ACopyClipExecute();
    // The copy goes to Qt's clipboard, while the program's clipboard is replaced by the fixture;
    // the text is carried over by hand for the import to find.
    clipboard.value = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(clipboard.value.startsWith(QStringLiteral("KODU\tADI\tTUTAR\tTARIH\tSTOKID\r\n")))
        << clipboard.value.toStdString();
    // K04 gains a leading apostrophe, which makes it text to a spreadsheet. As the name holds
    // quotes, the cell is also wrapped in quotes and each inner quote is doubled.
    EXPECT_TRUE(clipboard.value.contains(QStringLiteral("\t\"'=HYPERLINK(\"\"x\"\",\"\"a\"\")\"\t"))) << clipboard.value.toStdString();
    // A leading @ is guarded in the same way, but this name has no quote or tab, so the cell stays
    // unwrapped.
    EXPECT_TRUE(clipboard.value.contains(QStringLiteral("\t'@SUM(1+1)\t")));
    // K07 already holds '=1+1 in the table and gets a second apostrophe. Were it copied as it is,
    // the import could not tell the user's apostrophe from the guard and would drop it.
    EXPECT_TRUE(clipboard.value.contains(QStringLiteral("\t''=1+1\t")));
    // The table is emptied and the list read again, so every row compared at the end must come
    // from the pasted text.
    env.run({"DELETE FROM KART"});
    form->tGrid->CloseOpen();
    // Two questions are accepted on the way; both answers must be queued before the import starts.
    env.prompter().results = {Yes, Yes};
    form->ExceldenOku();
    EXPECT_EQ(kart(), before);
}

TEST_F(StdDevOutputsTest, OnlyTheSelectedRowsAreCopied)
{
    auto form = openForm();
    form->tGrid->first();
    form->tGrid->next(); // K02, focused and nothing selected
    form->ACopyClipExecute();
    // Lines end in a carriage return and line feed, and the empty piece after the last one is
    // skipped: two lines are the captions and one row.
    const QStringList lines = QGuiApplication::clipboard()->text().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    // The name holds a tab, so it is quoted; unquoted it would split into two cells.
    EXPECT_TRUE(lines.at(1).startsWith(QStringLiteral("K02\t\"Gider\t2\"\t"))) << lines.at(1).toStdString();
}

TEST_F(StdDevOutputsTest, PrintRunsTheChooserOnTheFormsFolderWithControlsOffAndRestoresThemAfterAFailure)
{
    auto form = openForm();
    int runs = 0;
    // Takes the place of the dialog's own run, so the checks are made while the print is under way
    // and nothing waits for a user.
    form->ReportChooserRun = [&](QDialog& dialog) {
        ++runs;
        // A cast to a reference throws on another kind of dialog, so a wrong one cannot slip
        // through.
        auto& chooser = dynamic_cast<TFRaporSec&>(dialog);
        EXPECT_TRUE(chooser.folder().endsWith(QStringLiteral("RPRTSR/FKart"))
                    || chooser.folder().endsWith(QStringLiteral("RPRTSR/FKart/")))
            << chooser.folder().toStdString();
        // The chooser must hold the very view the form shows, not a copy.
        EXPECT_EQ(chooser.DBG, form->DBG->gridView());
        // While the chooser runs, the data set's controls are off and its scroll handler is taken
        // away, so moving through the rows neither redraws the list nor runs the form's code.
        EXPECT_TRUE(form->tGrid->controlsDisabled());
        EXPECT_FALSE(form->tGrid->events.afterScroll);
        EXPECT_FALSE(form->DBG->gridView()->selectedRanges().isEmpty()); // the focused row
        // The second run fails inside the chooser; the form must put its state back on that path
        // too.
        if (runs == 2)
            throw AppError(QStringLiteral("yazıcı yok"));
        return 2;
    };
    // Noted beforehand because the test does not assume the form has a scroll handler, only that
    // it is the same before and after.
    const bool hadScroll = bool(form->tGrid->events.afterScroll);
    form->AYazdirExecute();
    EXPECT_TRUE(QDir(env.folder().filePath(QStringLiteral("RPRTSR/FKart"))).exists());
    // The error has to reach the caller, not be swallowed while the state is restored.
    EXPECT_THROW(form->AYazdirExecute(), AppError);
    EXPECT_EQ(runs, 2);
    EXPECT_FALSE(form->tGrid->controlsDisabled());
    EXPECT_EQ(bool(form->tGrid->events.afterScroll), hadScroll);
}

TEST_F(StdDevOutputsTest, PreviewShowsTheActiveGridOnLandscapePagesAndRestoresTheScrollHandler)
{
    auto form = openForm();
    const bool hadScroll = bool(form->tGrid->events.afterScroll);
    // Stays 0 if the hook is never called, so the page check below also proves that the preview
    // ran.
    int pages = 0;
    QSizeF paper;
    form->PreviewRun = [&](QDialog& dialog) {
        auto& window = dynamic_cast<report::ReportPreviewWindow&>(dialog);
        pages = window.preview().pageCount();
        // front() needs at least one page; an empty report leaves paper unset and fails the checks
        // below instead.
        if (pages > 0)
            paper = window.preview().report().pages.front().paperSizeMm;
        // Checked inside the hook, as the handler is missing only while the preview runs.
        EXPECT_FALSE(form->tGrid->events.afterScroll);
    };
    form->AListeleExecute();
    EXPECT_EQ(pages, 1);
    EXPECT_GT(paper.width(), paper.height()); // landscape
    EXPECT_EQ(bool(form->tGrid->events.afterScroll), hadScroll);
}

TEST_F(StdDevOutputsTest, TheDataModulesWorkbookTakesTheViewsVisibleColumnsAndAllFieldsShowAfterwards)
{
    auto form = openForm();
    // Changing the flag on the column does not reach the view by itself; columnsChanged() tells
    // it.
    form->DBG->gridView()->column(QStringLiteral("TUTAR"))->visible = false;
    form->DBG->gridView()->columnsChanged();
    form->AVmExcelExecute();
    ASSERT_EQ(services.openedFiles.size(), 1);
    const test::XlsxReadBack book(services.openedFiles.first());
    ASSERT_TRUE(book.ok());
    QStringList cells;
    // Reads the block A1 to E8 as one list, so the test does not depend on which row holds the
    // captions.
    for (int row = 1; row <= 8; ++row)
        for (const char* column : {"A", "B", "C", "D", "E"})
            cells << book.cell(QStringLiteral("%1%2").arg(QLatin1String(column)).arg(row)).value;
    EXPECT_TRUE(cells.contains(QStringLiteral("ADI")) || cells.contains(QStringLiteral("KODU"))) << cells.join('|').toStdString();
    EXPECT_FALSE(cells.contains(QStringLiteral("TUTAR"))) << cells.join('|').toStdString();
    // Checks the data set's fields, not the view's columns: leaving TUTAR out of the workbook must
    // not leave its field hidden.
    for (int i = 0; i < form->tGrid->fieldCount(); ++i)
        EXPECT_TRUE(form->tGrid->field(i).isVisible()) << i;
}

// The workbench as the program registers it, closing at once with what its memo holds.
struct StandInWorkbench : QDialog {
    // Static because the registry makes the dialog and the test never holds it; cleared before
    // use, as it lasts for the whole run.
    static inline QStringList statements;
    // The memo is found by its object name MM and is owned by the dialog as its parent.
    StandInWorkbench() { (new QPlainTextEdit(this))->setObjectName(QStringLiteral("MM")); }
    // Notes the memo's text at the moment the dialog is run and returns at once; the inherited
    // exec would wait for a user.
    int exec() override
    {
        statements << findChild<QPlainTextEdit*>(QStringLiteral("MM"))->toPlainText();
        return 2;
    }
};

TEST_F(StdDevOutputsTest, TheWorkbenchGetsTheActiveStatementOrSaysItIsNotThere)
{
    auto form = openForm();
    env.prompter().dialogs.clear();
    // Runs first with nothing registered under the name, so the form has to tell the user instead
    // of opening a dialog.
    form->ARaporlamaExecute();
    EXPECT_TRUE(env.prompter().shownTexts().contains(QStringLiteral("Rapor tasarımı bu sürümde henüz kullanılamıyor.")));

    FormRegistry::registerClass<StandInWorkbench>(QStringLiteral("TFRaporTas"));
    StandInWorkbench::statements.clear();
    form->ARaporlamaExecute();
    FormRegistry::unregisterClass(QStringLiteral("TFRaporTas"));
    // One entry, equal to the list's own statement: the memo was filled before the dialog was run,
    // and it was run once.
    EXPECT_EQ(StandInWorkbench::statements, QStringList{form->tGrid->commandText()});
}

TEST_F(StdDevOutputsTest, ShowSqlListsStatementDatabaseAndFormName)
{
    auto form = openForm();
    env.prompter().dialogs.clear();
    form->AShowSQLExecute();
    const QStringList shown = env.prompter().shownTexts();
    // Must stop the test on failure, since first() below needs an entry.
    ASSERT_EQ(shown.size(), 1);
    // One statement a line: lines joined by a carriage return alone show as one long line.
    QStringList lines = shown.first().split(QLatin1Char('\n'));
    EXPECT_EQ(lines.first(), form->tGrid->commandText());
    EXPECT_TRUE(lines.contains(QStringLiteral("FormName FKart")));
    // filter() matches anywhere in a line, so this asks for exactly one line that names the
    // database.
    EXPECT_TRUE(lines.filter(QStringLiteral("DB: ")).size() == 1);
    EXPECT_FALSE(shown.first().contains(QLatin1Char('\r')));
}

TEST_F(StdDevOutputsTest, TheToolsMenuHoldsTheLanguageMenuAndMenuOlusturGreyedAfterAutoEdit)
{
    auto form = openForm();
    auto* tools = form->findChild<QMenu*>(QStringLiteral("mnuAraclar"));
    ASSERT_TRUE(tools);
    // Separators are left out, so the offsets below count real items only.
    QList<QAction*> items;
    for (QAction* item : tools->actions())
        if (!item->isSeparator())
            items << item;
    const auto autoEdit = std::find(items.begin(), items.end(), form->action(QStringLiteral("AOtoEdit")));
    ASSERT_NE(autoEdit, items.end());
    // Counts AOtoEdit itself and the two items after it; with fewer, the two reads below would run
    // past the list.
    ASSERT_GE(items.end() - autoEdit, 3);
    QAction* languages = *(autoEdit + 1);
    QAction* buildMenu = *(autoEdit + 2);
    EXPECT_EQ(languages->text(), QStringLiteral("Dili Değiştir"));
    ASSERT_TRUE(languages->menu());
    QStringList names;
    for (QAction* language : languages->menu()->actions()) {
        names << language->text();
        // The languages are listed but none can be chosen.
        EXPECT_FALSE(language->isEnabled()) << language->text().toStdString();
    }
    EXPECT_EQ(names, (QStringList{"Türkçe", "English", "Deutsch", "Русский"}));
    EXPECT_EQ(buildMenu->text(), QStringLiteral("Menu Olustur"));
    EXPECT_FALSE(buildMenu->isEnabled());
}

TEST_F(StdDevOutputsTest, DeletingTheFormDesignRunsBothDeletesAndRemovesTheLayoutFile)
{
    auto form = openForm();
    // Writes the layout file, so there is something to delete.
    form->ListeAlanlariniKaydet();
    // TnmFile2 is resolved against the test's folder to get the path on disk.
    const QString layout = PathResolver::resolve(env.folder().path(), form->TnmFile2);
    ASSERT_TRUE(QFile::exists(layout)) << layout.toStdString();
    env.run({"INSERT INTO FORMDETAY (FORMDETAYID, FORMADI) VALUES (1, 'FKART')"});
    // Guards the check after the delete: a count of 0 proves nothing unless rows were there
    // before.
    ASSERT_GT(env.count("SELECT COUNT(*) FROM FORMLAR WHERE FORMADI='FKART'"), 0);
    // Two questions, both accepted, before the rows and the file go.
    env.prompter().results = {Yes, Yes};
    env.prompter().dialogs.clear();
    form->AFormSilExecute();
    EXPECT_EQ(env.count("SELECT COUNT(*) FROM FORMLAR WHERE FORMADI='FKART'"), 0);
    EXPECT_EQ(env.count("SELECT COUNT(*) FROM FORMDETAY WHERE FORMADI='FKART'"), 0);
    EXPECT_FALSE(QFile::exists(layout));
    EXPECT_TRUE(env.prompter().shownTexts().contains(QStringLiteral("Lütfen Formu Kapatıp Tekrar Açınız")));

    // No at the first question: nothing.
    form->ListeAlanlariniKaydet();
    // The layout was saved again above because the first half deleted it; a single answer is
    // enough, as a refusal ends the action.
    env.prompter().results = {No};
    form->AFormSilExecute();
    EXPECT_TRUE(QFile::exists(layout));
}

TEST_F(StdDevOutputsTest, SavingTheSizeWritesTheSettingsRowOnlyOnYes)
{
    auto form = openForm();
    // Joins state, width and height into one text, so one comparison covers all three.
    const char* size = "SELECT WSTATE || ' ' || WIDTH || ' ' || HEIGHT FROM FORMLAR WHERE FORMADI='FKart'";
    const QString before = env.text(size);
    // Really changes the size, by a different amount each way; otherwise the saved text could
    // equal the old one and the last check would fail.
    form->resize(form->width() + 37, form->height() + 23);
    env.prompter().results = {No};
    form->btnFormBoyutlariniKaydetClick();
    EXPECT_EQ(env.text(size), before);
    env.prompter().results = {Yes};
    form->btnFormBoyutlariniKaydetClick();
    // Expects the size read from the form itself, so the test does not depend on the window's
    // starting size.
    EXPECT_EQ(env.text(size), QStringLiteral("0 %1 %2").arg(form->width()).arg(form->height()));
    EXPECT_NE(env.text(size), before);
}

TEST_F(StdDevOutputsTest, DocumentsFollowTheCurrentRowEachTime)
{
    auto form = openForm();
    form->tGrid->first();
    form->ABelgelerExecute();
    // Looks the window up by name each time, so no pointer is kept between two runs of the action.
    const auto window = [] { return qobject_cast<TFStdBelge*>(FormRegistry::findForm(QStringLiteral("FStdBelge"))); };
    ASSERT_TRUE(window());
    EXPECT_TRUE(window()->HedefDizin.contains(QStringLiteral("FKart/K01"))) << window()->HedefDizin.toStdString();
    // The window is still open when the row changes; running the action again must move it from
    // K01's folder to K02's.
    form->tGrid->next();
    form->ABelgelerExecute();
    EXPECT_TRUE(window()->HedefDizin.contains(QStringLiteral("FKart/K02"))) << window()->HedefDizin.toStdString();
    EXPECT_TRUE(form->FBelgeBelgeNo.isEmpty());
    // A document number the descendant set picks the files in the fixed folder.
    SetConfig(QStringLiteral("Belgeler"), QStringLiteral("Belgeler Sabit Bir Klasorde Kullaniliyor"), QStringLiteral("1"));
    // With the fixed folder switched on, the number becomes a pattern for file names: FT-9 gives
    // FT-9*.
    form->FBelgeBelgeNo = QStringLiteral("FT-9");
    form->ABelgelerExecute();
    EXPECT_EQ(window()->HdfFilterFileExt, QStringLiteral("FT-9*"));
    // The window was opened apart from the test's form, so it is deleted here and not left for the
    // next test to find.
    delete window();
}

} // namespace
} // namespace velmora
