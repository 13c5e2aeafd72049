// Importing a classic report file into a new definition.

#include "ReportToolFixture.h"

#include "platform/Errors.h"
#include "reporttool/ReportGuid.h"

namespace velmora::test {
namespace VELMORA_TEST_FILE {

// Writes small report files as Windows-1254 text, has the designer turn each into a new
// definition, and checks what comes out. The helper in the fixture joins the lines with CR LF,
// puts the file into the RPR folder and passes its path on, so a test lists just the lines that
// matter to it. Results are read from the returned designer; one test also stores the definition
// and loads it into a second designer. Refusals come in two ways: an exception for a file that
// cannot be read, a null pointer when the user was asked and gave no report file.
QByteArray cp1254Lines(const QStringList& lines)
{
    return CodePage::encodeText(lines.join("\r\n") + "\r\n", CodePage::TextEncoding::Cp1254);
}

class ReportImportTest : public ReportToolTest {
protected:
    std::unique_ptr<TVlmReportDesigner> import(const QStringList& lines, const QString& name = "MUSTERI.RPR")
    {
        env.folder().writeFile("RPR/" + name, cp1254Lines(lines));
        return TVlmReportDesigner::CreateNewReportFromRprFile(4, env.folder().filePath("RPR/" + name), QString());
    }
};

TEST_F(ReportImportTest, TakesTheStatementTheTitleAndTheColumnBlock)
{
    // The ruler sets the columns: its dashes cover positions 2 to 9 and 11 to 20, and the captions
    // above and the markers below line up with them. Shifting one of the three rows breaks that
    // match.
    auto report = import({"SELECT ODA,ADI FROM CARI ORDER BY ADI", "0", "          MUSTERI LISTESI",
                          "  Oda      Adı       ", "  -------- ----------", "{ [>ODA:N] [ADI     ]}"});
    ASSERT_TRUE(report);
    EXPECT_EQ(report->ReportCaption(), "MUSTERI LISTESI");
    // The cut starts at ORDER, so the blank before it stays in front of the line end.
    EXPECT_EQ(report->ReportSqlText(), "SELECT ODA,ADI FROM CARI \r\n");
    EXPECT_EQ(report->RprName(), "MUSTERI.RPR");
    EXPECT_TRUE(report->isNew());
    EXPECT_TRUE(report->isDesigned());
    EXPECT_EQ(report->Aktif_Modul, 4);
    EXPECT_FALSE(report->ReportId().isNull());
    // The design is UTF-8 with a byte order mark, while the file was code page 1254: the last
    // letter of Adı is one byte there (FD) and two here (C4 B1).
    const QByteArray expected = QByteArray("\xEF\xBB\xBF")
        + QStringLiteral("[ODA]\r\nIndex=1\r\nID=2\r\nCaption=Oda\r\nFieldName=ODA\r\nVisible=1\r\n"
                         "[ADI]\r\nIndex=7\r\nID=8\r\nCaption=Adı\r\nFieldName=ADI\r\nVisible=1\r\n")
              .toUtf8();
    EXPECT_EQ(report->GridDesign(), expected);

    // Saved and loaded again, the design comes back byte for byte.
    report->SetCnn(&db);
    // The import has already given the definition its id, so that id can find the saved row again.
    report->SaveReport();
    TVlmReportDesigner loaded;
    loaded.SetCnn(&db);
    ASSERT_TRUE(loaded.LoadReport(reportGuidText(report->ReportId()), false));
    EXPECT_EQ(loaded.GridDesign(), expected);
    EXPECT_EQ(loaded.RprName(), "MUSTERI.RPR");
}

TEST_F(ReportImportTest, OnlyTheStatementsOwnOrderByIsCut)
{
    // In the first case the quoted words stay and the lower-case clause goes; in the second the
    // clause belongs to the inner SELECT, whose TOP 5 depends on it.
    const struct {
        const char* statement;
        const char* imported;
    } cases[] = {
        {"SELECT ODA, 'ORDER BY' AS X FROM CARI order by ODA", "SELECT ODA, 'ORDER BY' AS X FROM CARI \r\n"},
        {"SELECT ODA FROM (SELECT TOP 5 ODA FROM CARI ORDER BY ODA) Q", "SELECT ODA FROM (SELECT TOP 5 ODA FROM CARI ORDER BY ODA) Q\r\n"},
    };
    for (const auto& c : cases) {
        auto report = import({c.statement, "0", "  LISTE", "{ [>ODA:N]}"});
        ASSERT_TRUE(report);
        EXPECT_EQ(report->ReportSqlText(), QString::fromUtf8(c.imported)) << c.statement;
    }
}

TEST_F(ReportImportTest, CleansMarkersAndSkipsBlankOnes)
{
    struct Case {
        const char* marker;
        const char* field; // empty: no column
    };
    // Each marker is padded to ten characters, the width of the ruler used below.
    const Case cases[] = {
        {"[>ODA:N]  ", "ODA"}, {"[^GRUP]   ", "GRUP"}, {"[$TUTAR:N]", "TUTAR"},
        {"[~2TUTAR] ", "TUTAR"}, {"[ADI     ]", "ADI"}, {"          ", ""},
    };
    for (const Case& c : cases) {
        auto report = import({"SELECT * FROM T", "Liste", " Kolon     ", " ----------", QString(" ") + c.marker});
        ASSERT_TRUE(report) << c.marker;
        const QString design = QString::fromUtf8(report->GridDesign());
        if (*c.field)
            EXPECT_TRUE(design.contains(QString("FieldName=%1\r\n").arg(c.field))) << c.marker << design.toStdString();
        else
            EXPECT_TRUE(report->GridDesign().isEmpty()) << c.marker;
    }
}

TEST_F(ReportImportTest, ARulerAsTheLastLineImportsNothing)
{
    try {
        import({"SELECT * FROM T", " Oda", " ----"});
        // Without this the test would pass when nothing is thrown.
        ADD_FAILURE() << "imported";
    } catch (const AppError& e) {
        EXPECT_EQ(e.message(), "Rpr dosyası okunamadı.");
    }
}

TEST_F(ReportImportTest, AFileThatIsNoTextImportsNothing)
{
    // A PDF saved as a report file: its first line would become the statement.
    env.folder().writeFile("RPR/BELGE.RPR", QByteArrayLiteral("%PDF-1.4\n -- --\nstream\nx\x9c\0\x03\nendstream\n"));
    try {
        TVlmReportDesigner::CreateNewReportFromRprFile(4, env.folder().filePath("RPR/BELGE.RPR"), QString());
        ADD_FAILURE() << "imported";
    } catch (const AppError& e) {
        EXPECT_EQ(e.message(), "Rpr dosyası okunamadı.\n" + env.folder().filePath("RPR/BELGE.RPR"));
    }
}

TEST_F(ReportImportTest, AskedForAFileImportsOnlyAReportFile)
{
    env.folder().writeFile("RPR/A.TXT", cp1254Lines({"SELECT 1", "x"}));
    // One answer for each of the two calls below: a file with the wrong extension, then no file at
    // all.
    env.prompter().fileNames = {env.folder().filePath("RPR/A.TXT"), QString()};
    EXPECT_FALSE(TVlmReportDesigner::CreateNewReportFromRprFile(1, QString(), QString()));
    EXPECT_FALSE(TVlmReportDesigner::CreateNewReportFromRprFile(1, QString(), QString()));
    ASSERT_EQ(env.prompter().asked.size(), 2u);
    EXPECT_EQ(env.prompter().asked[0].filter, "*.rpr|*.rpr");
    // A path given by the caller is not asked about, and a missing file throws instead of
    // returning null.
    EXPECT_THROW(TVlmReportDesigner::CreateNewReportFromRprFile(1, env.folder().filePath("RPR/YOK.RPR"), QString()),
                 AppError);
}

} // namespace
} // namespace velmora::test
