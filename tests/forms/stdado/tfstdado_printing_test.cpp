// The older list form's printing: the list layout written from the grid byte for byte, the
// detail layouts, the record print's choices in the design file, the dialogs reached by their
// registered names, and what stays as it was when a step is refused or fails.
#include "forms/stdado/TFStdAdo.h"

#include "core/data/TDDSet.h"
#include "core/datamodule/DataModuleGlobals.h"
#include "core/feedback/ModalResult.h"
#include "core/i18n/Translate.h"
#include "core/settings/SettingsStore.h"
#include "core/rights/FormGlobals.h"
#include "core/ui/FormRegistry.h"
#include "core/util/Launchers.h"
#include "platform/CodePage.h"
#include "platform/Errors.h"
#include "platform/IniFile.h"
#include "platform/grid/ui/GridView.h"
#include "reports/classic/ui/TFLCTuru.h"
#include "reports/classic/ui/TFRPFSec.h"
#include "support/FsdmTestEnvironment.h"

#include <QButtonGroup>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

// This is Ok, a different constant from ModalResult::Yes. Tests whose question wants the real Yes
// write it out in full, so check which one a question takes before using this.
constexpr int Yes = ModalResult::Ok;
constexpr int No = ModalResult::No;

// One call of the text print. The datasets are compared by address, so equality means the very
// same object was passed.
struct Print {
    QString layout;
    DataSet* master = nullptr;
    DataSet* detail = nullptr;
    bool operator==(const Print&) const = default;
};

