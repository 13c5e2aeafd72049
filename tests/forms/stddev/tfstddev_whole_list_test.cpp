// The standard list form's outputs of a list its row limit cut (1,000 rows shown while nothing
// filters): the exports write the whole result, read in pages with the rows written told
// through the wait form, and the list shows its first rows again afterwards; a print, which
// prints what the list shows, and a grouped list's export say how many of how many.
#include "core/data/TDDSet.h"
#include "core/feedback/ModalResult.h"
#include "core/rights/FormGlobals.h"
#include "core/util/ProgramFolders.h"
#include "forms/stddev/ListGridView.h"
#include "forms/stddev/TFStdDev.h"
#include "platform/grid/ui/GridView.h"
#include "support/FsdmTestEnvironment.h"
#include "support/ReportTestSupport.h"
#include "support/XlsxReadBack.h"

#include <QDialog>
#include <QFile>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

// More than two full thousands and not a round number, so an export that stops at the limit or
// loses the last, partly filled page gives a wrong count.
constexpr int Rows = 2345;

// The caption becomes the name of the exported files. The order by the key fixes which 1,000 rows
// are shown and keeps the rows in one order from page to page.
class FTarife : public TFStdDev {
public:
    FTarife() : TFStdDev(nullptr, false)
    {
        setObjectName(QStringLiteral("FTarife"));
        setWindowTitle(QStringLiteral("Tarifeler"));
        tDBG->eTableName = QStringLiteral("TARIFE");
        tDBG->eOrder = QStringLiteral("TARIFEID");
        FormCreate();
    }
};

// Gives an empty string when the file cannot be opened, so the row counters below come out wrong
// and the test fails.
QString readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

class StdDevWholeListTest : public ::testing::Test {
protected:
    // The form is a member and already built when this body runs, but its table is not there yet.
    // The globals, the table and the user folder must therefore all be ready before show().
    StdDevWholeListTest()
    {
        RightsActive = false;
        MdiMode = false;
        UserLevel = 7;
        // 2,345 tariffs from the digits' cross product; the list's limit is the default 1,000.
        QStringList statements{"CREATE TABLE D (N INT PRIMARY KEY)",
                               "CREATE TABLE TARIFE (TARIFEID INT PRIMARY KEY, ULKE NVARCHAR(20), FIYAT FLOAT)"};
        for (int n = 0; n < 10; ++n)
            statements << QStringLiteral("INSERT INTO D VALUES (%1)").arg(n);
        // Each digit combination gives one number: 2, 3, 4 and 4 make 2344, the last below the
        // limit, and so the key 2345. Country and price are the same in every row, so the tests
        // can count rows by them.
        statements << QStringLiteral("INSERT INTO TARIFE SELECT A.N*1000+B.N*100+C.N*10+E.N+1, 'Ülke', 0.25 "
                                     "FROM D A, D B, D C, D E WHERE A.N*1000+B.N*100+C.N*10+E.N < %1")
                          .arg(Rows);
        env.run(statements);
        PrepareUserFolder(QStringLiteral("U1"));
        form.OutputServices = &services;
        form.ExportRandom = [] { return 7; };
        form.show();
    }
    ~StdDevWholeListTest() override
    {
        RightsActive = true;
        MdiMode = true;
        UserLevel = 0;
    }
    // The tests compare with the table's own count, not with a number of their own.
    int sqlCount() { return env.count(QStringLiteral("SELECT COUNT(*) FROM TARIFE")); }
    // The list as it stands: its rows, its row and its way of reading.
    void expectListAsShown(int recNo)
    {
        // The export reads past the limit, so row count, current row, controls and the view's
        // model are each checked for having been put back.
        EXPECT_EQ(form.tGrid->recordCount(), 1000);
        EXPECT_EQ(form.tGrid->recNo(), recNo);
        EXPECT_FALSE(form.tGrid->controlsDisabled());
        EXPECT_EQ(form.DBG->gridView()->model()->rowCount(), 1000);
    }

    test::FsdmTestEnvironment env;
    test::FakeReportServices services;
    FTarife form;
};

