// The classic report workbench on a real local database file: the run (F2) and its refusals,
// the template (F3), the preview file (F4), the table structure, grid designs, grid editing,
// the grid's exports and print, and the English translation with its dictionary rows.

#include "core/data/TDDSet.h"
#include "core/feedback/ModalResult.h"
#include "core/rights/FormGlobals.h"
#include "core/ui/ReplaceAllQuery.h"
#include "platform/Errors.h"
#include "platform/IniFile.h"
#include "platform/grid/ui/GridPrinter.h"
#include "platform/grid/ui/GridView.h"
#include "reports/ReportContext.h"
#include "core/ui/FormRegistry.h"
#include "reports/classic/ui/ClassicReportForms.h"
#include "reports/classic/ui/TFFilitre.h"
#include "reports/classic/ui/TFRaporTas.h"
#include "core/ui/TFAlanSec.h"
#include "reports/text/TextLinesFile.h"
#include "support/FsdmTestEnvironment.h"
#include "support/ReportTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCheckBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTableView>
#include <QTimer>
#include <gtest/gtest.h>

namespace velmora::test {
namespace VELMORA_TEST_FILE {

// Drives the whole workbench form against a local database, with every outside contact replaced by
// a fake. A test puts text in the editor MM, calls a command of the form, then checks the result
// set, the grid, the files and the database. Answers to questions and file choices are queued in
// env.prompter() before the command that asks for them, dialogs are caught by the form's RunDialog
// hook, and time passes only when env.clock() is advanced. The fixture clears the shared report
// context before and after each test.
class WorkbenchTest : public ::testing::Test {
protected:
    WorkbenchTest()
    {
        // The context is shared by the whole process, so whatever an earlier test left in it has
        // to go before the form is built.
        ReportContext::reset();
        // This is the date of row B. Row A lies one day before it and row C one day after, so "=",
        // ">" and ">=" each select a different set of rows.
        services.programDate = QDate(2024, 3, 5);
        env.run({QStringLiteral("CREATE TABLE MAL (KODU NVARCHAR(10) PRIMARY KEY, ADI NVARCHAR(30), TUTAR FLOAT, D DATETIME)"),
                 QStringLiteral("INSERT INTO MAL VALUES ('A', 'Armut', 5, '2024-03-04 00:00:00')"),
                 QStringLiteral("INSERT INTO MAL VALUES ('B', 'Biber', 7.5, '2024-03-05 00:00:00')"),
                 QStringLiteral("INSERT INTO MAL VALUES ('C', NULL, 1, '2024-03-06 00:00:00')")});
        // Built last, when the tables and the program date are in place. The services are passed
        // as a pointer, so tests can still change them afterwards.
        form = std::make_unique<TFRaporTas>(nullptr, &services);
    }
    ~WorkbenchTest() override
    {
        // The form goes first, while the context and the services it uses still exist.
        form.reset();
        // The runner is global and the tests install lambdas that refer to their own locals; left
        // in place, it would call into variables that no longer exist.
        SetReplaceAllQueryRunner(nullptr);
        ReportContext::reset();
    }

    // Replaces the whole editor text, since the statement is taken from the editor's first line.
    void run(const QString& statement)
    {
        form->MM->setPlainText(statement);
        form->SQLCalistir();
    }
    // Needs a current result, because q() is dereferenced unchecked. It walks the set itself and
    // so leaves it at its end.
    QStringList column(const QString& field)
    {
        QStringList values;
        TDDSet& q = *form->q();
        for (q.first(); !q.eof(); q.next())
            values << q.fieldByName(field).asString();
        return values;
    }
    // Counts the log rows that a query writes; commands and refusals are expected to add none.
    int auditRows() { return env.count(QStringLiteral("SELECT COUNT(*) FROM LOG WHERE [TABLE]='SQL' AND ISLEM='UPDDEL'")); }
    QStringList visibleFields() const
    {
        QStringList fields;
        // The columns come in view order, not in statement order, so a moved column shows up here
        // at its new place.
        for (const GridColumn& c : form->DBG->columns())
            if (c.visible)
                fields << c.fieldName;
        return fields;
    }
    // The event loop in short slices until done() or a bounded number of them.
    static void runUntil(const std::function<bool()>& done)
    {
        // At most 40 slices of 5 ms, about 0.2 seconds. A condition that never holds therefore
        // ends the wait quietly, and the caller's own check has to report it.
        for (int slice = 0; slice < 40 && !done(); ++slice) {
            QEventLoop loop;
            QTimer::singleShot(5, &loop, &QEventLoop::quit);
            loop.exec();
        }
    }

