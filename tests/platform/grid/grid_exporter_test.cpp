// Grid output: what a grid view shows written as a workbook, HTML, XML and text, checked
// against the rows of a real SQLite file.
#include "platform/Errors.h"
#include "platform/FileWriter.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/GridExporter.h"
#include "platform/grid/ui/GridView.h"
#include "support/SqliteTestDatabase.h"
#include "support/XlsxReadBack.h"

#include <QDir>
#include <QFile>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <numeric>

namespace VELMORA_TEST_FILE {

using namespace velmora;

// Three rows of table K, a dataset that reads them and a grid view on that dataset. Members go in
// reverse order of declaration, so the view is destroyed before the dataset and the dataset before
// the database.
class GridExporterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The first name holds markup characters, quotes and letters outside ASCII, the second a
        // tab, and ODA is text that looks like a number. The amounts 12.5, 7 and 1.25 are exact in
        // binary and add up to 20.75.
        data.run({QStringLiteral("CREATE TABLE K (ID INT PRIMARY KEY, ODA NVARCHAR(10), ADI NVARCHAR(30), "
                                 "TUTAR FLOAT, TARIH DATETIME)"),
                  QStringLiteral("INSERT INTO K VALUES (1, '101', 'Çağla <Öz> & \"Şen\"', 12.5, '2024-03-01 00:00:00')"),
                  QStringLiteral("INSERT INTO K VALUES (2, '101', 'Ali\tVeli', 7, '2024-03-02 00:00:00')"),
                  QStringLiteral("INSERT INTO K VALUES (3, '102', 'Ece', 1.25, '2024-03-03 00:00:00')")});
        rows.setConnection(&data.db());
        rows.setUpdateTableName(QStringLiteral("K"));
        rows.setCommandText(QStringLiteral("SELECT * FROM K ORDER BY ID"));
        rows.open();
        view.setDataSet(&rows);
        // The view shows ID hidden, ADI moved in front.
        view.column(QStringLiteral("ID"))->visible = false;
        view.column(QStringLiteral("ADI"))->caption = QStringLiteral("Adı");
        view.columnsChanged();
        // With ID hidden and ADI in front, the shown order is ADI, ODA, TUTAR, TARIH: columns A to
        // D of the workbook.
        view.moveColumn(QStringLiteral("ADI"), 0);
    }

    QString path(const QString& name) { return data.folder().filePath(name); }
    // Gives an empty array when the file cannot be opened, so a document that was not written
    // fails the test's comparison instead of ending the test here.
    static QByteArray read(const QString& file)
    {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }

    test::SqliteTestDatabase data;
    DataSet rows;
    GridView view;
};

TEST_F(GridExporterTest, WorkbookHoldsVisibleColumnsInViewOrderWithTypedCells)
{
    GridExporter(*view.model()).exportTo(path(QStringLiteral("liste.xlsx")));
    const test::XlsxReadBack back(path(QStringLiteral("liste.xlsx")));
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back.cell(QStringLiteral("A1")).value, QStringLiteral("Adı"));
    EXPECT_EQ(back.cell(QStringLiteral("B1")).value, QStringLiteral("ODA"));
    EXPECT_EQ(back.cell(QStringLiteral("C1")).value, QStringLiteral("TUTAR"));
    EXPECT_EQ(back.cell(QStringLiteral("D1")).value, QStringLiteral("TARIH"));
    EXPECT_FALSE(back.has(QStringLiteral("E1")));
    EXPECT_EQ(back.cell(QStringLiteral("A2")).value, QStringLiteral("Çağla <Öz> & \"Şen\""));
    // The cell's type follows the column's: ODA is declared NVARCHAR, so '101' stays text, while
    // the FLOAT beside it is a number the sheet can add up.
    EXPECT_TRUE(back.cell(QStringLiteral("B2")).text);
    EXPECT_FALSE(back.cell(QStringLiteral("C2")).text);
    EXPECT_EQ(back.cell(QStringLiteral("C2")).value, QStringLiteral("12.5"));
    // A sheet counts days from 30 December 1899: 1 January 2024 is day 45292, and the 31 days of
    // January and 29 of February bring 1 March to 45352. Midnight adds no fraction.
    EXPECT_EQ(back.cell(QStringLiteral("D2")).value, QStringLiteral("45352")); // 1 March 2024
    EXPECT_EQ(back.style(QStringLiteral("D2")).numberFormat, QStringLiteral("dd.mm.yyyy hh:mm:ss"));
    EXPECT_EQ(back.lastRow(), 4);
    // The sum of the column is the database's.
    const double sum = back.cell(QStringLiteral("C2")).value.toDouble() + back.cell(QStringLiteral("C3")).value.toDouble()
        + back.cell(QStringLiteral("C4")).value.toDouble();
    EXPECT_DOUBLE_EQ(sum, data.text(QStringLiteral("SELECT SUM(TUTAR) FROM K")).toDouble());
}

