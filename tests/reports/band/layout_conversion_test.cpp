// Text layouts converted into a report page: the detail line's markers, the column widths and
// the page's orientation, the group and its sums, the title, and the errors of bad input.

#include "support/ReportTestSupport.h"

#include "platform/Errors.h"
#include "platform/report/Report.h"
#include "platform/report/ReportBand.h"
#include "platform/report/ReportPage.h"
#include "platform/report/TextObject.h"
#include "reports/band/LayoutConversion.h"
#include "reports/band/TFFastReport3.h"
#include "reports/text/MemoryRowSource.h"

namespace velmora::test {
namespace VELMORA_TEST_FILE {

using namespace velmora::report;
using Kind = ReportFieldKind;

// Checks the conversion of text layouts at two levels. The parser tests call LayoutConversion
// directly: ParseTsrLine reads the markers between the braces into Alanlar, with SonAlan as the
// index of the last one, and AlanlariBelirle picks the title from the layout's lines. The fixture
// tests write a layout file, let the form's Duzenle turn it into bands and then inspect the
// objects in them. For that the rows, the layout's name and any context texts must be in place
// before Duzenle is called.
struct MarkerCase {
    const char16_t* marker;
    const char* name;
    const char* alignment;
    const char* format;
    bool summed;
};

TEST(ParseTsrLine, MarkersGiveNameAlignmentFormatAndSum)
{
    // The digit after "~" or "|" is the number of decimals; "~" also asks for a sum and "|" does
    // not. "$" and "€" both mean two decimals and ">" and "+" none, but only "$" and "+" are
    // summed. A ":5" after the name is cut off. ".02" asks for field 2 counted from zero, here
    // TUTAR, and ".09" points past the three fields and leaves the name empty.
    const MarkerCase cases[] = {
        {u"[~2TUTAR   ]", "TUTAR", "Right", "###,###.##", true},
        {u"[|3ORAN ]", "ORAN", "Right", "###,###.###", false},
        {u"[~1ORAN ]", "ORAN", "Right", "###,###.#", true},
        {u"[|4ORAN  ]", "ORAN", "Right", "###,###.####", false},
        {u"[$KDV ]", "KDV", "Right", "###,###.##", true},
        {u"[€EUR ]", "EUR", "Right", "###,###.##", false},
        {u"[>ADET ]", "ADET", "Right", "###,###", false},
        {u"[+ADET ]", "ADET", "Right", "###,###", true},
        {u"[^GRUP ]", "GRUP", "Left", "", false},
        {u"[ADI:5 ]", "ADI", "Left", "", false},
        {u"[.02]", "TUTAR", "Left", "", false},
        {u"[.09]", "", "Left", "", false},
    };
    for (const MarkerCase& c : cases) {
        const QString marker = QString::fromUtf16(c.marker);
        SCOPED_TRACE(marker.toStdString());
        LayoutConversion conv;
        conv.ParseTsrLine(QLatin1Char('{') + marker + QLatin1Char('}'), QString(), [](int index) {
            const QStringList fields{QStringLiteral("ODA"), QStringLiteral("ADI"), QStringLiteral("TUTAR")};
            // QStringList::at must not be called past the end, and the ".09" case asks for index
            // 9.
            return index < fields.size() ? fields.at(index) : QString();
        });
        // SonAlan is an index and not a count, so 0 means one field.
        EXPECT_EQ(conv.SonAlan, 0);
        EXPECT_EQ(conv.Alanlar[0].AlanAdi, QString::fromUtf8(c.name));
        EXPECT_EQ(conv.Alanlar[0].Alignment, QString::fromUtf8(c.alignment));
        EXPECT_EQ(conv.Alanlar[0].DFormat, QString::fromUtf8(c.format));
        EXPECT_EQ(conv.Alanlar[0].AltToplam, c.summed);
        // The width is that of the whole marker, brackets and padding included: "[~2TUTAR   ]"
        // counts 12.
        EXPECT_EQ(conv.Alanlar[0].GenisLik, marker.size());
        EXPECT_EQ(conv.GrupAlani, marker.contains(QLatin1Char('^')) ? QStringLiteral("GRUP") : QString());
    }
}

TEST(ParseTsrLine, CaptionsAreTheHeadingWordsEndingUnderEachMarker)
{
    LayoutConversion conv;
    conv.ParseTsrLine(QStringLiteral("  {[ODA ] [~2TUTAR  ] [ACK]}"), QStringLiteral("   Oda   Oda Tutarı Açıklama"), {});
    ASSERT_EQ(conv.SonAlan, 2);
    // Counted from zero, the heading word starts at column 3 and the marker's "]" stands at column
    // 8, so the caption takes columns 3 to 8 with three trailing blanks.
    EXPECT_EQ(conv.Alanlar[0].KolonBaslik, QStringLiteral("Oda   "));
    // A caption reaches left to the start of its word and is cut at its marker's "]", so it
    // may carry the start of the next word, which the next caption then lacks.
    EXPECT_EQ(conv.Alanlar[1].KolonBaslik, QStringLiteral("Oda Tutarı A"));
    // The marker ends at column 26, so columns 21 to 26 are taken and the final "a" at column 27
    // is lost.
    EXPECT_EQ(conv.Alanlar[2].KolonBaslik, QStringLiteral("çıklam"));
}

TEST(ParseTsrLine, AStrayClosingBracketEndsNothingAndMoreThanFiftyOneMarkersAreLeftOut)
{
    LayoutConversion conv;
    // The first "]" has no "[" before it. It must not use up a slot, so ODA still lands at index
    // 0.
    conv.ParseTsrLine(QStringLiteral("{] [ODA ]}"), QString(), {});
    EXPECT_EQ(conv.SonAlan, 0);
    EXPECT_EQ(conv.Alanlar[0].AlanAdi, QStringLiteral("ODA"));

    QString line = QStringLiteral("{");
    // Builds F00 to F59, padded to two digits so that a name tells its position.
    for (int i = 0; i < 60; ++i)
        line += QStringLiteral("[F%1]").arg(i, 2, 10, QLatin1Char('0'));
    conv.ParseTsrLine(line + QLatin1Char('}'), QString(), {});
    EXPECT_EQ(conv.SonAlan, LayoutConversion::kMaxFields - 1);
    // Slot 50 holds F50, so the nine markers from F51 on are left out. It also shows that a second
    // parse on the same object starts again at slot 0 and does not append after ODA.
    EXPECT_EQ(conv.Alanlar[50].AlanAdi, QStringLiteral("F50"));
}

class LayoutConversionTest : public ReportTest {
protected:
    LayoutConversionTest()
    {
        rows.addField(QStringLiteral("GRUP"), Kind::Text);
        rows.addField(QStringLiteral("ODA"), Kind::Integer);
        rows.addField(QStringLiteral("TUTAR"), Kind::Float);
        rows.addField(QStringLiteral("SAAT"), Kind::DateTime);
        // The single row is enough, since the tests look at the converted design and not at
        // printed rows. The field types above matter more: they decide the formats of the columns.
        rows.addRow({QStringLiteral("Kat 1"), 101, 12.5, QDateTime(QDate(2024, 3, 5), QTime(9, 15))});
        form.frDB.setRows(&rows);
        form.TSRFile = QStringLiteral("LISTE.TXT");
    }

