// The administration lists as their openers open them: registered by class, each with the
// filter its opener passes.
#include "core/data/TDDSet.h"
#include "core/settings/ProgramGlobals.h"
#include "core/schema/SchemaDdl.h"
#include "core/settings/SettingsStore.h"
#include "core/rights/FormGlobals.h"
#include "core/ui/FormOpener.h"
#include "core/ui/FormRegistry.h"
#include "core/feedback/ModalResult.h"
#include "support/UiTestSupport.h"
#include "exchange/ui/MainWindowMenu.h"
#include "forms/admin/AdminForms.h"
#include "forms/admin/TFConfig.h"
#include "forms/admin/TFFormList.h"
#include "forms/stddev/AdminFilters.h"
#include "forms/stddev/ListGridView.h"
#include "support/FsdmTestEnvironment.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

// The filters are built as SQL text, so a quote inside a value must be doubled, or it would end
// the literal early: 01'X becomes '01''X'. The expected strings also fix the other rules: an
// overlong row number is cut, a form name is put in upper case, and the rights filter takes in the
// form's " Menu" entry.
TEST(AdminFilters, OpenersWriteEveryValueAsALiteral)
{
    // The program name reaches the filters through this global rather than as an argument.
    ProgName = QStringLiteral("ZOVER");
    const std::pair<QString, const char*> cases[] = {
        {ConfigFilterOfForm(QStringLiteral("Rehber")), "PROGNAME='ZOVER' AND SECTIONSTR LIKE 'Rehber%'"},
        {ConfigFilterOfForm(QStringLiteral("Müşteri'nin Listesi")),
         "PROGNAME='ZOVER' AND SECTIONSTR LIKE 'Müşteri''nin Listesi%'"},
        {ConfigFilterOfProgram(), "PROGNAME='ZOVER'"},
        {LogFilterOfRow(QStringLiteral("01'X"), QStringLiteral("CARI")), "KAYITNO='01''X' AND [TABLOADI]='CARI'"},
        {LogFilterOfRow(QString(30, u'7'), QStringLiteral("CARI")),
         "KAYITNO='7777777777777777777777777' AND [TABLOADI]='CARI'"},
        {FormListFilter(QStringLiteral("FRehber")), "FORMADI='FREHBER'"},
        {FormListFilter(QStringLiteral("F'x")), "FORMADI='F''X'"},
        {RightsFilter(QStringLiteral("Rehber")), "(FORM='Rehber' OR FORM='Rehber Menu')"},
        {RightsFilter(QStringLiteral("O'nun")), "(FORM='O''nun' OR FORM='O''nun Menu')"},
    };
    for (const auto& [filter, expected] : cases)
        EXPECT_EQ(filter, QString::fromUtf8(expected));
    // The program name is escaped like the other values. It is set back afterwards because later
    // tests in the process read the same global.
    ProgName = QStringLiteral("Z'OVER");
    EXPECT_EQ(ConfigFilterOfProgram(), "PROGNAME='Z''OVER'");
    ProgName = QStringLiteral("ZOVER");
}

class AdminFormsTest : public ::testing::Test {
protected:
    // The environment member, start-up included, is constructed before this body runs, so the two
    // switches set here are not overwritten by it. InstallAdminForms() registers the classes,
    // which OpenForm() then finds by name.
    AdminFormsTest()
    {
        RightsActive = false;
        MdiMode = false;
        InstallAdminForms();
    }

    // Opens the class as its opener does; whileShown sees the form, which is then closed.
    void open(const QString& formClass, int mode, const QString& filter, const std::function<void(TFStdDev&)>& whileShown)
    {
        QPointer<QDialog> form;
        test::whileModal(
            [&](QWidget& shown) {
                auto* list = dynamic_cast<TFStdDev*>(&shown);
                // An assertion inside a lambda leaves only that lambda, not the test. Callers that
                // must know their checks ran therefore set a flag of their own and test it after
                // open().
                ASSERT_NE(list, nullptr);
                whileShown(*list);
                // Runs even when an assertion in whileShown failed, since that returns only from
                // the callback. Without it the modal form would stay open and the test would hang.
                list->done(ModalResult::Cancel);
            },
            [&] { OpenForm(formClass, form, mode, filter, true, nullptr); });
    }