// Builds the list form over a small call table with one detail table. Everything that would leave
// the program is replaced by a hook that records it: both report engines, the modal dialogs and
// the start of an editor.
class StdAdoPrinting : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Program-wide globals, set for each test because another one may have changed them; the
        // Turkish texts expected below need translation switched off.
        UserLevel = 7;
        TranslationActive = false;
        UserLanguage = QStringLiteral("TR");
        env.run({"CREATE TABLE GORUSME (ID INT PRIMARY KEY, TARIH DATETIME, KONTUR INTEGER, ARANANNO NVARCHAR(20))",
                 "INSERT INTO GORUSME VALUES (1, '2024-03-12 00:00:00', 3, '02125550000')",
                 "INSERT INTO GORUSME VALUES (2, '2024-03-13 00:00:00', 7, '05321112233')",
                 "CREATE TABLE GDETAY (ID INT PRIMARY KEY, GORUSMEID INT, ACIKLAMA NVARCHAR(30))",
                 "INSERT INTO GDETAY VALUES (1, 1, 'ilk')"});
        // Kept for TearDown, since the environment belongs to the whole process and not to one
        // test.
        savedEditor = qgetenv("VELMORA_EDITOR");
        qputenv("VELMORA_EDITOR", "editor");
        // Records the command line and reports success, so no program is started.
        setProgramStarter([this](const QString& program, const QStringList& arguments) {
            started << program + QLatin1Char(' ') + arguments.join(QLatin1Char(' '));
            return true;
        });
    }
    void TearDown() override
    {
        // The starter captured this fixture, so it must be taken out before the fixture is
        // destroyed.
        setProgramStarter(nullptr);
        // qgetenv gives a null array for a variable that was not set, as opposed to an empty one;
        // in that case the variable is removed again and not set to nothing.
        if (savedEditor.isNull())
            qunsetenv("VELMORA_EDITOR");
        else
            qputenv("VELMORA_EDITOR", savedEditor);
        TranslationActive = false;
        ListOutputType = 0;
        // Registered by single tests only. Others count on these names being unknown, so they may
        // not outlive a test.
        for (const char* name : {"TFRPFSec", "TFLCTuru"})
            FormRegistry::unregisterClass(QLatin1String(name));
    }

    // The object name, table and order are set before FormCreate, which already makes the design
    // file from the name. Captions, the detail and the hooks follow, and the form is shown last.
    std::unique_ptr<TFStdAdo> makeForm()
    {
        auto form = std::make_unique<TFStdAdo>(nullptr, false);
        // Files take the first eight characters of this name, FGorusme, while the form's own
        // report design uses it whole.
        form->setObjectName(QStringLiteral("FGorusmeler"));
        form->setWindowTitle(QStringLiteral("Görüşmeler"));
        form->tDBG->eTableName = QStringLiteral("GORUSME");
        form->tDBG->eOrder = QStringLiteral("ID");
        form->FormCreate();
        form->CTSG = QStringLiteral("Görüşmeler");
        form->Panel1->setTitle(QStringLiteral("Görüşmeler"));
        detail.setDB(&env.db());
        detail.eTableName = QStringLiteral("GDETAY");
        detail.eOrder = QStringLiteral("ID");
        // Connected but not opened; a print that needs the detail has to open it.
        form->DBD->setDataSet(&detail);
        form->FastReportRun = [this](const QString& design, DataSet* list, DataSet* record, DataSet* detailRows) {
            designs << design;
            // Checked while the print is running: the list's controls must be off, or the grid
            // would follow each row the report visits.
            EXPECT_TRUE(list && list->controlsDisabled());
            EXPECT_TRUE(!detailRows || detailRows->isActive());
            (void)record;
        };
        form->TextReportRun = [this](const QString& layout, DataSet* master, DataSet* detailRows) {
            texts.push_back({layout, master, detailRows});
        };
        // Takes the place of running the dialog: notes the entries offered, picks a row if a test
        // asked for one, and returns the result the test has set.
        form->PrintDialogRun = [this](QDialog& dialog) {
            if (auto* list = dialog.findChild<QListWidget*>(QStringLiteral("LB"))) {
                shownChoices = QStringList();
                for (int i = 0; i < list->count(); ++i)
                    shownChoices << list->item(i)->text();
                // With -1 the dialog's own selection is left alone.
                if (chosenRow >= 0)
                    list->setCurrentRow(chosenRow);
            }
            return dialogResult;
        };
        form->show();
        return form;
    }
    // A call list's grid: TARIH 60 px, KONTUR 100 px, ARANANNO 120 px.
    static void columns(TFStdAdo& form, const QStringList& order)
    {
        const QHash<QString, std::pair<int, QString>> look{{"TARIH", {60, "Tarih"}},
                                                           {"KONTUR", {100, "Kontür"}},
                                                           {"ARANANNO", {120, "Aranan No"}}};
        std::vector<GridColumn> shown;
        for (const QString& name : order) {
            GridColumn column;
            column.fieldName = name;
            column.width = look.value(name).first;
            column.caption = look.value(name).second;
            shown.push_back(column);
        }
        // The columns are replaced through a reference, which the grid cannot notice; the call
        // after it tells the grid.
        form.DBG->columns() = shown;
        form.DBG->columnsChanged();
    }
    QByteArray tsr(const QString& name) { return env.folder().readFile(QStringLiteral("Tsr/") + name); }
    // Each line ends in CR LF, the last one too, and is put into the program's code page, so
    // layouts can be compared byte by byte.
    static QByteArray lines(const QStringList& text)
    {
        QByteArray bytes;
        for (const QString& line : text)
            bytes += CodePage::fromUnicode(line) + "\r\n";
        return bytes;
    }
    // The lines above the column titles, with an empty one at either end.
    static QStringList header(const QString& title)
    {
        // Makes the right-hand column line up: the bracketed field takes 1 + 6 + 77 + 1 characters
        // and a blank follows, 86 in all, the same as the 15 letters and 71 blanks of the line
        // above.
        const QString b77(77, QLatin1Char(' '));
        return {QString(), QStringLiteral(" Velmora Bilisim") + QString(71, QLatin1Char(' ')) + QStringLiteral("Tarih : [BUGUN   ]"),
                QStringLiteral(" [UNVAN1") + b77 + QStringLiteral("] Saat  : [>BUSAAT ]"),
                QStringLiteral(" [UNVAN2") + b77 + QStringLiteral("] Yetki.: [PYETKILI]"), QLatin1Char(' ') + title, QString()};
    }
    // Has to be called before makeForm, because creating the form already reads or makes this
    // file.
    void designFile(const QString& text)
    {
        QDir(env.folder().path()).mkpath(QStringLiteral("Tnm"));
        env.folder().writeFile(QStringLiteral("Tnm/FGorusme.tnm"), CodePage::encodeText(text));
    }
    // A bare dialog with nothing but a list named LB, the name by which the print hook finds the
    // choices.
    void registerChooser()
    {
        FormRegistry::registerClass(QStringLiteral("TFRPFSec"), [] {
            auto* dialog = new QDialog;
            (new QListWidget(dialog))->setObjectName(QStringLiteral("LB"));
            return dialog;
        });
    }

    // The detail below is built on this environment's database, so env is declared first and
    // destroyed last.
    test::FsdmTestEnvironment env;
    TDDSet detail{&env.db()};
    QStringList designs;
    std::vector<Print> texts;
    QStringList started;
    QByteArray savedEditor;
    QStringList shownChoices;
    int chosenRow = -1;
    // In the record print's chooser 11 goes on to print, while a test uses 10 for leaving without
    // printing.
    int dialogResult = 11;
};

