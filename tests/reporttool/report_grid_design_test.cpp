// The grid design text and the grid routines of the report tool, on offscreen views over a
// real local file.

#include "ReportToolFixture.h"

#include "platform/Errors.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/ui/GridView.h"
#include "reporttool/ReportFilter.h"
#include "reporttool/ReportGridRoutines.h"
#include "reporttool/ui/ReportGridViews.h"

namespace velmora::test {
namespace VELMORA_TEST_FILE {

// The UTF-8 byte order mark. A saved design starts with it, and loading takes a text with or
// without it.
const QByteArray kMark("\xEF\xBB\xBF");

// Stands in for the filter frame: AddFilterToSql needs no more than a ReportFilter, so a given
// WHERE text can be tested without widgets or fields.
class FixedFilter : public ReportFilter {
public:
    explicit FixedFilter(QString where) : m_where(std::move(where)) {}
    QString GetWhere() const override { return m_where; }
    QString description() const override { return QStringLiteral("Oda > 1"); }

private:
    QString m_where;
};

class ReportGridTest : public ReportToolTest {
protected:
    void SetUp() override
    {
        env.run({"CREATE TABLE LISTE (ODA INT, ADI NVARCHAR(30), TUTAR FLOAT)",
                 "INSERT INTO LISTE (ODA, ADI, TUTAR) VALUES (1, 'Ayşe', 10.5)",
                 "INSERT INTO LISTE (ODA, ADI, TUTAR) VALUES (2, 'Bora', 20)",
                 "INSERT INTO LISTE (ODA, ADI, TUTAR) VALUES (3, 'Cem', 30.25)"});
    }
    // A query over LISTE, open or not.
    std::unique_ptr<DataSet> query(bool open, const QString& sql = QStringLiteral("SELECT ODA, ADI, TUTAR FROM LISTE"))
    {
        // Left closed, the data set has its SQL but has not run it, so it knows no fields yet. The
        // design and sync tests depend on that difference.
        auto q = std::make_unique<DataSet>();
        q->setConnection(&db);
        q->setCommandText(sql);
        if (open)
            q->open();
        return q;
    }
    // Keeps the order of the columns, so comparing the list checks their positions as well as
    // their names.
    static QStringList fieldsOf(const GridView& view)
    {
        QStringList out;
        for (const GridColumn& c : view.columns())
            out.append(c.fieldName);
        return out;
    }
    TVlmReportDesigner definition;
};

TEST_F(ReportGridTest, APlainColumnWritesEveryKeyInOrderAndAnEmptyLine)
{
    GridView view;
    GridColumn column;
    column.fieldName = "ADI";
    column.caption = "Adı";
    view.columns().push_back(column);
    SaveGridDesign(&view, definition);
    // The whole text is compared, so the order of the keys and the CRLF line ends count. Index
    // starts at 0 and ID is one higher; keys without a setting are still written, with an empty
    // value or with -1, and a blank line closes the section.
    EXPECT_EQ(definition.GridDesign(),
              kMark
                  + QStringLiteral("[ADI]\r\nIndex=0\r\nID=1\r\nCaption=Adı\r\nFieldName=ADI\r\nVisible=1\r\nWidth=80\r\n"
                                   "GroupIndex=-1\r\nSortOrder=0\r\nSortIndex=-1\r\nAlternateCaption=\r\nTag=0\r\n"
                                   "DefaultValue1=\r\nDefaultValue2=\r\nProperties=\r\nProperties.KeyFieldNames=\r\n"
                                   "Properties.ListFieldNames=\r\nProperties.DisplayFormat=\r\nProperties.Kind=-1\r\n"
                                   "Properties.Alignment=-1\r\n\r\n")
                        .toUtf8());
    // No view, or one without columns, leaves the design as it was.
    GridView empty;
    SaveGridDesign(&empty, definition);
    SaveGridDesign(nullptr, definition);
    EXPECT_TRUE(definition.GridDesign().startsWith(kMark + "[ADI]"));
}

TEST_F(ReportGridTest, ThreeColumnsComeBackWithTheirSettingsSummariesAndDefaults)
{
    auto data = query(true);
    GridView view;
    view.setDataSet(data.get());
    // Giving the view an open data set has made one column per field, in query order. The indexes
    // used below rest on this.
    ASSERT_EQ(fieldsOf(view), QStringList({"ODA", "ADI", "TUTAR"}));
    auto& c = view.columns();
    c[0].caption = "Oda No";
    c[0].width = 55;
    c[0].groupIndex = 0;
    c[0].properties = {"TcxLookupComboBoxProperties", "ODA", "ADI", "", -1, 2};
    c[0].alternateCaption = "ODALAR";
    c[1].visible = false;
    c[1].sortOrder = SortDirection::Descending;
    c[1].sortIndex = 0;
    c[1].tag = 1;
    c[2].properties = {"TcxCurrencyEditProperties", "", "", ",0.00", -1, 1};
    // The columns change places after they were set up. The summaries and defaults below name
    // their column, as in colTUTAR, so they are not tied to a position.
    std::swap(c[0], c[2]); // TUTAR, ADI, ODA
    view.columnsChanged();
    // The last two numbers are the kind and the place. Kind 1 is a sum and 4 a count; place 0 is
    // the footer and 1 the group footer.
    definition.SummaryItems = {TVlmGridSumItem::CreateItem("colTUTAR", ",0.00", 1, 0),
                               TVlmGridSumItem::CreateItem("colODA", "Adet: 0", 4, 1)};
    definition.FDefaultValues = {{"colADI", "'A'"}};
    definition.FDefaultValues2 = {{"colADI", "'Z'"}};
    SaveGridDesign(&view, definition);
    const QString text = QString::fromUtf8(definition.GridDesign());
    // Summary lines come at the end of the section of the column they name, before its blank line.
    EXPECT_TRUE(text.contains("Summary.FooterKind=1\r\nSummary.FooterFormat=,0.00\r\n\r\n[ADI]"));
    EXPECT_TRUE(text.contains("Properties.Alignment=2\r\nSummary.GroupFooterKind=4\r\nSummary.GroupFooterFormat=Adet: 0\r\n"));
    // Two items with two lines each, kind and format, make four; a column without a summary gets
    // no such line.
    EXPECT_EQ(text.count("Summary."), 4);

    TVlmReportDesigner loaded;
    loaded.GridDesign() = definition.GridDesign();
    // The query stays closed, so the columns, their order and their settings can come from the
    // design text alone.
    auto again = query(false);
    GridView restored;
    restored.setDataSet(again.get());
    ASSERT_TRUE(LoadGridDesign(&restored, loaded));
    ASSERT_EQ(fieldsOf(restored), QStringList({"TUTAR", "ADI", "ODA"}));
    for (size_t i = 0; i < 3; ++i) {
        const GridColumn& a = view.columns()[i];
        const GridColumn& b = restored.columns()[i];
        EXPECT_EQ(b.caption, a.caption) << i;
        EXPECT_EQ(b.visible, a.visible) << i;
        EXPECT_EQ(b.width, a.width) << i;
        EXPECT_EQ(b.groupIndex, a.groupIndex) << i;
        EXPECT_EQ(b.sortOrder, a.sortOrder) << i;
        EXPECT_EQ(b.sortIndex, a.sortIndex) << i;
        EXPECT_EQ(b.tag, a.tag) << i;
        EXPECT_EQ(b.alternateCaption, a.alternateCaption) << i;
        EXPECT_EQ(b.properties.className, a.properties.className) << i;
        EXPECT_EQ(b.properties.keyFieldNames, a.properties.keyFieldNames) << i;
        EXPECT_EQ(b.properties.displayFormat, a.properties.displayFormat) << i;
        EXPECT_EQ(b.properties.alignment, a.properties.alignment) << i;
    }
    // TUTAR is now column 0 and ODA column 2, so each summary has followed its column through the
    // swap.
    EXPECT_EQ(restored.columns()[0].footerKind, SummaryKind::Sum);
    EXPECT_EQ(restored.columns()[2].groupFooterKind, SummaryKind::Count);
    EXPECT_EQ(loaded.SummaryItems, definition.SummaryItems);
    EXPECT_EQ(loaded.FDefaultValues, definition.FDefaultValues);
    EXPECT_EQ(loaded.FDefaultValues2, definition.FDefaultValues2);
    // Saved again, the text is the same.
    SaveGridDesign(&restored, loaded);
    // Loading and saving again must give the same bytes, otherwise a design would change each time
    // it is opened and stored.
    EXPECT_EQ(loaded.GridDesign(), definition.GridDesign());
}

TEST_F(ReportGridTest, AnImportedDesignGivesItsColumnsInFileOrderWithOrWithoutTheMark)
{
    // This text has no blank lines between sections, leaves most keys out and has a gap in Index,
    // from 1 to 7. The columns still come out one after the other, and a missing Width becomes 80.
    const QByteArray imported = QStringLiteral("[ODA]\r\nIndex=1\r\nID=2\r\nCaption=Oda\r\nFieldName=ODA\r\nVisible=1\r\n"
                                               "[ADI]\r\nIndex=7\r\nID=8\r\nCaption=Adı\r\nFieldName=ADI\r\nVisible=1\r\n")
                                    .toUtf8();
    for (const QByteArray& design : {kMark + imported, imported}) {
        definition.GridDesign() = design;
        GridView view;
        ASSERT_TRUE(LoadGridDesign(&view, definition));
        EXPECT_EQ(fieldsOf(view), QStringList({"ODA", "ADI"}));
        EXPECT_EQ(view.columns()[1].caption, "Adı");
        EXPECT_EQ(view.columns()[1].width, 80);
        EXPECT_TRUE(definition.SummaryItems.empty());
    }
}

TEST_F(ReportGridTest, AKeyThatCannotBeReadStopsWithTheFieldAndKeepsWhatWasRead)
{
    // One value each that its key cannot take: no number at all, or a number outside its range.
    const char* const bad[] = {"Index=abc", "Visible=2", "SortOrder=7", "Width=-5", "Summary.FooterKind=9",
                               "Properties.Alignment=3"};
    for (const char* line : bad) {
        // The prompter is shared by the cases, so the messages of the one before are cleared;
        // otherwise the comparison with a single message would fail from the second case on.
        env.prompter().dialogs.clear();
        // The bad line sits in the middle section. ODA before it is kept with its caption, ADI
        // exists because its section had begun, and TUTAR after it is never reached.
        definition.GridDesign() = kMark + "[ODA]\r\nCaption=Oda\r\n[ADI]\r\n" + QByteArray(line) + "\r\n[TUTAR]\r\n";
        GridView view;
        EXPECT_FALSE(LoadGridDesign(&view, definition)) << line;
        EXPECT_EQ(env.prompter().shownTexts(), QStringList{"Grid tasarım okunurken hata oluştu.\r   Alan : ADI"}) << line;
        EXPECT_EQ(fieldsOf(view), QStringList({"ODA", "ADI"})) << line;
        EXPECT_EQ(view.columns()[0].caption, "Oda") << line;
    }
}

TEST_F(ReportGridTest, SyncGivesEveryFieldAColumnAndDropsColumnsWithoutOnceOpen)
{
    // YOK is no field of LISTE, while ODA and TUTAR are missing from the design, so one sync has
    // to both drop and add.
    definition.GridDesign() = kMark + "[YOK]\r\nIndex=0\r\n[ADI]\r\nIndex=1\r\n";
    auto data = query(false);
    GridView view;
    view.setDataSet(data.get());
    view.columns().clear();
    ASSERT_TRUE(LoadGridDesign(&view, definition));
    SyncGridColumns(view);
    EXPECT_EQ(fieldsOf(view), QStringList({"YOK", "ADI"})); // closed: nothing to compare with
    data->open();
    SyncGridColumns(view);
    // ADI keeps its place from the design, YOK is gone, and the fields that had no column follow
    // in query order.
    EXPECT_EQ(fieldsOf(view), QStringList({"ADI", "ODA", "TUTAR"}));
}

TEST_F(ReportGridTest, SortTextRanksByTheSortIndexAsANumber)
{
    struct Sorted {
        const char* field;
        SortDirection order;
        int index;
    };
    struct Case {
        std::vector<Sorted> columns;
        const char* text;
    };
    // Ranks 10, 2 and 1 give C,B,A. Compared as text, 10 would come before 2 and the result would
    // be C,A,B. A descending field carries DESC with a blank after it, an ascending one has no
    // word, and an unsorted column is left out.
    const Case cases[] = {
        {{{"ADI", SortDirection::Ascending, 0}, {"TUTAR", SortDirection::Descending, 1}}, "ADI,TUTAR DESC "},
        {{{"A", SortDirection::Ascending, 10}, {"B", SortDirection::Ascending, 2}, {"C", SortDirection::Ascending, 1}},
         "C,B,A"},
        {{{"X", SortDirection::Descending, 0}}, "X DESC "},
        {{{"X", SortDirection::None, 0}}, ""},
    };
    for (const Case& c : cases) {
        GridView view;
        for (const Sorted& s : c.columns) {
            GridColumn column;
            column.fieldName = s.field;
            column.sortOrder = s.order;
            column.sortIndex = s.index;
            view.columns().push_back(column);
        }
        EXPECT_EQ(GetGridSortText(view), c.text);
    }
}

TEST_F(ReportGridTest, CaptionsAreMadeFromFieldNames)
{
    // An underscore between words becomes a blank, and two of them become two blanks, but one at
    // the end stays, as in Ilk_. The letter after a blank or underscore is upper case, the rest
    // lower.
    const std::pair<const char*, const char*> cases[] = {
        {"MUSTERI_ADI", "Musteri Adi"}, {"TUTAR", "Tutar"}, {"ILK_", "Ilk_"},
        {"oda no", "Oda No"},            {"ADI__SOYADI", "Adi  Soyadi"}, {"", ""},
    };
    for (const auto& [name, caption] : cases)
        EXPECT_EQ(CaptionFromFieldName(QString::fromUtf8(name)), QString::fromUtf8(caption)) << name;

    GridView view;
    view.columns() = {GridColumn{}, GridColumn{}};
    // The caption equals the field name, which is how a column nobody has named is recognised. The
    // second column has its own caption and must keep it.
    view.columns()[0].fieldName = view.columns()[0].caption = "MUSTERI_ADI";
    view.columns()[1].fieldName = "TUTAR";
    view.columns()[1].caption = "Tutar (TL)";
    SetCaptionsFromFieldNames(view);
    EXPECT_EQ(view.columns()[0].caption, "Musteri Adi");
    EXPECT_EQ(view.columns()[1].caption, "Tutar (TL)");
}

TEST_F(ReportGridTest, FilterAndOrderWrapTheSqlAndRunOnTheLocalFile)
{
    const QString sql = QStringLiteral("SELECT ODA, ADI, TUTAR FROM LISTE\r\n");
    EXPECT_EQ(AddOrderToSql(sql, QString()), sql);
    EXPECT_EQ(AddFilterToSql(sql, nullptr), sql);
    const FixedFilter none{QString()};
    // A filter with an empty WHERE text counts as no filter: the SQL comes back as it was,
    // trailing line end included, without a wrapper.
    EXPECT_EQ(AddFilterToSql(sql, &none), sql);
    const FixedFilter filter{QStringLiteral("ODA > 1")};
    const QString filtered = AddFilterToSql(sql, &filter);
    // SQL Server does not accept an ORDER BY inside a derived table without TOP; TOP 100 PERCENT
    // allows one there and drops no row.
    EXPECT_EQ(filtered, "SELECT TOP 100 PERCENT * FROM (" + sql + ") T WHERE ODA > 1 ");
    const QString ordered = AddOrderToSql(filtered, QStringLiteral("TUTAR DESC "));
    EXPECT_EQ(ordered, "SELECT TOP 100 PERCENT * FROM (" + filtered + ") T ORDER BY TUTAR DESC ");
    // The comment line in front ends in a lone carriage return, and the statement behind it has to
    // run all the same. ODA > 1 leaves Bora with 20 and Cem with 30.25, and the descending order
    // puts Cem first.
    const QueryResult rows = db.execute("--- Rapor toplam 1 kayıt \r" + ordered);
    ASSERT_EQ(rows.rows.size(), 2u);
    EXPECT_EQ(rows.rows[0].value(1).toString(), "Cem");
    EXPECT_EQ(rows.rows[1].value(1).toString(), "Bora");
}

TEST_F(ReportGridTest, FieldListAndTrialRunsOfTheSql)
{
    // The names are those of the result, so a field with an alias is listed as ISIM and not as
    // ADI.
    EXPECT_EQ(GetSqlFieldList(QStringLiteral("SELECT ODA, ADI AS ISIM FROM LISTE ORDER BY ODA"), db),
              QStringList({"ODA", "ISIM"}));
    // The two routines report a failing SQL differently: GetSqlFieldList throws an AppError, and
    // TryExecSql returns false.
    EXPECT_THROW(GetSqlFieldList(QStringLiteral("SELECT YOK FROM LISTE"), db), AppError);
    EXPECT_TRUE(TryExecSql(QStringLiteral("SELECT * FROM LISTE"), db));
    EXPECT_FALSE(TryExecSql(QStringLiteral("SELECT * FROM YOKTABLO"), db));
    // A statement behind the report's one is refused, and nothing of it runs.
    const int before = db.execute("SELECT COUNT(*) FROM LISTE").rows.at(0).value(0).toInt();
    ASSERT_GT(before, 0);
    EXPECT_THROW(GetSqlFieldList(QStringLiteral("SELECT * FROM LISTE; DELETE FROM LISTE"), db), AppError);
    // A line break is enough here to begin the second statement, as T-SQL needs no semicolon, so
    // looking for semicolons alone would not find it. The count below shows that the DELETE did
    // not run.
    EXPECT_FALSE(TryExecSql(QStringLiteral("SELECT * FROM LISTE\r\nDELETE FROM LISTE"), db));
    EXPECT_EQ(db.execute("SELECT COUNT(*) FROM LISTE").rows.at(0).value(0).toInt(), before);
}

TEST_F(ReportGridTest, LookupColumnsOpenTheirListOrSayWhichSqlFailed)
{
    env.run({"CREATE TABLE ODA_T (ODA INT, TANIM NVARCHAR(20))", "INSERT INTO ODA_T VALUES (1, 'Tek')"});
    // The look-up lists are opened over the definition's connection, so it is set before
    // PrepareLookupColumns().
    definition.SetCnn(&db);
    auto data = query(true);
    GridView view;
    view.setDataSet(data.get());
    view.columns()[0].properties = {"TcxLookupComboBoxProperties", "ODA", "TANIM", "", -1, -1};
    view.columns()[0].alternateCaption = "ODA_T";
    view.columns()[1].properties = {"TcxLookupComboBoxProperties", "", "", "", -1, -1};
    view.columns()[1].alternateCaption = "SELECT X FROM YOKTABLO";
    view.columns()[1].caption = "Adı";
    PrepareLookupColumns(view, definition);
    // The name is made of the field and the column's position counted from 1: ODA in column 0
    // gives Q_ODA_1, and ADI in column 1 gives Q_ADI_2.
    DataSet* list = definition.FindDataSetByName("Q_ODA_1");
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->isActive());
    EXPECT_EQ(list->commandText(), "SELECT ODA,TANIM FROM ODA_T");
    EXPECT_EQ(list->recordCount(), 1);
    // A list whose SQL fails stays registered under its name but closed, and the list of the other
    // column is not affected.
    DataSet* failed = definition.FindDataSetByName("Q_ADI_2");
    ASSERT_TRUE(failed);
    EXPECT_FALSE(failed->isActive());
    EXPECT_EQ(env.prompter().shownTexts(), QStringList{"Adı için oluşturulan SQL hatalı.\r\rSELECT X FROM YOKTABLO"});
}

// A look-up list's source comes from the grid design or a saved view: one query, or a table
// with column names; anything else is refused naming it, and nothing of it runs.
TEST_F(ReportGridTest, ALookUpListIsOneQueryOrATableWithItsColumns)
{
    // Without key fields the statement takes all columns. Several keys are separated by
    // semicolons, and blanks around a name are removed. A source that begins with SELECT, even
    // after a blank, is used exactly as written.
    const struct {
        const char* source;
        const char* keys;
        const char* list;
        const char* statement; // "!" and the start of the refusal
    } cases[] = {
        {"ODA_T", "ODA", "TANIM", "SELECT ODA,TANIM FROM ODA_T"},
        {"dbo.ODA_T", "", "TANIM", "SELECT * FROM dbo.ODA_T"},
        {"ODA_T", "ODA;TIP", " TANIM ", "SELECT ODA,TIP,TANIM FROM ODA_T"},
        {" select ODA, TANIM from ODA_T where ODA > 0", "ODA", "TANIM", " select ODA, TANIM from ODA_T where ODA > 0"},
        {"ODA_T WHERE 1=0 UNION SELECT USERCODE, PASSWORD FROM [USER]", "", "", "!Tablo adı kabul edilmedi: "},
        {"ODA_T; DROP TABLE LISTE", "ODA", "TANIM", "!Tablo adı kabul edilmedi: "},
        {"ODA_T", "ODA", "TANIM FROM [USER] --", "!Alan adı kabul edilmedi: "},
        {"SELECT ODA FROM ODA_T; DROP TABLE LISTE", "", "", "!Sorgu birden çok komut içeriyor"},
    };
    for (const auto& c : cases) {
        const QString expected = QString::fromUtf8(c.statement);
        QString made;
        // A refusal is turned into its message behind an exclamation mark, so that results and
        // refusals can share one column of the table.
        try {
            made = LookupListStatement(QString::fromUtf8(c.source), QString::fromUtf8(c.keys), QString::fromUtf8(c.list));
        } catch (const AppError& e) {
            made = QStringLiteral("!") + e.message();
        }
        if (expected.startsWith(u'!'))
            EXPECT_TRUE(made.startsWith(expected)) << c.source << " -> " << made.toStdString();
        else
            EXPECT_EQ(made, expected) << c.source;
    }

    // In a grid the column says why it has no list, and reads nothing else through it.
    env.run({"CREATE TABLE ODA_T (ODA INT, TANIM NVARCHAR(20))"});
    definition.SetCnn(&db);
    auto data = query(true);
    GridView view;
    view.setDataSet(data.get());
    view.columns()[1].properties = {"TcxLookupComboBoxProperties", "", "", "", -1, -1};
    view.columns()[1].alternateCaption = "ODA_T WHERE 1=0 UNION SELECT ODA, ADI FROM LISTE";
    view.columns()[1].caption = "Adı";
    PrepareLookupColumns(view, definition);
    // With the source refused, the column gets no list at all, and the message names it by its
    // caption.
    EXPECT_EQ(view.columns()[1].lookupList, nullptr);
    EXPECT_EQ(env.prompter().shownTexts(),
              QStringList{"Adı için liste kaynağı kabul edilmedi. Tablo adı kabul edilmedi: \"ODA_T WHERE 1=0 UNION "
                          "SELECT ODA, ADI FROM LISTE\" (bir tablo adı değil)"});
}

TEST_F(ReportGridTest, SummariesAreAppliedOnlyWhereTheKindDiffers)
{
    GridView view;
    view.columns() = {GridColumn{}, GridColumn{}};
    view.columns()[0].fieldName = "TUTAR";
    view.columns()[0].footerKind = SummaryKind::Sum;
    view.columns()[0].footerFormat = "eski";
    view.columns()[1].fieldName = "ODA";
    // TUTAR already has a sum in its footer, so the new format is not taken over and eski stays.
    // Kind 5 in place 2 gives ODA an average on the group row. colYOK matches no column and is
    // passed over, and kind 0 leaves the footer of ODA without a summary.
    definition.SummaryItems = {TVlmGridSumItem::CreateItem("colTUTAR", "yeni", 1, 0),
                               TVlmGridSumItem::CreateItem("colODA", "n", 5, 2),
                               TVlmGridSumItem::CreateItem("colYOK", "n", 1, 0),
                               TVlmGridSumItem::CreateItem("colODA", "n", 0, 0)};
    ApplyGridSummaries(view, definition);
    EXPECT_EQ(view.columns()[0].footerFormat, "eski");
    EXPECT_EQ(view.columns()[1].groupKind, SummaryKind::Average);
    EXPECT_EQ(view.columns()[1].groupFormat, "n");
    EXPECT_EQ(view.columns()[1].footerKind, SummaryKind::None);
}

} // namespace
} // namespace velmora::test