// A time of day (stored on day zero) goes out as a time the sheet shows alone, as the grid
// shows it, where a date-time format showed 00.01.1900 08:00:01.
TEST_F(GridExporterTest, ATimeOfDayGoesOutAsATime)
{
    data.run({QStringLiteral("CREATE TABLE S (ID INT PRIMARY KEY, SAAT DATETIME)"),
              QStringLiteral("INSERT INTO S VALUES (1, '1899-12-30 08:00:01')"),
              QStringLiteral("INSERT INTO S VALUES (2, '2024-03-01 08:00:01')")});
    DataSet times;
    times.setConnection(&data.db());
    times.setCommandText(QStringLiteral("SELECT * FROM S ORDER BY ID"));
    times.open();
    GridView grid;
    grid.setDataSet(&times);
    GridExporter(*grid.model()).exportTo(path(QStringLiteral("saat.xlsx")));
    const test::XlsxReadBack back(path(QStringLiteral("saat.xlsx")));
    ASSERT_TRUE(back.ok());
    // 8 * 3600 + 1 is 28801 seconds, about 0.333345 of a day with nothing before the point. The
    // tolerance is under a tenth of a millisecond.
    EXPECT_NEAR(back.cell(QStringLiteral("B2")).value.toDouble(), (8 * 3600 + 1) / 86400.0, 1e-9);
    // The format is chosen cell by cell, not by column: B2 lies on day zero and shows the time
    // alone, B3 has the same time on a real date and keeps both.
    EXPECT_EQ(back.style(QStringLiteral("B2")).numberFormat, QStringLiteral("hh:mm:ss"));
    EXPECT_EQ(back.style(QStringLiteral("B3")).numberFormat, QStringLiteral("dd.mm.yyyy hh:mm:ss"));
}

TEST_F(GridExporterTest, ALookUpColumnGoesOutAsTheNameItShows)
{
    data.run({QStringLiteral("CREATE TABLE TANIM (NO INT, ACIKLAMA NVARCHAR(10))"),
              QStringLiteral("INSERT INTO TANIM VALUES (1, 'Deniz')"), QStringLiteral("INSERT INTO TANIM VALUES (2, 'Bahçe')")});
    DataSet list;
    list.setConnection(&data.db());
    list.setCommandText(QStringLiteral("SELECT NO, ACIKLAMA FROM TANIM"));
    list.open();
    GridColumn* id = view.column(QStringLiteral("ID"));
    // SetUp hid ID. Shown again, it stands behind ADI, which was moved to the front, so it is
    // column B.
    id->visible = true;
    // The column's value is looked up in the key field and the list field is shown for it: ID 1
    // finds NO 1 and gives Deniz.
    id->properties.keyFieldNames = QStringLiteral("NO");
    id->properties.listFieldNames = QStringLiteral("ACIKLAMA");
    id->lookupList = &list;
    view.columnsChanged();
    GridExporter(*view.model()).exportTo(path(QStringLiteral("liste.xlsx")));
    const test::XlsxReadBack back(path(QStringLiteral("liste.xlsx")));
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back.cell(QStringLiteral("B1")).value, QStringLiteral("ID"));
    EXPECT_EQ(back.cell(QStringLiteral("B2")).value, QStringLiteral("Deniz"));
    EXPECT_EQ(back.cell(QStringLiteral("B3")).value, QStringLiteral("Bahçe"));
    EXPECT_EQ(back.cell(QStringLiteral("B4")).value, QStringLiteral("3")) << "a key the list lacks goes out as it is";
}