TEST_F(StdAdoPrinting, TheListLayoutIsWrittenFromTheGridColumnsByteForByte)
{
    auto form = makeForm();
    columns(*form, {"TARIH", "KONTUR", "ARANANNO"});
    form->RaporOlustur(form->DBG);
    // Widths of 60, 100 and 120 pixels come out as 10, 12 and 15 characters, brackets included.
    // The sign before KONTUR marks a number and uses one of its twelve places, so "[>KONTUR   ]"
    // is as wide as its dashes. Braces enclose the line that repeats for each row.
    EXPECT_EQ(tsr(QStringLiteral("FGorusme.Lst")),
              lines(header(QStringLiteral("Görüşmeler"))
                    + QStringList{QStringLiteral(" Tarih      Kontür       Aranan No      "),
                                  QStringLiteral(" ---------- ------------ ---------------"),
                                  QStringLiteral("{[TARIH   ] [>KONTUR   ] [ARANANNO     ]}")}));
}

TEST_F(StdAdoPrinting, WithTranslationNumbersAreMarkedWithABar)
{
    // Set before the form is made, so that its creation already runs under the other language.
    TranslationActive = true;
    UserLanguage = QStringLiteral("EN");
    auto form = makeForm();
    columns(*form, {"TARIH", "KONTUR", "ARANANNO"});
    form->RaporOlustur(form->DBG);
    const QByteArray layout = tsr(QStringLiteral("FGorusme.Lst"));
    EXPECT_TRUE(layout.endsWith("{[TARIH   ] [|KONTUR   ] [ARANANNO     ]}\r\n")) << layout.toStdString();
    // The shorter first line is padded again to 86 characters, here 7 letters and 79 blanks, so
    // the date stays in its column.
    EXPECT_TRUE(layout.startsWith("\r\n Velmora" + QByteArray(79, ' ') + "Date  : [BUGUN   ]\r\n")) << layout.toStdString();
}

TEST_F(StdAdoPrinting, AnExistingLayoutStaysUntilRegeneratedInTheNewColumnOrder)
{
    auto form = makeForm();
    // Written before the first RaporOlustur, which must find a layout and leave it alone.
    env.folder().writeFile(QStringLiteral("Tsr/FGorusme.Lst"), "kendi duzenim\r\n");
    columns(*form, {"ARANANNO", "TARIH", "KONTUR"});
    form->RaporOlustur(form->DBG);
    EXPECT_EQ(tsr(QStringLiteral("FGorusme.Lst")), "kendi duzenim\r\n");

    // Regenerating asks first, and any answer but Ok has to keep the user's own layout; No is
    // tried here.
    env.prompter().results = {No};
    form->ListektsnOtomaikDizaynEt1Click();
    EXPECT_EQ(tsr(QStringLiteral("FGorusme.Lst")), "kendi duzenim\r\n");
    env.prompter().results = {Yes};
    form->ListektsnOtomaikDizaynEt1Click();
    // The new layout follows the grid's present order, with the number first given its mark again.
    EXPECT_TRUE(tsr(QStringLiteral("FGorusme.Lst")).endsWith("{[ARANANNO     ] [TARIH   ] [>KONTUR   ]}\r\n"));
}

