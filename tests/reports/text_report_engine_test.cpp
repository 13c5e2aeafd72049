// Which output a layout goes to, and the engine's files: layouts in "Tsr", designs, XML data,
// default record layouts.

#include "support/ReportTestSupport.h"

#include "platform/Errors.h"
#include "reports/text/RecordLayoutWriter.h"
#include "reports/text/ReportQuery.h"
#include "reports/text/TextFileOutput.h"
#include "reports/text/TextLinesFile.h"
#include "reports/text/TextReportEngine.h"

#include <QDir>
#include <QFileInfo>

namespace velmora::test {
namespace VELMORA_TEST_FILE {

using Kind = ReportFieldKind;

// Prepares one layout of each kind in "Tsr", a list, a record, a report and a folio, and an engine
// whose outputs are recorded instead of shown or printed. A test calls run() and then looks at
// sinks, services and the context.
class TextReportEngineTest : public ReportTest {
protected:
    TextReportEngineTest()
    {
        rows.addRow({"Ali"});
        writeLayout(QStringLiteral("LISTE.LST"), {QStringLiteral("Liste"), QStringLiteral("{[ADI ]}")});
        writeLayout(QStringLiteral("KART.Rpf"), {QStringLiteral("ADI : [ADI ]")});
        writeLayout(QStringLiteral("RAPOR.RPR"), {QStringLiteral("Rapor"), QStringLiteral("{[ADI ]}")});
        writeLayout(QStringLiteral("TCIN.RPF"), {QStringLiteral("Folyo [ADI ]")});
    }

    bool run(const QString& name, int type, const QString& printer = QString())
    {
        context.ListOutputType = type;
        // A new engine for each run, without a query, so a layout that needs its own statement has
        // to build its engine itself. The same rows are passed twice and serve the heading fields
        // as well as the detail line.
        TextReportEngine engine(context, services, nullptr, sinks.sinks(&file));
        return engine.RunTextReport(name, &rows, &rows, printer);
    }