TEST_F(GridExporterTest, GroupsAreExportedExpandedAndLeftAsTheyWere)
{
    view.groupBy({QStringLiteral("ODA")});
    GridModel& model = *view.model();
    ASSERT_EQ(model.rowCount(), 2); // two collapsed groups
    GridExporter exporter(model);
    std::vector<GridExporter::Row> out;
    exporter.forEachRow([&](const GridExporter::Row& row) { out.push_back(row); });
    // Group 101 with its two records, then group 102 with its one. The model itself shows just the
    // two closed groups, before the walk and after it.
    ASSERT_EQ(out.size(), 5u);
    EXPECT_EQ(out[0].kind, GridExporter::Row::Kind::Group);
    EXPECT_TRUE(out[0].texts.first().contains(QStringLiteral("101")));
    EXPECT_EQ(out[1].kind, GridExporter::Row::Kind::Data);
    EXPECT_EQ(out[3].kind, GridExporter::Row::Kind::Group);
    EXPECT_EQ(out[4].texts.first(), QStringLiteral("Ece"));
    EXPECT_EQ(model.rowCount(), 2);
}

TEST_F(GridExporterTest, HtmlXmlAndTextCarryTheSameCellsSafely)
{
    GridExporter exporter(*view.model());
    exporter.exportTo(path(QStringLiteral("liste.html")));
    const QString html = QString::fromUtf8(read(path(QStringLiteral("liste.html"))));
    EXPECT_TRUE(html.contains(QStringLiteral("<meta charset=\"utf-8\">")));
    EXPECT_TRUE(html.contains(QStringLiteral("<th>Adı</th><th>ODA</th><th>TUTAR</th><th>TARIH</th>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<td>Çağla &lt;Öz&gt; &amp; &quot;Şen&quot;</td>")));
    EXPECT_FALSE(html.contains(QStringLiteral("<td>1</td>"))); // the hidden ID

    exporter.exportTo(path(QStringLiteral("liste.xml")));
    QXmlStreamReader xml(read(path(QStringLiteral("liste.xml"))));
    QStringList names;
    QStringList amounts;
    // readElementText leaves the reader at the element's end tag, so the next readNext goes on
    // with the following cell.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("ADI"))
            names.append(xml.readElementText());
        else if (xml.name() == QLatin1String("TUTAR"))
            amounts.append(xml.readElementText());
    }
    // atEnd is also true once the reader has met an error, so a broken document ends the loop
    // quietly and only this check tells.
    EXPECT_FALSE(xml.hasError());
    EXPECT_EQ(names, QStringList({QStringLiteral("Çağla <Öz> & \"Şen\""), QStringLiteral("Ali\tVeli"),
                                  QStringLiteral("Ece")}));
    EXPECT_EQ(amounts, QStringList({QStringLiteral("12.5"), QStringLiteral("7"), QStringLiteral("1.25")}));

    exporter.exportTo(path(QStringLiteral("liste.txt")));
    const QStringList lines = QString::fromUtf8(read(path(QStringLiteral("liste.txt")))).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 5); // captions, three rows, the empty rest after the last CR LF
    EXPECT_EQ(lines.at(0), QStringLiteral("Adı\tODA\tTUTAR\tTARIH"));
    EXPECT_EQ(lines.at(2).split(QLatin1Char('\t')).size(), 4); // the tab inside a cell is gone
    // The tab in the stored name would have split it in two and pushed the other cells one place
    // on; a blank stands there instead.
    EXPECT_TRUE(lines.at(2).startsWith(QStringLiteral("Ali Veli\t101\t")));
}