TEST_F(StdAdoPrinting, ALayoutThatCannotBeReadIsAnErrorWithItsPathAndIsNotOverwritten)
{
    auto form = makeForm();
    // The path exists but cannot be read as a file, which must not be mistaken for a missing
    // layout that may be generated.
    QDir(env.folder().path()).mkpath(QStringLiteral("Tsr/FGorusme.Lst")); // a folder in its place
    try {
        form->RaporOlustur(form->DBG);
        FAIL() << "no error";
    } catch (const AppError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Tsr/FGorusme.Lst"))) << e.message().toStdString();
    }
    EXPECT_TRUE(QFileInfo(env.folder().filePath(QStringLiteral("Tsr/FGorusme.Lst"))).isDir());
}

TEST_F(StdAdoPrinting, AnUnwritableTsrIsAnErrorWithItsPathAndPrintsNothing)
{
    // Without a registered output dialog the print would stop there and never reach the folder.
    FormRegistry::registerClass(QStringLiteral("TFLCTuru"), [] { return new QDialog; });
    auto form = makeForm();
    // With a file of this name in the way the folder cannot be made, so writing the layout fails.
    env.folder().writeFile(QStringLiteral("Tsr"), "bir dosya"); // a file where the folder goes
    try {
        form->ReportClick();
        FAIL() << "no error";
    } catch (const AppError& e) {
        EXPECT_TRUE(e.message().contains(env.folder().filePath(QStringLiteral("Tsr")))) << e.message().toStdString();
    }
    EXPECT_TRUE(texts.empty());
    // The error must not leave the list's controls switched off.
    EXPECT_FALSE(form->tDBG->controlsDisabled());
}

TEST_F(StdAdoPrinting, TheListPrintsThroughItsLayoutWithOnlyTheGridsFields)
{
    FormRegistry::registerClass(QStringLiteral("TFLCTuru"), [] { return new QDialog; });
    auto form = makeForm();
    columns(*form, {"TARIH", "KONTUR"});
    QStringList visibleWhilePrinting;
    // Replaces the fixture's hook, because the visibility of the fields has to be read during the
    // print; afterwards it is put back.
    form->TextReportRun = [&](const QString& layout, DataSet* master, DataSet* detailRows) {
        texts.push_back({layout, master, detailRows});
        for (int i = 0; i < master->fieldCount(); ++i)
            if (master->field(i).isVisible())
                visibleWhilePrinting << master->field(i).fieldName();
    };
    // Output type closed, then the question answered No: nothing.
    dialogResult = ModalResult::Cancel;
    form->ReportClick();
    dialogResult = ModalResult::Ok;
    env.prompter().results = {No};
    form->ReportClick();
    EXPECT_TRUE(texts.empty());

    env.prompter().results = {ModalResult::Yes};
    form->ReportClick();
    ASSERT_EQ(texts.size(), 1u);
    // A list print passes the list as both master and detail.
    EXPECT_EQ(texts[0], (Print{QStringLiteral("FGorusme.Lst"), form->tDBG.get(), form->tDBG.get()}));
    EXPECT_EQ(visibleWhilePrinting, (QStringList{"TARIH", "KONTUR"}));
    // ID and ARANANNO were hidden for the print, as the grid has no columns for them, and must be
    // visible again.
    for (int i = 0; i < form->tDBG->fieldCount(); ++i)
        EXPECT_TRUE(form->tDBG->field(i).isVisible());
    EXPECT_FALSE(form->tDBG->controlsDisabled());
    EXPECT_TRUE(QFileInfo::exists(env.folder().filePath(QStringLiteral("Tsr/FGorusme.Lst"))));
}

