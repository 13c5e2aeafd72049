/*
 * Tests the import of rows copied from a spreadsheet, started by the action AExceldenOku or by
 * calling ExceldenOku. The import asks for consent, asks whether the first line holds headings,
 * then turns the clipboard's lines into posted rows one after another, in the list or, on the
 * record page, in the record grid. A line that cannot be taken ends the run, and the rows before
 * it stay saved. The tests put text into a FixedClipboard, queue the answers in the prompter, and
 * compare the stored rows and the dialogs shown.
 */
#include "core/data/TDDSet.h"
#include "core/feedback/ModalResult.h"
#include "core/ui/ClipboardText.h"
#include "core/rights/FormGlobals.h"
#include "core/ui/TFBekle.h"
#include "forms/stddev/ListGridView.h"
#include "forms/stddev/TFStdDev.h"
#include "platform/grid/ui/GridView.h"
#include "support/CardForms.h"
#include "support/FixedClipboard.h"
#include "support/FsdmTestEnvironment.h"
#include "support/RowsAsText.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTabWidget>
#include <gtest/gtest.h>
#include <functional>

namespace velmora {
namespace VELMORA_TEST_FILE {

using test::FKart;
using test::FKartSatir;

// Queued answers are modal results, and the import's questions take Ok as consent, so that is the
// value behind Yes here.
constexpr int Yes = ModalResult::Ok;
constexpr int No = ModalResult::No;

const QString kHeadingQuestion = QStringLiteral("İlk satırda kolon başlıkları var mı?");
const QString kCancelled = QStringLiteral("Kullanıcı İsteği İle İptal Edildi.");
const QString kEmpty = QStringLiteral(
    "Önce aktarmak istediğiniz satırları excelden kolon başlıkları ile birlikte hafızaya kopyalayınız!");

// The list begins with a space and has each heading in brackets, as in " [Renk], [Boy]".
QString missing(const QString& list)
{
    return QStringLiteral("Aşağıdaki alanlar bulunamadı. Bu alanlar aktarılmadan devam edilsin mi ?\n\n") + list;
}

// The number counts rows posted before the stopping line, while the line number counts the heading
// line too: a failure at "Satır 3" under headings has 1 saved. arg applies to the literal alone,
// so a % in the line's text is left as it is.
QString stopped(const QString& line, int saved)
{
    return line + QStringLiteral("\n\n%1 satır kaydedildi; bu satır ve sonrakiler aktarılmadı.").arg(saved);
}

using test::FixedClipboard;

// Looks through the application's top-level widgets, as the import does not hand out its wait
// form. A null string means there is none; it also compares equal to "".
QString waitFormText()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* form = qobject_cast<TFBekle*>(widget))
            return form->Lmsg->text();
    return QString();
}

// Notes the wait form's text as each dialog opens ("" while there is none).
struct WaitWatchingPrompter : test::ScriptedPrompter {
    QStringList waitTexts;
    int messageDialog(const MessageDialogRequest& request) override
    {
        // Taken before the base class answers, so it is the state at the moment the question
        // appears.
        waitTexts << waitFormText();
        return ScriptedPrompter::messageDialog(request);
    }
};