// A control character from an exchange frame or an import: HTML parsers take it for an error
// and XML cannot hold it, so both documents carry U+FFFD in its place and the text around it.
TEST_F(GridExporterTest, ControlCharactersGoOutAsReplacementCharacters)
{
    // SQLite joins the characters 1, 27 and 0 into the name. Code that took the text for a C
    // string would stop at the zero and lose the d.
    data.run({QStringLiteral("INSERT INTO K VALUES (4, '103', 'a' || char(1) || 'b' || char(27) || 'c' || char(0) || 'd', 1, NULL)")});
    // The dataset holds the rows it read in SetUp, so it is read again to get record 4, which
    // comes last in the order by ID.
    rows.close();
    rows.open();
    GridExporter exporter(*view.model());
    exporter.exportTo(path(QStringLiteral("liste.html")));
    const QString html = QString::fromUtf8(read(path(QStringLiteral("liste.html"))));
    EXPECT_TRUE(html.contains(QStringLiteral("<td>a\uFFFDb\uFFFDc\uFFFDd</td>"))) << html.toStdString();
    EXPECT_FALSE(html.contains(QChar(1)) || html.contains(QChar(27)) || html.contains(QChar(0)));

    exporter.exportTo(path(QStringLiteral("liste.xml")));
    QXmlStreamReader xml(read(path(QStringLiteral("liste.xml"))));
    QStringList names;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("ADI"))
            names.append(xml.readElementText());
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    // Record 4 is at index 3. value() gives an empty string when the list is shorter, so a lost
    // row fails here rather than reading past the end.
    EXPECT_EQ(names.value(3), QStringLiteral("a\uFFFDb\uFFFDc\uFFFDd"));
}

// A disk that refuses every write.
class RefusingWriter : public FileWriter {
public:
    bool write(QFileDevice&, QByteArrayView) override { return false; }
};

TEST_F(GridExporterTest, AFailedExportLeavesTheOldFile)
{
    // These three meet a writer that refuses; the workbook meets another failure below, a folder
    // that does not exist.
    for (const QString& name : {QStringLiteral("liste.txt"), QStringLiteral("liste.html"), QStringLiteral("liste.xml")}) {
        const QString target = path(name);
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        RefusingWriter refusing;
        ScopedFileWriter scoped(refusing);
        EXPECT_THROW(GridExporter(*view.model()).exportTo(target), AppError);
        EXPECT_EQ(read(target), QByteArray("old")) << name.toStdString();
    }
    EXPECT_THROW(GridExporter(*view.model()).exportTo(path(QStringLiteral("nope/liste.xlsx"))), AppError);
    EXPECT_TRUE(QDir(data.folder().path()).entryList({QStringLiteral("*.new")}, QDir::Files).isEmpty());
}