TEST_F(StdAdoPrinting, TheListPrintOfACutListSaysHowManyOfHowMany)
{
    FormRegistry::registerClass(QStringLiteral("TFLCTuru"), [] { return new QDialog; });
    auto form = makeForm();
    columns(*form, {"TARIH", "KONTUR"});
    // The table holds two calls, so a limit of one cuts the list and the question has to give both
    // numbers, 1 shown and 2 found.
    form->listQuery.maxRecords = QStringLiteral("1");
    form->Filitrele();
    ASSERT_EQ(form->tDBG->recordCount(), 1);
    env.prompter().results = {ModalResult::Yes};
    form->ReportClick();
    ASSERT_FALSE(env.prompter().asked.empty());
    EXPECT_EQ(env.prompter().asked.back().prompt,
              QStringLiteral("Görüşmeler Yazdırılacaktır. Emin misiniz ? \n\nYalnız listede gösterilen ilk 1 kayıt "
                             "yazdırılacak; sonuçta 2 kayıt var. Hepsi İçin % İle Filitreleyiniz..."));
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(form->tDBG->recordCount(), 1) << "the list as it was shown";
    EXPECT_FALSE(form->tDBG->controlsDisabled());

    // Not cut: the question as it was.
    form->listQuery.maxRecords = QStringLiteral("1000");
    // Filters again so that the new limit takes effect; with 1000 both rows fit and the extra
    // sentence must go.
    form->Filitrele();
    env.prompter().results = {ModalResult::Yes};
    form->ReportClick();
    EXPECT_EQ(env.prompter().asked.back().prompt, QStringLiteral("Görüşmeler Yazdırılacaktır. Emin misiniz ? "));
}

TEST_F(StdAdoPrinting, AnEmptyListOrAMissingOutputDialogPrintsNothing)
{
    auto form = makeForm();
    env.prompter().dialogs.clear();
    form->ReportClick(); // no TFLCTuru in this program
    EXPECT_TRUE(env.prompter().shownTexts().contains(QStringLiteral("Rapor tasarımı bu sürümde henüz kullanılamıyor.")));

    FormRegistry::registerClass(QStringLiteral("TFLCTuru"), [] { return new QDialog; });
    env.run({"DELETE FROM GORUSME"});
    // The rows were deleted behind the dataset's back, so it is reopened to see that none are
    // left.
    form->tDBG->CloseOpen();
    try {
        form->ReportClick();
        FAIL() << "no error";
    } catch (const AppError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Yazdırılacak Kayıt Yok ! "));
    }
    EXPECT_TRUE(texts.empty());
    EXPECT_FALSE(form->tDBG->controlsDisabled());
}

TEST_F(StdAdoPrinting, AFirstRecordPrintSeedsTheChoicesAndRunsTheFormsDesign)
{
    auto form = makeForm(); // its design file is made at creation
    form->PrintRecClick();
    EXPECT_EQ(designs, QStringList{QStringLiteral("FGorusmeler.FR3")});
    // Read from the disk after the print: a first print stores its default choice, under the
    // form's full name, together with the switch for the form's own design.
    IniFile ini(env.folder().filePath(QStringLiteral("Tnm/FGorusme.tnm")));
    EXPECT_EQ(ini.readString(QStringLiteral("Raporlar"), QStringLiteral("FGorusmeler Formu")), QStringLiteral("FGorusmeler"));
    EXPECT_EQ(ini.readString(QStringLiteral("Yazdır"), QStringLiteral("FRF Dizaynı Kullan")), QStringLiteral("1"));
    EXPECT_FALSE(detail.isActive()); // opened for the print, closed after
    EXPECT_FALSE(form->tDBG->controlsDisabled());

    // Without the design file nothing is printed.
    QFile::remove(env.folder().filePath(QStringLiteral("Tnm/FGorusme.tnm")));
    // The count stays at one, the print from before the file was removed.
    form->PrintRecClick();
    EXPECT_EQ(designs.size(), 1);
}

TEST_F(StdAdoPrinting, SaveAndPrintSavesTheRowThenPrintsIt)
{
    auto form = makeForm();
    // The row with ID 1, which the query below reads back; it is still being edited when the
    // button is clicked.
    form->tDBG->first();
    form->tDBG->edit();
    form->tDBG->fieldByName(QStringLiteral("ARANANNO")).setValue(QStringLiteral("4440000"));
    form->KYazClick();
    EXPECT_EQ(env.text("SELECT ARANANNO FROM GORUSME WHERE ID=1"), QStringLiteral("4440000"));
    EXPECT_EQ(designs, QStringList{QStringLiteral("FGorusmeler.FR3")});
    EXPECT_EQ(form->tDBG->state(), DataSetState::Browse);
}