// The table is made so that a row can fail in several ways: KODU is the key, ADI may not be NULL
// and holds 40 characters, TUTAR takes a number and TARIH a date. The two STOK rows serve the
// lookup by name or code. The globals are set before a form is made and set again in the
// destructor.
class StdDevImportTest : public ::testing::Test {
protected:
    StdDevImportTest()
    {
        RightsActive = false;
        MdiMode = false;
        UserLevel = 7;
        env.run({"CREATE TABLE KART (KODU NVARCHAR(10) PRIMARY KEY, ADI NVARCHAR(40) NOT NULL, TUTAR FLOAT, "
                 "TARIH DATETIME, STOKID INTEGER)",
                 "INSERT INTO KART (KODU, ADI) VALUES ('A1', 'Merkez')",
                 "INSERT INTO STOK (STOKID, KODU, ADI) VALUES (7, 'S7', 'Kola')",
                 "INSERT INTO STOK (STOKID, KODU, ADI) VALUES (8, 'S8', 'Gazoz Şişe')"});
    }
    ~StdDevImportTest() override
    {
        RightsActive = true;
        MdiMode = true;
        UserLevel = 0;
    }
    // The list with the headings a user sees: ADI labelled "Adı", TUTAR's column captioned
    // "Fiyat", STOKID labelled "Stok Adı" and its column captioned "Stok Kodu".
    void label(FKart& form)
    {
        // A heading may match a field's label, its name or its column's caption. STOKID has a
        // different text in each place: "Stok Adı" looks up STOK by ADI, "Stok Kodu" by KODU.
        form.tGrid->fieldByName(QStringLiteral("ADI")).setDisplayLabel(QStringLiteral("Adı"));
        form.tGrid->fieldByName(QStringLiteral("STOKID")).setDisplayLabel(QStringLiteral("Stok Adı"));
        GridView& grid = *form.DBG->gridView();
        grid.column(QStringLiteral("TUTAR"))->caption = QStringLiteral("Fiyat");
        grid.column(QStringLiteral("STOKID"))->caption = QStringLiteral("Stok Kodu");
        // The captions were written straight into the columns, so the view has to be told that
        // they changed.
        grid.columnsChanged();
    }
    // Without headings the cells go into the visible columns from left to right, so hiding a
    // column changes where the later cells end up.
    void hide(FKart& form, const QStringList& fields)
    {
        GridView& grid = *form.DBG->gridView();
        for (const QString& field : fields)
            grid.column(field)->visible = false;
        grid.columnsChanged();
    }
    QStringList kart() { return test::rowsAsText(env.db(), "SELECT * FROM KART ORDER BY KODU"); }
    QString askText(const FKart& form) const
    {
        return QStringLiteral("Excelden Kolon Başlıkları ile  Hafızaya Aldığınız Satırları ")
               + form.mnuFormCaption->text() + QStringLiteral(" ne  Kopyalacaktır ; Emin misiniz ?");
    }

    test::FsdmTestEnvironment env;
    FixedClipboard clipboard;
    // Declared after clipboard because members are destroyed in reverse order: the replacement
    // ends while the object it refers to still exists.
    ScopedReplacement<ClipboardText> clipboardScope{clipboard};
};