// A list read in pages and long enough that the documents are handed on in several pieces:
// every row arrives once and in order, and a column's cells add up to the database's sum.
TEST_F(GridExporterTest, ALongPagedListArrivesWholeInEveryFormat)
{
    constexpr int kRows = 3000;
    data.run({QStringLiteral("CREATE TABLE L (ID INT PRIMARY KEY, ADI NVARCHAR(60), TUTAR FLOAT)")});
    data.db().beginTransaction();
    // The row number stands between angle brackets, to be read back from the documents, among many
    // two-byte letters that would show a character cut between two pieces. Multiples of 0.25 are
    // exact in binary, so the order of adding does not change their sum, 0.25 * 4501500 = 1125375.
    for (int i = 1; i <= kRows; ++i)
        data.db().execute(QStringLiteral("INSERT INTO L VALUES (?, ?, ?)"),
                          {i, QStringLiteral("Şükrü Çağlayan <%1> & oğulları ğğğğğğğğğğğğğğğğğğğğ").arg(i), i * 0.25});
    data.db().commitTransaction();
    DataSet list;
    list.setConnection(&data.db());
    list.setCommandText(QStringLiteral("SELECT * FROM L ORDER BY ID"));
    list.setPaged(true);
    list.open();
    GridView listView;
    listView.setDataSet(&list);
    GridExporter exporter(*listView.model());
    const QString expectedSum = data.text(QStringLiteral("SELECT SUM(TUTAR) FROM L"));

    // Collects the number that stands between the two marks wherever the first one occurs, in
    // document order. toInt gives 0 for anything unreadable, so a damaged row spoils the
    // comparison too.
    const auto idsIn = [](const QString& document, const QString& before, const QString& after) {
        std::vector<int> ids;
        for (qsizetype at = document.indexOf(before); at >= 0; at = document.indexOf(before, at + 1)) {
            const qsizetype start = at + before.size();
            ids.push_back(document.mid(start, document.indexOf(after, start) - start).toInt());
        }
        return ids;
    };
    // The numbers 1 to 3000 in order: one comparison catches a row that is lost, doubled or out of
    // place.
    std::vector<int> expected(kRows);
    std::iota(expected.begin(), expected.end(), 1);

    exporter.exportTo(path(QStringLiteral("uzun.html")));
    const QString html = QString::fromUtf8(read(path(QStringLiteral("uzun.html"))));
    EXPECT_GT(html.size(), 300000); // more than one piece
    EXPECT_EQ(idsIn(html, QStringLiteral("<td>Şükrü Çağlayan &lt;"), QStringLiteral("&gt;")), expected);
    EXPECT_TRUE(html.endsWith(QStringLiteral("</table>\r\n</body></html>\r\n")));

    exporter.exportTo(path(QStringLiteral("uzun.txt")));
    const QString text = QString::fromUtf8(read(path(QStringLiteral("uzun.txt"))));
    EXPECT_EQ(idsIn(text, QStringLiteral("\tŞükrü Çağlayan <"), QStringLiteral(">")), expected);
    double sum = 0;
    const QStringList lines = text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), kRows + 1);
    for (qsizetype l = 1; l < lines.size(); ++l)
        sum += lines.at(l).section(QLatin1Char('\t'), 2, 2).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
    EXPECT_DOUBLE_EQ(sum, expectedSum.toDouble());

    exporter.exportTo(path(QStringLiteral("uzun.xlsx")));
    const test::XlsxReadBack book(path(QStringLiteral("uzun.xlsx")));
    ASSERT_TRUE(book.ok());
    EXPECT_EQ(book.lastRow(), kRows + 1);
    EXPECT_EQ(book.cell(QStringLiteral("A%1").arg(kRows + 1)).value, QString::number(kRows));
    EXPECT_EQ(book.cell(QStringLiteral("C%1").arg(kRows + 1)).value, QStringLiteral("750"));
}

// The database fails on a row far past the pages the list has read: the export stops with the
// database's error in every format, and the old file stays whole, with no part left beside it.
TEST_F(GridExporterTest, AReadThatFailsPartwayExportsNothing)
{
    data.run({QStringLiteral("CREATE TABLE L (ID INT PRIMARY KEY, ADI NVARCHAR(30))")});
    data.db().beginTransaction();
    for (int i = 1; i <= 3000; ++i)
        data.db().execute(QStringLiteral("INSERT INTO L VALUES (?, ?)"), {i, QStringLiteral("Oda %1").arg(i)});
    data.db().commitTransaction();
    DataSet list;
    list.setConnection(&data.db());
    list.setUpdateTableName(QStringLiteral("L"));
    // ABS of the smallest integer is SQLite's integer overflow error, raised as that row is read.
    list.setCommandText(QStringLiteral("SELECT ID, CASE WHEN ID = 2500 THEN ABS(-9223372036854775808) ELSE ADI END AS ADI "
                                       "FROM L ORDER BY ID"));
    list.setPaged(true);
    list.open();
    // Paging is what leaves record 2500 unread at open(); read whole, the list would fail there
    // and the export would not be the one to meet the error.
    ASSERT_TRUE(list.readsInPages());
    ASSERT_EQ(list.recordCount(), 3000);
    GridView listView;
    listView.setDataSet(&list);
    for (const char* name : {"liste.html", "liste.xml", "liste.txt", "liste.xlsx"}) {
        SCOPED_TRACE(name);
        const QString target = path(QString::fromLatin1(name));
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        // Caught by hand rather than with EXPECT_THROW because the message is checked as well: it
        // must be the database's overflow, not some trouble with the file.
        try {
            GridExporter(*listView.model()).exportTo(target);
            ADD_FAILURE() << "the export reported no failure";
        } catch (const AppError& error) {
            EXPECT_TRUE(error.message().contains(QStringLiteral("overflow"))) << error.what();
        }
        EXPECT_EQ(read(target), QByteArray("old"));
    }
    // The four targets and nothing else. Hidden files are counted too, so a partly written one
    // shows whatever its name adds around liste.
    EXPECT_EQ(QDir(data.folder().path()).entryList({QStringLiteral("*liste*")}, QDir::Files | QDir::Hidden).size(), 4);
}