    // May be called several times in one test; each call replaces the layout file and converts
    // again on the same form.
    void convert(const QStringList& lines)
    {
        writeLayout(QStringLiteral("LISTE.TXT"), lines);
        form.Duzenle();
    }

    // Gives the text objects of a band in the band's own order, so objects of the design come
    // before the added columns. A missing band gives an empty list, which is why callers check the
    // size before indexing. The pointers lead into form.fr, whose objects a new conversion
    // replaces, so they must be fetched again after each convert.
    std::vector<TextObject*> objectsOf(const QString& band)
    {
        std::vector<TextObject*> out;
        if (auto* b = form.fr.find<ReportBand>(band)) {
            for (ReportNode* node : b->objects()) {
                if (auto* text = dynamic_cast<TextObject*>(node))
                    out.push_back(text);
            }
        }
        return out;
    }

    // Declared before the form, which holds a pointer to it through frDB; members are destroyed in
    // reverse order, so the rows outlive the form.
    MemoryRowSource rows;
    TFFastReport3 form{services, context};
};

TEST_F(LayoutConversionTest, ColumnsAreScaledToThePortraitPage)
{
    convert({QStringLiteral("GELİR ANALİZİ"), QStringLiteral(" Oda       Tutar     Açıklama"), QStringLiteral("---"),
             QStringLiteral("{[ODA     ][~2TUTAR   ][ACIKLAMA          ]}")});
    const auto headers = objectsOf(QStringLiteral("Header1"));
    ASSERT_EQ(headers.size(), 3u);
    // The markers are 10, 12 and 20 characters wide, 42 together. Two gaps of 3 leave 712 of the
    // page's 718, about 16.95 for each character, which rounds to 170, 203 and 339. Each left edge
    // is the previous one plus its width plus 3, such as 173 + 203 + 3 = 379, and the last column
    // ends at 718.
    const double lefts[] = {0, 173, 379};
    const double widths[] = {170, 203, 339};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(headers[size_t(i)]->left(), lefts[i]);
        EXPECT_EQ(headers[size_t(i)]->width(), widths[i]);
        EXPECT_EQ(headers[size_t(i)]->fillColor(), QColor(128, 0, 0));
        EXPECT_FALSE(headers[size_t(i)]->wordWrap());
    }
    EXPECT_FALSE(form.fr.find<ReportPage>(QStringLiteral("Page1"))->isLandscape());
    EXPECT_EQ(form.fr.find<TextObject>(QStringLiteral("Memo1"))->text(), QStringLiteral("GELİR ANALİZİ"));