TEST_F(StdAdoPrinting, TwoChoicesAreOfferedAndCancellingPrintsNothing)
{
    // Two entries make the print ask, and the 0 sends it to text layouts instead of the form's
    // design. The value behind each entry, such as FMakbuz, is the layout's name without its
    // extension.
    designFile(QStringLiteral("[Raporlar]\r\nFatura=FFatura\r\nMakbuz=FMakbuz\r\n[Yazdır]\r\nFRF Dizaynı Kullan=0\r\n"));
    auto form = makeForm();
    form->PrintRecClick(); // no chooser in this program
    EXPECT_TRUE(texts.empty());

    registerChooser();
    // The choices are still shown, but this result must print nothing.
    dialogResult = 10;
    form->PrintRecClick();
    EXPECT_EQ(shownChoices, (QStringList{"Fatura", "Makbuz"}));
    EXPECT_TRUE(texts.empty());

    dialogResult = 11;
    // Counted from 0, so the second entry, Makbuz.
    chosenRow = 1;
    form->PrintRecClick();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].layout, QStringLiteral("FMakbuz.Rpf"));
    EXPECT_EQ(texts[0].master, form->tDBG.get());
    EXPECT_EQ(texts[0].detail, &detail);
}

TEST_F(StdAdoPrinting, TheListPagesYazButtonPrintsTheRowThroughTheChoices)
{
    designFile(QStringLiteral("[Raporlar]\r\nFatura=FFatura\r\nMakbuz=FMakbuz\r\n[Yazdır]\r\nFRF Dizaynı Kullan=0\r\n"));
    registerChooser();
    auto form = makeForm();
    // Away from the first row, so that a print which moved the list would show in the row number
    // at the end.
    form->tDBG->last();
    ASSERT_TRUE(form->PrintRec->isVisible() && form->PrintRec->isEnabled());
    EXPECT_EQ(form->PrintRec->text(), QStringLiteral("Ya&z"));
    chosenRow = 0;
    // Goes through the real button and not the handler, so its connection is covered too.
    form->PrintRec->click();
    EXPECT_EQ(shownChoices, (QStringList{"Fatura", "Makbuz"}));
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].layout, QStringLiteral("FFatura.Rpf"));
    EXPECT_EQ(texts[0].master, form->tDBG.get());
    EXPECT_EQ(form->tDBG->recNo(), 2); // the row the user stood on
}

TEST_F(StdAdoPrinting, TheStatementsShowOneALine)
{
    auto form = makeForm();
    form->DBD->setObjectName(QStringLiteral("dbd"));
    env.prompter().dialogs.clear();
    form->LOGOClick();
    const QStringList shown = env.prompter().shownTexts();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_FALSE(shown[0].contains(u'\r')) << "a carriage return alone shows one long line";
    // One line for the list's statement and one for the detail, which is closed and so has no
    // statement to show.
    EXPECT_EQ(shown[0].split(u'\n'), (QStringList{form->tDBG->commandText(), QStringLiteral("Detay : (Kapalı) ")}));
}