    test::FsdmTestEnvironment env{test::FsdmTestEnvironment::Options{.runStartUp = true}};
};

TEST_F(AdminFormsTest, EachFormOpensWithItsOpenersFilter)
{
    // Most groups hold rows that match and a near miss that must stay out: the same section under
    // program BASKA, the same row number in table STOK, another form, another form's right. The
    // section ending in " 2" does match, because the settings filter compares by prefix, so that
    // case expects two rows.
    env.run({"INSERT INTO CONFIG (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) VALUES ('ZOVER','Müşteri''nin Listesi','A','1')",
             "INSERT INTO CONFIG (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) VALUES ('ZOVER','Müşteri''nin Listesi 2','B','2')",
             "INSERT INTO CONFIG (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) VALUES ('BASKA','Müşteri''nin Listesi','A','3')",
             "INSERT INTO LOG (TARIH,SAAT,[USER],ISLEM,[TABLE],KAYITNO,DEGISIKLIK) "
             "VALUES ('2024-03-15 00:00:00','10:00:00','ADMIN','SIL','CARI','01''X','BD')",
             "INSERT INTO LOG (TARIH,SAAT,[USER],ISLEM,[TABLE],KAYITNO,DEGISIKLIK) "
             "VALUES ('2024-03-15 00:00:00','10:00:01','ADMIN','SIL','STOK','01''X','BD')",
             "INSERT INTO FORMLAR (FORMADI,CAPTION) VALUES ('FO''NUN','O''nun')",
             "INSERT INTO FORMLAR (FORMADI,CAPTION) VALUES ('FBASKA','Başka')",
             "INSERT INTO USERD (KODU,FORM,LISTE) VALUES ('ONBURO','O''nun',1)",
             "INSERT INTO USERD (KODU,FORM,LISTE) VALUES ('ONBURO','O''nun Menu',1)",
             "INSERT INTO USERD (KODU,FORM,LISTE) VALUES ('ONBURO','Başka',1)",
             SchemaDdl::createTableSql(companyListTable()),
             "INSERT INTO SIRKETLER (SIRKETADI,SIRKETCS) VALUES ('Merkez','a')",
             "INSERT INTO SIRKETLER (SIRKETADI,SIRKETCS) VALUES ('Şube','b')"});
    const int programRows = -1; // every row of the program, as many as there are when it opens
    struct Case {
        const char* formClass;
        int mode;
        QString filter;
        int rows;
        int page;
    };
    // The mode decides the page: the form list opened with mode 1 starts on page 1 with its row in
    // edit, the others on the list page 0. The company list passes an empty filter and shows both
    // of its rows.
    const Case cases[] = {
        {"TFConfig", 0, ConfigFilterOfForm(QStringLiteral("Müşteri'nin Listesi")), 2, 0},
        {"TFConfig", 0, ConfigFilterOfProgram(), programRows, 0},
        {"TFLog", 0, LogFilterOfRow(QStringLiteral("01'X"), QStringLiteral("CARI")), 1, 0},
        {"TFFormList", 1, FormListFilter(QStringLiteral("FO'nun")), 1, 1},
        {"TFYetkiTDev", 0, RightsFilter(QStringLiteral("O'nun")), 2, 0},
        {"TFSIRKETLER", 0, QString(), 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.formClass) + " " + c.filter.toStdString());
        bool shown = false;
        // Answers the question that a form in edit asks when it is closed. The forms opened for
        // listing ask nothing and leave this answer unused.
        env.prompter().results = {ModalResult::Ok};
        open(QLatin1String(c.formClass), c.mode, c.filter, [&](TFStdDev& form) {
            shown = true;
            EXPECT_EQ(form.objectName(), FormRegistry::formName(QLatin1String(c.formClass)));
            ASSERT_TRUE(form.tGrid->isActive());
            // For the whole program the expected number is counted while the form is open, because
            // opening a form may itself add settings rows.
            EXPECT_EQ(form.tGrid->recordCount(),
                      c.rows >= 0 ? c.rows : env.count("SELECT COUNT(*) FROM CONFIG WHERE PROGNAME='ZOVER'"));
            EXPECT_EQ(form.PC->currentIndex(), c.page);
            if (c.mode == 1) {
                EXPECT_TRUE(form.tGrid->isEditing());
            }
        });
        // Without this flag a form that never appeared, or had the wrong type, would skip the
        // checks above unnoticed.
        EXPECT_TRUE(shown);
        // A form opened for editing asks before it closes over the row.
        const QStringList asked = c.mode == 1 ? QStringList{"Kaydetmeden kapatıyorsunuz. Emin misiniz?"} : QStringList();
        EXPECT_EQ(env.prompter().shownTexts(), asked);
        // The prompter lives as long as the test, so its record is emptied for the next case to
        // compare against its own questions only.
        env.prompter().dialogs.clear();
    }
}