    const auto cells = objectsOf(QStringLiteral("MasterData1"));
    ASSERT_EQ(cells.size(), 4u); // Memo4 of the design and the three columns
    EXPECT_EQ(cells[1]->text(), QStringLiteral("[frDB.\"ODA\"]"));
    EXPECT_EQ(cells[2]->hAlign(), TextObject::HAlign::Right);
    EXPECT_EQ(cells[2]->formatString(), QStringLiteral("%2.2n"));
    EXPECT_EQ(cells[3]->formatString(), QString()); // not in the data: no format
}

TEST_F(LayoutConversionTest, OneHundredAndFortyCharactersTurnThePage)
{
    // The turn comes at exactly 140, so the pair tests both sides of the limit. A lone column has
    // no gaps and fills the whole usable width, 718 upright and 1060 turned.
    for (const auto& [width, landscape, column] : {std::tuple{139, false, 718}, std::tuple{140, true, 1060}}) {
        SCOPED_TRACE(width);
        // "[ODA" and "]" make up 5 characters, so the blanks bring the marker to exactly the
        // wanted width. The braces do not count, or 139 would already turn the page.
        convert({QStringLiteral("{[ODA") + QString(width - 5, QLatin1Char(' ')) + QStringLiteral("]}")});
        EXPECT_EQ(form.fr.find<ReportPage>(QStringLiteral("Page1"))->isLandscape(), landscape);
        ASSERT_EQ(objectsOf(QStringLiteral("Header1")).size(), 1u);
        EXPECT_EQ(objectsOf(QStringLiteral("Header1"))[0]->width(), column);
    }
}

TEST_F(LayoutConversionTest, WithoutAGroupMarkerTheGroupBandsGo)
{
    convert({QStringLiteral("{[ODA   ][~2TUTAR   ]}")});
    // The template has both group bands, so they must be removed here; left in, they would group
    // on a field the layout does not name.
    EXPECT_EQ(form.fr.findObject(QStringLiteral("GroupHeader1")), nullptr);
    EXPECT_EQ(form.fr.findObject(QStringLiteral("GroupFooter1")), nullptr);
    const auto sums = objectsOf(QStringLiteral("Footer1"));
    ASSERT_EQ(sums.size(), 2u); // Memo3 and the sum
    EXPECT_EQ(sums[1]->text(), QStringLiteral("[SUM(<frDB.\"TUTAR\">,MasterData1)]"));
    // The sum is formatted with "f", whereas the detail cells of the same field use "n".
    EXPECT_EQ(sums[1]->formatString(), QStringLiteral("%2.2f"));
}

TEST_F(LayoutConversionTest, AGroupMarkerSetsTheConditionAndSumsInBothFooters)
{
    convert({QStringLiteral("{[^GRUP  ][ODA ][+TUTAR  ][SAAT   ]}")});
    auto* group = form.fr.find<ReportBand>(QStringLiteral("GroupHeader1"));
    ASSERT_NE(group, nullptr);
    // The condition is a bare expression, while the memo's text needs square brackets around the
    // same field to be evaluated.
    EXPECT_EQ(group->condition(), QStringLiteral("frDB.\"GRUP\""));
    EXPECT_EQ(form.fr.find<TextObject>(QStringLiteral("GMemo"))->text(), QStringLiteral("[frDB.\"GRUP\"]"));
    const auto footer = objectsOf(QStringLiteral("Footer1"));
    const auto groupFooter = objectsOf(QStringLiteral("GroupFooter1"));
    // The footer's designed memo and one sum: only TUTAR has a summing marker, so ODA and SAAT add
    // nothing.
    ASSERT_EQ(footer.size(), 2u);
    ASSERT_EQ(groupFooter.size(), 2u);
    EXPECT_EQ(footer[1]->text(), QStringLiteral("[SUM(<frDB.\"TUTAR\">,MasterData1)]"));
    // A fractional field keeps its decimals under a whole-number marker ("+", ">"); a time
    // keeps its seconds.
    EXPECT_EQ(footer[1]->formatString(), QStringLiteral("%2.2f"));
    EXPECT_EQ(groupFooter[1]->text(), footer[1]->text());
    EXPECT_EQ(groupFooter[1]->formatString(), QStringLiteral("%2.2f"));
    const auto cells = objectsOf(QStringLiteral("MasterData1"));
    // Memo4 and four columns. The group field is printed as a column too, which puts TUTAR at
    // index 3 and SAAT at index 4.
    ASSERT_EQ(cells.size(), 5u);
    EXPECT_EQ(cells[3]->formatString(), QStringLiteral("%2.2n"));
    EXPECT_EQ(cells[4]->formatKind(), TextObject::FormatKind::DateTime);
    EXPECT_EQ(cells[4]->formatString(), QStringLiteral("tt"));
}

TEST_F(LayoutConversionTest, TheTitleIsTheLastTitleLikeLineBeforeTheDataMarker)
{
    // Blanks around a title are trimmed, and of two title-like lines the later one is taken. In
    // the last case the line of ">" ends the search, so GİDER ANALİZİ below it is not seen.
    const struct {
        QStringList lines;
        const char* title;
    } cases[] = {
        {{QStringLiteral("  GELİR ANALİZİ  "), QStringLiteral("{[ODA ]}")}, "GELİR ANALİZİ"},
        {{QStringLiteral("Oda Listesi"), QStringLiteral("{[ODA ]}")}, "Oda Listesi"},
        {{QStringLiteral("Oda Listesi"), QStringLiteral("SATIŞ ANALİZİ"), QStringLiteral("{[ODA ]}")}, "SATIŞ ANALİZİ"},
        // A detail line never is a list title, but is an analysis one.
        {{QStringLiteral("{[LISTE ]}")}, ""},
        {{QStringLiteral("ARAMA RAPORU"), QStringLiteral(">>>>>>>>>"), QStringLiteral("GİDER ANALİZİ")}, "ARAMA RAPORU"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines.join(QLatin1Char('|')).toStdString());
        LayoutConversion conv;
        conv.DizaynSatirlari = c.lines;
        // The empty function stands for having no field list; these layouts use no index markers,
        // so no field is looked up.
        conv.AlanlariBelirle({});
        EXPECT_EQ(conv.RaporBasligi, QString::fromUtf8(c.title));
    }
}

TEST_F(LayoutConversionTest, TheHeaderLinesCarryUserConditionsAndCompany)
{
    context.ReportConditions = QStringLiteral("Tarih: 05.03.2024");
    context.ReportTitle = QStringLiteral("Başlık");
    convert({QStringLiteral("{[ODA ]}")});
    EXPECT_EQ(form.fr.find<TextObject>(QStringLiteral("Yetkili"))->text(), QStringLiteral("Yetkili:ADMIN"));
    EXPECT_EQ(form.fr.find<TextObject>(QStringLiteral("Kosullar"))->text(), QStringLiteral("Tarih: 05.03.2024"));
    // Only the start is checked: the company's name and the line break that parts it from the text
    // after it.
    EXPECT_TRUE(form.fr.find<TextObject>(QStringLiteral("Unvan1"))->text().startsWith(QStringLiteral("Velmora \r\n")));
    // The conversion uses the conditions and the title up, so a later report does not show those
    // of this one.
    EXPECT_TRUE(context.ReportConditions.isEmpty());
    EXPECT_TRUE(context.ReportTitle.isEmpty());
}

TEST_F(LayoutConversionTest, ASecondConversionLeavesAPlainFieldUnformatted)
{
    convert({QStringLiteral("{[~2TUTAR   ]}")});
    EXPECT_EQ(objectsOf(QStringLiteral("MasterData1"))[1]->formatString(), QStringLiteral("%2.2n"));
    // The same field again, now without a marker sign. The field table is shared between
    // conversions, so the format and the sum of the first one must be reset and not carried over.
    convert({QStringLiteral("{[TUTAR     ]}")});
    const auto cells = objectsOf(QStringLiteral("MasterData1"));
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[1]->formatKind(), TextObject::FormatKind::Text);
    EXPECT_EQ(cells[1]->formatString(), QString());
}

