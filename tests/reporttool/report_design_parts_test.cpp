// The design frame's plain parts without a window: the column design (focus, selection,
// property rows, edits, summaries) over a list of columns, the query made ready over a real
// local file, and the clipboard texts of the layout commands.

#include "ReportToolFixture.h"

#include "platform/Errors.h"
#include "reporttool/ReportColumnDesign.h"
#include "reporttool/ReportDesignCommands.h"
#include "reporttool/ReportDesignQuery.h"
#include "reporttool/ReportGuid.h"

namespace velmora::test {
namespace VELMORA_TEST_FILE {

using Row = ReportColumnDesign::Row;

// The field name doubles as the caption, so expected texts can be read straight from the list of
// fields. Without an editor the class name stays empty, and such a column shows no rows beyond the
// common ones.
GridColumn columnOf(const QString& field, const QString& editor = QString())
{
    GridColumn c;
    c.fieldName = field;
    c.caption = field;
    c.properties.className = editor;
    return c;
}

// Flattens property rows into one string per row, in their order, so a comparison checks sequence
// as well as content. A nested row is written as parent/caption, for example Tip/Sorgu; a category
// row is written by its caption alone, even when it has a parent.
QStringList captionsOf(const QList<Row>& rows)
{
    QStringList out;
    for (const Row& r : rows)
        out << (r.parent.isEmpty() || r.category ? r.caption : r.parent + QLatin1Char('/') + r.caption);
    return out;
}

// The design works on the fixture's own definition and column list, so a test can change a column
// directly and then look at it through the design, or the other way round.
class ColumnDesignTest : public ::testing::Test {
protected:
    ColumnDesignTest()
    {
        columns = {columnOf("KODU"), columnOf("TARIH", "TcxDateEditProperties"), columnOf("TUTAR", "TcxCurrencyEditProperties"),
                   columnOf("CARI", "TcxLookupComboBoxProperties")};
        // The design gets addresses, not copies. Both targets are declared before it and are
        // therefore destroyed after it.
        design.bind(&definition, &columns, nullptr);
    }
    TVlmReportDesigner definition;
    std::vector<GridColumn> columns;
    ReportColumnDesign design;
};

TEST_F(ColumnDesignTest, TheFocusedColumnsRowsFollowItsEditor)
{
    // These seven rows come first for each column below and take indexes 0 to 6, so the rows that
    // depend on the editor start at index 7.
    const QStringList common{"Alan Adı", "Başlık", "VarsayılanDeğer1", "VarsayılanDeğer2", "Görünürlük",
                             "FiltredeOtomatikGörünür", "Tip"};
    struct Case {
        const char* field;
        QStringList typeRows;
    };
    // KODU has no editor class and adds nothing. The lookup editor nests its three settings under
    // Tip, the last of the common rows.
    for (const Case& c : {Case{"KODU", {}}, Case{"TARIH", {"Hizalama", "GörüntüBiçimi", "Tür"}},
                          Case{"TUTAR", {"Hizalama", "GörüntüBiçimi"}},
                          Case{"CARI", {"Hizalama", "Tip/Sorgu", "Tip/AnahtarAlan", "Tip/ListelenecekAlan"}}}) {
        SCOPED_TRACE(c.field);
        design.setFocusedField(QString::fromLatin1(c.field));
        EXPECT_EQ(captionsOf(design.columnRows()), common + c.typeRows);
        // typeRows gives just the tail that columnRows appends to the common rows.
        EXPECT_EQ(captionsOf(design.typeRows()), c.typeRows);
    }
    design.setFocusedField("TARIH");
    const QList<Row> rows = design.columnRows();
    EXPECT_TRUE(rows[0].readOnly);
    // With seven common rows, TARIH has Hizalama at 7, GörüntüBiçimi at 8 and Tür at 9. A new
    // common row would shift these indexes.
    EXPECT_EQ(rows[8].choices.size(), ReportColumnDesign::repDateFormat().size());
    EXPECT_EQ(rows[9].value.toString(), "ckTarih");
    // An unknown field gives no rows at all; the rows of the earlier focus do not linger.
    design.setFocusedField("YOK");
    EXPECT_TRUE(design.columnRows().isEmpty());
}

TEST_F(ColumnDesignTest, AnEditGoesToTheSelectedColumnsOrTheFocusedOne)
{
    design.setFocusedField("KODU");
    // With nothing selected, the edit reaches the focused column. The result is false here but
    // true for the Tip edit below, the one that swaps the editor the type rows depend on.
    EXPECT_FALSE(design.apply("Başlık", "Kod"));
    EXPECT_EQ(columns[0].caption, "Kod");
    EXPECT_TRUE(definition.isDesigned());

    // With true as second argument, select toggles one field and leaves the others, which is why
    // the second call for CARI takes it out again.
    design.select("TARIH", false);
    design.select("TUTAR", true);
    design.select("CARI", true);
    design.select("CARI", true); // out again
    EXPECT_EQ(design.selectedFields(), (QStringList{"TARIH", "TUTAR"}));
    design.apply("Görünürlük", "Hayır");
    design.apply("VarsayılanDeğer2", "'X'");
    // A selection takes the edit away from the focus: KODU is still focused but stays visible, and
    // CARI stays visible because it was toggled out.
    EXPECT_EQ(std::vector<bool>({columns[0].visible, columns[1].visible, columns[2].visible, columns[3].visible}),
              std::vector<bool>({true, false, false, true}));
    // Default values are kept in the definition rather than in the column, one entry per selected
    // column, under "col" plus the field name.
    EXPECT_EQ(definition.FDefaultValues2,
              (std::vector<ReportDefaultValue>{{"colTARIH", "'X'"}, {"colTUTAR", "'X'"}}));
    EXPECT_TRUE(design.apply("Tip", "TcxCheckBoxProperties"));
    EXPECT_EQ(columns[1].properties.className, "TcxCheckBoxProperties");

    // The columns change under it: the focus and the selection keep what is still there.
    design.setFocusedField("TARIH");
    // TARIH is both focused and selected when it goes. keepFocus has to run after the erase: the
    // focus then falls to KODU, the first column left, and the selection shrinks to TUTAR.
    columns.erase(columns.begin() + 1);
    design.keepFocus();
    EXPECT_EQ(design.focusedField(), "KODU");
    EXPECT_EQ(design.selectedFields(), (QStringList{"TUTAR"}));
}

TEST_F(ColumnDesignTest, SummariesOfEachPositionTakeTheirColumns)
{
    // Each format is set for one position of one column, so the items below show that a format is
    // taken only for its own position: TARIH has one for the group footer but none for the footer.
    columns[2].footerFormat = "#,##0.00";
    columns[1].groupFooterFormat = "dd.MM.yyyy";
    design.setFocusedField("TUTAR");
    design.select("TARIH", false);
    design.SetFooterSummary(1); // the selection only
    design.SetGroupFooterSummary(4); // the selection and the focused column
    design.SetGroupSummary(5); // the focused column only
    // The last two values of an item are the summary kind and its position: 0 for the footer, 1
    // for the group footer, 2 for the group. TARIH comes from the first two calls, TUTAR from the
    // last two.
    const std::vector<TVlmGridSumItem> expected{
        TVlmGridSumItem::CreateItem("colTARIH", "", 1, 0), TVlmGridSumItem::CreateItem("colTARIH", "dd.MM.yyyy", 4, 1),
        TVlmGridSumItem::CreateItem("colTUTAR", "", 4, 1), TVlmGridSumItem::CreateItem("colTUTAR", "", 5, 2)};
    EXPECT_EQ(definition.SummaryItems, expected);
    // The call sets the kind on the column as well as adding the item: 1 reads back as Sum, 5 as
    // Average.
    EXPECT_EQ(columns[1].footerKind, SummaryKind::Sum);
    EXPECT_EQ(columns[2].groupKind, SummaryKind::Average);

    // A format row follows into its item; kind 0 removes it.
    design.selectForFooter(false); // TUTAR was not selected: it becomes the selection
    EXPECT_EQ(design.selectedFields(), (QStringList{"TUTAR"}));
    design.apply("DipHesaplama", 2);
    design.apply("DipFormat", "###0");
    design.apply("GrupHesaplama", 0);
    // The new footer item of TUTAR lies at the end although its position is 0, so items are kept
    // in the order they were added and not sorted by position.
    EXPECT_EQ(definition.SummaryItems.back(), TVlmGridSumItem::CreateItem("colTUTAR", "###0", 2, 0));
    // Still four: the footer item of TUTAR was added and its group item removed.
    EXPECT_EQ(definition.SummaryItems.size(), 4u);
    // All three positions of TUTAR are listed, even the group whose item was just removed, so a
    // summary can be switched on again from its row. TARIH, neither selected nor focused, is not
    // listed despite its two items.
    EXPECT_EQ(captionsOf(design.summaryRows()),
              (QStringList{"colTUTAR Dip Toplam", "colTUTAR Dip Toplam/DipHesaplama", "colTUTAR Dip Toplam/DipFormat",
                           "colTUTAR Grup Dip Toplam", "colTUTAR Grup Dip Toplam/GrupDipHesaplama",
                           "colTUTAR Grup Dip Toplam/GrupDipFormat", "colTUTAR Grup Toplam",
                           "colTUTAR Grup Toplam/GrupHesaplama", "colTUTAR Grup Toplam/GrupFormat"}));
}

class DesignQueryTest : public ReportToolTest {};

TEST_F(DesignQueryTest, TheEditorsSqlIsReadBeforeItRuns)
{
    // The table stays empty: field names come from the columns of the result, so no row is needed.
    env.run({"CREATE TABLE XLISTE (KODU NVARCHAR(10), ADI NVARCHAR(30))"});
    auto report = newReport();
    struct Case {
        const char* sql;
        const char* keyFields;
        QStringList fields;
        const char* key;
    };
    // A key field is matched without regard to case and returned as the query spells it, so adi
    // gives ADI. A key the query lacks falls back to the first field. The semicolon inside quotes
    // must not count as the end of a statement.
    for (const Case& c : {Case{"  \n ", "", {}, ""}, Case{"SELECT KODU, ADI FROM XLISTE", "", {"KODU", "ADI"}, "KODU"},
                          Case{"SELECT KODU, ADI FROM XLISTE", "adi", {"KODU", "ADI"}, "ADI"},
                          Case{"SELECT KODU, ADI FROM XLISTE", "YOK", {"KODU", "ADI"}, "KODU"},
                          Case{"SELECT ';' AS KODU FROM XLISTE", "", {"KODU"}, "KODU"}}) {
        SCOPED_TRACE(c.sql);
        // Set anew in each pass, because the report is shared and would otherwise carry the key of
        // the case before.
        report->SetKeyFields(QString::fromLatin1(c.keyFields));
        const ReportDesignQuery q = ReportDesignQuery::prepare(QString::fromLatin1(c.sql), *report);
        EXPECT_EQ(q.fields, c.fields);
        EXPECT_EQ(q.keyField, QString::fromLatin1(c.key));
    }
    // The first is refused for its second statement, the other because the column does not exist.
    // Both arrive as AppError, so a caller has one type to catch.
    for (const char* refused : {"SELECT KODU FROM XLISTE; DELETE FROM XLISTE", "SELECT YOK FROM XLISTE"})
        EXPECT_THROW(ReportDesignQuery::prepare(QString::fromLatin1(refused), *report), AppError) << refused;
    report->SetCnn(nullptr);
    EXPECT_THROW(ReportDesignQuery::prepare("SELECT 1", *report), AppError);
    EXPECT_TRUE(ReportDesignQuery::prepare("", *report).sql.isEmpty()) << "an empty editor needs no connection";
}

TEST(DesignCommandsTest, ACopiedLayoutIsReadOnlyFromItsMarkAndAnId)
{
    TVlmReportDesigner definition;
    const QString id = reportGuidText(definition.ReportId());
    EXPECT_EQ(CopiedLayoutText(definition), "~copyReport:" + id);
    EXPECT_EQ(ReportIdCallText(definition), "ShowReport('" + id + "')");
    struct Case {
        QString clipboard;
        QString id;
    };
    // Only the mark followed by exactly one whole id is accepted. A missing mark, a malformed id
    // or a single trailing blank gives an empty id, which means the clipboard holds no copied
    // layout.
    for (const Case& c : {Case{"~copyReport:" + id, id}, Case{"~copyReport:", ""}, Case{"~copyReport:{abc}", ""},
                          Case{"copyReport:" + id, ""}, Case{"~copyReport:" + id + " ", ""}, Case{"", ""}})
        EXPECT_EQ(CopiedLayoutId(c.clipboard), c.id) << c.clipboard.toStdString();
}

} // namespace
} // namespace velmora::test