TEST_F(StdAdoPrinting, TheProgramsChoiceDialogsDecideWhatPrints)
{
    // The real dialog classes this time, so their buttons and results decide and not a number set
    // by the test.
    FormRegistry::registerClass<TFRPFSec>(QStringLiteral("TFRPFSec"));
    FormRegistry::registerClass<TFLCTuru>(QStringLiteral("TFLCTuru"));
    designFile(QStringLiteral("[Raporlar]\r\nFatura=FFatura\r\nMakbuz=FMakbuz\r\n[Yazdır]\r\nFRF Dizaynı Kullan=0\r\n"));
    auto form = makeForm();
    // Read by the hook through its reference: the first round leaves both dialogs, the second
    // confirms them.
    bool choose = false;
    QString plusOpens;
    form->PrintDialogRun = [&](QDialog& dialog) {
        dialog.show();
        if (auto* chooser = qobject_cast<TFRPFSec*>(&dialog)) {
            chooser->LB->setCurrentRow(1);
            // Taken before the dialog is left, so the path is known in both rounds.
            plusOpens = chooser->layoutFile();
            if (choose)
                chooser->BtnPost->click();
            else
                chooser->close(); // the window's close box
        } else if (auto* type = qobject_cast<TFLCTuru*>(&dialog)) {
            // The output type is picked in both rounds, but only confirming may carry it over:
            // ListOutputType stays 0 after the close button and is 3 after the other.
            type->Cikti->button(3)->click();
            (choose ? type->BtnRaporla : type->BtnKapat)->click();
        }
        return dialog.result();
    };
    ListOutputType = 0;
    form->PrintRecClick();
    form->ReportClick();
    EXPECT_TRUE(texts.empty());
    EXPECT_EQ(ListOutputType, 0);
    // The file that belongs to the selected row, Makbuz, even though nothing was printed.
    EXPECT_EQ(plusOpens, env.folder().filePath(QStringLiteral("Tsr/FMakbuz.Rpf")));

    choose = true;
    env.prompter().results = {ModalResult::Yes};
    form->PrintRecClick();
    form->ReportClick();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].layout, QStringLiteral("FMakbuz.Rpf"));
    EXPECT_EQ(texts[1].layout, QStringLiteral("FGorusme.Lst"));
    EXPECT_EQ(ListOutputType, 3);
}

TEST_F(StdAdoPrinting, DetailPrintsWriteTheirLayoutsAndTheEditorsOpenThem)
{
    auto form = makeForm();
    // Emptied first so that syncColumns takes the columns anew from the detail's fields; all three
    // then appear in the layout.
    form->DBD->columns().clear();
    form->DBD->syncColumns();
    env.prompter().results = {Yes};
    form->BitBtn7Click();
    // A D before the first seven characters of the form's name, so FGorusmeler gives DFGorusm.
    EXPECT_EQ(tsr(QStringLiteral("DFGorusm.Rpf")),
              lines({QStringLiteral("ID                   : [ID]"), QStringLiteral("GORUSMEID            : [GORUSMEID]"),
                     QStringLiteral("ACIKLAMA             : [ACIKLAMA]")}));
    ASSERT_EQ(texts.size(), 1u);
    // The detail itself is the master here, with nothing below it, unlike the list print further
    // down, which passes it twice.
    EXPECT_EQ(texts[0], (Print{QStringLiteral("DFGorusm.Rpf"), &detail, nullptr}));

    // "&Excel" with Excel switched off prints through a generated list layout.
    SetConfig(QStringLiteral("StdForm"), QStringLiteral("Detay Listede Excel Aktif"), QStringLiteral("0"));
    // This question takes the real Yes, whereas the one before was answered with Ok.
    env.prompter().results = {ModalResult::Yes};
    form->BitBtn8Click();
    EXPECT_TRUE(tsr(QStringLiteral("DFGorusm.Lst")).contains(CodePage::fromUnicode(QStringLiteral(" Görüşmeler Raporu\r\n"))));
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1], (Print{QStringLiteral("DFGorusm.Lst"), &detail, &detail}));

    env.prompter().texts = {QString(), QString()}; // the system password, none stored
    form->DetayRaporFormu1Click();
    form->DetayYazdrFormu1Click();
    // The list layout was opened first and the record layout second, each through the recorded
    // starter.
    ASSERT_EQ(started.size(), 2);
    EXPECT_TRUE(started[0].endsWith(QStringLiteral("Tsr/DFGorusm.Lst"))) << started[0].toStdString();
    EXPECT_TRUE(started[1].endsWith(QStringLiteral("Tsr/DFGorusm.Rpf"))) << started[1].toStdString();
}

TEST_F(StdAdoPrinting, AnEmptyDetailListIsNotSent)
{
    env.run({"DELETE FROM GDETAY"});
    auto form = makeForm();
    // Opened on purpose: the refusal must come from having no rows and not from being closed.
    detail.open();
    try {
        form->BitBtn8Click();
        FAIL() << "no error";
    } catch (const AppError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Gönderilecek Kayıt Yok ! "));
    }
}

} // namespace
} // namespace velmora