// The first read stores the default "1" as a row and in the cache. The SQL update then changes
// only the table, so the second read still gives "1". Closing the settings editor must drop the
// cache, and the last read finds "2".
TEST_F(AdminFormsTest, SettingsEditorEmptiesTheSettingsCacheWhenItCloses)
{
    ConfigCacheActive = true;
    EXPECT_EQ(GetConfig(QStringLiteral("Rehber"), QStringLiteral("Satır"), QStringLiteral("1")), "1");
    env.run({"UPDATE CONFIG SET VALUESTR='2' WHERE SECTIONSTR='Rehber'"});
    EXPECT_EQ(GetConfig(QStringLiteral("Rehber"), QStringLiteral("Satır"), QStringLiteral("1")), "1") << "cached";
    open(QStringLiteral("TFConfig"), 0, ConfigFilterOfForm(QStringLiteral("Rehber")), [](TFStdDev& form) {
        EXPECT_EQ(form.tGrid->recordCount(), 1);
        EXPECT_FALSE(form.tGrid->fieldByName(QStringLiteral("CONFIGID")).isVisible());
        EXPECT_FALSE(form.tGrid->fieldByName(QStringLiteral("PROGNAME")).isVisible());
        EXPECT_EQ(form.tGrid->fieldByName(QStringLiteral("VALUESTR")).displayLabel(), "Değeri");
    });
    EXPECT_EQ(GetConfig(QStringLiteral("Rehber"), QStringLiteral("Satır"), QStringLiteral("1")), "2");
}

TEST_F(AdminFormsTest, MainWindowMenuOpensTheSettingsEditorOnThisProgramsRows)
{
    QMainWindow window;
    MainWindowMenu menu(window, [] {});
    env.prompter().texts = {QString()}; // the system password (none set)
    // A row of another program, so that the record count below would differ if the menu opened the
    // editor unfiltered.
    env.run({"INSERT INTO CONFIG (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) VALUES ('BASKA','Sistem','A','1')"});
    bool shown = false;
    test::whileModal(
        [&](QWidget& form) {
            auto* config = dynamic_cast<TFConfig*>(&form);
            ASSERT_NE(config, nullptr);
            shown = true;
            EXPECT_EQ(config->windowTitle(), "Konfigürasyon Tablosu");
            EXPECT_EQ(config->tGrid->recordCount(), env.count("SELECT COUNT(*) FROM CONFIG WHERE PROGNAME='ZOVER'"));
            // Confirms that the foreign row is in the table, which makes the equal counts above
            // meaningful.
            EXPECT_EQ(env.count("SELECT COUNT(*) FROM CONFIG WHERE PROGNAME<>'ZOVER'"), 1);
            config->done(ModalResult::Cancel);
        },
        [&] { menu.KonfigurasyonTablosu1->trigger(); });
    EXPECT_TRUE(shown);
}