TEST_F(StdDevWholeListTest, EachFileExportHoldsTheWholeResultAndTheListStaysAsShown)
{
    ASSERT_EQ(sqlCount(), Rows);
    ASSERT_EQ(form.tGrid->recordCount(), 1000) << "the list is cut by its row limit";
    // A row other than the first, so a list that was merely reopened would be noticed.
    form.tGrid->setRecNo(17);
    const struct {
        void (TFStdDev::*action)();
        const char* file;
        // Counts the data rows in the finished file and takes the heading lines off: one for text
        // and HTML, two for the workbook.
        std::function<int(const QString& path)> rowsIn;
    } cases[] = {
        {&TFStdDev::ATextGonderExecute, "Tarifeler.txt",
         [](const QString& path) { return int(readAll(path).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts).size()) - 1; }},
        {&TFStdDev::AHTMLGonderExecute, "Tarifeler.html",
         [](const QString& path) { return int(readAll(path).count(QStringLiteral("<tr>"))) - 1; }},
        {&TFStdDev::AXMLGonderExecute, "Tarifeler.xml",
         [](const QString& path) {
             // Counts the Row elements; a file that is not well formed gives -1, which can never
             // equal the table's count.
             QXmlStreamReader xml(readAll(path));
             int rows = 0;
             while (!xml.atEnd())
                 if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("Row"))
                     ++rows;
             return xml.hasError() ? -1 : rows;
         }},
        {&TFStdDev::AExceleGonderExecute, "Tarifeler_2015_3_57.xlsx",
         [](const QString& path) { return test::XlsxReadBack(path).lastRow() - 2; }}, // title, captions
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Each export must tell its own progress, so the texts of the one before are dropped.
        services.waitTexts.clear();
        (form.*c.action)();
        const QString path = UserFolder + QLatin1String(c.file);
        // For the workbook only the ending is compared, since its name also carries the date.
        if (QLatin1String(c.file).endsWith(QLatin1String(".xlsx")))
            ASSERT_TRUE(services.openedFiles.last().endsWith(QStringLiteral(".xlsx")));
        else
            ASSERT_EQ(services.openedFiles.last(), path);
        EXPECT_EQ(c.rowsIn(services.openedFiles.last()), sqlCount());
        ASSERT_FALSE(services.waitTexts.isEmpty());
        EXPECT_EQ(services.waitTexts.first(), QStringLiteral("Liste yazılıyor"));
        EXPECT_TRUE(services.waitTexts.contains(QStringLiteral("Liste yazılıyor: 1.000 / 2.345 satır")));
        // The last count must reach the full total before the wait form closes; closing is the
        // final entry.
        EXPECT_EQ(services.waitTexts.mid(services.waitTexts.size() - 2),
                  (QStringList{QStringLiteral("Liste yazılıyor: 2.345 / 2.345 satır"), QStringLiteral("<closed>")}));
        expectListAsShown(17);
    }
    // A whole export has nothing to warn about, unlike the grouped one below.
    EXPECT_TRUE(services.messages.isEmpty()) << services.messages.join(u'\n').toStdString();
}

TEST_F(StdDevWholeListTest, TheDataModulesWorkbookHoldsTheWholeResult)
{
    form.tGrid->setRecNo(3);
    form.AVmExcelExecute();
    ASSERT_EQ(services.openedFiles.size(), 1);
    const test::XlsxReadBack book(services.openedFiles.first());
    ASSERT_TRUE(book.ok());
    // Finds data rows by their country in column B, so title and caption rows need no subtracting.
    int rows = 0;
    for (int row = 1; row <= book.lastRow(); ++row)
        if (book.cell(QStringLiteral("B%1").arg(row)).value == QStringLiteral("Ülke"))
            ++rows;
    EXPECT_EQ(rows, sqlCount());
    ASSERT_FALSE(services.waitTexts.isEmpty());
    EXPECT_EQ(services.waitTexts.last(), QStringLiteral("<closed>"));
    expectListAsShown(3);
}

TEST_F(StdDevWholeListTest, APrintOfACutListSaysHowManyOfHowManyAndPrintsOnlyWhenAsked)
{
    int previews = 0;
    // Counts the previews instead of showing them; the count must not move when the question is
    // refused.
    form.PreviewRun = [&](QDialog&) { ++previews; };
    const QString question = QStringLiteral("Liste, filtrelenmediğinde sonucun ilk 1.000 kaydını gösterir; sonuçta 2.345 "
                                            "kayıt var. Yalnız gösterilen 1.000 kayıt yazdırılacak; hepsi için listeyi "
                                            "filtreleyiniz.\n\nDevam edilsin mi?");
    env.prompter().dialogs.clear();
    env.prompter().results = {ModalResult::No};
    form.AListeleExecute();
    EXPECT_EQ(previews, 0);
    // Refused, the action leaves just the question behind and prints nothing.
    EXPECT_EQ(env.prompter().shownTexts(), QStringList{question});
    env.prompter().results = {ModalResult::Ok};
    form.AListeleExecute();
    EXPECT_EQ(previews, 1);
    expectListAsShown(1);

    // A filtered list is not cut: it prints without a question.
    env.prompter().dialogs.clear();
    // Clearing eTop lifts the row limit, and CloseOpen reads the list again without it; that
    // stands for a filtered list here.
    form.tGrid->eTop.clear();
    form.tGrid->CloseOpen();
    form.AListeleExecute();
    EXPECT_EQ(previews, 2);
    EXPECT_TRUE(env.prompter().shownTexts().isEmpty());
}

TEST_F(StdDevWholeListTest, AGroupedCutListExportsWhatItShowsAndSaysHowManyOfHowMany)
{
    // All rows share one country, so they form a single group.
    form.DBG->gridView()->groupBy({QStringLiteral("ULKE")});
    form.ATextGonderExecute();
    const QString text = readAll(UserFolder + QStringLiteral("Tarifeler.txt"));
    // The price stands once in each row, so its count is the number of rows written: the 1,000
    // shown, not 2,345.
    EXPECT_EQ(text.count(QStringLiteral("0,25")), 1000);
    ASSERT_EQ(services.messages.size(), 0) << "the program's own message box, not the report services'";
    const QStringList shown = env.prompter().shownTexts();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.last(), QStringLiteral("Sonucun 2.345 kaydının yalnız listede gösterilen ilk 1.000 kaydı yazıldı: "
                                           "gruplu liste gösterdiği kadarıyla yazılır. Hepsi için gruplamayı kaldırınız ya "
                                           "da listeyi filtreleyiniz."));
}

} // namespace
} // namespace velmora