    MemoryRowSource rows{{{"ADI", Kind::Text}}};
    RecordingSinks sinks;
    QString savedTo = folder.filePath(QStringLiteral("kayit.txt"));
    QStringList promptArgs;
    // Stands for the save dialog. It reads savedTo when it is called, so a test can change the
    // answer between runs, and an empty savedTo is a cancelled dialog.
    TextFileOutput file{[this](const QString& dir, const QString& ext, const QString& filter) {
        promptArgs = {dir, ext, filter};
        return savedTo;
    }};
};

TEST_F(TextReportEngineTest, OutputTypeChoosesTheSinkByLayoutKind)
{
    // The same number means different things by extension: 5 is the FR3 design for a list and the
    // XML file for a report, and a record layout goes to the window for 2. Types 7 and 8 have no
    // output and must pass quietly. Types 1 and 2 of a report are left to the classic report test,
    // as they return true.
    struct Case {
        const char* layout;
        int type;
        QStringList outputs;
    } cases[] = {
        {"LISTE.LST", 0, {"window"}},
        {"LISTE.LST", 1, {"design", "preview"}},
        {"LISTE.LST", 2, {"excel"}},
        {"LISTE.LST", 3, {}}, // the text file, checked below
        {"LISTE.LST", 5, {"fr3"}},
        {"LISTE.LST", 9, {"raw"}},
        {"LISTE.LST", 7, {}},
        {"RAPOR.RPR", 0, {"window"}},
        {"RAPOR.RPR", 5, {"xml"}},
        {"RAPOR.RPR", 9, {"raw"}},
        {"RAPOR.RPR", 8, {}},
        {"KART.Rpf", 2, {"window"}},
        {"KART.Rpf", 9, {"raw"}},
    };
    // run() gives no printer name, so type 9 asks the dialog, and without an answer nothing would
    // be recorded as raw output.
    sinks.chosenPrinter = QStringLiteral("HP LaserJet");
    for (const Case& c : cases) {
        sinks.calls.clear();
        EXPECT_FALSE(run(QString::fromLatin1(c.layout), c.type)) << c.layout << " " << c.type;
        EXPECT_EQ(sinks.outputs(), c.outputs) << c.layout << " " << c.type;
    }
}

TEST_F(TextReportEngineTest, RecordLayoutResetsTheOutputTypeExceptRawPrinting)
{
    run(QStringLiteral("KART.Rpf"), 2);
    // The window is the one output a record has besides the printer, so the 2 is replaced by 0 in
    // the shared context, where later callers will see it. The 9 below has to stay.
    EXPECT_EQ(context.ListOutputType, 0);
    ASSERT_EQ(sinks.calls.size(), 1u);
    EXPECT_EQ(sinks.calls[0].name, QStringLiteral("KART.Rpf"));
    EXPECT_EQ(sinks.calls[0].lines, QStringList({QStringLiteral("ADI : Ali   ")}));
    run(QStringLiteral("KART.Rpf"), 9);
    EXPECT_EQ(context.ListOutputType, 9);
}

TEST_F(TextReportEngineTest, FolioLayoutsFollowTheirOwnSetting)
{
    const QString key = QStringLiteral("Printer|Folyo ve Fatura Çıktısı (0:Ekran 1:DOS 2:Windows 3:Excel 4 :Dosya)");
    // Type 9 is passed in each run, yet "0" gives the window and "3" Excel, so the setting alone
    // decides. Both "0" and "2" end in the window, and a number outside the list, such as 6, gives
    // no output.
    const std::pair<const char*, QStringList> cases[] = {
        {"0", {"window"}}, {"1", {"raw"}}, {"2", {"window"}}, {"3", {"excel"}}, {"4", {}}, {"6", {}}};
    sinks.chosenPrinter = QStringLiteral("Epson LQ");
    for (const auto& [value, outputs] : cases) {
        sinks.calls.clear();
        services.pcConfig.insert(key, QString::fromLatin1(value));
        run(QStringLiteral("TCIN.RPF"), 9);
        EXPECT_EQ(sinks.outputs(), outputs) << value;
    }
    EXPECT_TRUE(QFileInfo::exists(savedTo)); // "4" wrote the text file
    // A setting that is no number raises an error instead of being taken for 0 and opening the
    // window.
    services.pcConfig.insert(key, QStringLiteral("x"));
    EXPECT_THROW(run(QStringLiteral("TCIN.RPF"), 0), AppError);
}

TEST_F(TextReportEngineTest, ClassicReportGoesToExcelOrADesignWithoutReadingTheLayout)
{
    // No YOK.RPR exists in "Tsr", so success shows that the layout is not opened. True tells the
    // caller that the rows went out directly, without a filled text; the sink gets the caller's
    // own row source, not a copy.
    EXPECT_TRUE(run(QStringLiteral("YOK.RPR"), 2));
    ASSERT_EQ(sinks.calls.size(), 1u);
    EXPECT_EQ(sinks.calls[0].output, QStringLiteral("excel"));
    EXPECT_EQ(sinks.calls[0].name, QStringLiteral("YOK.RPR"));
    EXPECT_EQ(sinks.calls[0].data, &rows);
    sinks.calls.clear();
    EXPECT_TRUE(run(QStringLiteral("YOK.RPR"), 1));
    EXPECT_EQ(sinks.outputs(), QStringList({QStringLiteral("design"), QStringLiteral("preview")}));
    // The window needs the filled text, so here the missing file does matter.
    EXPECT_THROW(run(QStringLiteral("YOK.RPR"), 0), AppError);
}

TEST_F(TextReportEngineTest, MissingLayoutRaisesWithItsPath)
{
    try {
        run(QStringLiteral("YOK.LST"), 0);
        FAIL();
    } catch (const AppError& error) {
        EXPECT_EQ(error.message(), folder.filePath(QStringLiteral("Tsr/YOK.LST")) + QStringLiteral(" Form Dosyasi Bulunamadi"));
    }
}

TEST_F(TextReportEngineTest, AFileThatIsNoTextIsRefusedAsALayoutAndNothingIsPrinted)
{
    // A picture saved under a layout's name: its bytes would go to the printer as lines.
    folder.writeFile(QStringLiteral("Tsr/RESIM.LST"), QByteArrayLiteral("\x89PNG\r\n\x1a\n\0\0\0\rIHDR{[ADI ]}\r\n"));
    for (const int type : {0, 3}) { // the window, a text file
        try {
            run(QStringLiteral("RESIM.LST"), type);
            ADD_FAILURE() << type;
        } catch (const AppError& error) {
            EXPECT_EQ(error.message(), folder.filePath(QStringLiteral("Tsr/RESIM.LST")) + QStringLiteral(" bir metin tasarımı değil"));
        }
    }
    EXPECT_TRUE(sinks.calls.empty());
    EXPECT_FALSE(QFileInfo::exists(savedTo));
}

TEST_F(TextReportEngineTest, EditingOpensTheLayoutWhenThePasswordGateLetsThrough)
{
    // Type 4 opens the layout's file in the editor and fills nothing, so no sink is called.
    EXPECT_FALSE(run(QStringLiteral("LISTE.LST"), 4));
    EXPECT_EQ(services.passwordKeys, QStringList({QStringLiteral("Opadl Jfwqd Dryikjje")}));
    EXPECT_EQ(services.notepadFiles, QStringList({folder.filePath(QStringLiteral("Tsr/LISTE.LST"))}));
    EXPECT_TRUE(sinks.calls.empty());

    services.notepadFiles.clear();
    // With a password stored under that key the gate does not let the second run through, and no
    // editor may open.
    services.config.insert(QStringLiteral("Sistem|Opadl Jfwqd Dryikjje"), QStringLiteral("gizli"));
    run(QStringLiteral("LISTE.LST"), 4);
    EXPECT_TRUE(services.notepadFiles.isEmpty());
    EXPECT_TRUE(sinks.calls.empty()); // refused: the layout is filled, type 4 has no output
}

TEST_F(TextReportEngineTest, TextFileIsOfferedInTheTextFolderAndKeepsTheLayoutEncoding)
{
    folder.writeFile(QStringLiteral("Tsr/UTF.LST"), QByteArray("\xEF\xBB\xBFİş [ADI ]\r\n"));
    run(QStringLiteral("UTF.LST"), 3);
    // The prompt is given the folder to start in, the default extension and the filter, in this
    // order.
    EXPECT_EQ(promptArgs, QStringList({folder.filePath(QStringLiteral("Text")), QStringLiteral("Txt"), QStringLiteral("Text|*.txt")}));
    // The file begins with the layout's byte order mark and keeps its UTF-8 letters. The name
    // takes the 6 columns of "[ADI ]", hence three blanks after "Ali".
    EXPECT_EQ(folder.readFile(QStringLiteral("kayit.txt")), QByteArray("\xEF\xBB\xBFİş Ali   \r\n"));

    savedTo.clear(); // cancelled: nothing is written, the earlier file stays as it was
    promptArgs.clear();
    run(QStringLiteral("LISTE.LST"), 3);
    EXPECT_FALSE(promptArgs.isEmpty());
    EXPECT_EQ(folder.readFile(QStringLiteral("kayit.txt")), QByteArray("\xEF\xBB\xBFİş Ali   \r\n"));
    // The text went to the path the prompt returned, so the folder that was merely offered must
    // stay empty.
    EXPECT_EQ(QDir(folder.filePath(QStringLiteral("Text"))).entryList(QDir::Files), QStringList());
}

TEST_F(TextReportEngineTest, XmlDataGoesToTheTextFolder)
{
    run(QStringLiteral("RAPOR.RPR"), 5);
    ASSERT_EQ(sinks.calls.size(), 1u);
    // The sink receives the full path, and the run itself has to create "Text", which the fixture
    // does not set up.
    EXPECT_EQ(sinks.calls[0].name, folder.filePath(QStringLiteral("Text/XMLDosya.XML")));
    EXPECT_TRUE(QFileInfo(folder.filePath(QStringLiteral("Text"))).isDir());
}

TEST_F(TextReportEngineTest, ListDesignRunIsNamedAfterTheLayout)
{
    run(QStringLiteral("liste.lst"), 5);
    ASSERT_EQ(sinks.calls.size(), 1u);
    // The design name is the layout's name in capitals with its extension exchanged, whatever case
    // the caller typed.
    EXPECT_EQ(sinks.calls[0].name, QStringLiteral("LISTE.FR3"));
}

TEST_F(TextReportEngineTest, ConversionSavesTheDesignOnlyWhenMissing)
{
    writeLayout(QStringLiteral("Z.LST"), {QStringLiteral("{[ADI ]}")});
    run(QStringLiteral("Z.LST"), 1);
    EXPECT_EQ(sinks.savedDesigns, QStringList({folder.filePath(QStringLiteral("FR3/Z.FR3"))}));
    // The design is there from the first run. Saving it again would overwrite changes made to it
    // since, so the count stays at 1.
    run(QStringLiteral("Z.LST"), 1);
    EXPECT_EQ(sinks.savedDesigns.size(), 1);

    sinks.calls.clear();
    // Makes the design fail to prepare, in which case a preview would have nothing to show.
    sinks.prepares = false;
    run(QStringLiteral("LISTE.LST"), 1);
    EXPECT_EQ(sinks.outputs(), QStringList({QStringLiteral("design")})); // no preview
}

TEST_F(TextReportEngineTest, RawPrinterChosenByNameOrByTheDialog)
{
    EXPECT_EQ(TextReportEngine::printerIndex(sinks.printers, QStringLiteral("Epson LQ")), 2);
    // Part of a name is enough. "Epson" also fits the Epson LX-300 at index 1, but 2 is expected,
    // so the first match is not the one taken.
    EXPECT_EQ(TextReportEngine::printerIndex(sinks.printers, QStringLiteral("Epson")), 2);
    EXPECT_EQ(TextReportEngine::printerIndex(sinks.printers, QStringLiteral("LX")), 1);
    EXPECT_EQ(TextReportEngine::printerIndex(sinks.printers, QStringLiteral("Oki")), -1);

    run(QStringLiteral("LISTE.LST"), 9, QStringLiteral("LX"));
    // A name that was found must not bring up the dialog.
    EXPECT_EQ(sinks.dialogShown, 0);
    ASSERT_EQ(sinks.calls.size(), 1u);
    EXPECT_EQ(sinks.calls[0].name, QStringLiteral("Epson LX-300"));
    EXPECT_EQ(sinks.pageHeading1, QString());
    // "Liste" is the only line above the detail line, so it becomes the second heading and the
    // first stays empty.
    EXPECT_EQ(sinks.pageHeading2, QStringLiteral("Liste"));

    sinks.calls.clear();
    // -1 for "Oki" leads to the dialog instead of to some other printer.
    run(QStringLiteral("LISTE.LST"), 9, QStringLiteral("Oki"));
    EXPECT_EQ(sinks.dialogShown, 1);
    EXPECT_TRUE(sinks.calls.empty()); // the dialog was cancelled
}

TEST_F(TextReportEngineTest, LayoutStatementReplacesTheDetailRows)
{
    // Records each statement and answers with one row that differs from the fixture's "Ali", so
    // the printed name tells which rows were used.
    class FakeQuery : public ReportQuery {
    public:
        void RunSQL(const QString& statement) override
        {
            statements.append(statement);
            result.clear();
            result.addField(QStringLiteral("ADI"), ReportFieldKind::Text);
            result.addRow({QStringLiteral("Sorgu")});
        }
        // Refers to the member that RunSQL refills, so a reference taken before a statement stays
        // valid after it.
        ReportRowSource& rows() override { return result; }
        QStringList statements;
        MemoryRowSource result;
    } query;
    // The marker line announces that the next line is a statement. Neither is printed, which is
    // why the first output line is already the detail line.
    writeLayout(QStringLiteral("Q.RPR"), {QStringLiteral(">>>>>>>>>>>>>>>"), QStringLiteral("SELECT ADI FROM X WHERE T=BUGUN"),
                                          QStringLiteral("{[ADI  ]}")});
    TextReportEngine engine(context, services, &query, sinks.sinks());
    context.ListOutputType = 0;
    engine.RunTextReport(QStringLiteral("Q.RPR"), &rows, &rows);
    EXPECT_EQ(query.statements, QStringList({QStringLiteral("SELECT ADI FROM X WHERE T='20240228'")}));
    ASSERT_EQ(sinks.calls.size(), 1u);
    // "Sorgu" comes from the query although the caller passed rows of its own: 7 columns for "[ADI
    // ]" and one blank for each brace.
    EXPECT_EQ(sinks.calls[0].lines.value(0), QStringLiteral(" Sorgu   "));

    // Here the marker is the last line, so there is no statement to run and the report must stop.
    writeLayout(QStringLiteral("BAD.RPR"), {QStringLiteral("x"), QStringLiteral(">>>>>>>>>>>>>>>")});
    EXPECT_THROW(engine.RunTextReport(QStringLiteral("BAD.RPR"), &rows, &rows), AppError);
}

TEST_F(TextReportEngineTest, DefaultRecordLayoutIsWrittenOnce)
{
    MemoryRowSource fields({{"ODA", Kind::Integer}, {"ADI", Kind::Text}});
    // The file name is cut to eight characters, FKONAKLAMA to FKONAKLA. Each field gives one line,
    // its name padded to ten columns before the colon and its placeholder after it.
    CreateRpfFromDataSet(fields, QStringLiteral("FKONAKLAMA"), services);
    const QByteArray expected("ODA       :        [ODA]\r\nADI       :        [ADI]\r\n");
    EXPECT_EQ(folder.readFile(QStringLiteral("Tsr/FKONAKLA.Rpf")), expected);
    MemoryRowSource other({{"BASKA", Kind::Text}});
    // Other fields under the same name must not replace the file, since a user may have changed
    // the layout by then; the call leaves it alone without a message.
    CreateRpfFromDataSet(other, QStringLiteral("FKONAKLAMA"), services);
    EXPECT_EQ(folder.readFile(QStringLiteral("Tsr/FKONAKLA.Rpf")), expected);
    EXPECT_TRUE(services.messages.isEmpty());
}

} // namespace
} // namespace velmora::test