class FormListTest : public AdminFormsTest {
protected:
    // Form FA gets two detail rows and FB one, so the detail count alone tells which form the
    // detail grid is following.
    FormListTest()
    {
        env.run({"INSERT INTO FORMLAR (FORMADI,CAPTION,ETABLENAME) VALUES ('FA','A','TA')",
                 "INSERT INTO FORMLAR (FORMADI,CAPTION,ETABLENAME) VALUES ('FB','B','TB')",
                 "INSERT INTO FORMDETAY (FORMDETAYID,FORMADI,ALANADI) VALUES (1,'FA','A1')",
                 "INSERT INTO FORMDETAY (FORMDETAYID,FORMADI,ALANADI) VALUES (2,'FA','A2')",
                 "INSERT INTO FORMDETAY (FORMDETAYID,FORMADI,ALANADI) VALUES (3,'FB','B1')"});
    }
    void type(QWidget* widget, const QString& text)
    {
        // Sends one key press per character, carrying only its text and no key code. sendEvent()
        // delivers at once, so the widget has taken the text when this returns.
        for (QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(widget, &press);
        }
    }
};

TEST_F(FormListTest, RecordPageHasFourTabsAndItsGridFollowsTheForm)
{
    TFFormList form;
    // Set before the show, so that the grid opens with just the two forms of this fixture and not
    // the rows that start-up may have added.
    form.setEFilter(QStringLiteral("FORMADI IN ('FA','FB')"));
    form.show();
    ASSERT_EQ(form.PCForm->count(), 4);
    EXPECT_EQ((QStringList{form.PCForm->tabText(0), form.PCForm->tabText(1), form.PCForm->tabText(2),
                           form.PCForm->tabText(3)}),
              (QStringList{"Genel", "Kodlar", "Metodlar", "Detay Tablo"}));
    ASSERT_TRUE(form.tGrid->locate(QStringLiteral("FORMADI"), {QStringLiteral("FA")}));
    // Brings up the record page, after which tRec() is the detail data set and holds the rows of
    // the current form.
    form.RecordShow();
    ASSERT_EQ(form.tRec(), form.tFORMDETAY.get());
    ASSERT_TRUE(form.tFORMDETAY->isActive());
    EXPECT_EQ(form.tFORMDETAY->recordCount(), 2);
    EXPECT_EQ(form.findChild<QLineEdit*>(QStringLiteral("edCAPTION"))->text(), "A");
    EXPECT_EQ(form.findChild<QLineEdit*>(QStringLiteral("edMasterTable"))->text(), "TA");

    // Moving the grid is enough: the detail rows and the edit boxes change from FA to FB without
    // another RecordShow().
    ASSERT_TRUE(form.tGrid->locate(QStringLiteral("FORMADI"), {QStringLiteral("FB")}));
    EXPECT_EQ(form.tFORMDETAY->recordCount(), 1);
    EXPECT_EQ(form.tFORMDETAY->fieldByName(QStringLiteral("ALANADI")).asString(), "B1");
    EXPECT_EQ(form.findChild<QLineEdit*>(QStringLiteral("edCAPTION"))->text(), "B");

    // Typing into a record-page box edits the row.
    QLineEdit* caption = form.findChild<QLineEdit*>(QStringLiteral("edCAPTION"));
    // The character goes in at the cursor, behind the existing "B", and the row enters edit mode
    // by itself. Only post() writes it, so the table is read after that and holds "B2".
    type(caption, QStringLiteral("2"));
    EXPECT_TRUE(form.tGrid->isEditing());
    form.tGrid->post();
    EXPECT_EQ(env.text("SELECT CAPTION FROM FORMLAR WHERE FORMADI='FB'"), "B2");
}

TEST_F(FormListTest, NewFormRowStartsAsAStandardListForm)
{
    TFFormList form;
    form.show();
    form.tGrid->append();
    // The refused post must leave the row in insert mode. The name can then be filled in and the
    // same row posted again, with nothing entered before being lost.
    EXPECT_ANY_THROW(form.tGrid->post()) << "a form row needs its name";
    EXPECT_TRUE(form.tGrid->isInserting());
    form.tGrid->fieldByName(QStringLiteral("FORMADI")).setValue(QStringLiteral("FYENI"));
    form.tGrid->post();
    // The test set only FORMADI, so these three values are defaults that the form gives to a new
    // row.
    EXPECT_EQ(env.text("SELECT CLASSNAME||','||MAXKAYIT||','||TASARIMAKTIF FROM FORMLAR WHERE FORMADI='FYENI'"),
              "TFStdDev,1000,1");
}

} // namespace
} // namespace velmora