// A paged list reads its rows forwards for an export: every format carries the bytes the same
// list read whole carries, filtered, sorted and with a row being edited (its pending value, as
// the grid shows it).
TEST_F(GridExporterTest, APagedListExportsWhatTheSameListReadWholeShows)
{
    data.run({QStringLiteral("CREATE TABLE L (ID INT PRIMARY KEY, GRUP NVARCHAR(10), ADI NVARCHAR(30), TUTAR FLOAT, "
                             "TARIH DATETIME)")});
    data.db().beginTransaction();
    // TARIH comes round after 120 rows, the least common multiple of 40, 24 and 60, so records 1,
    // 121 and 241 share one date and time. TUTAR is NULL where the number divides by 11.
    for (int i = 1; i <= 300; ++i)
        data.db().execute(QStringLiteral("INSERT INTO L VALUES (?, ?, ?, ?, ?)"),
                          {i, QStringLiteral("G%1").arg(i % 7), QStringLiteral("Şahin <%1> &").arg(i),
                           i % 11 == 0 ? QVariant() : QVariant(i * 0.35),
                           QDateTime(QDate(2024, 2, 1).addDays(i % 40), QTime(i % 24, i % 60))});
    data.db().commitTransaction();
    struct List {
        DataSet rows;
        GridView view;
    };
    // Both lists go through the same steps, so paging is the one difference between them. The
    // filter drops the 43 records with i % 7 == 3 and leaves 257, which is 17 pages of 16.
    const auto open = [this](List& list, bool paged) {
        list.rows.setConnection(&data.db());
        list.rows.setUpdateTableName(QStringLiteral("L"));
        list.rows.setCommandText(QStringLiteral("SELECT * FROM L WHERE GRUP <> 'G3'"));
        list.rows.setPaged(paged);
        list.rows.setPageSize(16, 2);
        list.rows.open();
        // ID settles the ties in TARIH; without it the two ways of reading could put equal dates
        // in a different order.
        list.rows.setOrder({{QStringLiteral("TARIH"), true}, {QStringLiteral("ID")}});
        list.view.setDataSet(&list.rows);
        // Taken after sorting, so that position 40 is the same record in both lists. It lies in
        // the third page, records 33 to 48.
        list.rows.setRecNo(40);
        list.rows.edit();
        // The edit is not posted: the database still holds the old name, which is what a plain
        // read of the pages would bring.
        list.rows.fieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("Düzenleniyor"));
    };
    List paged;
    List whole;
    open(paged, true);
    open(whole, false);
    ASSERT_TRUE(paged.rows.readsInPages());
    ASSERT_EQ(paged.rows.recordCount(), whole.rows.recordCount());
    for (const char* name : {"liste.html", "liste.xml", "liste.txt", "liste.xlsx"}) {
        SCOPED_TRACE(name);
        const QString pagedFile = path(QStringLiteral("paged-") + QString::fromLatin1(name));
        const QString wholeFile = path(QStringLiteral("whole-") + QString::fromLatin1(name));
        GridExporter(*paged.view.model()).exportTo(pagedFile);
        GridExporter(*whole.view.model()).exportTo(wholeFile);
        // A workbook is a zip package, so its sheet, where the rows are, is compared instead of
        // the bytes of the whole file.
        if (GridExporter::formatOf(pagedFile) == GridExporter::Format::Xlsx) {
            const QString sheet = QStringLiteral("xl/worksheets/sheet1.xml");
            EXPECT_EQ(test::XlsxReadBack::part(pagedFile, sheet), test::XlsxReadBack::part(wholeFile, sheet));
            continue;
        }
        const QByteArray bytes = read(pagedFile);
        EXPECT_EQ(bytes, read(wholeFile));
        // Two equal files could both lack the pending name, so it is looked for by itself. One hit
        // means that no other row got it.
        EXPECT_EQ(bytes.count("Düzenleniyor"), 1);
    }
}

} // namespace
