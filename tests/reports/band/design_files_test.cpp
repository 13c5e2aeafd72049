// The files around report designs: extensions, the default text layout of a grid, language
// copies and the refresh from the update server (one real download from the FTP stand-in).

#include "DesignRunnerFixture.h"

#include "core/net/UpdateServer.h"
#include "core/feedback/ModalResult.h"
#include "platform/CodePage.h"
#include "platform/Errors.h"
#include "platform/grid/ui/GridView.h"
#include "reports/band/DesignFiles.h"
#include "reports/band/ui/GridTsr.h"
#include "support/ReportTestSupport.h"
#include "core/net/FtpTestFixture.h"

namespace velmora::test {
namespace VELMORA_TEST_FILE {

TEST(ReplaceFileExtension, TheLastExtensionMakesWayForTheNewOne)
{
    struct Case {
        const char* name;
        const char* ext;
        const char* expected;
    };
    // The result is in capitals, the new extension included, so ".pdf" ends as ".PDF". A name
    // without a dot gets no extension at all, and an empty extension takes the dot away too. In
    // ".gizli" the leading dot already starts the extension, so nothing of the name remains.
    const Case cases[] = {
        {"rapor.yedek.rpr", ".FR3", "RAPOR.YEDEK.FR3"},
        {"RAPOR", ".FR3", "RAPOR"},
        {"KASA.RPR", "", "KASA"},
        {"Fatura.fr3", ".pdf", "FATURA.PDF"},
        {".gizli", ".FR3", ".FR3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReplaceFileExtension(QString::fromUtf8(c.name), QString::fromUtf8(c.ext)), QString::fromUtf8(c.expected))
            << c.name;
}

// Binds a grid with three columns to an open query; the tests create a layout from it and compare
// the file's bytes.
class GridLayoutTest : public DesignRunnerTest {
protected:
    GridLayoutTest()
    {
        env.run({QStringLiteral("CREATE TABLE LISTE (ID INTEGER, TARIH DATETIME, ADI NVARCHAR(40))")});
        list.setCommandText(QStringLiteral("SELECT ID, TARIH, ADI FROM LISTE"));
        list.open();
        grid.setDataSet(&list);
        // The expected layout has one character for every 8 pixels: 40 gives 5 and 200 gives 25.
        // The date column is the exception, with 10 characters where 60 pixels would give about 7.
        const std::pair<int, QString> columns[] = {
            {40, QStringLiteral("Sıra No")}, {60, QStringLiteral("Tarih")}, {200, QStringLiteral("Adı")}};
        for (int i = 0; i < 3; ++i) {
            grid.columns()[static_cast<size_t>(i)].width = columns[i].first;
            grid.columns()[static_cast<size_t>(i)].caption = columns[i].second;
        }
        // Widths and captions were written straight into the columns, so the grid is told once,
        // after the last change.
        grid.columnsChanged();
    }
    QByteArray layout() { return env.folder().readFile(QStringLiteral("Tsr/DKisiler.Lst")); }
    // Layout files are in the program's code page and not in Unicode, and each line, the last one
    // included, ends in CR LF.
    static QByteArray expected(const QStringList& lines)
    {
        QByteArray bytes;
        for (const QString& line : lines)
            bytes += CodePage::fromUnicode(line) + "\r\n";
        return bytes;
    }

    // Declared before the grid, which is given its address, so that the grid is destroyed first.
    TDDSet list{&env.db()};
    GridView grid;
};

TEST_F(GridLayoutTest, TheDefaultLayoutFollowsTheColumns)
{
    // Pads the UNVAN lines to 105 characters: 8 up to the end of the name, 77 spaces, then 20 for
    // the closing bracket, the label and the 10-character value field.
    const QString b77(77, QLatin1Char(' '));
    // The caption "Sıra No" is cut to its column's 5 characters. Brackets and markers count
    // towards the width, so [>ID] fills those 5 and [TARIH   ] its 10. The braces enclose the
    // repeated row, the opening one taking the place of the leading space.
    const QStringList columnLines = {
        QStringLiteral(" Sıra  Tarih      Adı") + QString(22, QLatin1Char(' ')),
        QStringLiteral(" ----- ---------- -------------------------"),
        QStringLiteral("{[>ID] [TARIH   ] [ADI") + QString(20, QLatin1Char(' ')) + QStringLiteral("]}"),
    };
    struct Case {
        const char* language;
        QStringList lines;
    };
    // The languages differ in the company line and the labels. "Velmora" takes 79 spaces and the
    // longer "Velmora Bilisim" 71, so the date label starts in the same column in both.
    const Case cases[] = {
        {"en",
         {QString(), QStringLiteral(" Velmora") + QString(79, QLatin1Char(' ')) + QStringLiteral("Date  : [BUGUN   ]"),
          QStringLiteral(" [UNVAN1") + b77 + QStringLiteral("] Time  : [>BUSAAT ]"),
          QStringLiteral(" [UNVAN2") + b77 + QStringLiteral("] User  : [PYETKILI]"), QStringLiteral(" Kişiler Raporu"),
          QString()}},
        {"TR",
         {QString(), QStringLiteral(" Velmora Bilisim") + QString(71, QLatin1Char(' ')) + QStringLiteral("Tarih : [BUGUN   ]"),
          QStringLiteral(" [UNVAN1") + b77 + QStringLiteral("] Saat  : [>BUSAAT ]"),
          QStringLiteral(" [UNVAN2") + b77 + QStringLiteral("] Yetki.: [PYETKILI]"), QStringLiteral(" Kişiler Raporu"),
          QString()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // An existing layout is kept, so without this the second language would be compared with
        // the first one's file.
        QFile::remove(env.folder().filePath(QStringLiteral("Tsr/DKisiler.Lst")));
        UserLanguage = QString::fromLatin1(c.language);
        CreateTsrFromGrid(grid, QStringLiteral("DKisiler.Lst"), QStringLiteral("Kişiler Raporu"));
        const QStringList lines = c.lines + columnLines;
        for (int i = 1; i <= 3; ++i)
            EXPECT_EQ(lines[i].size(), 105);
        EXPECT_EQ(layout(), expected(lines));
    }
}

TEST_F(GridLayoutTest, FractionalColumnsKeepTheirDecimals)
{
    env.run({QStringLiteral("CREATE TABLE CAGRI (KONTUR INT, FIYAT FLOAT, ORAN FLOAT)")});
    TDDSet calls{&env.db()};
    calls.setCommandText(QStringLiteral("SELECT KONTUR, FIYAT, ORAN FROM CAGRI"));
    calls.open();
    calls.fieldByName(QStringLiteral("ORAN")).setDisplayFormat(QStringLiteral("#,##0.000"));
    GridView callGrid;
    callGrid.setDataSet(&calls);
    // At 80 pixels each field is 10 characters wide, and the marker takes its share: [|2FIYAT ]
    // has room for one space after the name.
    for (GridColumn& column : callGrid.columns())
        column.width = 80;
    callGrid.columnsChanged();
    CreateTsrFromGrid(callGrid, QStringLiteral("DGorusme.Lst"), QStringLiteral("Görüşmeler Raporu"));
    // A price prints with two decimals unless its field shows others; a count stays whole.
    EXPECT_TRUE(env.folder().readFile(QStringLiteral("Tsr/DGorusme.Lst")).endsWith("{[>KONTUR ] [|2FIYAT ] [|3ORAN  ]}\r\n"))
        << env.folder().readFile(QStringLiteral("Tsr/DGorusme.Lst")).toStdString();
}

TEST_F(GridLayoutTest, AnExistingLayoutIsKept)
{
    // The folder is in capitals here while the other tests find the layout under "Tsr". It has to
    // be found regardless of case, and the last check makes sure no second folder appears beside
    // it.
    env.folder().writeFile(QStringLiteral("TSR/DKisiler.Lst"), "kendi duzenim\r\n");
    CreateTsrFromGrid(grid, QStringLiteral("DKisiler.Lst"), QStringLiteral("Kişiler Raporu"));
    EXPECT_EQ(env.folder().readFile(QStringLiteral("TSR/DKisiler.Lst")), "kendi duzenim\r\n");
    EXPECT_FALSE(QFileInfo::exists(env.folder().filePath(QStringLiteral("Tsr"))));
}

TEST_F(GridLayoutTest, WithTranslationNumbersAreMarkedWithABar)
{
    // Changes the marker of the number column from > to |, while [|ID] keeps the same 5
    // characters. The base fixture's destructor switches translation off again.
    TranslationActive = true;
    UserLanguage = QStringLiteral("tr");
    CreateTsrFromGrid(grid, QStringLiteral("DKisiler.Lst"), QStringLiteral("Kişiler Raporu"));
    EXPECT_TRUE(layout().endsWith("{[|ID] [TARIH   ] [ADI                    ]}\r\n")) << layout().toStdString();
}

TEST_F(DesignRunnerTest, LanguageCopiesComeFromEnglishElseFromTheBase)
{
    TranslationActive = true;
    struct Case {
        const char* language;
        bool english;      // the English folder holds the design
        bool existing;     // the language folder holds one already
        const char* folder;
        const char* expected;
    };
    // The source is the English folder if it has the design, else the base folder, and a copy
    // already present wins over both. For English itself the target is the English folder, so the
    // last row finds its file in place. "EN" must still lead to the folder FR3_en.
    const Case cases[] = {
        {"de", true, false, "FR3_de", "ingilizce"},
        {"de", false, false, "FR3_de", "turkce"},
        {"de", true, true, "FR3_de", "eski"},
        {"en", false, false, "FR3_en", "turkce"},
        {"EN", true, false, "FR3_en", "ingilizce"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + (c.english ? " en" : "") + (c.existing ? " var" : ""));
        // A copy left by the previous row would count as existing and be kept, so both language
        // folders go first.
        for (const char* f : {"FR3_de", "FR3_en"})
            QDir(env.folder().filePath(QString::fromLatin1(f))).removeRecursively();
        // Each file's content names the folder it was written for, so the content of the copy
        // shows where it came from.
        env.folder().writeFile(QStringLiteral("FR3/Fatura.FR3"), "turkce");
        if (c.english)
            env.folder().writeFile(QStringLiteral("FR3_en/Fatura.FR3"), "ingilizce");
        if (c.existing)
            env.folder().writeFile(QStringLiteral("FR3_de/Fatura.FR3"), "eski");
        UserLanguage = QString::fromLatin1(c.language);
        CopyLanguageReportFile(QStringLiteral("Fatura.FR3"), QStringLiteral("FR3"));
        EXPECT_EQ(env.folder().readFile(QString::fromLatin1(c.folder) + QStringLiteral("/Fatura.FR3")), c.expected);
    }
}

TEST_F(DesignRunnerTest, WithoutTranslationNoCopyIsMadeAndAMissingSourceRaises)
{
    env.folder().writeFile(QStringLiteral("FR3/Fatura.FR3"), "turkce");
    UserLanguage = QStringLiteral("de");
    CopyLanguageReportFile(QStringLiteral("Fatura.FR3"), QStringLiteral("FR3"));
    // Without translation even the language folder must not be created.
    EXPECT_FALSE(QFileInfo::exists(env.folder().filePath(QStringLiteral("FR3_de"))));
    TranslationActive = true;
    EXPECT_THROW(CopyLanguageReportFile(QStringLiteral("Yok.FR3"), QStringLiteral("FR3")), AppError);
    // The failed copy must not leave an empty file, which a later call would take for an existing
    // copy.
    EXPECT_FALSE(QFileInfo::exists(env.folder().filePath(QStringLiteral("FR3_de/Yok.FR3"))));
}

TEST_F(DesignRunnerTest, VersionRecordsDecideTheDownload)
{
    struct Case {
        const char* automatic; // [ftp] "Raporlari Otomatik ftp sitesinden guncelle"
        bool exists;
        const char* record;    // nullptr: none
        bool downloads;
        const char* recordAfter;
    };
    // A design that exists without a record is taken as current: nothing is fetched and 1.0 is
    // recorded. An older record, 0.9, brings a download and then becomes 1.0. A missing design is
    // fetched, but no record is written for it. With the setting at "0" nothing is fetched or
    // recorded, even when the design is missing.
    const Case cases[] = {
        {"1", true, nullptr, false, "1.0"},
        {"1", true, "1.0", false, "1.0"},
        {"1", true, "0.9", true, "1.0"},
        {"1", false, nullptr, true, ""},
        {"0", false, nullptr, false, ""},
        {"0", true, "0.9", false, "0.9"},
    };
    const QString recordSql =
        QStringLiteral("SELECT VALUESTR FROM CONFIG WHERE SECTIONSTR='Rapor Versiyon' AND KEYNAME='Fatura.FR3'");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.automatic) + (c.exists ? " var " : " yok ") + (c.record ? c.record : "-"));
        env.run({QStringLiteral("DELETE FROM CONFIG WHERE SECTIONSTR IN ('Rapor Versiyon','ftp')")});
        // The rows were deleted by SQL, past the services, so cached settings of the previous row
        // have to be dropped as well.
        services.ClearConfigCache();
        services.SetConfig(QStringLiteral("ftp"), QStringLiteral("Raporlari Otomatik ftp sitesinden guncelle"),
                           QString::fromLatin1(c.automatic));
        if (c.record)
            services.SetConfig(QStringLiteral("Rapor Versiyon"), QStringLiteral("Fatura.FR3"), QString::fromLatin1(c.record));
        QFile::remove(fr3(QStringLiteral("Fatura.FR3")));
        if (c.exists)
            env.folder().writeFile(QStringLiteral("FR3/Fatura.FR3"), "tasarim");
        // The services live for the whole test, so transfers of earlier rows would otherwise be
        // counted again.
        services.transfers.clear();

        EXPECT_EQ(UpdateReportFromFtp(services, QStringLiteral("Fatura.FR3"), QStringLiteral("FR3"), QStringLiteral("1.0")),
                  c.downloads);
        // The list names the file with a backslash. Since realDownload is false, nothing arrives,
        // and the reported success alone decides whether the record moves on.
        EXPECT_EQ(services.transfers,
                  c.downloads ? QStringList{QStringLiteral("indir FR3\\Fatura.FR3")} : QStringList());
        // Read straight from the table, so the check does not depend on the services' cache.
        EXPECT_EQ(env.text(recordSql), QString::fromLatin1(c.recordAfter));
    }
}

// The update server's design reaches the design folder and its record.
class DesignDownloadTest : public FtpTestFixture {
protected:
    // Keeps settings in a map under "section|key", the form in which the test seeds and reads the
    // version record, and passes downloads on to the program's own services so that a real
    // transfer takes place.
    struct Services : FakeReportServices {
        void SetConfig(const QString& section, const QString& key, const QString& value) override
        {
            config.insert(section + QLatin1Char('|') + key, value);
        }
        bool FtpDosyalariIndir(const QString& list, const QString& folder) override
        {
            return CoreReportServices::program().FtpDosyalariIndir(list, folder);
        }
    } services;
};

TEST_F(DesignDownloadTest, AnOlderRecordFetchesTheDesign)
{
    program.writeFile(QStringLiteral("FR3/Fatura.FR3"), "eski tasarim");
    // The server keeps the design under ZOVERFR3 while the program keeps it under FR3. The two
    // contents differ, so the check below can tell a fetched file from the old one.
    server.writeFile(QStringLiteral("ZOVERFR3/Fatura.FR3"), "yeni tasarim");
    services.config.insert(QStringLiteral("Rapor Versiyon|Fatura.FR3"), QStringLiteral("0.9"));
    // Queued before the call, because the transfer runs to its end inside it and leaves no chance
    // to answer later.
    prompter.results.push_back(ModalResult::Ok);

    EXPECT_TRUE(UpdateReportFromFtp(services, QStringLiteral("Fatura.FR3"), QStringLiteral("FR3"), QStringLiteral("1.0")));
    EXPECT_EQ(program.readFile(QStringLiteral("FR3/Fatura.FR3")), "yeni tasarim");
    EXPECT_EQ(services.config.value(QStringLiteral("Rapor Versiyon|Fatura.FR3")), QStringLiteral("1.0"));
}

} // namespace
} // namespace velmora::test
