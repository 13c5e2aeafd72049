// The classic report query form on a real local database file: reading a report, running it
// into the outputs of each choice, the time-out, value stepping, the group rewrite.

#include "core/data/StatementTimeout.h"
#include "core/data/TDDSet.h"
#include "core/data/TVelmoraDB.h"
#include "core/datamodule/DataModuleGlobals.h"
#include "core/datamodule/SqlHelpers.h"
#include "core/feedback/ModalResult.h"
#include "core/util/ProgramFolders.h"
#include "platform/Errors.h"
#include "platform/ClockTimer.h"
#include "platform/FormatSettings.h"
#include "reports/CoreReportServices.h"
#include "reports/ReportContext.h"
#include "reports/band/TFFastReport3.h"
#include "reports/classic/ui/TFFilitre.h"
#include "reports/classic/ui/TFGrafik.h"
#include "reports/text/TextLinesFile.h"
#include "support/FsdmTestEnvironment.h"
#include "support/ReportTestSupport.h"
#include "support/Settle.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <gtest/gtest.h>

namespace velmora::test {
namespace VELMORA_TEST_FILE {

// Drives the report query form against a real local database with three rows. A test writes a
// report into RPR and calls open(), which builds the form, puts recorders in place of its outputs
// and reads the report; Raporla() then runs the statement and hands the result to the output of
// the current choice. The recorders append to calls, which the tests compare. Settings come from
// the fake services, and time comes from the environment's clock, which the tests move themselves.
// ReportContext, UserFolder and ListOutputType are global, so the fixture puts them back after
// each test.
class ClassicReportQueryTest : public ::testing::Test {
protected:
    ClassicReportQueryTest()
    {
        // The context is shared by the whole process, so it is cleared before the test as well as
        // after it.
        ReportContext::reset();
        // A fixed day keeps date stepping and the dates in the tests predictable.
        env.clock().setNow(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
        // The amounts 5, 7, 1 are in no sorted order, so a list of values shows the row order too.
        // Sorting by KODU or by ADI gives the same rows, A, B, C.
        env.run({QStringLiteral("CREATE TABLE URUN (KODU NVARCHAR(10), ADI NVARCHAR(30), TUTAR FLOAT, TARIH DATETIME)"),
                 QStringLiteral("INSERT INTO URUN VALUES ('A', 'Armut', 5, '2024-03-01 00:00:00')"),
                 QStringLiteral("INSERT INTO URUN VALUES ('B', 'Biber', 7, '2024-03-02 00:00:00')"),
                 QStringLiteral("INSERT INTO URUN VALUES ('C', 'Ceviz', 1, '2024-03-04 00:00:00')")});
        // Kept for the destructor, because the next line points the global into this test's own
        // folder, where the workbook test expects its file.
        savedUserFolder = UserFolder;
        UserFolder = env.folder().filePath(QStringLiteral("Users/ADMIN"));
        QDir().mkpath(UserFolder);
    }
    ~ClassicReportQueryTest() override
    {
        UserFolder = savedUserFolder;
        // A run can leave its output choice in this global, and the next test must not inherit it.
        ListOutputType = 0;
        ReportContext::reset();
    }

    void writeReport(const QString& name, const QStringList& lines)
    {
        const QString path = env.folder().filePath(QStringLiteral("RPR/") + name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        // ASSERT_TRUE needs a function returning void and leaves just this helper; the calling
        // test goes on, with the failure recorded.
        ASSERT_TRUE(TextLinesFile::save(path, lines));
    }

    // A form on the report, its outputs recorded.
    std::unique_ptr<TFFilitre> open(const QString& name)
    {
        // There is no parent, so the unique_ptr alone owns the form. It points to services and its
        // recorders capture the fixture, so it must not outlive either; the tests keep it in a
        // local variable.
        auto form = std::make_unique<TFFilitre>(nullptr, &services);
        form->Outputs.textReport = [this](const QString& report, DataSet& result, const QString& printer) {
            // Record number and KODU are taken from the row the result stands on, which makes it
            // visible whether the output is called once or once per record.
            calls.append(QStringLiteral("text %1 %2 %3 %4")
                             .arg(report, printer, QString::number(result.recNo()),
                                  result.fieldByName(QStringLiteral("KODU")).asString()));
        };
        form->Outputs.chart = [this](DataSet& result) {
            // ListOutputType is noted while the chart output runs, as its value may differ once
            // the run is over.
            calls.append(QStringLiteral("chart %1 %2").arg(result.recordCount()).arg(ListOutputType));
        };
        form->Outputs.fastReport = [this](const QString& design, DataSet& result) {
            calls.append(QStringLiteral("fr3 %1 %2").arg(design).arg(result.recordCount()));
        };
        // No workbook is written; just its file name and the number of records are kept.
        form->Outputs.workbook = [this](DataSet& result, const QString& path) {
            calls.append(QStringLiteral("xlsx %1 %2").arg(QFileInfo(path).fileName()).arg(result.recordCount()));
        };
        // The name must be set before RaporuOku(), which takes the report to read from it.
        form->RaporAdi = name;
        form->RaporuOku();
        return form;
    }

    // The layout names the statement's four columns, which fill the form's field lists. The type
    // line " 0 " is there so that the rewrite test can show it is gone from the layout file.
    const QStringList stokReport = {
        QStringLiteral("SELECT KODU, ADI, TUTAR, TARIH FROM URUN WHERE 1=1 ORDER BY ADI"),
        QStringLiteral(" 0 "),
        QStringLiteral("      Stok Listesi"),
        QStringLiteral("{[KODU] [ADI        ] [>TUTAR:N] [TARIH:D  ]}"),
    };

    FsdmTestEnvironment env;
    FakeReportServices services;
    // One entry per output call, in the order of the calls.
    QStringList calls;
    QString savedUserFolder;
};

TEST_F(ClassicReportQueryTest, ReadsTheReportIntoTheFormsControls)
{
    writeReport(QStringLiteral("STOK.RPR"), stokReport);
    auto form = open(QStringLiteral("STOK.RPR"));
    EXPECT_EQ(form->PanelBaslik->text(), QStringLiteral("Stok Listesi"));
    EXPECT_EQ(form->findChild<QComboBox*>(QStringLiteral("TableCB6"))->count(), 5); // empty entry and 4 fields
    // findChild compares names exactly, so the uneven capitals in these three names are part of
    // what is checked.
    EXPECT_NE(form->findChild<QLineEdit*>(QStringLiteral("Edeger1s")), nullptr);
    EXPECT_NE(form->findChild<QLineEdit*>(QStringLiteral("EDeger6s")), nullptr);
    EXPECT_NE(form->findChild<QLabel*>(QStringLiteral("Edeger3sadi")), nullptr);
    EXPECT_EQ(form->outputChoice(), 0);
    EXPECT_EQ(form->objectName(), QStringLiteral("FFilitre"));
}

TEST_F(ClassicReportQueryTest, LabelsShowTheirTextsAsWritten)
{
    writeReport(QStringLiteral("STOK.RPR"), stokReport);
    auto form = open(QStringLiteral("STOK.RPR"));
    form->show();
    // "&" marks the sort box's key and takes no room of its own.
    auto* sort = form->findChild<QLabel*>(QStringLiteral("LSirala"));
    ASSERT_NE(sort, nullptr);
    // A label with the same words but no "&" gives the width to compare with; the font is copied
    // so that the text alone decides.
    QLabel plain(QStringLiteral("Göre Sırala"));
    plain.setFont(sort->font());
    EXPECT_EQ(sort->sizeHint().width(), plain.sizeHint().width());
    // QLabel treats "&" as a shortcut only when a buddy is set. Without one the character would be
    // drawn and the widths above would differ.
    EXPECT_EQ(sort->buddy(), form->OrderByEdit);
    auto* hint = form->findChild<QLabel*>(QStringLiteral("LOrnek"));
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->text(), QStringLiteral("Örnek : AND KODU LIKE 'AHMET*' AND YASI>21"));
}

TEST_F(ClassicReportQueryTest, RunsWithConditionsAndTheEngineReadsEkSqlThroughTheForm)
{
    writeReport(QStringLiteral("STOK.RPR"), stokReport);
    auto form = open(QStringLiteral("STOK.RPR"));
    // Field and value of the first condition row. The value is a lower bound, so "B" keeps Biber
    // and Ceviz, 2 of the 3 rows.
    form->TableCB[0]->setCurrentText(QStringLiteral("KODU"));
    form->EDeger[0]->setText(QStringLiteral("B"));
    // Replaces the recorder that open() had set, to look at the form from inside the run.
    form->Outputs.textReport = [&](const QString&, DataSet& result, const QString&) {
        calls.append(QString::number(result.recordCount()));
        // The text engine, run meanwhile, finds the form and its conditions.
        calls.append(CoreReportServices().QueryFormExtraCondition());
    };
    form->Raporla();
    EXPECT_EQ(calls, QStringList({QStringLiteral("2"), QStringLiteral("KODU   >= 'B'  ")}));
    // The upper bound was left empty, so nothing stands between ".." and the comma.
    EXPECT_EQ(ReportContext::current().ReportConditions, QStringLiteral(" Koşullar : KODU: B .. , "));
    // The shared query must not be left open by the run.
    EXPECT_FALSE(env.fsdm().q.isActive());
}

TEST_F(ClassicReportQueryTest, TemplateReportRunsOncePerRecordOnTheFixedPrinter)
{
    // The ".SBL" inside the name makes this a template report, although the file ends in .RPR and
    // its content is the ordinary one.
    writeReport(QStringLiteral("FIS.SBL.RPR"), stokReport);
    services.pcConfig.insert(QStringLiteral("Printer|Şablon Standart Printer"), QStringLiteral("Epson LX-300"));
    auto form = open(QStringLiteral("FIS.SBL.RPR"));
    form->setOutputChoice(0);
    // The line count typed here is stored in the PC settings by the run, as the last check shows.
    form->ESS->setText(QStringLiteral("60"));
    form->Raporla();
    // Three calls for three rows, with the record number moving from 1 to 3: the form steps
    // through the result and the output prints the current row. The printer is the one from the PC
    // settings.
    EXPECT_EQ(calls, QStringList({QStringLiteral("text FIS.SBL.RPR Epson LX-300 1 A"),
                                  QStringLiteral("text FIS.SBL.RPR Epson LX-300 2 B"),
                                  QStringLiteral("text FIS.SBL.RPR Epson LX-300 3 C")}));
    EXPECT_EQ(services.pcConfig.value(QStringLiteral("Printer|Windows Çıktısında Satır Sayısı")), QStringLiteral("60"));
}

TEST_F(ClassicReportQueryTest, ChoicesThatMeanNothingToTheEngineLeaveTheOutputTypeAsItWas)
{
    writeReport(QStringLiteral("STOK.RPR"), stokReport);
    auto form = open(QStringLiteral("STOK.RPR"));
    // A value that none of the choices below has, so any change that stays behind shows up.
    ListOutputType = 9;
    for (int choice : {4, 6, 7}) {
        form->setOutputChoice(choice);
        form->Raporla();
        EXPECT_EQ(ListOutputType, 9) << choice;
    }
    // The chart entry ends in 4: during the output the global holds the choice, and it is back at
    // 9 when Raporla() returns. Choices 6 and 7 both run the design of the base name.
    EXPECT_EQ(calls, QStringList({QStringLiteral("chart 3 4"), QStringLiteral("fr3 STOK.FR3 3"),
                                  QStringLiteral("fr3 STOK.FR3 3")}));
    form->setOutputChoice(1);
    form->Raporla();
    // Choice 1, unlike the three above, stays in the global after the run.
    EXPECT_EQ(ListOutputType, 1);
}

TEST_F(ClassicReportQueryTest, TheChartKeepsItsDataWhileTheExchangeBooksMeanwhile)
{
    writeReport(QStringLiteral("STOK.RPR"), stokReport);
    auto form = open(QStringLiteral("STOK.RPR"));
    form->setOutputChoice(4);
    // Both lists live outside the handler because the chart is destroyed when the handler ends.
    QList<double> detail;
    QList<double> summary;
    form->Outputs.chart = [&](DataSet& result) {
        TFGrafik chart(result, form.get());
        chart.show();
        // A booking of a call reads its currency's rate through the shared query, and any
        // other routine may run a statement there, while the chart stays open.
        GetCurrencyRate(QStringLiteral("USD"), QStringLiteral("KUR3"), QDate(2024, 3, 5));
        RunSQL(QStringLiteral("SELECT 1 AS X"));
        // Closing the shared query is the hardest case: a chart reading from it would have no rows
        // left. The redraw that follows must still find 5, 7, 1, so the result has to come from
        // the form's own query.
        env.fsdm().q.close();
        chart.GrafikCiz();
        detail = chart.values();
        // The second view is filled anew from the same data. Each product has a single row, so the
        // values equal those of the first view.
        chart.setView(1);
        summary = chart.values();
    };
    form->Raporla();
    EXPECT_EQ(detail, QList<double>({5, 7, 1}));
    EXPECT_EQ(summary, QList<double>({5, 7, 1}));
    EXPECT_FALSE(form->q.isActive()); // closed by the run that opened it, once the chart is closed
}

TEST_F(ClassicReportQueryTest, TheWorkbenchPreviewFileRunsTheDesignOfItsWholeName)
{
    writeReport(QStringLiteral("Rapor"), stokReport);
    auto form = open(QStringLiteral("Rapor"));
    // The file's own type is 0, so the design output is chosen by hand. The expected name is
    // RAPOR.FR3, the whole file name in upper case.
    form->setOutputChoice(6);
    form->Raporla();
    EXPECT_EQ(calls, QStringList({QStringLiteral("fr3 RAPOR.FR3 3")}));
}

TEST_F(ClassicReportQueryTest, WorkbookChoiceWritesIntoTheUserFolderAndOpensItAfterAPause)
{
    writeReport(QStringLiteral("STOK.RPR"), stokReport);
    // With this PC setting at "1" the workbook is saved first and opened later, which is the pause
    // measured below.
    services.pcConfig.insert(QStringLiteral("Excel|Excel Ciktisini Once Kaydedip Sonra Goster"), QStringLiteral("1"));
    auto form = open(QStringLiteral("STOK.RPR"));
    form->setOutputChoice(2);
    form->Raporla();
    EXPECT_EQ(calls, QStringList({QStringLiteral("xlsx STOK.xlsx 3")}));
    // The run returns at once; the program goes on while the pause runs.
    EXPECT_TRUE(services.openedFiles.isEmpty());
    EXPECT_FALSE(env.fsdm().q.isActive());
    bool timerRan = false;
    // A timer of zero length fires only if events are being handled, so it proves that the pause
    // does not block the program.
    QTimer::singleShot(0, form.get(), [&] { timerRan = true; });
    // One millisecond short of the 1000 at which the file is opened.
    env.clock().advance(999);
    EXPECT_TRUE(settle([&] { return timerRan; }));
    // The condition is never true, so this waits its full time. Two check intervals give the clock
    // timer the chance to look at the clock and open the file too early.
    settle([] { return false; }, 2 * ClockTimer::CheckMs);
    EXPECT_TRUE(services.openedFiles.isEmpty());

    // Completes the 1000 milliseconds; the file may open now.
    env.clock().advance(1);
    EXPECT_TRUE(settle([&] { return !services.openedFiles.isEmpty(); }));
    EXPECT_EQ(services.openedFiles, QStringList{UserFolder + QStringLiteral("/STOK.xlsx")});
}

TEST_F(ClassicReportQueryTest, AWorkbookStillWaitingToOpenIsDroppedWithItsForm)
{
    writeReport(QStringLiteral("STOK.RPR"), stokReport);
    services.pcConfig.insert(QStringLiteral("Excel|Excel Ciktisini Once Kaydedip Sonra Goster"), QStringLiteral("1"));
    auto form = open(QStringLiteral("STOK.RPR"));
    form->setOutputChoice(2);
    form->Raporla();
    // Destroys the form while the opening is still pending. The clock then moves well past the
    // pause, so a timer that had survived would show itself in openedFiles.
    form.reset();
    env.clock().advance(5000);
    settle([] { return false; }, 2 * ClockTimer::CheckMs);
    EXPECT_TRUE(services.openedFiles.isEmpty());
}

TEST_F(ClassicReportQueryTest, AStatementThatIsNoQueryIsExecutedAndNothingShown)
{
    // There is no type line here: the second line is no number and so is already the layout.
    writeReport(QStringLiteral("FIYAT.RPR"), {QStringLiteral("UPDATE URUN SET TUTAR=TUTAR+1 WHERE KODU='A'"),
                                               QStringLiteral("{[KODU]}")});
    auto form = open(QStringLiteral("FIYAT.RPR"));
    form->Raporla();
    EXPECT_TRUE(calls.isEmpty());
    // The amount of A started at 5, so 6 shows that the statement ran exactly once.
    EXPECT_EQ(env.text(QStringLiteral("SELECT TUTAR FROM URUN WHERE KODU='A'")).toDouble(), 6.0);
}

TEST_F(ClassicReportQueryTest, RejectedAndTimedOutStatementsLeaveTheFormUsable)
{
    // The column NOPE does not exist, so the database rejects the statement.
    writeReport(QStringLiteral("HATA.RPR"), {QStringLiteral("SELECT NOPE FROM URUN"), QStringLiteral("{[KODU]}")});
    auto form = open(QStringLiteral("HATA.RPR"));
    EXPECT_THROW(form->Raporla(), AppError);
    // After a failure the query must be closed and the wait cursor count back at 0, or the form
    // would look busy for good. The same is asked after the time-out below.
    EXPECT_FALSE(env.fsdm().q.isActive());
    EXPECT_EQ(services.waitCursor, 0);

    // Three rows joined sixteen times: far past the limit, which the moving clock reaches.
    writeReport(QStringLiteral("UZUN.RPR"),
                {QStringLiteral("SELECT COUNT(*) AS KODU FROM URUN A, URUN B, URUN C, URUN D, URUN E, URUN F, URUN G, "
                                "URUN H, URUN I, URUN J, URUN K, URUN L, URUN M, URUN N, URUN O, URUN P"),
                 QStringLiteral("{[KODU]}")});
    // A limit of one second. Three rows in sixteen tables make 3^16 = 43,046,721 combinations, and
    // the clock moves on by itself, so the limit is reached without a real wait.
    services.config.insert(QStringLiteral("Raporlar|Zaman Asimi Suresi"), QStringLiteral("1"));
    env.clock().setAutoAdvance(200);
    // The form is used again for another report: a new name followed by RaporuOku() is enough.
    form->RaporAdi = QStringLiteral("UZUN.RPR");
    form->RaporuOku();
    try {
        form->Raporla();
        // Records the failure without leaving the test, so the checks on the query and the cursor
        // still run.
        ADD_FAILURE() << "ran to its end";
    } catch (const AppError& e) {
        EXPECT_EQ(e.message(), StatementTimeoutMessage(1));
    }
    EXPECT_FALSE(env.fsdm().q.isActive());
    EXPECT_EQ(services.waitCursor, 0);

    // The limit of one second is still set, so the clock has to stand still or the good report
    // could time out as well.
    env.clock().setAutoAdvance(0);
    form->RaporAdi = QStringLiteral("STOK.RPR");
    writeReport(QStringLiteral("STOK.RPR"), stokReport);
    form->RaporuOku();
    form->Raporla();
    // One entry in total: neither the rejected nor the timed-out statement reached an output.
    EXPECT_EQ(calls.size(), 1);
}

TEST_F(ClassicReportQueryTest, TimeoutSettingReadsAsANumberOr300)
{
    writeReport(QStringLiteral("STOK.RPR"), stokReport);
    auto form = open(QStringLiteral("STOK.RPR"));
    EXPECT_EQ(form->query().statementTimeout(), 300);
    // Text that is no number counts like a missing setting and gives 300. The form is not read
    // again between the checks, so the setting is looked up at each call.
    services.config.insert(QStringLiteral("Raporlar|Zaman Asimi Suresi"), QStringLiteral("yok"));
    EXPECT_EQ(form->query().statementTimeout(), 300);
    // Spaces around the number are ignored.
    services.config.insert(QStringLiteral("Raporlar|Zaman Asimi Suresi"), QStringLiteral(" 45 "));
    EXPECT_EQ(form->query().statementTimeout(), 45);
}

TEST_F(ClassicReportQueryTest, GroupRewritesTheLayoutWithoutTheOutputTypeLine)
{
    writeReport(QStringLiteral("STOK.RPR"), stokReport);
    auto form = open(QStringLiteral("STOK.RPR"));
    // Choosing a group field makes the run mark that field with "^" in the layout file: [ADI ...]
    // becomes [^ADI ...], with its padding unchanged.
    form->GruplaE->setCurrentText(QStringLiteral("ADI"));
    form->Raporla();
    QStringList layout;
    ASSERT_TRUE(TextLinesFile::load(env.folder().filePath(QStringLiteral("Tsr/STOK.RPR")), &layout));
    // Statement and type line are both gone; the layout file starts at the title.
    EXPECT_EQ(layout, QStringList({QStringLiteral("      Stok Listesi"),
                                   QStringLiteral("{[KODU] [^ADI        ] [>TUTAR:N] [TARIH:D  ]}")}));
    // The statement has to be sorted by the group field, otherwise rows of one group could lie
    // apart.
    EXPECT_TRUE(form->query().WorkingSql().endsWith(QStringLiteral(" ORDER BY ADI")));
}

TEST_F(ClassicReportQueryTest, SteppingMovesToTheNeighbouringValue)
{
    writeReport(QStringLiteral("STOK.RPR"), stokReport);
    auto form = open(QStringLiteral("STOK.RPR"));
    form->TableCB[0]->setCurrentText(QStringLiteral("KODU"));
    form->EDeger[0]->setText(QStringLiteral("B"));
    // Down looks for the next higher KODU in the table, Up for the next lower. The label beside
    // the box then shows the ADI of the row found.
    form->EDeger0KeyDown(form->EDeger[0], Qt::Key_Down);
    EXPECT_EQ(form->EDeger[0]->text(), QStringLiteral("C"));
    EXPECT_EQ(form->EDegerAdi[0]->text(), QStringLiteral("Ceviz"));
    form->EDeger0KeyDown(form->EDeger[0], Qt::Key_Up);
    EXPECT_EQ(form->EDeger[0]->text(), QStringLiteral("B"));
    // Past the last value nothing changes; another key clears the name.
    form->EDeger[0]->setText(QStringLiteral("C"));
    form->EDeger0KeyDown(form->EDeger[0], Qt::Key_Down);
    EXPECT_EQ(form->EDeger[0]->text(), QStringLiteral("C"));
    form->EDeger0KeyDown(form->EDeger[0], Qt::Key_A);
    EXPECT_TRUE(form->EDegerAdi[0]->text().isEmpty());
    // A value with a quote reaches the statement quoted.
    form->EDeger[0]->setText(QStringLiteral("A' OR '1'='1"));
    // As one quoted text the value sorts after "A" and before "B", so the next value is B. Left
    // unquoted, its OR part would become a condition of the statement.
    form->EDeger0KeyDown(form->EDeger[0], Qt::Key_Down);
    EXPECT_EQ(form->EDeger[0]->text(), QStringLiteral("B"));

    form->TableCB[1]->setCurrentText(QStringLiteral("TARIH"));
    // For a date field the keys move by calendar day. The box is empty, so the step starts from
    // the clock's day, 5 March, and Up gives the 4th.
    form->EDeger0KeyDown(form->EDegerS[1], Qt::Key_Up);
    EXPECT_EQ(form->EDegerS[1]->text(), QStringLiteral("04.03.2024"));
    EXPECT_EQ(form->EDegerSAdi[1]->text(), QStringLiteral("04.03.2024 Pazartesi"));
    form->EDeger0KeyDown(form->EDegerS[1], Qt::Key_Down);
    // No row has 5 March, so this day cannot have come from the table. The label adds the weekday.
    EXPECT_EQ(form->EDegerSAdi[1]->text(), QStringLiteral("05.03.2024 Salı"));
}

TEST_F(ClassicReportQueryTest, ClosingClearsTheReportTexts)
{
    writeReport(QStringLiteral("STOK.RPR"), stokReport);
    auto form = open(QStringLiteral("STOK.RPR"));
    form->TableCB[0]->setCurrentText(QStringLiteral("KODU"));
    form->EDeger[0]->setText(QStringLiteral("A"));
    form->setOutputChoice(6);
    form->Raporla();
    // The title stays in the shared context after the run; it is closing the form that clears it,
    // together with the conditions.
    EXPECT_EQ(ReportContext::current().ReportTitle, QStringLiteral("Stok Listesi"));
    form->done(ModalResult::Cancel);
    EXPECT_TRUE(ReportContext::current().ReportTitle.isEmpty());
    EXPECT_TRUE(ReportContext::current().ReportConditions.isEmpty());
}

TEST_F(ClassicReportQueryTest, DesignTabLockedBehindTheServiceChallenge)
{
    writeReport(QStringLiteral("STOK.RPR"), stokReport);
    auto form = open(QStringLiteral("STOK.RPR"));
    // Set after the form was opened, so the setting is looked up when the tab is chosen.
    services.config.insert(QStringLiteral("Yetkilendirme|Raporlama Sistemi Sifreli"), QStringLiteral("1"));
    // Queued before the tab is selected, because the prompt takes its answer from this list while
    // selectTab() runs.
    env.prompter().texts.push_back(QStringLiteral("0")); // a wrong counter code
    try {
        form->selectTab(1);
        ADD_FAILURE() << "the design tab opened";
    } catch (const AppError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Yetkili Değilsiniz. Bu Modulu Kullanamazsınız..."));
    }
    // A refused change leaves the page where it was, and the button keeps its report caption.
    EXPECT_EQ(form->PageControl1->currentIndex(), 0);
    EXPECT_EQ(form->BtnRaporla->text(), QStringLiteral("&Raporla"));

    services.config.insert(QStringLiteral("Yetkilendirme|Raporlama Sistemi Sifreli"), QStringLiteral("0"));
    form->selectTab(1);
    EXPECT_EQ(form->PageControl1->currentIndex(), 1);
    // One button serves both pages: on the design page its caption changes from reporting to
    // saving.
    EXPECT_EQ(form->BtnRaporla->text(), QStringLiteral("Kayde&t"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("STOK.RPR"));
}

TEST_F(ClassicReportQueryTest, SavedDesignIsReadAgain)
{
    writeReport(QStringLiteral("STOK.RPR"), stokReport);
    auto form = open(QStringLiteral("STOK.RPR"));
    form->selectTab(1);
    QStringList edited = stokReport;
    // Index 2 is the title line, so the change can be seen in the form's heading.
    edited[2] = QStringLiteral("      Ürün Listesi");
    form->MMTasarim->setPlainText(edited.join(QLatin1Char('\n')));
    // The answer to the message that Kaydet() shows after saving.
    env.prompter().results.push_back(ModalResult::Ok);
    form->Kaydet();
    QStringList saved;
    ASSERT_TRUE(TextLinesFile::load(env.folder().filePath(QStringLiteral("RPR/STOK.RPR")), &saved));
    EXPECT_EQ(saved, edited);
    // The heading was not touched by the test, so the new title proves that the form read the
    // saved file again.
    EXPECT_EQ(form->PanelBaslik->text(), QStringLiteral("Ürün Listesi"));
    EXPECT_TRUE(env.prompter().shownTexts().contains(QStringLiteral("Yaptığınız Değişiklikler Kaydedildi.")));
}

TEST_F(ClassicReportQueryTest, MenuGetsTheReportAndTheMissingToolIsSaid)
{
    writeReport(QStringLiteral("STOK.RPR"), stokReport);
    auto form = open(QStringLiteral("STOK.RPR"));
    // The fixture does not restore this global, so the test keeps the old value itself.
    const QString saved = MenuFileName;
    MenuFileName = env.folder().filePath(QStringLiteral("MNU/RESEPSIYON.MNU"));
    env.prompter().results.push_back(ModalResult::Ok);
    form->MenuyeEkleClick();
    QStringList menu;
    // EXPECT and not ASSERT: a failed load must not leave the test before the global is put back
    // in the next line.
    EXPECT_TRUE(TextLinesFile::load(MenuFileName, &menu));
    MenuFileName = saved;
    // A menu entry has the form title=report file, with the title trimmed as in the form's
    // heading.
    EXPECT_EQ(menu, QStringList({QStringLiteral("Stok Listesi=STOK.RPR")}));

    form->YeniRaporFormatiClick();
    EXPECT_TRUE(env.prompter().shownTexts().contains(QStringLiteral("Rapor aracı bu sürümde yok.")));
}

TEST_F(ClassicReportQueryTest, DesignIsCreatedWhenMissingOverTheWorkingStatement)
{
    writeReport(QStringLiteral("STOK.RPR"), stokReport);
    auto form = open(QStringLiteral("STOK.RPR"));
    form->TableCB[0]->setCurrentText(QStringLiteral("KODU"));
    form->EDeger[0]->setText(QStringLiteral("B"));
    // Leaves the conditions text in the shared context, which the design step below has to clear.
    form->Raporla();
    QString designed;
    // Stands in for showing the dialog, which would otherwise wait for a user. The returned 1
    // counts as accepted.
    form->RunDialog = [&](QDialog& dialog) {
        designed = dialog.metaObject()->className();
        // The global points to a form while the designer is open and is null again once
        // DizaynClick() has returned.
        EXPECT_NE(FFastReport3, nullptr);
        return 1;
    };
    form->DizaynClick();
    EXPECT_EQ(designed, QStringLiteral("velmora::report::ReportDesigner"));
    EXPECT_TRUE(QFileInfo::exists(env.folder().filePath(QStringLiteral("FR3/STOK.FR3"))));
    EXPECT_TRUE(env.prompter().shownTexts().contains(
        QStringLiteral("Dizayn Dosyası Yaratıldı ; Rapor İçin FSDM.q tablosunu kullanınız...")));
    // The designer works on the form's own query, loaded with the statement as changed by the
    // condition on KODU, and not on the bare text from the file.
    EXPECT_EQ(form->q.commandText(), form->query().WorkingSql());
    EXPECT_TRUE(form->query().WorkingSql().contains(QStringLiteral("KODU   >= 'B'")));
    EXPECT_FALSE(form->q.isActive());
    EXPECT_EQ(FFastReport3, nullptr);
    EXPECT_TRUE(ReportContext::current().ReportConditions.isEmpty());
}

} // namespace
} // namespace velmora::test
