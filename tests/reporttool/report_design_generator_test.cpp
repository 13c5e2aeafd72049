// The design generated from a report grid: measures, bands, and a run through the engine.

#include "ReportToolFixture.h"

#include "core/datamodule/DataModuleGlobals.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/ui/GridView.h"
#include "platform/report/CharacterGrid.h"
#include "platform/report/LineObject.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/ReportBand.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportPage.h"
#include "platform/report/TextObject.h"
#include "reporttool/ReportFilter.h"
#include "reporttool/ReportGridRoutines.h"
#include "reporttool/TfReportToolDM.h"

#include <QDir>
#include <QRegularExpression>
#include <QImage>

namespace velmora::test {
namespace VELMORA_TEST_FILE {

using report::BandKind;
using report::ReportBand;
using report::TextObject;

// A filter with fixed answers. The grouped run below sets it without preparing the query again, so
// its WHERE text narrows nothing there: 45 rows still print, and just the description reaches the
// paper.
class NamedFilter : public ReportFilter {
public:
    QString GetWhere() const override { return QStringLiteral("GRUP = 'B'"); }
    QString description() const override { return QStringLiteral("Grup : B"); }
};

// Shared setup for the generator tests: a small sales table, a definition that queries it, a grid
// bound to the query and a module that reads the grid. A test changes columns or page settings,
// runs ACreateFRDesingExecute and then inspects the bands left in dm.frx.
class DesignGeneratorTest : public ReportToolTest {
protected:
    void SetUp() override
    {
        QStringList rows{"CREATE TABLE SATIS (GRUP NVARCHAR(5), ODA INT, TUTAR FLOAT)"};
        // 45 rows in three groups: A 10 rows, B 15, C 20; TUTAR = n.
        for (int n = 1; n <= 45; ++n)
            rows.append(QStringLiteral("INSERT INTO SATIS (GRUP, ODA, TUTAR) VALUES ('%1', %2, %3)")
                            .arg(n <= 10 ? "A" : n <= 25 ? "B" : "C")
                            .arg(100 + n)
                            .arg(n));
        env.run(rows);
        definition.SetCnn(&db);
        definition.SetReportSql(QStringLiteral("SELECT GRUP, ODA, TUTAR FROM SATIS ORDER BY GRUP, ODA"));
        definition.SetReportCaption(QStringLiteral("Satış Listesi"));
        // The query has to be prepared before the grid is bound to it, because the tests look
        // columns up by field name straight afterwards.
        definition.PrepareAdoQuery();
        view.setDataSet(definition.AdoQuery());
        dm.DBG = &view;
        // Pins the resolution so that the pixel figures expected below hold on any screen.
        dm.pixelsPerInch = 96;
    }
    // Dereferences the lookup without a check, so the field must be one the grid currently has.
    GridColumn& column(const char* field) { return *view.column(field); }
    // Objects of a band, in creation order.
    std::vector<TextObject*> texts(ReportBand* band)
    {
        std::vector<TextObject*> out;
        for (const auto& child : band->children()) {
            if (auto* t = dynamic_cast<TextObject*>(child.get()))
                out.push_back(t);
        }
        return out;
    }
    // Finds the nth band of a kind, counted from 0 across the printable pages, or null when there
    // are too few.
    ReportBand* band(BandKind kind, int nth = 0)
    {
        for (report::ReportPage* page : dm.frx.printablePages()) {
            for (ReportBand* b : page->bands()) {
                // The kind is compared first, so nth goes down on matching bands alone; with nth 1
                // the first match is passed over and the second returned.
                if (b->bandKind() == kind && nth-- == 0)
                    return b;
            }
        }
        return nullptr;
    }
    // The band kinds in page order, which lets a test compare the whole layout in one expectation.
    std::vector<BandKind> bandKinds()
    {
        std::vector<BandKind> out;
        for (report::ReportPage* page : dm.frx.printablePages()) {
            for (ReportBand* b : page->bands())
                out.push_back(b->bandKind());
        }
        return out;
    }