TEST_F(LayoutConversionTest, AnIndexMarkerWithoutAFieldIsSkippedAndTheRowNumberPrintsLine)
{
    // Index 9 lies past the four fields, so that marker gives neither a header nor a cell. Index 1
    // counts from zero and is ODA, as GRUP is 0.
    convert({QStringLiteral("{[#  ][.09][.01 ]}")});
    const auto headers = objectsOf(QStringLiteral("Header1"));
    ASSERT_EQ(headers.size(), 2u);
    const auto cells = objectsOf(QStringLiteral("MasterData1"));
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(cells[1]->text(), QStringLiteral("[Line#]"));
    EXPECT_EQ(cells[2]->text(), QStringLiteral("[frDB.\"ODA\"]"));
    // The parsed name is in upper case, while the cell must print the report's own row variable as
    // "[Line#]".
    EXPECT_EQ(LayoutConversion::shared().Alanlar[0].AlanAdi, QStringLiteral("LINE#"));
}

TEST_F(LayoutConversionTest, AMissingLayoutBuildsNothing)
{
    // No layout file was written for this test. Comparing the saved bytes shows that the missing
    // file is noticed before the form's report is touched.
    const QByteArray before = form.fr.saveToBytes();
    try {
        form.Duzenle();
        // FAIL leaves the test at once, so the comparison at the end is only reached when the
        // error was raised.
        FAIL() << "no error";
    } catch (const AppError& error) {
        EXPECT_EQ(error.message(), folder.filePath(QStringLiteral("Tsr/LISTE.TXT")) + QStringLiteral(" Form Dosyasi Bulunamadi"));
    }
    EXPECT_EQ(form.fr.saveToBytes(), before);
}