TEST_F(StdDevImportTest, ClipboardRowsBecomeRowsOfTheList)
{
    // A new row's number fields start at 0.
    const QString a1 = "A1|Merkez|NULL|NULL|NULL";
    // Each case is one full import. In the one with Renk and Boy, the four answers serve the
    // heading question, the heading line and two data lines; K5 has three cells and none under
    // Boy, so just [Renk] is reported for it, while K6 has four and both are named.
    const struct {
        const char* name;
        // With TUTAR and STOKID hidden, the cells of K3 go to KODU, ADI and TARIH, and the fourth,
        // 99, has no column left.
        QStringList hidden; // columns hidden in the list
        QString clipboard;
        std::deque<int> answers; // after the first question
        // A1 was inserted by SQL and keeps its NULL in TUTAR, whereas imported rows without an
        // amount show 0. "12,50" is read with a decimal comma and arrives as 12.5.
        QStringList rows;
        QStringList dialogs; // after the first question
    } cases[] = {
        {"with headings by label, name and column caption",
         {},
         "KODU\tAdı\tFiyat\tTARIH\r\nK1\tBir\t12,50\t15.03.2024\r\nK2\tİki\t3\t\r\n",
         {Yes},
         {a1, "K1|Bir|12.5|2024-03-15 00:00:00|NULL", "K2|İki|3|NULL|NULL"},
         {kHeadingQuestion}},
        {"without headings into the visible columns, surplus cells ignored",
         {"TUTAR", "STOKID"},
         "K3\tÜç\t16.03.2024\t99\r\nK4\tDört\n",
         {No},
         {a1, "K3|Üç|0|2024-03-16 00:00:00|NULL", "K4|Dört|0|NULL|NULL"},
         {kHeadingQuestion}},
        {"a heading naming no field, answered Yes on every line",
         {},
         "KODU\tRenk\tAdı\tBoy\r\nK5\tmavi\tBeş\r\nK6\tkırmızı\tAltı\t3\r\n",
         {Yes, Yes, Yes, Yes},
         {a1, "K5|Beş|0|NULL|NULL", "K6|Altı|0|NULL|NULL"},
         {kHeadingQuestion, missing(" [Renk], [Boy]"), missing(" [Renk]"), missing(" [Renk], [Boy]")}},
        {"a heading naming no field, answered No on the heading line",
         {},
         "KODU\tRenk\r\nK5\tmavi\r\n",
         {Yes, No},
         {a1},
         {kHeadingQuestion, missing(" [Renk]"), kCancelled}},
        {"answered No on the third line: the line before stays saved",
         {},
         "KODU\tAdı\tRenk\r\nK5\tBeş\tmavi\r\nK6\tAltı\tsarı\r\n",
         {Yes, Yes, Yes, No},
         {a1, "K5|Beş|0|NULL|NULL"},
         {kHeadingQuestion, missing(" [Renk]"), missing(" [Renk]"), missing(" [Renk]"), kCancelled}},
        {"Stok Adı and Stok Kodu look up STOK, a name not found leaves the field",
         {},
         "KODU\tAdı\tStok Adı\r\nK7\tYedi\tGazoz Şişe\r\nK8\tSekiz\tAyran\r\n",
         {Yes},
         {a1, "K7|Yedi|0|NULL|8", "K8|Sekiz|0|NULL|NULL"},
         {kHeadingQuestion}},
        {"Stok Kodu",
         {},
         "KODU\tAdı\tStok Kodu\r\nK9\tDokuz\tS7\r\n",
         {Yes},
         {a1, "K9|Dokuz|0|NULL|7"},
         {kHeadingQuestion}},
        {"cells with TAB and line break arrive quoted",
         {},
         "KODU\tAdı\r\nQ1\t\"iki\tparça\"\r\nQ2\t\"çok\r\nsatırlı\"\r\n",
         {Yes},
         {a1, "Q1|iki\tparça|0|NULL|NULL", "Q2|çok\r\nsatırlı|0|NULL|NULL"},
         {kHeadingQuestion}},
        {"empty clipboard", {}, " \r\n\t\r\n", {}, {a1}, {kEmpty}},
        {"text into a number column stops at its line",
         {},
         "KODU\tAdı\tFiyat\r\nK1\tBir\t1\r\nK2\tİki\tabc\r\nK3\tÜç\t3\r\n",
         {Yes},
         {a1, "K1|Bir|1|NULL|NULL"},
         {kHeadingQuestion, stopped("Satır 3: 'abc' değeri TUTAR alanı için geçerli değil.", 1)}},
        {"a cell longer than its field stops at its line, never cut",
         {},
         "KODU\tAdı\r\nK1\tBir\r\nK2\t" + QString(41, u'x') + "\r\nK3\tÜç\r\n",
         {Yes},
         {a1, "K1|Bir|0|NULL|NULL"},
         {kHeadingQuestion, stopped("Satır 3: ADI alanı en çok 40 karakter alır; hücrede 41 karakter var.", 1)}},
        {"a day that does not exist into a date column",
         {},
         "K1\tBir\t1\t31.02.2024\r\n",
         {No},
         {a1},
         {kHeadingQuestion, stopped("Satır 1: '31.02.2024' değeri TARIH alanı için geçerli değil.", 0)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture and so one database; the imported rows and the recorded
        // dialogs have to go before the next case starts.
        env.run({"DELETE FROM KART WHERE KODU <> 'A1'"});
        env.prompter().dialogs.clear();
        FKart form;
        form.show();
        label(form);
        hide(form, c.hidden);
        clipboard.value = c.clipboard;
        // The first Yes is the consent common to all cases, and the case's own answers follow in
        // the order the questions come.
        env.prompter().results = {Yes};
        env.prompter().results.insert(env.prompter().results.end(), c.answers.begin(), c.answers.end());
        form.action(QStringLiteral("AExceldenOku"))->trigger();
        EXPECT_EQ(kart(), c.rows);
        QStringList dialogs = env.prompter().shownTexts();
        EXPECT_EQ(dialogs.value(0), askText(form));
        EXPECT_EQ(dialogs.mid(1), c.dialogs);
        // An answer left over would mean that a question was not asked.
        EXPECT_TRUE(env.prompter().results.empty());
        EXPECT_TRUE(form.tGrid->isBrowsing()) << "no row is left pending";
        EXPECT_EQ(form.PC->currentWidget(), form.TSG);
        EXPECT_TRUE(waitFormText().isNull()) << "the wait form is closed";
    }
}

// Here the values pass the import's own checks and the database turns the row down. The message
// must still name the line, give the database's reason and say how many rows were kept.
TEST_F(StdDevImportTest, ARowTheDatabaseRefusesStopsTheImportAndKeepsTheRowsBefore)
{
    const struct {
        const char* name;
        // The lines have no headings, so cells fill KODU and ADI in turn. A1 is already in the
        // table, and "K2" alone leaves ADI without a value.
        QString clipboard;
        QString line;
        QString reason; // a part of the database's reason
        QStringList rows;
    } cases[] = {
        {"duplicate key", "K1\tBir\r\nA1\tÇakışan\r\nK3\tÜç\r\n", "Satır 2: ", "KODU", {"A1|Merkez", "K1|Bir"}},
        {"NOT NULL", "K1\tBir\r\nK2\r\nK3\tÜç\r\n", "Satır 2: ", "ADI", {"A1|Merkez", "K1|Bir"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        env.run({"DELETE FROM KART WHERE KODU <> 'A1'"});
        env.prompter().dialogs.clear();
        FKart form;
        form.show();
        clipboard.value = c.clipboard;
        env.prompter().results = {Yes, No};
        form.action(QStringLiteral("AExceldenOku"))->trigger();
        EXPECT_EQ(test::rowsAsText(env.db(), "SELECT KODU, ADI FROM KART ORDER BY KODU"), c.rows);
        const QStringList errors = env.prompter().shownTexts(MessageKind::Error);
        ASSERT_EQ(errors.size(), 1) << "one message: the line and the reason";
        EXPECT_TRUE(errors[0].startsWith(c.line)) << errors[0].toStdString();
        EXPECT_TRUE(errors[0].endsWith("\n\n1 satır kaydedildi; bu satır ve sonrakiler aktarılmadı."));
        // Cuts the reason out of the message: the part after "Satır 2: " and before the first
        // blank line, which begins the sentence about the saved rows.
        const QString reason = errors[0].mid(c.line.size()).section(QStringLiteral("\n\n"), 0, 0);
        EXPECT_TRUE(reason.contains(c.reason)) << reason.toStdString();
        EXPECT_TRUE(form.tGrid->isBrowsing());
        EXPECT_EQ(form.tGrid->recordCount(), 2) << "the refused row is not left in the list";
        EXPECT_TRUE(form.tDBG->events.onPostError) << "the list's own post error handler is back";
    }
}

TEST_F(StdDevImportTest, TheWaitFormCountsTheLinesAndClosesBeforeTheError)
{
    // Takes the place of the environment's prompter in this test, so answers and dialogs are kept
    // here and not in env.prompter().
    WaitWatchingPrompter prompter;
    ScopedPrompter installed(prompter);
    FKart form;
    form.show();
    label(form);
    // The last line has no line break and must still be counted, which makes four lines with the
    // heading.
    clipboard.value = "KODU\tAdı\tRenk\r\nK1\tBir\tmavi\r\nK2\tİki\tsarı\r\nK3\tÜç\tyeşil";
    // In order: consent, headings, the heading line, K1, K2 and then No at K3, so K1 and K2 are
    // saved.
    prompter.results = {Yes, Yes, Yes, Yes, Yes, No};
    form.action(QStringLiteral("AExceldenOku"))->trigger();
    // One entry for each of the seven dialogs. The count shows lines already finished: the
    // question for K1 appears at 1/4, after the heading line. The last entry is empty because the
    // wait form closes before the cancel message.
    EXPECT_EQ(prompter.waitTexts,
              QStringList({"", "", "Excelden Veriler Okunuyor", "Excelden Satırlar Alınıyor 1/4",
                           "Excelden Satırlar Alınıyor 2/4", "Excelden Satırlar Alınıyor 3/4", ""}));
    EXPECT_EQ(prompter.shownTexts().last(), kCancelled);
    EXPECT_EQ(test::rowsAsText(env.db(), "SELECT KODU FROM KART ORDER BY KODU"), QStringList({"A1", "K1", "K2"}));
}

TEST_F(StdDevImportTest, NothingHappensWithoutConsentAndLinesAreSkippedWhileAddingIsOff)
{
    FKart form;
    form.show();
    clipboard.value = "K1\tBir\r\n";
    env.prompter().results = {No};
    // A No to the first question ends the import, so the second question never comes.
    form.ExceldenOku();
    EXPECT_EQ(env.prompter().shownTexts().size(), 1);

    // Leaves changing as the one kind of update allowed. UpdateRecordActions then carries this
    // over to the actions, and the disabled AEkle confirms that adding is off.
    form.tGrid->eAllowedUpdateKinds = TUpdateKinds(ukModify);
    form.UpdateRecordActions();
    ASSERT_FALSE(form.action(QStringLiteral("AEkle"))->isEnabled());
    env.prompter().results = {Yes, No};
    form.ExceldenOku();
    // The dialogs add up over both runs: one from the refused consent and two questions from this
    // run.
    EXPECT_EQ(env.prompter().shownTexts().size(), 3) << "no message per skipped line";
    EXPECT_EQ(env.count("SELECT COUNT(*) FROM KART"), 1);
}

TEST_F(StdDevImportTest, OnTheRecordPageTheRowsGoIntoTheRecordGrid)
{
    // NO counts up by itself, so sorting by it gives the order in which the rows were stored. KODU
    // is no key here, which lets both lines carry A1.
    env.run({"CREATE TABLE KARTSATIR (NO INTEGER PRIMARY KEY AUTOINCREMENT, KODU NVARCHAR(10), ACIKLAMA NVARCHAR(40))"});
    FKartSatir form;
    form.show();
    // Goes to the record page, and the page in front decides where the rows go. The unchanged
    // count of KART below shows that the list got none of them.
    form.RecordShow();
    ASSERT_TRUE(form.lines.isActive());
    clipboard.value = "KODU\tACIKLAMA\r\nA1\tbir\r\nA1\tiki\r\n";
    env.prompter().results = {Yes, Yes};
    form.action(QStringLiteral("AExceldenOku"))->trigger();
    EXPECT_EQ(test::rowsAsText(env.db(), "SELECT KODU, ACIKLAMA FROM KARTSATIR ORDER BY NO"),
              QStringList({"A1|bir", "A1|iki"}));
    EXPECT_EQ(env.count("SELECT COUNT(*) FROM KART"), 1);
    EXPECT_EQ(form.PC->currentWidget(), form.TSR);
    EXPECT_TRUE(form.lines.isBrowsing());
}

} // namespace
} // namespace velmora