    // Members are destroyed in reverse order: the module goes before the grid it points to, and
    // the grid before the definition whose query it shows. Keep this order.
    TVlmReportDesigner definition;
    GridView view;
    TfReportToolDM dm;
};

TEST_F(DesignGeneratorTest, ColumnsShareThePrintableWidthByTheirGridWidths)
{
    // With GRUP hidden, ODA and TUTAR alone share the width, in the ratio 100 to 300.
    column("GRUP").visible = false;
    column("ODA").width = 100;
    column("TUTAR").width = 300;
    column("TUTAR").caption = "Tutar";
    column("TUTAR").footerKind = SummaryKind::Sum;
    view.columnsChanged();
    dm.ACreateFRDesingExecute(&definition, 0, false);

    report::ReportPage* page = dm.frx.printablePages().at(0);
    EXPECT_TRUE(page->isLandscape());
    EXPECT_EQ(page->paperSizeMm(), QSizeF(297, 210));
    EXPECT_EQ(page->marginsMm(), QMarginsF(8, 8, 8, 8));
    // Landscape paper of 297 mm less two margins of 8 leaves 281 mm, or 28.1 cm. At 96 pixels per
    // inch that is 28.1 / 2.54 * 96 = 1062.05, taken as 1062.
    EXPECT_EQ(dm.CmToPixels(28.1), 1062);

    const auto data = texts(band(BandKind::MasterData));
    ASSERT_EQ(data.size(), 2u);
    EXPECT_EQ(data[0]->text(), "[MasterDataSet.\"ODA\"]");
    EXPECT_DOUBLE_EQ(data[0]->left(), 0);
    // A quarter of 1062 pixels, since ODA has 100 of the 400 grid units; TUTAR gets the remaining
    // 796.5 and starts where ODA ends.
    EXPECT_NEAR(data[0]->width(), 265.5, 1e-9);
    EXPECT_NEAR(data[1]->left(), 265.5, 1e-9);
    EXPECT_NEAR(data[1]->width(), 796.5, 1e-9);
    EXPECT_EQ(data[1]->hAlign(), TextObject::HAlign::Right); // a number

    const auto header = texts(band(BandKind::PageHeader));
    ASSERT_EQ(header.size(), 4u); // the left and centre titles, then the captions
    EXPECT_NEAR(header[2]->left(), 0, 1e-9);
    // Captions do not share the exact edges of the data: the first is 2 pixels narrower than its
    // column and the second starts 2 pixels further right.
    EXPECT_NEAR(header[2]->width(), 263.5, 1e-9);
    EXPECT_NEAR(header[3]->left(), 267.5, 1e-9);
    EXPECT_NEAR(header[3]->width(), 796.5, 1e-9);
    EXPECT_EQ(header[3]->text(), "Tutar");
    EXPECT_NEAR(band(BandKind::PageHeader)->height(), 31.5, 1e-9);

    const auto footer = texts(band(BandKind::Footer));
    ASSERT_EQ(footer.size(), 1u);
    // The total names the data band it runs over as well as the field, so renaming MasterData1 in
    // the generator would break the expression.
    EXPECT_EQ(footer[0]->text(), "[SUM(<MasterDataSet.\"TUTAR\">,MasterData1)]");
    EXPECT_NEAR(footer[0]->left(), 265.5, 1e-9);
    EXPECT_EQ(bandKinds(), (std::vector<BandKind>{BandKind::ReportTitle, BandKind::PageHeader, BandKind::MasterData,
                                                  BandKind::Footer, BandKind::ReportSummary, BandKind::PageFooter}));
    // The generator's two defaults stay in the page settings.
    EXPECT_EQ(dm.CompPrinterLink1.headerRight, "[Date] [Time]");
    EXPECT_EQ(dm.CompPrinterLink1.footerRight, "Sayfa : [Page#]/[TotalPages#]");
    // The columns' tags (the filter-row marks) are left alone.
    EXPECT_EQ(column("TUTAR").tag, 0);
}

TEST_F(DesignGeneratorTest, TheGridsStyleSheetGivesFillsAndFonts)
{
    column("TUTAR").footerKind = SummaryKind::Sum;
    view.columnsChanged();
    dm.ACreateFRDesingExecute(&definition, 0, false);

    const auto header = texts(band(BandKind::PageHeader));
    // Two titles plus three captions, as GRUP stays visible here; index 2 is therefore the first
    // caption.
    ASSERT_EQ(header.size(), 5u);
    EXPECT_EQ(header[2]->fillColor(), QColor("#FFFFFF"));
    EXPECT_EQ(header[2]->font().family, "Arial");
    EXPECT_TRUE(header[2]->font().bold);
    const auto data = texts(band(BandKind::MasterData));
    ASSERT_EQ(data.size(), 3u);
    EXPECT_EQ(data[0]->fillColor(), QColor("#F2F2F2")) << "odd rows";
    // The base fill serves odd rows and the highlight replaces it on even ones: row 1 gives 1 mod
    // 2 = 1 and stays grey, row 2 gives 0 and turns white.
    EXPECT_EQ(data[0]->highlightCondition(), "<Line> mod 2 = 0");
    EXPECT_EQ(data[0]->highlightColor(), QColor("#FFFFFF")) << "even rows";
    EXPECT_EQ(texts(band(BandKind::Footer)).at(0)->fillColor(), QColor("#FFFFFF"));
}

TEST_F(DesignGeneratorTest, DistancesAndMarginsInThousandthsOfAMillimetre)
{
    struct Case {
        int distance;
        int margin;
        double band;
        double marginMm;
    };
    // The band heights fit whole hundreds of the distance, halved: 6350 gives 63 and 31.5, 12700
    // gives 127 and 63.5, 99 gives 0. Margins drop to whole millimetres, so 12700 becomes 12 and
    // 999 becomes 0.
    const Case cases[] = {{6350, 8000, 31.5, 8}, {12700, 12700, 63.5, 12}, {99, 999, 0, 0}};
    for (const Case& c : cases) {
        dm.CompPrinterLink1.headerDistance = dm.CompPrinterLink1.footerDistance = c.distance;
        dm.CompPrinterLink1.marginLeft = dm.CompPrinterLink1.marginTop = c.margin;
        // band() returns the first match, so these checks rely on a new run replacing the pages of
        // the previous one.
        dm.ACreateFRDesingExecute(&definition, 0, false);
        EXPECT_DOUBLE_EQ(band(BandKind::PageHeader)->height(), c.band) << c.distance;
        EXPECT_DOUBLE_EQ(band(BandKind::PageFooter)->height(), c.band) << c.distance;
        EXPECT_DOUBLE_EQ(dm.frx.printablePages().at(0)->marginsMm().left(), c.marginMm) << c.margin;
        EXPECT_DOUBLE_EQ(dm.frx.printablePages().at(0)->marginsMm().top(), c.marginMm) << c.margin;
    }
}

TEST_F(DesignGeneratorTest, ADotMatrixFooterIsFortyHighWithItsSumsAtTheBottom)
{
    column("TUTAR").footerKind = SummaryKind::Count;
    view.columnsChanged();
    // The second argument selects the kind of page: 1 gives a dot-matrix page.
    dm.ACreateFRDesingExecute(&definition, 1, false);
    EXPECT_TRUE(dm.frx.printablePages().at(0)->isDotMatrix());
    ReportBand* footer = band(BandKind::Footer);
    EXPECT_DOUBLE_EQ(footer->height(), 40);
    const auto sums = texts(footer);
    ASSERT_EQ(sums.size(), 1u);
    EXPECT_TRUE(sums[0]->isDotMatrix());
    EXPECT_DOUBLE_EQ(sums[0]->top(), 20);
    // A count takes no field, just the band whose rows are counted.
    EXPECT_EQ(sums[0]->text(), "[COUNT(MasterData1)]");
}

// A dot-matrix page printed as characters: every value stands in its caption's columns with a
// blank between neighbours, and the title's date ends inside the page.
TEST_F(DesignGeneratorTest, ADotMatrixPageKeepsItsColumnsApartUnderTheirCaptionsAndTheDateOnThePage)
{
    env.run({"CREATE TABLE ARAMA (ODA INT, FIYAT FLOAT, ADI NVARCHAR(20))",
             "INSERT INTO ARAMA VALUES (101, 0.35, 'O''Brien')", "INSERT INTO ARAMA VALUES (102, 12.5, 'Ayşe')"});
    definition.SetReportSql(QStringLiteral("SELECT ODA, FIYAT, ADI FROM ARAMA ORDER BY ODA"));
    definition.PrepareAdoQuery();
    // The new query has other fields than the one from SetUp, so the grid's columns must be
    // brought in line before they are looked up by name.
    view.syncColumns();
    for (const auto& [field, width] : {std::pair{"ODA", 60}, std::pair{"FIYAT", 70}, std::pair{"ADI", 150}}) {
        ASSERT_NE(view.column(field), nullptr) << field;
        column(field).width = width;
        column(field).caption = QString::fromLatin1(field);
    }
    view.columnsChanged();
    for (const bool landscape : {true, false}) {
        SCOPED_TRACE(landscape);
        dm.CompPrinterLink1.landscape = landscape;
        // Emptied before each run, because the generator leaves its default text in the settings
        // and the second pass would otherwise start from it.
        dm.CompPrinterLink1.headerRight.clear();
        dm.ACreateFRDesingExecute(&definition, 1, false);
        // Report values go in before the engine prepares the pages, and the data set is attached
        // before that too; prepare works from both.
        dm.applyReportValues(dm.frx);
        report::ReportEngine engine(dm.frx);
        definition.FRDataSet()->attachTo(engine);
        report::PreparedReport out;
        ASSERT_TRUE(engine.prepare(out));
        const QStringList lines = report::CharacterGrid::lines(out.pages.at(0));
        const report::ReportPage* page = dm.frx.printablePages().at(0);
        // The full paper width in character cells, margins included, with a part cell dropped.
        const int pageColumns = int(report::ReportPage::mmToPixels(page->paperSizeMm().width()) / report::CharacterGrid::kColumnWidth);

        // The caption line must hold these three words and nothing else. The positions found in it
        // then serve as the column starts for the rows below.
        const qsizetype captions = lines.indexOf(QRegularExpression(QStringLiteral("^\\s*ODA\\s+FIYAT\\s+ADI\\s*$")));
        ASSERT_GE(captions, 0) << lines.join(u'\n').toStdString();
        const QString head = lines.at(captions);
        const qsizetype fiyat = head.indexOf(QLatin1String("FIYAT"));
        const qsizetype adi = head.indexOf(QLatin1String("ADI"));
        // Each row: the room under ODA, the price ending before ADI's column, the name from ADI's column.
        const QStringList rows = lines.filter(QRegularExpression(QStringLiteral("^\\s*10[12]\\b")));
        ASSERT_EQ(rows.size(), 2) << lines.join(u'\n').toStdString();
        for (const auto& [row, price, name] : {std::tuple{0, "0,35", "O'Brien"}, std::tuple{1, "12,5", "Ayşe"}}) {
            const QString& line = rows.at(row);
            const qsizetype p = line.indexOf(QLatin1String(price));
            ASSERT_GE(p, 0) << line.toStdString();
            EXPECT_GE(p, fiyat) << line.toStdString();
            // p plus the length is the cell just after the price, so staying below adi leaves at
            // least one blank. With adi at 30, "0,35" may start at 25 at the latest: it fills 25
            // to 28 and 29 is blank. The prices are plain ASCII, so strlen counts characters.
            EXPECT_LT(p + qsizetype(strlen(price)), adi) << line.toStdString(); // a blank before the name
            EXPECT_EQ(line.indexOf(QString::fromUtf8(name)), adi) << line.toStdString();
            // The room number may start up to two cells left of its caption, but its three digits
            // must end with a blank before FIYAT.
            EXPECT_GE(line.indexOf(QLatin1String("10")), head.indexOf(QLatin1String("ODA")) - 2);
            EXPECT_LT(line.indexOf(QLatin1String("10")) + 3, fiyat);
        }
        // The date and time at the top right, whole and on the page.
        const QRegularExpression stamp(QStringLiteral("\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d$"));
        const QStringList dated = lines.filter(stamp);
        ASSERT_FALSE(dated.isEmpty()) << lines.join(u'\n').toStdString();
        // The pattern is anchored at the line's end, so the line's length is also the column where
        // the stamp stops.
        EXPECT_LE(dated.first().size(), pageColumns) << dated.first().toStdString();
    }
}

TEST_F(DesignGeneratorTest, WithoutAVisibleBoundColumnOnlyTitleHeaderAndFooterAreMade)
{
    for (GridColumn& c : view.columns())
        c.visible = false;
    // This column names a field the query does not select, so it must not count as something to
    // print.
    GridColumn unbound;
    unbound.fieldName = "YOK";
    view.columns().push_back(unbound);
    view.columnsChanged();
    dm.ACreateFRDesingExecute(&definition, 0, false);
    // The user is told that the list has no visible column, yet the run goes on and still leaves
    // the three bands that need no data.
    EXPECT_EQ(env.prompter().shownTexts(), QStringList{"Listede görünür sütun yok."});
    EXPECT_EQ(bandKinds(), (std::vector<BandKind>{BandKind::ReportTitle, BandKind::PageHeader, BandKind::PageFooter}));
}

TEST_F(DesignGeneratorTest, TheTitleCarriesTheCompanyLineOrTheLogo)
{
    dm.ACreateFRDesingExecute(&definition, 0, false);
    auto title = texts(band(BandKind::ReportTitle));
    ASSERT_EQ(title.size(), 4u);
    // The placeholder is still in the design because applyReportValues has not been called.
    EXPECT_EQ(title[0]->text(), "[FirmaUnvanı]");
    EXPECT_DOUBLE_EQ(title[0]->top(), 49);
    EXPECT_EQ(title[2]->text(), "Satış Listesi");
    EXPECT_DOUBLE_EQ(title[2]->top(), 0);
    EXPECT_DOUBLE_EQ(band(BandKind::ReportTitle)->height(), 70);

    QImage logo(40, 30, QImage::Format_RGB32);
    logo.fill(Qt::red);
    // QImage::save does not create missing folders, so the path is made first.
    QDir(env.folder().path()).mkpath("logo");
    ASSERT_TRUE(logo.save(env.folder().filePath("logo/logo.jpg"), "JPG"));
    dm.ACreateFRDesingExecute(&definition, 0, false);
    // Fetched again, since the earlier pointers belong to the design that was just replaced. With
    // a logo there is one text fewer, the caption moves from index 2 to 1 and from top 0 to 32,
    // and the band grows from 70 to 80.
    title = texts(band(BandKind::ReportTitle));
    ASSERT_EQ(title.size(), 3u);
    EXPECT_EQ(title[1]->text(), "Satış Listesi");
    EXPECT_DOUBLE_EQ(title[1]->top(), 32);
    EXPECT_DOUBLE_EQ(band(BandKind::ReportTitle)->height(), 80);
}

TEST_F(DesignGeneratorTest, FortyFiveRowsInThreeGroupsPrintTheirGroupSumsAndThePageCount)
{
    column("GRUP").groupIndex = 0;
    column("GRUP").visible = false;
    column("TUTAR").groupFooterKind = SummaryKind::Sum;
    column("TUTAR").footerKind = SummaryKind::Sum;
    view.columnsChanged();
    CompanyTitle = QStringLiteral("Otel Velmora");
    definition.SetFrameFilter(std::make_unique<NamedFilter>());
    dm.CompPrinterLink1.footerRight = "[Page#] / [TotalPages#]";
    dm.ACreateFRDesingExecute(&definition, 0, false);
    EXPECT_EQ(bandKinds(), (std::vector<BandKind>{BandKind::ReportTitle, BandKind::PageHeader, BandKind::GroupHeader,
                                                  BandKind::MasterData, BandKind::Footer, BandKind::GroupFooter,
                                                  BandKind::ReportSummary, BandKind::PageFooter}));
    // Fills in the values the finished design refers to; it follows the generation because it
    // works on the report just built.
    dm.applyReportValues(dm.frx);

    report::ReportEngine engine(dm.frx);
    definition.FRDataSet()->attachTo(engine);
    report::PreparedReport out;
    ASSERT_TRUE(engine.prepare(out));
    ASSERT_GE(out.pageCount(), 1);
    QStringList texts;
    for (const auto& page : out.pages) {
        for (const auto& item : page.items)
            texts.append(item.text);
    }
    // The group sums as SQL gives them, in the groups' order, then the grand total.
    const QueryResult sums = db.execute("SELECT GRUP, SUM(TUTAR) FROM SATIS GROUP BY GRUP ORDER BY GRUP");
    ASSERT_EQ(sums.rows.size(), 3u);
    int at = 0;
    for (const auto& row : sums.rows) {
        const int header = int(texts.indexOf("GRUP : " + row.value(0).toString(), at));
        ASSERT_GE(header, at) << row.value(0).toString().toStdString();
        // The sums are 55, 270 and 710, while TUTAR runs from 1 to 45 and ODA from 101 to 145, so
        // a match cannot be a row's own value. The search starts at the group's header, which ties
        // the sum to that group.
        const int sum = int(texts.indexOf(QString::number(row.value(1).toDouble()), header));
        EXPECT_GT(sum, header) << texts.join('|').toStdString();
        // The next group must be found after this one. Taking the larger index still moves past
        // the header when the sum was not found and is -1.
        at = std::max(header, sum) + 1;
    }
    EXPECT_TRUE(texts.contains(QString::number(db.scalar("SELECT SUM(TUTAR) FROM SATIS").toDouble())));
    EXPECT_TRUE(texts.contains("Listelenen 45"));
    EXPECT_TRUE(texts.contains("Otel Velmora"));
    EXPECT_TRUE(texts.contains("Grup : B"));
    // Both markers receive the same number, so for two pages the text is "2 / 2": the last page
    // has to show the final total.
    const QString last = QStringLiteral("%1 / %1").arg(out.pageCount());
    EXPECT_TRUE(texts.contains(last)) << last.toStdString();
    CompanyTitle.clear();
}

TEST_F(DesignGeneratorTest, ForDesignTheDefinitionTakesTheDesignAndTheEditorSavesIntoIt)
{
    int opened = 0;
    // Stands in for opening the editor: it counts the calls and checks that the module already
    // points to the definition by then.
    dm.openDesigner = [&](TfReportToolDM& module) {
        ++opened;
        EXPECT_EQ(module.designer(), &definition);
    };
    // Cleared first, so that a true value afterwards can only come from the run for design.
    definition.SetDesigned(false);
    dm.ACreateFRDesingExecute(&definition, 0, true);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(definition.isDesigned());
    EXPECT_EQ(definition.FastReportDesign(), dm.frx.saveToBytes());

    report::Report edited;
    edited.loadFromBytes(definition.FastReportDesign());
    // The extra variable makes this design differ from the generated one, and its presence later
    // shows which of the two was run.
    edited.setVariable("X", "1");
    definition.SetDesigned(false);
    // With true as the second argument the save succeeds but the definition is not marked as
    // designed; with false it is marked and holds the edited bytes.
    EXPECT_TRUE(dm.frxDesigner1SaveReport(edited, true));
    EXPECT_FALSE(definition.isDesigned());
    EXPECT_TRUE(dm.frxDesigner1SaveReport(edited, false));
    EXPECT_TRUE(definition.isDesigned());
    EXPECT_EQ(definition.FastReportDesign(), edited.saveToBytes());
    // The stored design runs as the definition's own.
    report::PreparedReport prepared;
    // Another module runs the definition here, so the design has to come from the definition and
    // not from dm.frx.
    ASSERT_TRUE(fReportToolDM().PreviewAsFastReport(definition, prepared));
    EXPECT_TRUE(definition.frxR()->hasVariable("X"));
}

TEST_F(DesignGeneratorTest, PageSettingsAreKeptAsATextOfOursAndOtherStreamsAreIgnored)
{
    GridPageSettings page;
    page.landscape = false;
    page.marginLeft = 12700;
    // A line break and non-ASCII letters inside a value must survive the round trip through the
    // text form.
    page.headerLeft = "Sol\r\nbaşlık";
    page.footerCenter = "Orta";
    definition.PreviewDesign() = page.toBytes();
    GridPageSettings read;
    LoadPrintDesign(read, definition);
    EXPECT_EQ(read, page);
    // Three streams to be refused: a foreign format, one that is too short, and one with our own
    // heading but a paper width of 0.
    for (const QByteArray& other : {QByteArray("<?xml version=\"1.0\"?><dxPrinting/>"), QByteArray("short"),
                                    QByteArray("\xEF\xBB\xBF[VelmoraGridPage]\r\nPaperWidth=0\r\n")}) {
        GridPageSettings kept;
        // A mark set beforehand: if loading touched the settings before refusing the stream, this
        // text would be lost.
        kept.footerLeft = "önce";
        definition.PreviewDesign() = other;
        LoadPrintDesign(kept, definition);
        EXPECT_EQ(kept.footerLeft, "önce");
        EXPECT_TRUE(kept.landscape);
    }
}

TEST_F(DesignGeneratorTest, AFreedDefinitionLeavesNoModulePointingAtIt)
{
    auto freed = std::make_unique<TVlmReportDesigner>();
    dm.SetReportDesign(freed.get());
    // Two modules point to the same definition, so its destruction has to clear both pointers and
    // not just the latest.
    fReportToolDM().SetReportDesign(freed.get());
    freed.reset();
    EXPECT_EQ(dm.designer(), nullptr);
    EXPECT_EQ(fReportToolDM().designer(), nullptr);
    // Starts non-empty so that the check below proves the value was written. Without a definition
    // the name is still answered, with an empty text.
    QString value = QStringLiteral("x");
    EXPECT_TRUE(dm.frxGetValue(QStringLiteral("ReportFilterText"), value));
    EXPECT_TRUE(value.isEmpty());
}

} // namespace
} // namespace velmora::test