    // Members are destroyed in reverse order, so the environment with its database outlives the
    // services and the form.
    FsdmTestEnvironment env;
    FakeReportServices services;
    std::unique_ptr<TFRaporTas> form;
};

TEST_F(WorkbenchTest, RunsTheFirstLineWithTheProgramDateOnTheLocalFile)
{
    const struct {
        const char* statement;
        const char* rows; // "error": the data layer's error
    } cases[] = {
        {"SELECT KODU FROM MAL WHERE D=BUGUN", "B"},
        {"SELECT KODU FROM MAL WHERE D>BUGUN", "C"},
        {"SELECT KODU FROM MAL WHERE D >= BUGUN ORDER BY KODU", "B,C"},
        {"SELECT KODU FROM MAL WHERE (D=BUGUN)", "B"},
        {"SELECT KODU FROM MAL WHERE D<BUGUN", "error"},
        {"SELECT KODU FROM MAL WHERE (BUGUN=D)", "error"},
        {"SELECT KODU FROM MAL WHERE DATEDIFF(d,D,'20240306')=1", "B"}, // the T-SQL interval, kept
    };
    for (const auto& c : cases) {
        const QString statement = QString::fromUtf8(c.statement);
        // The second line is layout text. If it reached the database, the statements would fail.
        form->MM->setPlainText(statement + QStringLiteral("\nlayout line"));
        QString rows;
        try {
            form->SQLCalistir();
            rows = column(QStringLiteral("KODU")).join(QLatin1Char(','));
        } catch (const AppError&) {
            // A failed run keeps the previous result, so reading the column here would give the
            // rows of the case before and hide the error.
            rows = QStringLiteral("error");
        }
        EXPECT_EQ(rows, QString::fromUtf8(c.rows)) << c.statement;
    }
}

TEST_F(WorkbenchTest, ServerDialectRunsBugunAsTheDayLiteral)
{
    // The form already exists, so the switch can have an effect only if it is read when a
    // statement runs.
    services.sqlServer = true;
    run(QStringLiteral("SELECT * FROM MAL WHERE D=BUGUN"));
    // The command text is checked because the rows alone do not show in which form the date was
    // sent. The rows still come from the local file.
    EXPECT_TRUE(form->q()->commandText().contains(QLatin1String("D='20240305'"))) << form->q()->commandText().toStdString();
    EXPECT_EQ(column(QStringLiteral("KODU")), QStringList{QStringLiteral("B")});
}

TEST_F(WorkbenchTest, RefusedStatementsRunNothing)
{
    // One row to lose: without it, the count below could not tell a refused DELETE from one that
    // was carried out.
    env.run({QStringLiteral("INSERT INTO FOLYOISL (FOLYONO) VALUES (1)")});
    for (const char* statement : {"delete from FOLYOISL", "UPDATE FOLYOISL SET FOLYONO=2", "SELECT * FROM CONFIG",
                                  "DELETE FROM [USER]"}) {
        form->MM->setPlainText(QString::fromUtf8(statement));
        try {
            form->SQLCalistir();
            // Reached only when nothing was thrown.
            ADD_FAILURE() << statement;
        } catch (const AppError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Bu tablolarla bu islemler yapilamaz"));
        }
    }
    // FOLYONO is still 1, so neither the DELETE nor the UPDATE got through.
    EXPECT_EQ(env.count(QStringLiteral("SELECT COUNT(*) FROM FOLYOISL WHERE FOLYONO=1")), 1);
    EXPECT_EQ(auditRows(), 0);
    EXPECT_EQ(form->q(), nullptr);
}

TEST_F(WorkbenchTest, OtherStatementsAreExecutedWithoutAnAuditRowAndQueriesWriteOne)
{
    // Starts at 0, so that the 1 read back proves that the UPDATE ran.
    env.run({QStringLiteral("CREATE TABLE X (A INT)"), QStringLiteral("INSERT INTO X VALUES (0)")});
    run(QStringLiteral("UPDATE X SET A=1"));
    EXPECT_EQ(env.count(QStringLiteral("SELECT A FROM X")), 1);
    EXPECT_TRUE(env.prompter().shownTexts().contains(QStringLiteral("İşlem Başarıyla Tamamlandı")));
    EXPECT_EQ(auditRows(), 0);

    env.run({QStringLiteral("INSERT INTO STOK (STOKID, KODU, ADI) VALUES (1, 'S1', 'Su')"),
             QStringLiteral("INSERT INTO STOK (STOKID, KODU, ADI) VALUES (2, 'S2', 'Soda')"),
             QStringLiteral("INSERT INTO STOK (STOKID, KODU, ADI) VALUES (3, 'S3', 'Çay')")});
    run(QStringLiteral("SELECT * FROM STOK"));
    EXPECT_EQ(auditRows(), 1);
    // The blank at the end shows that the prepared statement is logged, not the text as typed.
    EXPECT_EQ(env.text(QStringLiteral("SELECT DEGISIKLIK FROM LOG WHERE ISLEM='UPDDEL'")), QStringLiteral("SELECT * FROM STOK "));
    // No title was entered, so the form makes one from the table name.
    EXPECT_EQ(form->EBaslik->text(), QStringLiteral("STOK Listesi"));
    EXPECT_EQ(form->RCLABEL->text(), QStringLiteral(" Listelenen  : 3"));
    EXPECT_EQ(visibleFields(), QStringList({"STOKID", "KODU", "ADI", "TURU", "GGRUP"}));
}

TEST_F(WorkbenchTest, AFailingStatementKeepsTheLastResult)
{
    form->EBaslik->setText(QStringLiteral("Stok"));
    run(QStringLiteral("SELECT KODU, ADI FROM MAL"));
    // Kept to show that the very same set survives, not a new one with equal rows.
    TDDSet* last = form->q();
    EXPECT_THROW(run(QStringLiteral("SELECT NOSUCH FROM MAL")), AppError);
    EXPECT_EQ(form->q(), last);
    EXPECT_TRUE(last->isActive());
    EXPECT_EQ(form->DBG->dataSet(), last);
    EXPECT_EQ(form->RCLABEL->text(), QStringLiteral(" Listelenen  : 3"));
    // The wait cursor has to be taken back on the error path too; an override left behind would
    // stay on the whole application.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(WorkbenchTest, ATimeOutThatIsNoNumberIsAnError)
{
    services.config.insert(QStringLiteral("Raporlar|Zaman Asimi Suresi"), QStringLiteral("beş"));
    try {
        run(QStringLiteral("SELECT * FROM MAL"));
        ADD_FAILURE();
    } catch (const AppError& e) {
        // The message quotes the setting as it was read, which lets the user find the wrong entry.
        EXPECT_EQ(e.message(), QStringLiteral("'beş' is not a valid integer value"));
    }
    // The time-out is evaluated before a result is taken over, so a bad setting leaves the form
    // without a query.
    EXPECT_EQ(form->q(), nullptr);
}

TEST_F(WorkbenchTest, TemplateNeedsARunAndAsksBeforeASecondOne)
{
    form->MM->setPlainText(QStringLiteral("SELECT KODU, TUTAR FROM MAL"));
    try {
        // A typed statement is not enough: the template is built from the result's fields and the
        // grid's columns, which exist only after a run.
        form->SablonOlustur();
        ADD_FAILURE();
    } catch (const AppError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Önce SQL i Yazıp, Çalıştırmalısınız."));
    }
    form->SQLCalistir();
    // The widths have to be set before the template is made, as they decide how long the fields
    // become. KODU at 64 gets two blanks of padding; TUTAR at 200 gets far more, along with the
    // marks of a numeric field.
    form->DBG->column(QStringLiteral("KODU"))->width = 64;
    form->DBG->column(QStringLiteral("TUTAR"))->width = 200;
    form->SablonOlustur();
    const QStringList once = form->MM->toPlainText().split(QLatin1Char('\n'));
    ASSERT_EQ(once.size(), 13);
    EXPECT_EQ(once.at(12), QStringLiteral("{ [KODU  ] [$TUTAR:N          ]}"));
    // The first template follows a bare statement, so there is no earlier design to lose and
    // nothing is asked.
    EXPECT_TRUE(env.prompter().dialogs.empty());

    // Used up in order: the No leaves the editor as it was, and the Ok goes with the second
    // attempt.
    env.prompter().results = {ModalResult::No, ModalResult::Ok};
    form->SablonOlustur();
    EXPECT_EQ(form->MM->toPlainText().split(QLatin1Char('\n')), once);
    form->SablonOlustur();
    // Agreeing does not replace the earlier design. The text now holds the heading twice, once for
    // each template.
    EXPECT_EQ(form->MM->toPlainText().count(QStringLiteral("Velmora")), 2);
    EXPECT_EQ(env.prompter().shownTexts(),
              QStringList(2, QStringLiteral("Önceki Tasarım Silinmemiş ; Emin misiniz ?  ")));
}

TEST_F(WorkbenchTest, PreviewWithoutAUserWritesTheFileRapor)
{
    // The preview file is named after the user, so an empty name needs a substitute. That
    // substitute is also stored as the user, as checked below.
    env.fsdm().User.clear();
    form->MM->setPlainText(QStringLiteral("SELECT * FROM MAL\n0\n  Stok Listesi"));
    QString opened;
    // Stands in for showing the dialog. The name is copied out here because the dialog need not
    // exist once RaporGoster() returns, and Cancel ends the preview without a report.
    form->RunDialog = [&](QDialog& dialog) {
        opened = static_cast<TFFilitre&>(dialog).RaporAdi;
        return ModalResult::Cancel;
    };
    form->RaporGoster();
    EXPECT_EQ(opened, QStringLiteral("Rapor"));
    EXPECT_EQ(env.fsdm().User, QStringLiteral("Rapor"));
    QStringList saved;
    // The editor text is saved whole before the dialog opens, so the file exists although the
    // dialog was cancelled.
    ASSERT_TRUE(TextLinesFile::load(env.folder().filePath(QStringLiteral("RPR/Rapor")), &saved));
    EXPECT_EQ(saved, QStringList({"SELECT * FROM MAL", "0", "  Stok Listesi"}));

    env.fsdm().User = QStringLiteral("RESEPSIYON1");
    form->RaporGoster();
    // The file name is cut to 8 characters: RESEPSIYON1 becomes RESEPSIY.
    EXPECT_EQ(opened, QStringLiteral("RESEPSIY"));
}

TEST_F(WorkbenchTest, TableStructureListsTheFieldsWithTheirTypeNames)
{
    env.run({QStringLiteral("CREATE TABLE KASA (KODU varchar(10), ADI varchar(30), TUTAR float)")});
    form->tableCB->setCurrentText(QStringLiteral("KASA"));
    // The command asks before it writes its listing over the editor text; this is the agreement.
    env.prompter().results = {ModalResult::Ok};
    form->TabloYapisi();
    EXPECT_EQ(form->MM->toPlainText().split(QLatin1Char('\n')),
              QStringList({"KASA", "", "", "Field Name          Field Type ", "---------------     ------------",
                           "KODU            :  String(10)", "ADI             :  String(30)",
                           "TUTAR           :  Float"}));
    EXPECT_THROW(form->SablonOlustur(), AppError); // the grid is detached
}

TEST_F(WorkbenchTest, TableBoxListsTheTablesOfTheDatabase)
{
    // The box is filled on request, from the database as it is at that moment, so the fixture's
    // own table MAL appears beside the environment's.
    form->TablolariDoldur();
    EXPECT_GE(form->tableCB->findText(QStringLiteral("MAL")), 0);
    EXPECT_GE(form->tableCB->findText(QStringLiteral("FOLYOISL")), 0);
    EXPECT_EQ(form->tableCB->findText(QStringLiteral("sqlite_"), Qt::MatchStartsWith), -1);
}

TEST_F(WorkbenchTest, GridDesignKeepsTheStatementAndTheColumns)
{
    run(QStringLiteral("SELECT KODU, ADI, TUTAR FROM MAL"));
    form->DBG->column(QStringLiteral("TUTAR"))->visible = false;
    // Setting the flag on a column does not reach the view by itself; the grid has to be told.
    form->DBG->columnsChanged();
    form->DBG->moveColumn(QStringLiteral("ADI"), 0);
    // The title doubles as the file name of the design.
    form->EBaslik->setText(QStringLiteral("Kasa"));
    env.prompter().results = {ModalResult::Ok};
    form->GridTasarimKaydet();
    const QString path = env.folder().filePath(QStringLiteral("RprX/Kasa"));
    EXPECT_EQ(IniFile(path).readString(QStringLiteral("Rapor Tasarim"), QStringLiteral("SQL")),
              QStringLiteral("SELECT KODU, ADI, TUTAR FROM MAL"));

    // A fresh form is swapped in and the old one destroyed, so the statement, columns and title
    // checked below can come only from the file.
    auto other = std::make_unique<TFRaporTas>(nullptr, &services);
    form.swap(other);
    other.reset();
    env.prompter().fileNames = {path};
    // Opening a design also runs its statement. The three rows are there without a call to
    // SQLCalistir().
    form->GridTasarimAc();
    EXPECT_EQ(form->MM->toPlainText(), QStringLiteral("SELECT KODU, ADI, TUTAR FROM MAL"));
    EXPECT_EQ(form->q()->recordCount(), 3);
    // ADI was moved to the front and TUTAR hidden, so order and visibility both come back from the
    // file.
    EXPECT_EQ(visibleFields(), QStringList({"ADI", "KODU"}));
    EXPECT_EQ(form->EBaslik->text(), QStringLiteral("Kasa"));
}

TEST_F(WorkbenchTest, GridDesignNeedsATitleAndADesignWithoutStatementFails)
{
    run(QStringLiteral("SELECT KODU FROM MAL"));
    form->EBaslik->clear();
    // A missing title is answered with a message and not an exception, unlike the design without a
    // statement below.
    form->GridTasarimKaydet();
    EXPECT_EQ(env.prompter().shownTexts(), QStringList{QStringLiteral("Lütfen Rapor Adını/Başlığını Giriniz")});
    EXPECT_FALSE(QDir(env.folder().filePath(QStringLiteral("RprX"))).exists(QStringLiteral("Kasa")));

    // A design with grid settings but no statement, so there is nothing to run.
    env.folder().writeFile(QStringLiteral("RprX/Bos"), "[DBG]\r\nShowFooter=1\r\n");
    env.prompter().fileNames = {env.folder().filePath(QStringLiteral("RprX/Bos"))};
    EXPECT_ANY_THROW(form->GridTasarimAc());
    // The statement run at the start is gone: the editor takes over the design's missing statement
    // before the failure shows.
    EXPECT_TRUE(form->MM->toPlainText().isEmpty());
}

TEST_F(WorkbenchTest, GridEditingNeedsLevelSevenAndThePassword)
{
    // The level is a global of the program, so the old value is remembered and put back at the end
    // for the tests that follow.
    const int savedLevel = UserLevel;
    run(QStringLiteral("SELECT KODU, ADI FROM MAL"));
    auto* editing = form->findChild<QAction*>(QStringLiteral("AListeDegisiklik"));
    UserLevel = 6;
    try {
        form->ListeDegisiklik();
        ADD_FAILURE();
    } catch (const AppError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Yetki Seviyeni Yetersiz !"));
    }
    // A refusal has to leave the action unchecked as well, or the menu would show editing as on
    // while the grid stays locked.
    EXPECT_FALSE(editing->isChecked());
    EXPECT_EQ(form->DBG->table()->editTriggers(), QAbstractItemView::NoEditTriggers);
    UserLevel = 7;
    form->ListeDegisiklik();
    EXPECT_TRUE(editing->isChecked());
    EXPECT_NE(form->DBG->table()->editTriggers(), QAbstractItemView::NoEditTriggers);
    // An edit in the grid goes to the table through the query.
    QAbstractItemModel* model = form->DBG->table()->model();
    const int adi = form->DBG->columnIndex(QStringLiteral("ADI"));
    QModelIndex cell;
    // The row is looked up by its key, because the statement has no ORDER BY and the position of B
    // is not guaranteed.
    for (int row = 0; row < model->rowCount() && !cell.isValid(); ++row)
        if (model->index(row, form->DBG->columnIndex(QStringLiteral("KODU"))).data().toString() == QLatin1String("B"))
            cell = model->index(row, adi);
    ASSERT_TRUE(cell.isValid());
    EXPECT_TRUE(model->setData(cell, QStringLiteral("Biber Salçası")));
    // Read through the environment and not through the form, so it proves that the change reached
    // the table and not just the grid.
    EXPECT_EQ(env.text(QStringLiteral("SELECT ADI FROM MAL WHERE KODU='B'")), QStringLiteral("Biber Salçası"));
    UserLevel = savedLevel;
}

TEST_F(WorkbenchTest, HtmlExportHoldsTheVisibleColumnsInViewOrderAndOpensASecondLater)
{
    run(QStringLiteral("SELECT KODU, ADI, TUTAR FROM MAL ORDER BY KODU"));
    // KODU is hidden and TUTAR moved to the front, which leaves TUTAR, ADI as the expected
    // heading.
    form->DBG->column(QStringLiteral("KODU"))->visible = false;
    form->DBG->columnsChanged();
    form->DBG->moveColumn(QStringLiteral("TUTAR"), 0);
    form->ListeyiHtmlGonder();
    // The blank before the extension belongs to the name: it matches the window title "Rapor
    // Tasarim ", which ends in one.
    const QString path = env.folder().filePath(QStringLiteral("Rapor Tasarim .html"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(html.contains(QLatin1String("<tr><th>TUTAR</th><th>ADI</th></tr>"))) << html.toStdString();
    // "A" is a whole cell of the hidden KODU column; with the brackets around it, the check cannot
    // hit the A of "Armut".
    EXPECT_FALSE(html.contains(QLatin1String(">A<")));
    EXPECT_TRUE(services.openedFiles.isEmpty());

    // One millisecond short of a second. The event loop then runs for its full bounded time, so a
    // file opened too early would be noticed.
    env.clock().advance(999);
    runUntil([] { return false; });
    EXPECT_TRUE(services.openedFiles.isEmpty());
    env.clock().advance(1);
    runUntil([&] { return !services.openedFiles.isEmpty(); });
    EXPECT_EQ(services.openedFiles, QStringList{path});
}

TEST_F(WorkbenchTest, AWorkbookThatNoProgramOpensIsSaidWithItsPath)
{
    run(QStringLiteral("SELECT KODU FROM MAL"));
    // The fake now reports that no program could open the file, but it still records the attempt,
    // which is why openedFiles holds the path below.
    services.opens = false;
    form->ListeyiExceleGonder();
    const QString path = env.folder().filePath(QStringLiteral("Rapor Tasarim .xlsx"));
    EXPECT_TRUE(QFileInfo::exists(path));
    env.clock().advance(1000);
    // Waits for the message and not for the attempt, since the message can come only after the
    // opening has failed.
    runUntil([&] { return !services.messages.isEmpty(); });
    EXPECT_EQ(services.openedFiles, QStringList{path});
    EXPECT_EQ(services.messages, QStringList{QStringLiteral("Dosya açılamadı: ") + QDir::toNativeSeparators(path)});
}

TEST_F(WorkbenchTest, TheGridShowsATimeOfDayAloneAndBooleansInTurkish)
{
    // 1899-12-30 is day zero of the date type used by Delphi and OLE, so these values stand for a
    // time with no date. Shown in full they would carry a meaningless day.
    env.run({QStringLiteral("CREATE TABLE CAGRI (NO INT, SAAT DATETIME, AKTARILDI BIT)"),
             QStringLiteral("INSERT INTO CAGRI VALUES (1, '1899-12-30 04:25:41', 1)"),
             QStringLiteral("INSERT INTO CAGRI VALUES (2, '1899-12-30 08:00:01', 0)")});
    run(QStringLiteral("SELECT NO, SAAT, AKTARILDI FROM CAGRI ORDER BY NO"));
    // The grid has to be laid out before its column widths can be compared with the width of the
    // text.
    form->show();
    QTableView* table = form->DBG->table();
    QStringList shown;
    for (int row = 0; row < 2; ++row) {
        for (const char* field : {"SAAT", "AKTARILDI"}) {
            const QModelIndex cell = table->model()->index(row, form->DBG->columnIndex(QString::fromLatin1(field)));
            shown << cell.data().toString();
            // The whole text fits its column: no "30.12.18…".
            EXPECT_GE(table->columnWidth(cell.column()),
                      table->fontMetrics().horizontalAdvance(cell.data().toString()))
                << field;
        }
    }
    // Collected row by row, the time before the flag: 1 is shown as Evet and 0 as Hayır.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("04:25:41"), QStringLiteral("Evet"), QStringLiteral("08:00:01"),
                                  QStringLiteral("Hayır")}));
}

TEST_F(WorkbenchTest, ExportThatCannotBeWrittenNamesThePathAndLeavesNoFile)
{
    run(QStringLiteral("SELECT KODU FROM MAL"));
    // A folder where the workbook would go.
    const QString path = env.folder().filePath(QStringLiteral("Rapor Tasarim .xlsx"));
    // A folder of that name makes the write fail whatever rights the test runs with, which a
    // read-only file would not ensure.
    ASSERT_TRUE(QDir().mkpath(path));
    try {
        form->ListeyiExceleGonder();
        ADD_FAILURE();
    } catch (const AppError& e) {
        EXPECT_TRUE(e.message().contains(path)) << e.message().toStdString();
    }
    // After a failed export nothing may wait to be opened, or a second later the user would get
    // another error about the same file.
    EXPECT_TRUE(form->pendingDocument().isEmpty());
    // The pattern would also find a half-written or temporary file beside the target; the one
    // entry expected is the folder made above.
    const QStringList left = QDir(env.folder().path()).entryList({QStringLiteral("Rapor Tasarim*")});
    EXPECT_EQ(left, QStringList{QStringLiteral("Rapor Tasarim .xlsx")});
}

TEST_F(WorkbenchTest, PrintedTableHoldsTheVisibleColumnsInViewOrderUnderTheTitleOnEveryPage)
{
    QStringList rows;
    // Three-digit numbers, K000 to K149, keep the text order equal to the number order. Together
    // with the fixture's rows this makes 153, enough for more than one page.
    for (int i = 0; i < 150; ++i)
        rows << QStringLiteral("INSERT INTO MAL VALUES ('K%1', 'Urun %1', %1, NULL)").arg(i, 3, 10, QLatin1Char('0'));
    env.run(rows);
    run(QStringLiteral("SELECT KODU, ADI, TUTAR FROM MAL ORDER BY KODU"));
    form->DBG->column(QStringLiteral("ADI"))->visible = false;
    form->DBG->columnsChanged();
    form->DBG->moveColumn(QStringLiteral("TUTAR"), 0);
    form->EBaslik->setText(QStringLiteral("Kasa Dokumu"));
    const QString pdf = env.folder().filePath(QStringLiteral("grid.pdf"));
    // Takes the place of the preview window and writes the same printout to a PDF, whose text can
    // be examined.
    form->Preview = [&](GridPrinter& printer) { printer.exportPdf(pdf); };
    form->Yazdir();

    QProcess text;
    // Needs the pdftotext tool on the search path. The option -layout keeps columns side by side,
    // and the final "-" sends the text to standard output.
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(30000));
    // pdftotext ends each page with a form feed, so splitting there gives the pages; blank remains
    // are dropped next.
    QStringList pages = QString::fromUtf8(text.readAllStandardOutput()).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    pages.removeIf([](const QString& page) { return page.trimmed().isEmpty(); });
    // With a single page the checks for a repeated title and heading would prove nothing.
    ASSERT_GE(pages.size(), 2);
    for (const QString& page : pages) {
        EXPECT_EQ(page.count(QLatin1String("Kasa Dokumu")), 1) << page.left(300).toStdString();
        // The title stands above the column headings, so it comes earlier in the page's text.
        EXPECT_LT(page.indexOf(QLatin1String("Kasa Dokumu")), page.indexOf(QLatin1String("TUTAR")));
        EXPECT_TRUE(page.contains(QRegularExpression(QStringLiteral("TUTAR\\s+KODU"))));
        // "Urun" occurs in the values of ADI alone, so finding it would mean that the hidden
        // column was printed.
        EXPECT_FALSE(page.contains(QLatin1String("Urun")));
    }
}

TEST_F(WorkbenchTest, TranslationWritesTheLayoutAndTheDictionary)
{
    form->MM->setPlainText(QStringLiteral("SELECT KODU, ADI FROM MAL\n\n\n    Stok Listesi\n\n Kodu       Adı\n"
                                          " ---------- ----\n{[KODU    ] [AD]}"));
    const QHash<QString, QString> answers = {{QStringLiteral("Kodu"), QStringLiteral("Code")},
                                             {QStringLiteral("Adı"), QStringLiteral("Name")},
                                             {QStringLiteral("Stok Listesi"), QStringLiteral("Stock List")}};
    QStringList prompts;
    // Answers the translation dialog without showing it. The prompt is trimmed before the lookup
    // because its text may carry blanks; a prompt not in the table gets an empty answer.
    SetReplaceAllQueryRunner([&](ReplaceAllQueryDialog& dialog) {
        prompts << dialog.promptLabel()->text();
        dialog.edit()->setText(answers.value(dialog.promptLabel()->text().trimmed()));
        return int(QDialog::Accepted);
    });
    form->DilDegistir();
    const QStringList layout = form->MM->toPlainText().split(QLatin1Char('\n'));
    // "Stock List" is two characters shorter than "Stok Listesi", and the two blanks after it make
    // up the difference.
    EXPECT_EQ(layout.at(3), QStringLiteral("        Stock List  "));
    // "Name" is cut to "Nam", as "Adı" takes up three characters. Without the cut, a longer word
    // would push the rest of a line out of its columns.
    EXPECT_EQ(layout.at(5), QStringLiteral(" Code       Nam"));
    // One question for each text: the title and the two headings.
    EXPECT_EQ(prompts.size(), 3);
    EXPECT_EQ(env.text(QStringLiteral("SELECT D.TRANSLATION FROM LANGSENT S JOIN LANGSENTD D ON D.LANGSENTID = S.LANGSENTID "
                                      "WHERE S.LANGSENT = 'KODU' AND D.LANGCODE = 'EN' AND D.TRANSLATED = 1")),
              QStringLiteral("Code"));
    // The keys are filed in upper case with the plain letter I, so "Listesi" is found as LISTESI
    // and not with the dotted Turkish capital.
    EXPECT_EQ(env.count(QStringLiteral("SELECT COUNT(*) FROM LANGSENT WHERE LANGSENT IN ('ADI', 'STOK LISTESI')")), 2);

    // Asked again, the dictionary suggests what was filed; the row is changed, not doubled.
    QString suggested;
    SetReplaceAllQueryRunner([&](ReplaceAllQueryDialog& dialog) {
        // Read before the new answer overwrites it; this is what the dialog offered by itself.
        suggested = dialog.edit()->text();
        dialog.edit()->setText(QStringLiteral("Item"));
        return int(QDialog::Accepted);
    });
    EXPECT_EQ(form->TranslateLayoutText(QStringLiteral("Kodu")), QStringLiteral("Item"));
    EXPECT_EQ(suggested, QStringLiteral("Code"));
    EXPECT_EQ(env.count(QStringLiteral("SELECT COUNT(*) FROM LANGSENTD D JOIN LANGSENT S ON D.LANGSENTID = S.LANGSENTID "
                                       "WHERE S.LANGSENT = 'KODU'")),
              1);
}

TEST_F(WorkbenchTest, XmlOfTheResultGoesBesideTheProgram)
{
    run(QStringLiteral("SELECT KODU, ADI FROM MAL ORDER BY KODU"));
    form->XmlKaydet();
    QFile file(env.folder().filePath(QStringLiteral("Rapor.XML")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray xml = file.readAll();
    // ADI is NULL in row C, and a NULL field is left out of the row element, so KODU stands there
    // alone.
    EXPECT_TRUE(xml.contains("<z:row KODU=\"C\"/>")) << xml.toStdString();
}

TEST_F(WorkbenchTest, ShowTakesTheEditorFontOfThePrinterSettings)
{
    const struct {
        const char* size;
        int points;
    } cases[] = {{"12", 12}, {"", 9}, {"on iki", 9}};
    for (const auto& c : cases) {
        services.pcConfig.insert(QStringLiteral("Printer|Ekran Çıktı Font Adı"), QStringLiteral("DejaVu Sans Mono"));
        services.pcConfig.insert(QStringLiteral("Printer|Ekran Çıktı Font Büyüklüğü"), QString::fromUtf8(c.size));
        // A new form for each size, because the font is taken from the settings when the form is
        // shown.
        TFRaporTas shown(nullptr, &services);
        shown.show();
        EXPECT_EQ(shown.MM->font().family(), QStringLiteral("DejaVu Sans Mono"));
        EXPECT_EQ(shown.MM->font().pointSize(), c.points) << c.size;
        EXPECT_TRUE(shown.windowState() & Qt::WindowMaximized);
        // done() ends the dialog without the question that close() asks, so no answer has to be
        // queued.
        shown.done(ModalResult::Cancel);
    }
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Rapor Tasarim "));

    // "Font Degistir" keeps the chosen font for the next show; a cancelled dialog keeps all.
    form->ChooseFont = [](const QFont&) -> std::optional<QFont> { return QFont(QStringLiteral("Liberation Mono"), 11); };
    form->FontDegistir();
    EXPECT_EQ(services.pcConfig.value(QStringLiteral("Printer|Ekran Çıktı Font Adı")), QStringLiteral("Liberation Mono"));
    EXPECT_EQ(services.pcConfig.value(QStringLiteral("Printer|Ekran Çıktı Font Büyüklüğü")), QStringLiteral("11"));
    form->ChooseFont = [](const QFont&) -> std::optional<QFont> { return std::nullopt; };
    form->FontDegistir();
    // The cancelled choice left the font set just before, 11 points, untouched.
    EXPECT_EQ(form->MM->font().pointSize(), 11);
}

TEST_F(WorkbenchTest, OnlyTheCloseButtonAsksBeforeTheEditorIsLost)
{
    form->show();
    form->MM->setPlainText(QStringLiteral("SELECT * FROM MAL"));
    // Escape normally rejects a QDialog. The key is sent to the editor, where a user would press
    // it, and must not close the form with unsaved text in it.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(form->MM, &escape);
    EXPECT_TRUE(form->isVisible());

    // One answer for each close(): the first keeps the form open and the second lets it go.
    env.prompter().results = {ModalResult::No, ModalResult::Ok};
    form->close();
    EXPECT_TRUE(form->isVisible());
    form->close();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(env.prompter().shownTexts(),
              QStringList(2, QStringLiteral("Kapatılınca Kaydetmediğiniz Değişiklikler Kaybolacaktır  ; Emin misiniz ?")));

    form->show();
    // The menu action closes without asking, so the number of questions stays at two.
    form->findChild<QAction*>(QStringLiteral("AKapat"))->trigger();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(env.prompter().shownTexts().size(), 2);
}

TEST_F(WorkbenchTest, ReportFilesAreOpenedAndSavedWhole)
{
    // The file is in the single-byte Turkish code page, where \xdd and \xfe are İ and ş. Opening
    // it has to decode them and turn the CR LF line ends into plain breaks, with no empty line at
    // the end.
    env.folder().writeFile(QStringLiteral("Rpr/KASA.RPR"), "SELECT * FROM MAL\r\n3\r\n  Kasa \xdd\xfelemleri\r\n");
    env.prompter().fileNames = {env.folder().filePath(QStringLiteral("Rpr/KASA.RPR"))};
    form->RaporSec();
    EXPECT_EQ(form->MM->toPlainText(), QStringLiteral("SELECT * FROM MAL\n3\n  Kasa İşlemleri"));
    EXPECT_EQ(form->MM->font().family(), QStringLiteral("Lucida Console"));

    form->MM->appendPlainText(QStringLiteral("{[KODU]}"));
    const QString saved = env.folder().filePath(QStringLiteral("Rpr/KASA2.RPR"));
    env.prompter().fileNames = {saved};
    form->RaporKaydet();
    // The save dialog proposes the file that was opened, although another name is chosen here.
    EXPECT_EQ(env.prompter().asked.back().prompt, env.folder().filePath(QStringLiteral("Rpr/KASA.RPR")));
    QStringList lines;
    // Loaded with the same class that reads reports, so the Turkish letters have to survive the
    // way out and back.
    ASSERT_TRUE(TextLinesFile::load(saved, &lines));
    EXPECT_EQ(lines, QStringList({"SELECT * FROM MAL", "3", "  Kasa İşlemleri", "{[KODU]}"}));
}

TEST_F(WorkbenchTest, StatementWizardRunsTheStepsTheUserAgreesTo)
{
    // The wizard accepts only a table that is in the box's list, so the list has to be filled
    // first.
    form->TablolariDoldur();
    form->tableCB->setCurrentText(QStringLiteral("MAL"));
    // Plays the part of the field chooser: it checks that this dialog was really opened, then
    // writes the first line as a user's choice would and accepts.
    form->RunDialog = [&](QDialog& dialog) {
        EXPECT_NE(qobject_cast<TFAlanSec*>(&dialog), nullptr);
        form->replaceFirstSqlLine(QStringLiteral("SELECT KODU,TUTAR FROM MAL WHERE 1=1 "));
        return ModalResult::Ok;
    };
    // Two steps are agreed to and the next is declined. What remains is a result with three rows
    // and the 13 lines of a template.
    env.prompter().results = {ModalResult::Ok, ModalResult::Ok, ModalResult::No};
    form->SQLOlustur();
    EXPECT_EQ(form->q()->recordCount(), 3);
    const QStringList lines = form->MM->toPlainText().split(QLatin1Char('\n'));
    EXPECT_EQ(lines.size(), 13);
    EXPECT_EQ(env.prompter().shownTexts().last(),
              QStringLiteral("Gerekli Değişiklikleri Yaptıktan Sonra Tasarımı Kaydetmeyi Unutmayınız"));

    // With text in the editor it asks first; a no leaves everything.
    env.prompter().results = {ModalResult::No};
    form->SQLOlustur();
    EXPECT_EQ(form->MM->toPlainText().split(QLatin1Char('\n')), lines);
    // A table that is not in the list: nothing.
    form->tableCB->setCurrentText(QStringLiteral("YOKTABLO"));
    form->SQLOlustur();
    EXPECT_EQ(form->MM->toPlainText().split(QLatin1Char('\n')), lines);
}

TEST_F(WorkbenchTest, ChoosingFieldsNeedsATableOfTheBoxAndLeavesTheResultWithoutOne)
{
    run(QStringLiteral("SELECT KODU, ADI FROM MAL"));
    // Counts how often the chooser opens; the refused cases below must leave it at 1.
    int chooserRuns = 0;
    form->RunDialog = [&](QDialog&) {
        ++chooserRuns;
        return ModalResult::Cancel;
    };
    // The name is matched without regard to case, so "mal" finds MAL.
    form->tableCB->setCurrentText(QStringLiteral("mal")); // typed, the box not yet dropped down
    form->AlanlariSec();
    EXPECT_EQ(chooserRuns, 1);
    for (const QString& table : {QString(), QStringLiteral("YOKTABLO")}) {
        form->tableCB->setCurrentText(table);
        form->AlanlariSec();
        EXPECT_EQ(chooserRuns, 1) << table.toStdString();
        EXPECT_EQ(env.prompter().shownTexts().last(),
                  QStringLiteral("Alanları seçmek için önce tablo kutusundan bir tablo seçiniz."));
        // Reads through the result once more: a refused choice must leave the query open and its
        // rows in place.
        EXPECT_EQ(column(QStringLiteral("KODU")), QStringList({"A", "B", "C"}));
    }
}

TEST_F(WorkbenchTest, VelmoraExcelTakesTheVisibleColumnsAndShowsEveryFieldAgain)
{
    run(QStringLiteral("SELECT KODU, ADI, TUTAR FROM MAL"));
    form->DBG->column(QStringLiteral("ADI"))->visible = false;
    form->DBG->columnsChanged();
    form->VelmoraExcel();
    // This export opens its file at once; the clock is not advanced, unlike with the other
    // exports.
    ASSERT_EQ(services.openedFiles.size(), 1);
    EXPECT_TRUE(services.openedFiles.front().endsWith(QLatin1String(".xlsx")));
    // ADI is hidden in the grid, yet its field has to be visible again, because the export hides
    // fields of the query for a while and must undo that.
    for (int f = 0; f < form->q()->fieldCount(); ++f)
        EXPECT_TRUE(form->q()->field(f).isVisible()) << f;
    // Zero means that each start of the wait cursor was matched by an end.
    EXPECT_EQ(services.waitCursor, 0);
}

TEST_F(WorkbenchTest, OpenedByClassNameAsTheLogAndTheQueryFormOpenIt)
{
    InstallClassicReportForms();
    env.folder().writeFile(QStringLiteral("RPR/KASA.RPR"), "SELECT * FROM MAL\r\n0\r\nKasa\r\n");
    // The registry hands over a bare pointer, so the test takes ownership of it.
    std::unique_ptr<QDialog> opened(FormRegistry::create(QStringLiteral("TFRaporTas")));
    EXPECT_EQ(opened->objectName(), QStringLiteral("FRaporTas"));
    // The fixture's own form exists as well; the global pointer has to name the one created
    // through the registry.
    EXPECT_EQ(FRaporTas.data(), opened.get());
    // Set before show(), which is when the form loads the file named here.
    opened->setProperty("ReportFilePath", env.folder().filePath(QStringLiteral("RPR/KASA.RPR")));
    opened->show();
    EXPECT_EQ(opened->findChild<QPlainTextEdit*>(QStringLiteral("MM"))->toPlainText(),
              QStringLiteral("SELECT * FROM MAL\n0\nKasa"));
    opened->reject();
    // Destroyed before its class is taken out of the registry.
    opened.reset();
    // The registry is shared by the whole process, so the names registered above are removed again
    // for the tests that follow.
    for (const char* name : {"TFFilitre", "TFRaporTas", "TFLCTuru", "TFRPFSec"})
        FormRegistry::unregisterClass(QLatin1String(name));
}

} // namespace
} // namespace velmora::test
