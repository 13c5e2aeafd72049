// The design runners on a real SQLite file: the action question and what each answer does,
// direct printing into PDF files, the header objects, the detail queries, the missing and
// broken designs, and the export to PDF and HTML.

#include "DesignRunnerFixture.h"

#include "platform/Errors.h"
#include "reports/band/DesignRunners.h"
#include "reports/band/DesignScreens.h"
#include "reports/band/ui/FastReportLayoutOutput.h"
#include "reports/text/MemoryRowSource.h"
#include "support/ReportTestSupport.h"

#include <QImage>
#include <QRegularExpression>

namespace velmora::test {
namespace VELMORA_TEST_FILE {

// Drives the design runners over the fixture's kisi dataset and checks each run by what the
// recording screens and services collected: questions, previews, print jobs, opened designs and
// messages. One fixture serves RunFastReport, one serves the runner that works on a query and its
// detail rows, and one serves the export to files. The tests share context and the UserLevel
// setting with the runners, so both must be set before the run they are meant for. The checks on
// FFastReport3 after a run show that the shared report form is released, on the error paths as
// well.
class RunFastReportTest : public DesignRunnerTest {
protected:
    RunFastReportTest()
    {
        kisi.open();
        writeDesign(fr3(QStringLiteral("Liste.FR3")));
    }
    // A new runner is built for each call, so whatever carries over from one run to the next lives
    // in services, context or screens.
    void run(bool direct = false, bool mail = false)
    {
        DesignRunners(services, context, screens)
            .RunFastReport(QStringLiteral("Liste.FR3"), &kisi, nullptr, nullptr, nullptr, nullptr, nullptr, direct, mail);
    }
    DesignRunners runners{services, context, screens};
};

TEST_F(RunFastReportTest, TheActionQuestionDecides)
{
    struct Case {
        int level;
        int action; // the question's answer
        bool password;
        // Expected counts after one run: action questions, previews, print jobs and opened
        // designers.
        int asked, previews, jobs, designs;
        bool refused;
    };
    // Answer 11 previews, 14 prints, 13 opens the designer once the password is accepted, and 12
    // ends the run. The level 5 row has answer 14 waiting and still expects a preview and no job,
    // which proves that the answer is not even read there.
    const Case cases[] = {
        {5, 14, true, 0, 1, 0, 0, false},  // level 5: no question, the preview
        {9, 11, true, 1, 1, 0, 0, false},
        {9, 2, true, 1, 1, 0, 0, false},   // closed by the window button
        {9, 12, true, 1, 0, 0, 0, false},
        {9, 14, true, 1, 0, 1, 0, false},
        {9, 13, true, 1, 0, 0, 1, false},
        {9, 13, false, 1, 0, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("level %1 answer %2").arg(c.level).arg(c.action).toStdString());
        // Each case gets its own screens so its counts start at zero; services is shared by the
        // cases, so its password keys are cleared by hand below.
        AnsweredScreens fresh(services, env.folder().path());
        UserLevel = c.level;
        fresh.actions = {c.action};
        services.passwordAnswer = c.password;
        services.passwordKeys.clear();
        DesignRunners run(services, context, fresh);
        auto call = [&] {
            run.RunFastReport(QStringLiteral("Liste.FR3"), &kisi, nullptr, nullptr, nullptr, nullptr, nullptr, false, false);
        };
        if (c.refused) {
            try {
                call();
                // ADD_FAILURE records the failure without throwing, so the catch below does not
                // swallow it and the counts are still checked.
                ADD_FAILURE() << "no refusal";
            } catch (const AppError& e) {
                EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("Tasarım Degistirme Yetkiniz Sistemde Bulunamadı."));
            }
        } else {
            call();
        }
        EXPECT_EQ(fresh.asked, c.asked);
        EXPECT_EQ(static_cast<int>(fresh.previews.size()), c.previews);
        EXPECT_EQ(fresh.jobs.size(), c.jobs);
        EXPECT_EQ(fresh.designs.size(), c.designs);
        // The password is asked for the design answer alone, and once whether it is accepted or
        // refused.
        EXPECT_EQ(services.passwordKeys.size(), c.action == 13 ? 1 : 0);
        // This holds for the refused case too, where the run ended by an exception.
        EXPECT_EQ(FFastReport3, nullptr);
    }
}

// The direct flag skips the action question, and adding the mail flag does not turn the print into
// a mailed file.
TEST_F(RunFastReportTest, DirectPrintWithMailPrintsWithoutAsking)
{
    run(true, true);
    EXPECT_EQ(screens.asked, 0);
    // With no ReportPrinter set the job goes through the print dialog, which the screens record
    // under this name and count once.
    EXPECT_EQ(screens.jobs, QStringList{QStringLiteral("<dialog>")});
    EXPECT_EQ(screens.printDialogs, 1);
    // The mail flag is on, yet no PDF of the report is left in the Temp folder.
    EXPECT_FALSE(QFileInfo::exists(env.folder().filePath(QStringLiteral("Temp/Liste.FR3.pdf"))));
    const QString text = pdfText(env.folder().filePath(QStringLiteral("baski1.pdf")));
    for (const char* name : {"Kisi Ayşe", "Kisi Burak", "Kisi Cem"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(name))) << text.toStdString();
}

TEST_F(RunFastReportTest, TheReportPrinterPrintsWithoutTheDialogAndIsClearedAfterEveryRun)
{
    // A printer name in the context takes the place of the dialog: the job carries that name and
    // the dialog count stays at zero.
    context.ReportPrinter = QStringLiteral("EPSON");
    run(true);
    EXPECT_EQ(screens.jobs, QStringList{QStringLiteral("EPSON")});
    EXPECT_EQ(screens.printDialogs, 0);
    EXPECT_EQ(context.ReportPrinter, QString());

    // The second run only previews, so this shows that the printer name is dropped even when
    // nothing was printed. Otherwise it would steer the next report's print.
    UserLevel = 5;
    context.ReportPrinter = QStringLiteral("EPSON");
    run();
    EXPECT_EQ(screens.previews.size(), 1u);
    EXPECT_EQ(context.ReportPrinter, QString());
    // Unlike the printer, the file name stays in the context after the run.
    EXPECT_EQ(context.ReportFileName, QStringLiteral("Liste.FR3"));
}

TEST_F(RunFastReportTest, HeaderObjectsTakeOnlyValuesThatAreThere)
{
    UserLevel = 5;
    context.SecondTitle = QStringLiteral("Şube Merkez");
    context.ReportTitle = QStringLiteral("Kişi Listesi");
    run();
    ASSERT_EQ(screens.previews.size(), 1u);
    QStringList texts = preparedTexts(screens.previews.back());
    EXPECT_TRUE(texts.contains(QStringLiteral("Şube Merkez")));
    // ReportConditions is still empty here, so the object keeps the text it was designed with
    // instead of being blanked.
    EXPECT_TRUE(texts.contains(QStringLiteral("Kosullar tasarim")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Kişi Listesi")));
    // Counts the pictures on the first page that really hold an image; a picture object with a
    // null image is not counted. It needs at least one prepared page.
    auto pictures = [](const report::PreparedReport& prepared) {
        int n = 0;
        for (const report::PreparedItem& item : prepared.pages.front().items)
            n += item.kind() == report::PreparedItem::Kind::Picture && !item.image().isNull() ? 1 : 0;
        return n;
    };
    EXPECT_EQ(pictures(screens.previews.back()), 0); // no "LOGO/LOGO.JPG": as designed

    context.ReportConditions = QStringLiteral("Tarih > 01.01.2024");
    QImage logo(8, 8, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so it is filled before it is saved.
    logo.fill(Qt::red);
    // QImage::save does not create folders, so LOGO has to exist first.
    QDir().mkpath(env.folder().filePath(QStringLiteral("LOGO")));
    ASSERT_TRUE(logo.save(env.folder().filePath(QStringLiteral("LOGO/LOGO.JPG")), "JPG"));
    run();
    // The previews pile up over the runs of one test, so the second run is the last of two.
    ASSERT_EQ(screens.previews.size(), 2u);
    texts = preparedTexts(screens.previews.back());
    EXPECT_TRUE(texts.contains(QStringLiteral("Tarih > 01.01.2024")));
    EXPECT_EQ(context.ReportTitle, QStringLiteral("Kişi Listesi")); // RunFastReport leaves the titles
    EXPECT_EQ(pictures(screens.previews.back()), 1);
}

// A first run with an unknown name ends in the designer with the new file: there is no action
// question and no preview, because the user has yet to lay the report out.
TEST_F(RunFastReportTest, AMissingDesignIsMadeFromTheBuiltInOneAndOpened)
{
    DesignRunners(services, context, screens)
        .RunFastReport(QStringLiteral("Etiket"), &kisi, nullptr, nullptr, nullptr, nullptr, nullptr, false, false);
    EXPECT_TRUE(QFileInfo(fr3(QStringLiteral("Etiket"))).size() > 0);
    EXPECT_EQ(screens.designs, QStringList{fr3(QStringLiteral("Etiket"))});
    EXPECT_EQ(screens.asked, 0);
    EXPECT_TRUE(screens.previews.empty());
    EXPECT_EQ(FFastReport3, nullptr);
}

TEST_F(RunFastReportTest, ADesignThatDoesNotLoadFreesEverything)
{
    // The XML breaks off inside its declaration, so the file is found but cannot be loaded.
    env.folder().writeFile(QStringLiteral("FR3/Bozuk.FR3"), "<?xml bozuk");
    // The printer is set and the run is direct, so a job would be recorded if the run got past
    // loading. The empty job list below shows that it stops before printing.
    context.ReportPrinter = QStringLiteral("EPSON");
    EXPECT_THROW(runners.RunFastReport(QStringLiteral("Bozuk.FR3"), &kisi, nullptr, nullptr, nullptr, nullptr, nullptr,
                                       true, false),
                 AppError);
    // The clean-up has to happen while the exception passes through, since the caller gets no
    // other chance to release the form or the printer name.
    EXPECT_EQ(FFastReport3, nullptr);
    EXPECT_EQ(context.ReportPrinter, QString());
    EXPECT_TRUE(screens.jobs.isEmpty());
}

TEST_F(RunFastReportTest, TheListRightRefusesWhenSoSet)
{
    // Denies every list right, so the only thing that decides between the two calls below is the
    // setting.
    struct Refusing : RecordingServices {
        bool HasListRight(const QString&, const QString&) override { return false; }
    } refusing;
    // The runner takes the refusing services but the fixture's screens, so its jobs are counted in
    // the usual place.
    DesignRunners run(refusing, context, screens);
    auto call = [&] {
        run.RunFastReport(QStringLiteral("Liste.FR3"), &kisi, nullptr, nullptr, nullptr, nullptr, nullptr, true, false);
    };
    call(); // the setting is off by default
    EXPECT_EQ(screens.jobs.size(), 1);
    refusing.SetConfig(QStringLiteral("Raporlar"), QStringLiteral("Menudeki Raporlar Liste Yetkisi Ile Sinirli"),
                       QStringLiteral("1"));
    try {
        call();
        ADD_FAILURE() << "no refusal";
    } catch (const AppError& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("Liste.FR3 raporunu almaya yetkili degilsiniz."));
    }
    // The count is still the one from the first call: the refusal comes before anything is
    // printed.
    EXPECT_EQ(screens.jobs.size(), 1);
}

// Opens the data but writes no design, because each test needs its own detail options or needs the
// design to be absent.
class QueryRunnerTest : public DesignRunnerTest {
protected:
    QueryRunnerTest() { kisi.open(); }
    void run(const QString& name = QStringLiteral("Detay.FR3"))
    {
        DesignRunners(services, context, screens).RunFastReportOnQuery(name, DesignData{&kisi, nullptr});
    }
};

TEST_F(QueryRunnerTest, DetailRowsFollowTheirMasterRow)
{
    // Both variable names must lead to the same linked detail rows, so the whole check runs once
    // for each.
    for (const char* variable : {"SQLD", "SQLD2"}) {
        SCOPED_TRACE(variable);
        DesignOptions options;
        options.detailVariable = QString::fromLatin1(variable);
        writeDesign(fr3(QStringLiteral("Detay.FR3")), options);
        // The screens serve both rounds; without this the second round would find two previews.
        screens.previews.clear();
        // With this set the run goes straight to the preview, as the zero question count below
        // shows.
        screens.queryForm = true;
        // The controls are switched off on purpose, so the check after the run proves that the
        // runner switches them on again.
        kisi.disableControls();
        context.ReportTitle = QStringLiteral("Başlık");
        run();
        ASSERT_EQ(screens.previews.size(), 1u);
        // Keeps only the master and detail lines, so titles and other header texts do not disturb
        // the order being compared.
        QStringList rows = preparedTexts(screens.previews.back()).filter(QRegularExpression(QStringLiteral("^(Kisi|Mal) ")));
        // Ayşe has two detail rows, Burak has one and Cem has none. Cem must still print, so a
        // master without details is not dropped.
        EXPECT_EQ(rows, (QStringList{QStringLiteral("Kisi Ayşe"), QStringLiteral("Mal Elma"), QStringLiteral("Mal Kiraz"),
                                     QStringLiteral("Kisi Burak"), QStringLiteral("Mal Armut"), QStringLiteral("Kisi Cem")}));
        EXPECT_TRUE(services.messages.isEmpty());
        EXPECT_EQ(screens.asked, 0);
        EXPECT_FALSE(kisi.controlsDisabled());
        // The query runner clears the title after use, whereas RunFastReport leaves it in the
        // context.
        EXPECT_EQ(context.ReportTitle, QString());
        EXPECT_EQ(FFastReport3, nullptr);
    }
}

TEST_F(QueryRunnerTest, MissingFieldVariablesAreToldAndTheRunGoesOn)
{
    DesignOptions options;
    options.detailVariable = QStringLiteral("SQLD");
    // The design names a detail query but neither of the two link fields, so each lack is told in
    // its own message, the master field first.
    options.masterField = false;
    options.detailField = false;
    writeDesign(fr3(QStringLiteral("Detay.FR3")), options);
    UserLevel = 5;
    run();
    EXPECT_EQ(services.messages, (QStringList{QStringLiteral("Detay SQL İçin Master Field Tanımlayınız : MFIELD ?"),
                                              QStringLiteral("Detay SQL İçin Detay Field Tanımlayınız  : DFIELD ?")}));
    ASSERT_EQ(screens.previews.size(), 1u);
    // Without the fields every detail row follows every master row.
    EXPECT_EQ(preparedTexts(screens.previews.back()).filter(QStringLiteral("Mal ")).size(), 9);
}

TEST_F(QueryRunnerTest, PrintAndMailAnswersPreviewAndCancelEnds)
{
    writeDesign(fr3(QStringLiteral("Detay.FR3")));
    // The answers are used up in this order, one for each run. Answer 14 prints in RunFastReport
    // but only previews here, as 15 does, and 12 ends the run, so three questions leave two
    // previews.
    screens.actions = {14, 15, 12};
    run();
    run();
    run();
    EXPECT_EQ(screens.asked, 3);
    EXPECT_EQ(screens.previews.size(), 2u);
    EXPECT_TRUE(screens.jobs.isEmpty());
}

TEST_F(QueryRunnerTest, AMissingDesignIsMadeOnlyWhenWanted)
{
    services.confirmAnswer = false;
    run(QStringLiteral("Yeni.FR3"));
    // Checked before the second run, which may ask again and lengthen the list.
    EXPECT_EQ(services.confirmations,
              QStringList{QStringLiteral("FR3 dizaynı bulunmadı; şimdi siz oluşturmak ister misiniz ? ")});
    EXPECT_FALSE(QFileInfo::exists(fr3(QStringLiteral("Yeni.FR3"))));
    EXPECT_TRUE(screens.designs.isEmpty());

    services.confirmAnswer = true;
    run(QStringLiteral("Yeni.FR3"));
    EXPECT_TRUE(QFileInfo::exists(fr3(QStringLiteral("Yeni.FR3"))));
    // The list holds this one message after both runs, so the declined run told the user nothing.
    EXPECT_EQ(services.messages,
              QStringList{QStringLiteral("Dizayn Dosyası Yaratıldı ; Rapor İçin FSDM.q tablosunu kullanınız...")});
    EXPECT_EQ(screens.designs, QStringList{fr3(QStringLiteral("Yeni.FR3"))});
}

TEST_F(QueryRunnerTest, TheTextEngineHookRunsTheDesign)
{
    writeDesign(fr3(QStringLiteral("Detay.FR3")));
    UserLevel = 5;
    // The output object is given no screens of its own, so the recording ones are installed for
    // the length of this scope; without them the preview could not be checked.
    ScopedDesignScreens installed(screens);
    FakeReportServices fake;
    FastReportLayoutOutput output(fake, context);
    MemoryRowSource rows;
    rows.addField(QStringLiteral("ADI"), ReportFieldKind::Text, false);
    rows.addRow({QStringLiteral("Deniz")});
    output.RunFastReportOnQuery(QStringLiteral("Detay.FR3"), &rows);
    ASSERT_EQ(screens.previews.size(), 1u);
    // Deniz exists only in the memory rows and not in kisi, so this text proves that the rows
    // handed to the hook were the ones printed.
    EXPECT_TRUE(preparedTexts(screens.previews.back()).contains(QStringLiteral("Kisi Deniz")));
}

class ExportTest : public DesignRunnerTest {
protected:
    ExportTest()
    {
        kisi.open();
        writeDesign(env.folder().filePath(QStringLiteral("FR3/F.FR3")));
        // Set before each export so the tests can see that the header objects are filled here as
        // they are in a normal run.
        context.SecondTitle = QStringLiteral("İkinci Unvan");
    }
};

TEST_F(ExportTest, APdfKeepsPagesAndHoldsTheHeaderAndTheRows)
{
    // Only the bare file name is given; the result is looked for in the Export folder.
    FRExport(env.fsdm(), QStringLiteral("F.FR3"), QStringLiteral("out.pdf"), QStringLiteral("PDF"), &kisi);
    const QString text = pdfText(env.folder().filePath(QStringLiteral("Export/out.pdf")));
    for (const char* expected : {"İkinci Unvan", "Kisi Ayşe", "Kisi Burak", "Kisi Cem"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    EXPECT_EQ(FFastReport3, nullptr);
}

TEST_F(ExportTest, HtmlIsOneSectionWithEveryRow)
{
    FRExport(env.fsdm(), QStringLiteral("F.FR3"), QStringLiteral("out.html"), QStringLiteral("HTML"), &kisi);
    const QString html = QString::fromUtf8(env.folder().readFile(QStringLiteral("Export/out.html")));
    // Counting the opening tag shows that the rows are not split into one section for each page,
    // as they could be in a paged format.
    EXPECT_EQ(html.count(QStringLiteral("<section ")), 1) << html.toStdString();
    for (const char* expected : {"İkinci Unvan", "Kisi Ayşe", "Kisi Burak", "Kisi Cem"})
        EXPECT_TRUE(html.contains(QString::fromUtf8(expected))) << expected;
}

TEST_F(ExportTest, AMissingDesignRaisesAndWritesNothing)
{
    try {
        FRExport(env.fsdm(), QStringLiteral("Yok.FR3"), QStringLiteral("out.pdf"), QStringLiteral("PDF"), &kisi);
        ADD_FAILURE() << "no error";
    } catch (const AppError& e) {
        // The message carries the full path of the design that was looked for, not just the name
        // passed in.
        EXPECT_EQ(QString::fromUtf8(e.what()), env.folder().filePath(QStringLiteral("FR3/Yok.FR3")) +
                                                   QStringLiteral(" Form Dosyasi Bulunamadi"));
    }
    EXPECT_FALSE(QFileInfo::exists(env.folder().filePath(QStringLiteral("Export/out.pdf"))));
    EXPECT_EQ(FFastReport3, nullptr);
}

} // namespace
} // namespace velmora::test