TEST_F(LayoutConversionTest, TheTemplateIsWrittenOnceAndAnUnreadableOneGivesTheBuiltInDesign)
{
    // The first conversion also writes the template file, which the rest of the test edits and
    // then breaks.
    convert({QStringLiteral("{[ODA ]}")});
    const QString templ = folder.filePath(QStringLiteral("FR3/Sablon.FR3"));
    ASSERT_TRUE(QFileInfo::exists(templ));

    // An edited template serves every later conversion.
    Report edited;
    edited.loadFromFile(templ);
    // The new name works as a trace: finding Imza and no Yetkili after the next conversion proves
    // that the edited file was read and not written over.
    edited.find<TextObject>(QStringLiteral("Yetkili"))->setName(QStringLiteral("Imza"));
    edited.saveToFile(templ);
    convert({QStringLiteral("{[ODA ]}")});
    EXPECT_EQ(form.fr.findObject(QStringLiteral("Yetkili")), nullptr);
    EXPECT_NE(form.fr.findObject(QStringLiteral("Imza")), nullptr);

    folder.writeFile(QStringLiteral("FR3/Sablon.FR3"), "<TfrxReport><broken");
    convert({QStringLiteral("{[ODA ]}")});
    // Yetkili is back and Imza's template was not usable, so the design came from the built-in
    // one. The header check after it shows that the conversion still ran to its end.
    EXPECT_NE(form.fr.findObject(QStringLiteral("Yetkili")), nullptr);
    EXPECT_EQ(objectsOf(QStringLiteral("Header1")).size(), 1u);
}

} // namespace
} // namespace velmora::test
