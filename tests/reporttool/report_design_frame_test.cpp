// The report design frame, offscreen over a real local file: loading a definition into its
// grid, the property grid's rows and edits, summaries, saving, copying layouts, cloning and
// the reload from the central report database.

#include "ReportToolFixture.h"

#include "core/feedback/ModalResult.h"
#include "platform/Errors.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/ui/GridCellDelegate.h"
#include "platform/grid/ui/GridView.h"
#include "platform/grid/ui/PropertyGrid.h"
#include "reporttool/ReportGridRoutines.h"
#include "reporttool/ui/ReportGridViews.h"
#include "reporttool/ReportGuid.h"
#include "reporttool/ReportToolCalls.h"
#include "reporttool/TfReportToolDM.h"
#include "platform/report/DesignEditing.h"
#include "platform/report/Report.h"
#include "platform/report/ReportBand.h"
#include "platform/report/ui/ReportDesigner.h"
#include "platform/report/ui/ReportPreview.h"
#include "platform/report/ui/ReportPreviewWindow.h"
#include "reporttool/ui/SqlMemo.h"
#include "reporttool/ui/TfrmDesign.h"
#include "support/UiTestSupport.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QFontInfo>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTableView>
#include <QTreeWidget>
#include <QTextLayout>
#include <QSqlQuery>

namespace velmora::test {
namespace VELMORA_TEST_FILE {

// Drives the report design frame as a user would, through its actions, menus and property grid,
// over a real table. Load runs the definition's SQL into a grid, lays the stored column design
// over the result and fills the property rows; an edit then goes into the grid's columns and the
// definition and marks it designed, and a save writes both to the report row. Dialogs, designers,
// previews and report runs are reached through replaceable functions or queued prompter answers,
// so a test sets these up before it triggers an action. What a test changes in the shared data
// module it puts back at its end.
const QString kSql = QStringLiteral("SELECT KODU, ADI, MUSTERI_ADI, TUTAR FROM XLISTE");

// Gives each test a filled XLISTE table, an unsaved definition over it and an empty frame. Tests
// call Load themselves, because several first change or save the definition.
class DesignFrameTest : public ReportToolTest {
protected:
    void SetUp() override
    {
        env.run({"CREATE TABLE XLISTE (KODU NVARCHAR(10), ADI NVARCHAR(30), MUSTERI_ADI NVARCHAR(30), TUTAR FLOAT)",
                 "INSERT INTO XLISTE (KODU, ADI, MUSTERI_ADI, TUTAR) VALUES ('1', 'Ayşe', 'A', 10.5)",
                 "INSERT INTO XLISTE (KODU, ADI, MUSTERI_ADI, TUTAR) VALUES ('2', 'Bora', 'B', 20)"});
        report = newReport(kSql);
        // XLISTE has no XID, so this key cannot be used and Load has to fall back to another
        // field.
        report->SetKeyFields("XID");
        // A design that still names a column the SQL no longer has.
        GridView old;
        // ADI comes first although the SQL names it second, which lets the tests tell the design's
        // column order from that of the SQL.
        for (const char* f : {"ADI", "ESKI"}) {
            GridColumn c;
            c.fieldName = f;
            c.caption = f;
            old.columns().push_back(c);
        }
        SaveGridDesign(&old, *report);
        // The setters and the design above count as changes; without this the tests on the save
        // action would begin with a definition already marked.
        report->SetDesigned(false);
    }
    // Field names in the grid's present order, so a moved or dropped column shows in the result.
    // It needs a grid view, which is null after FreeAll.
    QStringList fields() const
    {
        QStringList out;
        for (const GridColumn& c : frame.gridView()->columns())
            out.append(c.fieldName);
        return out;
    }
    // The column must exist, as the pointer is not checked. The reference leads into the view's
    // own list, so it is fetched anew after a load or a move and not kept.
    GridColumn& column(const QString& name) { return *frame.gridView()->column(name); }
    int indexOf(const QString& name) const { return frame.gridView()->columnIndex(name); }
    QStringList rows() const { return frame.cxVerticalGrid1->captions(); }
    PropertyGrid& grid() { return *frame.cxVerticalGrid1; }

    // Declared before the frame, so it is destroyed after it: the frame holds a plain pointer to
    // the definition it has loaded.
    std::unique_ptr<TVlmReportDesigner> report;
    TfrmDesign frame;
};

TEST(SqlMemoTest, ColoursWordsStringsAndCommentsInAMonospaceFont)
{
    SqlMemo memo;
    EXPECT_EQ(memo.font().pointSize(), 10);
    EXPECT_TRUE(QFontInfo(memo.font()).fixedPitch());
    // The tested positions come from this text. In the first line the string begins at 7 and the
    // dashes at 14, so 8 is the f of from, 16 the blank after the dashes and 18 a letter of where.
    memo.setPlainText("select 'from' -- where\n/* a\nORDER */ x");
    const QTextBlock first = memo.document()->firstBlock();
    // Reads the colour that the highlighter laid over one character. The ranges include their
    // start and not their end; a character outside them gives an invalid colour, which stands for
    // plain text.
    auto colourAt = [](const QTextBlock& block, int at) {
        for (const QTextLayout::FormatRange& r : block.layout()->formats())
            if (at >= r.start && at < r.start + r.length)
                return r.format.foreground().color();
        return QColor();
    };
    const QColor keyword = colourAt(first, 0);
    const QColor string = colourAt(first, 8);
    const QColor comment = colourAt(first, 16);
    EXPECT_TRUE(keyword.isValid());
    EXPECT_TRUE(string.isValid());
    EXPECT_TRUE(comment.isValid());
    EXPECT_NE(keyword, string);
    EXPECT_NE(string, comment);
    EXPECT_EQ(colourAt(first, 18), comment); // "where" inside the comment
    // A block comment goes on over the line break and ends where it closes.
    const QTextBlock second = first.next();
    const QTextBlock third = second.next();
    EXPECT_EQ(colourAt(second, 3), comment);
    EXPECT_EQ(colourAt(third, 0), comment); // ORDER inside it
    // The closing mark takes positions 6 and 7 of this line, so x at 9 is outside the comment
    // again.
    EXPECT_FALSE(colourAt(third, 9).isValid()); // x after it
}

TEST_F(DesignFrameTest, LoadKeysByTheFirstFieldMakesCaptionsReadableAndDropsVanishedColumns)
{
    frame.Load(report.get());
    EXPECT_FALSE(frame.isLoading());
    QStringList keys;
    for (int i = 0; i < frame.cbKeyFields->count(); ++i)
        keys.append(frame.cbKeyFields->itemText(i));
    // The key choices follow the SELECT, not the stored design, which would put ADI first.
    EXPECT_EQ(keys, QStringList({"KODU", "ADI", "MUSTERI_ADI", "TUTAR"}));
    // The definition asks for XID, which the result lacks, so the first field of the SELECT is
    // taken.
    EXPECT_EQ(frame.QKeyFieldName, "KODU");
    EXPECT_EQ(report->KeyFields(), "XID"); // the definition keeps what it had
    EXPECT_FALSE(fields().contains("ESKI"));
    // The design knew one column of the four; the other three are added from the result and ESKI
    // goes.
    EXPECT_EQ(fields().size(), 4);
    // This column was not in the design, so its caption is made from the field name: the
    // underscore becomes a blank and the words get a capital first letter.
    EXPECT_EQ(column("MUSTERI_ADI").caption, "Musteri Adi");
    EXPECT_TRUE(frame.Q->isActive());
    EXPECT_EQ(frame.Q->recordCount(), 2);
    EXPECT_EQ(frame.txtReportId->text(), reportGuidText(report->ReportId()));
    // Dropping ESKI, adding columns and choosing another key are part of loading and do not count
    // as changes by the user.
    EXPECT_FALSE(report->isDesigned());
    EXPECT_FALSE(frame.ASaveReport->isEnabled());

    // A key field the SQL has is used.
    report->SetKeyFields("TUTAR");
    // The key is read at load, so the new one takes effect with this call.
    frame.Load(report.get());
    EXPECT_EQ(frame.QKeyFieldName, "TUTAR");
}

TEST_F(DesignFrameTest, TheFocusedColumnsRowsAndAnEditRightAfterLoad)
{
    frame.Load(report.get());
    // The seven rows of a column without an editor type. Tests that look at the rows of an editor
    // skip them with mid(7).
    EXPECT_EQ(rows(), QStringList({"Alan Adı", "Başlık", "VarsayılanDeğer1", "VarsayılanDeğer2", "Görünürlük",
                                   "FiltredeOtomatikGörünür", "Tip"}));
    // The design's order: ADI first, and focused.
    ASSERT_EQ(fields().front(), "ADI");
    EXPECT_EQ(grid().value("Alan Adı").toString(), "ADI");
    // editValue answers false for a row that takes no edits, and the value stays.
    EXPECT_FALSE(grid().editValue("Alan Adı", "X")); // read-only
    EXPECT_EQ(frame.AColFilterCaption->text(), "Tip Ata");

    // Nothing clicked yet: the edit goes to the focused column.
    ASSERT_TRUE(grid().editValue("Başlık", "Tutar TL"));
    EXPECT_EQ(column("ADI").caption, "Tutar TL");
    EXPECT_EQ(column("KODU").caption, "Kodu");
    EXPECT_TRUE(report->isDesigned());
    EXPECT_TRUE(frame.ASaveReport->isEnabled());

    grid().editValue("VarsayılanDeğer1", "'A'");
    // The choice for showing the column in the filter is kept in the column's tag.
    grid().editValue("FiltredeOtomatikGörünür", "Evet");
    EXPECT_EQ(column("ADI").tag, 1);
    ASSERT_EQ(report->FDefaultValues.size(), 1u);
    // The value is filed under col and the field name, and the quotes typed around A belong to it:
    // the text is kept as entered.
    EXPECT_EQ(report->FDefaultValues[0], (ReportDefaultValue{"colADI", "'A'"}));
}

TEST_F(DesignFrameTest, TheTypeRowBringsTheRowsOfItsEditor)
{
    frame.Load(report.get());
    frame.focusColumn(indexOf("TUTAR"));
    EXPECT_EQ(grid().value("Alan Adı").toString(), "TUTAR");
    // Choosing an editor class puts its rows behind the common ones. The date editor starts with
    // the kind shown as ckTarih, and the other choice is stored as 1.
    grid().editValue("Tip", "TcxDateEditProperties");
    EXPECT_EQ(column("TUTAR").properties.className, "TcxDateEditProperties");
    EXPECT_EQ(rows().mid(7), QStringList({"Hizalama", "GörüntüBiçimi", "Tür"}));
    EXPECT_EQ(grid().choices(grid().row("GörüntüBiçimi")).size(), 6);
    EXPECT_EQ(grid().value("Tür").toString(), "ckTarih");
    EXPECT_EQ(frame.AColFilterCaption->text(), "TcxDateEditProperties");
    grid().editValue("Tür", "ckTarihSaat");
    EXPECT_EQ(column("TUTAR").properties.kind, 1);

    // A change of type takes away the rows of the former editor, so just the alignment is left
    // after the seven.
    grid().editValue("Tip", "TcxTextEditProperties");
    EXPECT_EQ(rows().mid(7), QStringList({"Hizalama"}));
    // The edit passes the stored number, while the row shows the word that belongs to it.
    grid().editValue("Hizalama", 2);
    EXPECT_EQ(column("TUTAR").properties.alignment, 2);
    EXPECT_EQ(grid().displayText(grid().row("Hizalama")), "Ortalı");

    // The look-up's rows hang below the type row instead of following it, so they are found as its
    // children.
    grid().editValue("Tip", "TcxLookupComboBoxProperties");
    QTreeWidgetItem* type = grid().row("Tip");
    ASSERT_EQ(type->childCount(), 3);
    EXPECT_EQ(type->child(0)->text(0), "Sorgu");
    EXPECT_EQ(type->child(1)->text(0), "AnahtarAlan");
    EXPECT_EQ(type->child(2)->text(0), "ListelenecekAlan");
    grid().editValue("AnahtarAlan", "KODU");
    EXPECT_EQ(column("TUTAR").properties.keyFieldNames, "KODU");

    // An empty class takes the editor away with its rows. The type row itself stays the same item,
    // so the pointer taken above can still be asked.
    grid().editValue("Tip", "");
    EXPECT_EQ(rows().size(), 7);
    EXPECT_EQ(type->childCount(), 0);
}

TEST_F(DesignFrameTest, CheckBoxColumnsTickOnOneAndZeroOverAnIntegerAndShowANullClear)
{
    // The fourth row holds 2 in the integer columns, a value that is neither of the two a tick
    // stands for; the NULL row tells an absent value from such a foreign one.
    env.run({"CREATE TABLE XBAYRAK (KODU NVARCHAR(5), AKTIF INT, ONAY BIT, ADET INT)",
             "INSERT INTO XBAYRAK VALUES ('1', 1, 1, 1)", "INSERT INTO XBAYRAK VALUES ('2', 0, 0, 0)",
             "INSERT INTO XBAYRAK VALUES ('3', NULL, NULL, NULL)", "INSERT INTO XBAYRAK VALUES ('4', 2, 1, 2)"});
    auto flags = newReport(QStringLiteral("SELECT KODU, AKTIF, ONAY, ADET FROM XBAYRAK"));
    GridView design;
    // ADET is left out on purpose, so the same query also has a plain integer column without a
    // check box.
    for (const char* f : {"AKTIF", "ONAY"}) {
        GridColumn c;
        c.fieldName = f;
        c.caption = f;
        c.properties.className = "TcxCheckBoxProperties";
        design.columns().push_back(c);
    }
    SaveGridDesign(&design, *flags);
    frame.Load(flags.get());
    // The tick of each row, in key order: x ticked, - clear, ? greyed.
    auto ticks = [&](const char* field) {
        QTableView* table = frame.gridView()->table();
        auto* delegate = qobject_cast<GridCellDelegate*>(table->itemDelegate());
        QString out;
        for (int row = 0; row < table->model()->rowCount(); ++row) {
            QStyleOptionViewItem option;
            // Asks the delegate for what it would paint, so the test sees the drawn state and not
            // the value of the cell. A fresh option per row keeps the state of the row before out
            // of the answer.
            delegate->initStyleOption(&option, table->model()->index(row, indexOf(field)));
            if (!(option.features & QStyleOptionViewItem::HasCheckIndicator))
                return QStringLiteral("no tick");
            out += option.checkState == Qt::Checked ? u'x' : option.checkState == Qt::Unchecked ? u'-' : u'?';
        }
        return out;
    };
    // Over an integer 1 is ticked, 0 and NULL are clear and 2 is greyed. The bit column below has
    // 1 in its fourth row and shows a tick there.
    EXPECT_EQ(ticks("AKTIF"), "x--?");
    EXPECT_EQ(ticks("ONAY"), "x--x");
    EXPECT_EQ(ticks("ADET"), "no tick");
    // A column made a check box in the frame ticks the same way at once.
    frame.focusColumn(indexOf("ADET"));
    grid().editValue("Tip", "TcxCheckBoxProperties");
    EXPECT_EQ(ticks("ADET"), "x--?");
}

TEST_F(DesignFrameTest, FooterKindsAddAndRemoveSummaryItems)
{
    frame.Load(report.get());
    // The formats are set before the kinds, since a summary item takes over the format its column
    // has at that moment.
    column("TUTAR").footerFormat = "#,##0.00";
    column("TUTAR").groupFooterFormat = "###0";
    // The two flags choose the place: both false is the grid's footer, the first true is the group
    // footer. The popup also fixes the column for the menu choice that follows.
    frame.FooterPopup(indexOf("TUTAR"), false, false);
    const QAction* none = frame.popFooter->actions().last();
    EXPECT_TRUE(none->isChecked()); // "Yok"
    // Kind 1 is the sum. The new item holds the column's name with its col prefix, the format, the
    // kind and the position 0 for the footer.
    frame.FooterMenuChosen(1);
    ASSERT_EQ(report->SummaryItems.size(), 1u);
    EXPECT_EQ(report->SummaryItems[0], TVlmGridSumItem::CreateItem("colTUTAR", "#,##0.00", 1, 0));
    EXPECT_EQ(column("TUTAR").footerKind, SummaryKind::Sum);
    // After a choice in the footer the property grid shows the summary rows in place of the column
    // rows: a kind and a format for each of the three positions.
    EXPECT_EQ(rows(), QStringList({"colTUTAR Dip Toplam", "DipHesaplama", "DipFormat", "colTUTAR Grup Dip Toplam",
                                   "GrupDipHesaplama", "GrupDipFormat", "colTUTAR Grup Toplam", "GrupHesaplama",
                                   "GrupFormat"}));
    EXPECT_EQ(grid().displayText(grid().row("DipHesaplama")), "Toplam");

    // Kind 0 removes the item instead of storing one without a function, so the list becomes empty
    // again.
    frame.FooterMenuChosen(0);
    EXPECT_TRUE(report->SummaryItems.empty());
    EXPECT_EQ(column("TUTAR").footerKind, SummaryKind::None);

    // A group-footer kind where the footer has none.
    frame.FooterPopup(indexOf("TUTAR"), true, false);
    frame.FooterMenuChosen(4);
    ASSERT_EQ(report->SummaryItems.size(), 1u);
    // The group footer uses its own format, ###0, and position 1, independent of the footer that
    // was just cleared.
    EXPECT_EQ(report->SummaryItems[0], TVlmGridSumItem::CreateItem("colTUTAR", "###0", 4, 1));

    // Through the property rows: a kind, then a format that follows into the item.
    grid().editValue("GrupHesaplama", 5);
    // The item of position 2 was made by the line before; a new format has to change that item and
    // must not add a third.
    grid().editValue("GrupFormat", "#,##0.00");
    ASSERT_EQ(report->SummaryItems.size(), 2u);
    EXPECT_EQ(report->SummaryItems[1], TVlmGridSumItem::CreateItem("colTUTAR", "#,##0.00", 5, 2));
}

TEST_F(DesignFrameTest, APopupOnAGroupFooterCellSetsAGroupFooterSummary)
{
    frame.Load(report.get());
    // Group footers need both the switch and a grouping. ADI has a different value in each row, so
    // every group consists of one data row.
    frame.gridView()->setShowGroupFooters(true);
    frame.gridView()->groupBy({"ADI"});
    QTableView* table = frame.gridView()->table();
    // Looks for the first row that the model reports as a footer; footerAt gives a negative number
    // for other rows.
    int footerRow = -1;
    for (int r = 0; r < table->model()->rowCount() && footerRow < 0; ++r)
        if (frame.gridView()->model()->footerAt(r) >= 0)
            footerRow = r;
    // Has to stop here, as -1 would give an invalid cell for the rest of the test.
    ASSERT_GE(footerRow, 0);
    const QModelIndex cell = table->model()->index(footerRow, indexOf("TUTAR"));
    // Brings the cell into view first, because the popup finds its cell by the position passed in
    // the signal.
    table->scrollTo(cell);
    emit table->customContextMenuRequested(table->visualRect(cell).center());
    EXPECT_TRUE(frame.popFooter->isVisible());
    // Hidden again so that it is out of the way before the next menu is asked for.
    frame.popFooter->hide();
    EXPECT_EQ(frame.focusedColumn(), indexOf("TUTAR"));
    frame.FooterMenuChosen(1);
    ASSERT_EQ(report->SummaryItems.size(), 1u);
    // The click on the group footer alone has chosen position 1; no flag was passed by the test.
    EXPECT_EQ(report->SummaryItems[0].Position, 1);

    // A data cell opens popContent.
    const QModelIndex data = table->model()->index(footerRow - 1, 0);
    emit table->customContextMenuRequested(table->visualRect(data).center());
    EXPECT_TRUE(frame.popContent->isVisible());
    frame.popContent->hide();
}

TEST_F(DesignFrameTest, CtrlClickedColumnsTakeAnEditTogether)
{
    frame.Load(report.get());
    // The second argument stands for the Ctrl key: false starts a selection, true adds the column
    // or takes it out again.
    frame.SelectCell(indexOf("ADI"), false);
    frame.SelectCell(indexOf("TUTAR"), true);
    frame.SelectCell(indexOf("KODU"), true);
    frame.SelectCell(indexOf("KODU"), true); // a second Ctrl-click leaves it out again
    // KODU was added and taken out, so two columns remain, in the order in which they were
    // clicked.
    EXPECT_EQ(frame.selectedFields(), QStringList({"ADI", "TUTAR"}));
    // One edit goes to both selected columns; KODU has to stay visible although it was clicked
    // last.
    grid().editValue("Görünürlük", "Hayır");
    EXPECT_FALSE(column("ADI").visible);
    EXPECT_FALSE(column("TUTAR").visible);
    EXPECT_TRUE(column("KODU").visible);
    // A click without Ctrl starts the selection again.
    frame.SelectCell(indexOf("KODU"), false);
    EXPECT_EQ(frame.selectedFields(), QStringList({"KODU"}));
}

TEST_F(DesignFrameTest, SaveWritesTheDesignsAndTellsOnce)
{
    frame.Load(report.get());
    int saved = 0;
    // Set before the save, which calls it with the saved definition; the counter would show a
    // second call.
    frame.OnReportSaved = [&](TVlmReportDesigner* d) {
        ++saved;
        EXPECT_EQ(d, report.get());
    };
    grid().editValue("Başlık", "Kod");
    // The page belongs to the data module and not to the frame, and a save takes it from there
    // into the definition's row.
    fReportToolDM().CompPrinterLink1.headerCenter = "Başlık";
    frame.ASaveReport->trigger();
    EXPECT_EQ(saved, 1);
    EXPECT_FALSE(report->isDesigned());
    EXPECT_FALSE(frame.ASaveReport->isEnabled());
    const QString guid = reportGuidText(report->ReportId());
    const QString design = stored("GRIDDESIGN", guid).toString();
    EXPECT_TRUE(design.contains("[KODU]")) << design.toStdString();
    EXPECT_TRUE(design.contains("Caption=Kod")) << design.toStdString();
    // ESKI was dropped at load, so the save writes the design without it and the stored row is
    // tidied.
    EXPECT_FALSE(design.contains("[ESKI]"));
    GridPageSettings page;
    // The page is stored as text with one character per byte, so toLatin1 gives back the bytes
    // that fromBytes reads.
    ASSERT_TRUE(page.fromBytes(stored("PAGEDESIGN", guid).toString().toLatin1()));
    EXPECT_EQ(page.headerCenter, "Başlık");
    // The page is shared through the data module; a header left here would turn up in later
    // prints.
    fReportToolDM().CompPrinterLink1 = GridPageSettings();
}

TEST_F(DesignFrameTest, CopiedLayoutsPasteOnlyFromAReportId)
{
    // Another definition whose layout calls TUTAR "Tutar TL".
    auto other = newReport(kSql);
    {
        // The second frame lives in this block alone, so the paste further down cannot draw on its
        // grid.
        TfrmDesign second;
        second.Load(other.get());
        second.focusColumn(second.gridView()->columnIndex("TUTAR"));
        second.cxVerticalGrid1->editValue("Başlık", "Tutar TL");
        // KODU shows the name of its row through a look-up.
        second.focusColumn(second.gridView()->columnIndex("KODU"));
        // The type comes first, because the rows for the query and its fields exist once the
        // look-up is chosen.
        second.cxVerticalGrid1->editValue("Tip", "TcxLookupComboBoxProperties");
        second.cxVerticalGrid1->editValue("Sorgu", "XLISTE");
        second.cxVerticalGrid1->editValue("AnahtarAlan", "KODU");
        second.cxVerticalGrid1->editValue("ListelenecekAlan", "ADI");
        // The clipboard gets just the report's id, so the layout has to be in the database before
        // it can be pasted elsewhere.
        second.SaveReport();
        second.CopySettings();
    }
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "~copyReport:" + reportGuidText(other->ReportId()));

    frame.Load(report.get());
    struct Case {
        QString text;
        bool enabled;
    };
    // Paste is offered for the prefix followed by a full GUID; the prefix alone, a short id or
    // another text of this program do not count.
    const Case cases[] = {{"~copyReport:" + reportGuidText(other->ReportId()), true},
                          {"~copyReport:abc", false},
                          {"~copyReport:", false},
                          {"ShowReport('x')", false}};
    for (const Case& c : cases) {
        QGuiApplication::clipboard()->setText(c.text);
        // The menu checks the clipboard when it pops up, so the call is repeated for each text.
        frame.popContentPopup();
        EXPECT_EQ(frame.popPaste->isEnabled(), c.enabled) << c.text.toStdString();
    }
    frame.PasteSettings(); // the clipboard holds no id: nothing happens
    EXPECT_EQ(column("TUTAR").caption, "Tutar");

    QGuiApplication::clipboard()->setText("~copyReport:" + reportGuidText(other->ReportId()));
    frame.PasteSettings();
    EXPECT_EQ(column("TUTAR").caption, "Tutar TL");
    EXPECT_TRUE(report->isDesigned());
    QTableView* table = frame.gridView()->table();
    // KODU of the first row is 1, and the look-up shows the ADI that belongs to it. The paste must
    // therefore load the list as well as the column settings.
    EXPECT_EQ(table->model()->index(0, indexOf("KODU")).data().toString(), "Ayşe") << "the pasted look-up has its list";

    frame.ReportIdButtonClick();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "ShowReport('" + reportGuidText(report->ReportId()) + "')");
    EXPECT_EQ(env.prompter().shownTexts().last(), "Rapor Id bilgisi panoya kopyalandı.");
}

TEST_F(DesignFrameTest, RaporuGosterAsksBeforeUnsavedChangesRunOnlyFromTheStoredRow)
{
    // The report is run from its stored row, so there has to be one before the first run.
    report->SaveReport();
    frame.Load(report.get());
    // The calls are shared by the whole program; the copy is put back as soon as the runs are
    // over.
    const ReportToolCalls saved = reportToolCalls();
    QStringList ran; // the stored SQL of each run
    reportToolCalls().ShowReportByGuid = [&](const QString& id, TVelmoraDB*, TVelmoraDB*) {
        // Reads the SQL from the row at the moment of the run, which shows whether the save came
        // before it. The trim takes off the line break that ends the stored text.
        ran << stored("SQL", id).toString().trimmed();
    };
    const QString edited = kSql + QStringLiteral(" WHERE TUTAR > 15");

    frame.AShowReport->trigger(); // nothing changed: runs unasked
    frame.FMemo->setPlainText(edited);
    // Vazgeç: nothing runs; Hayır: the stored report runs; Evet: saved first, then run.
    env.prompter().results = {ModalResult::Cancel, ModalResult::No, ModalResult::Yes};
    for (int i = 0; i < 3; ++i)
        frame.AShowReport->trigger();
    reportToolCalls() = saved;

    // Four triggers give three runs: the first unasked, none for Cancel, the stored SQL for No and
    // the edited one for Yes.
    EXPECT_EQ(ran, (QStringList{kSql, kSql, edited}));
    // Three questions for four triggers, as an unchanged definition is run without asking.
    ASSERT_EQ(env.prompter().asked.size(), 3u);
    EXPECT_TRUE(env.prompter().asked[0].prompt.startsWith("Raporda kaydedilmemiş değişiklikler var."))
        << env.prompter().asked[0].prompt.toStdString();
    EXPECT_FALSE(report->isDesigned());
}

TEST_F(DesignFrameTest, CloneWritesANewRowWithTheEnteredTitle)
{
    report->SetRprName("LISTE.RPR");
    report->SaveReport();
    frame.Load(report.get());
    const QString source = reportGuidText(report->ReportId());

    // nullopt stands for a cancelled prompt, while a given text goes on to write the row.
    env.prompter().texts.push_back(std::nullopt); // cancelled: nothing written
    frame.CloneReport();
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM RT_REPORTS").toInt(), 1);

    // The quote in the title would break a statement put together as text, so the copy must arrive
    // with it unchanged.
    env.prompter().texts.push_back(QStringLiteral("O'Brien listesi"));
    frame.CloneReport();
    ASSERT_EQ(env.prompter().asked.size(), 2u);
    EXPECT_EQ(env.prompter().asked[1].caption, "Rapor Çoğalt");
    EXPECT_EQ(env.prompter().asked[1].prompt, "Yani oluşacak rapor için başlık yazınız");
    // With the source left out by its GUID, what remains is the copy, and the count shows there is
    // one.
    const QueryResult r = db.execute("SELECT [GUID], TITLE, RPRNAME, SQL, REPORTID, GRIDDESIGN FROM RT_REPORTS "
                                     "WHERE [GUID] <> ?",
                                     {source});
    ASSERT_EQ(r.rows.size(), 1u);
    const auto& row = r.rows.front();
    EXPECT_TRUE(isReportGuidText(row.value(0).toString()));
    EXPECT_EQ(row.value(1).toString(), "O'Brien listesi");
    // The RPR name is not copied, so a search by that name still leads to the source alone.
    EXPECT_TRUE(row.value(2).isNull());
    EXPECT_EQ(row.value(3).toString(), stored("SQL", source).toString());
    // The copy gets its own report number next to its own GUID, while SQL and grid design are
    // those of the source.
    EXPECT_NE(row.value(4), stored("REPORTID", source));
    EXPECT_EQ(row.value(5), stored("GRIDDESIGN", source));
    EXPECT_EQ(env.prompter().shownTexts().last(), "Kopya rapor oluşturuldu!");
    EXPECT_EQ(frame.designer(), report.get()); // still the source
}

TEST_F(DesignFrameTest, UpdateFromServerTakesTheCentralRow)
{
    makeCentralDatabase();
    report->SaveReport();
    frame.Load(report.get());
    // The inner try reads the message and throws again, so that EXPECT_THROW can check the type of
    // the same error.
    EXPECT_THROW(
        {
            try {
                frame.UpdateFromServer();
            } catch (const AppError& e) {
                EXPECT_STREQ(e.what(), "Sunucuda kopyası bulunamadı!");
                throw;
            }
        },
        AppError);
    EXPECT_EQ(fields().size(), 4); // the frame as it was

    env.prompter().texts.push_back(QStringLiteral("8647"));
    report->SaveReportToZivraServer();
    const QString guid = reportGuidText(report->ReportId());
    // Changes the central row behind the program's back, so its SQL differs from the local one and
    // the reload can be told from keeping the old state.
    openCentral()->executeStatement("UPDATE STD_REPORTS..RT_REPORTS SET SQL = ? WHERE [GUID] = ?",
                                    {"SELECT KODU, TUTAR FROM XLISTE", guid});
    frame.UpdateFromServer();
    EXPECT_EQ(frame.FMemo->toPlainText(), "SELECT KODU, TUTAR FROM XLISTE");
    EXPECT_EQ(fields(), QStringList({"KODU", "TUTAR"}));
    // The central content is in the definition and not yet in the local row, so it counts as an
    // unsaved change.
    EXPECT_TRUE(report->isDesigned());
    // The local row exists, so the next save has to update it; a definition marked as new would
    // insert.
    EXPECT_FALSE(report->isNew());
    EXPECT_EQ(report->Cnn(), &db); // its own connection again
}

TEST_F(DesignFrameTest, AReloadWhoseCentralLoadFailsMarksNothing)
{
    makeCentralDatabase();
    report->SaveReport();
    env.prompter().texts.push_back(QStringLiteral("8647"));
    report->SaveReportToZivraServer();
    {
        // The central row is there, but its table can no longer be read whole.
        auto central = openCentral();
        QSqlQuery broken(central->database());
        // The row can still be found by its GUID, so the reload gets past that check and fails
        // while reading the columns.
        ASSERT_TRUE(broken.exec("ALTER TABLE RT_REPORTS RENAME COLUMN GRIDDESIGN TO GRIDDESIGN_X"));
    }
    frame.Load(report.get());
    // Kept from before the reload, to compare with the local row at the end.
    const QVariant localDesign = stored("GRIDDESIGN", reportGuidText(report->ReportId()));
    // Unlike a missing central copy this does not throw: the failed load shows its message and the
    // frame goes back to the local state.
    frame.UpdateFromServer();
    EXPECT_FALSE(env.prompter().shownTexts().isEmpty()); // the load's own message
    EXPECT_FALSE(report->isDesigned());
    // A definition marked here would let the user save over the local row after a reload that
    // brought nothing.
    EXPECT_FALSE(frame.ASaveReport->isEnabled());
    EXPECT_EQ(fields().size(), 4); // shown again as it was
    EXPECT_EQ(report->Cnn(), &db);
    EXPECT_EQ(stored("GRIDDESIGN", reportGuidText(report->ReportId())), localDesign);
}

TEST_F(DesignFrameTest, EmptyAndFailingSql)
{
    frame.Load(report.get());
    frame.FMemo->setPlainText("SELECT KODU, NOPE FROM XLISTE");
    // A statement that fails raises before the grid is touched, so the earlier columns and the
    // open query remain.
    EXPECT_ANY_THROW(frame.ExecuteQuery());
    EXPECT_EQ(fields().size(), 4); // kept
    EXPECT_TRUE(frame.Q->isActive());

    // Counts the dialogs so far; SQL made of blanks clears the grid and must not add a message.
    const size_t shown = env.prompter().dialogs.size();
    frame.FMemo->setPlainText("  \n ");
    frame.ExecuteQuery();
    EXPECT_TRUE(fields().isEmpty());
    EXPECT_EQ(env.prompter().dialogs.size(), shown);

    // A second statement behind the SELECT is refused, not run.
    frame.FMemo->setPlainText("SELECT KODU FROM XLISTE; DELETE FROM XLISTE");
    EXPECT_ANY_THROW(frame.ExecuteQuery());
    // Both rows are still there, so the refusal comes before the second statement takes effect.
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM XLISTE").toInt(), 2);

    // A failing SQL at Load: the error passes, the frame is not left loading.
    report->SetReportSql("SELECT * FROM YOKTABLO");
    // The error leaves Load half way, so the loading mark has to be taken back on that path too.
    EXPECT_ANY_THROW(frame.Load(report.get()));
    EXPECT_FALSE(frame.isLoading());
}

TEST_F(DesignFrameTest, TheWizardReplacesTheSqlOnlyWithAResult)
{
    frame.Load(report.get());
    QString answer;
    TVelmoraDB* asked = nullptr;
    // Stands in for the wizard window: it notes the connection it was given and returns answer,
    // which is empty at first like a wizard closed without a result.
    frame.tableWizard = [&](TVelmoraDB* cnn) {
        asked = cnn;
        return answer;
    };
    frame.ASqlWizard->trigger();
    EXPECT_EQ(asked, &db);
    EXPECT_EQ(frame.FMemo->toPlainText(), kSql);
    // The wizard's text has bare carriage returns. They have to split it into three lines, with
    // the blanks inside the lines kept.
    answer = "SELECT TOP 100 PERCENT \r     KODU  \rFROM XLISTE";
    frame.ASqlWizard->trigger();
    EXPECT_EQ(report->ReportSql(), QStringList({"SELECT TOP 100 PERCENT ", "     KODU  ", "FROM XLISTE"}));
    // The wizard only replaces the text; the columns change when the query is run.
    frame.AExecuteQuery->trigger();
    EXPECT_EQ(fields(), QStringList({"KODU"}));
}

TEST_F(DesignFrameTest, GridPreviewIsOnTheReportsGridPage)
{
    frame.Load(report.get());
    frame.AExecuteQuery->trigger();
    GridPageSettings& page = fReportToolDM().CompPrinterLink1;
    // page refers to the shared object itself, so a copy is needed to put it back after the
    // preview.
    const GridPageSettings kept = page;
    page.landscape = false;
    // The margin is counted in thousandths of a millimetre: 20000 must come out as 20.0 mm in the
    // preview.
    page.marginLeft = 20000;
    QSizeF paper;
    QMarginsF margins;
    // Takes the place of the modal window and reads paper and margins while the preview exists. A
    // failed ASSERT leaves just this function; the sizes then stay unset and the checks below fail
    // as well.
    frame.Outputs.showModal = [&](QWidget* window) {
        auto* preview = qobject_cast<report::ReportPreviewWindow*>(window);
        ASSERT_NE(preview, nullptr);
        ASSERT_GE(preview->preview().pageCount(), 1);
        paper = preview->preview().report().pages.front().paperSizeMm;
        margins = preview->preview().report().pages.front().marginsMm;
    };
    frame.AShowGridPreview->trigger();
    page = kept;
    EXPECT_LT(paper.width(), paper.height()); // portrait, as the page says
    EXPECT_DOUBLE_EQ(margins.left(), 20.0);
}

TEST_F(DesignFrameTest, DesignActionsGenerateOpenAndShowTheDesign)
{
    frame.Load(report.get());
    TfReportToolDM& dm = fReportToolDM();
    const auto designer = dm.openDesigner;
    int opened = 0;
    dm.openDesigner = [&](TfReportToolDM&) { ++opened; };
    // -1 cannot be a page count, so it shows when no preview was opened.
    int pages = -1;
    frame.Outputs.showModal = [&](QWidget* window) {
        auto* preview = qobject_cast<report::ReportPreviewWindow*>(window);
        ASSERT_NE(preview, nullptr);
        pages = preview->preview().pageCount();
    };
    // No design yet: the preview shows a generated one and stores nothing.
    frame.AShowAsFR->trigger();
    EXPECT_EQ(pages, 1);
    EXPECT_TRUE(report->FastReportDesign().isEmpty());

    frame.ACreateFRDesing->trigger();
    EXPECT_EQ(opened, 1);
    // A stream under 10 bytes would be dropped at the next save, so the generated design has to
    // reach that size.
    EXPECT_GE(report->FastReportDesign().size(), 10);
    // With a design in the definition it is edited and no longer generated, so the two actions
    // swap.
    EXPECT_FALSE(frame.ACreateFRDesing->isEnabled());
    EXPECT_TRUE(frame.ADesignFR->isEnabled());

    frame.ADesignFR->trigger();
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(dm.designer(), report.get());
    // Set back so that the second preview is measured and the result of the first one cannot pass
    // for it.
    pages = -1;
    frame.AShowAsFR->trigger(); // the stored design
    EXPECT_EQ(pages, 1);
    dm.openDesigner = designer;
}

TEST_F(DesignFrameTest, TheGeneratedDesignOpensInTheDesignEditorAndItsSaveGoesIntoTheDefinition)
{
    frame.Load(report.get());
    int bands = 0;
    // The second function opens the editor, which blocks; the first one runs meanwhile on the
    // shown window.
    whileModal(
        [&](QWidget& shown) {
            auto* editor = qobject_cast<report::ReportDesigner*>(&shown);
            ASSERT_NE(editor, nullptr) << "a window without the editor: " << shown.metaObject()->className();
            EXPECT_TRUE(editor->isVisible());
            auto* tree = editor->findChild<QTreeWidget*>(QStringLiteral("tvDesign"));
            ASSERT_NE(tree, nullptr);
            EXPECT_TRUE(tree->isVisible());
            EXPECT_EQ(editor->previewError(), QString()) << "the preview runs over the grid's rows";
            EXPECT_GE(editor->previewReport().pageCount(), 1);
            bands = int(tree->findItems(QStringLiteral("MasterData1 (Ana Veri)"), Qt::MatchExactly | Qt::MatchRecursive).size());
            auto* band = fReportToolDM().frx.find<report::ReportBand>(QStringLiteral("MasterData1"));
            ASSERT_NE(band, nullptr);
            editor->select(band);
            // setProperty returns an error text, so an empty one means that the new height was
            // taken.
            EXPECT_EQ(editor->setProperty(report::DesignEditing::Property::Height, QStringLiteral("33")), QString());
            EXPECT_TRUE(editor->save()) << editor->message().toStdString();
            // Closes the editor after the save; until then the triggered action does not return.
            editor->reject();
        },
        [&] { frame.ACreateFRDesing->trigger(); });
    EXPECT_EQ(bands, 1);
    report::Report stored;
    // Reads the definition's bytes into a separate report, so the height comes from what was saved
    // and not from the editor's own objects.
    stored.loadFromBytes(report->FastReportDesign());
    auto* band = stored.find<report::ReportBand>(QStringLiteral("MasterData1"));
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->height(), 33);
    EXPECT_TRUE(report->isDesigned());
}

TEST_F(DesignFrameTest, ActionsFollowTheDefinition)
{
    EXPECT_FALSE(frame.AExecuteQuery->isEnabled()); // nothing loaded
    frame.Load(report.get());
    EXPECT_TRUE(frame.ACreateFRDesing->isEnabled());
    EXPECT_FALSE(frame.ADesignFR->isEnabled());
    EXPECT_FALSE(frame.AFocusPreColumn->isEnabled()); // the first column is focused
    frame.AFocusNextColumn->trigger();
    EXPECT_EQ(grid().value("Alan Adı").toString(), "KODU");
    frame.AMoveColumnRight->trigger();
    // The order was ADI, KODU, MUSTERI_ADI, TUTAR. KODU at 1 changes places with its right
    // neighbour and goes to 2, and the focus moves with it.
    EXPECT_EQ(fields().mid(1, 2), QStringList({"MUSTERI_ADI", "KODU"}));
    EXPECT_EQ(frame.focusedColumn(), 2); // the moved column keeps the focus
    EXPECT_TRUE(report->isDesigned());

    report->FastReportDesign() = QByteArray(20, 'x');
    // The design was put in directly, past the frame, so the actions have to be brought up to date
    // by hand.
    frame.updateActions();
    EXPECT_FALSE(frame.ACreateFRDesing->isEnabled());
    // The first answer refuses and the design keeps its 20 bytes; Ok is the answer that clears it.
    env.prompter().results.push_back(ModalResult::No);
    frame.AClearFRDesign->trigger();
    EXPECT_EQ(report->FastReportDesign().size(), 20);
    env.prompter().results.push_back(ModalResult::Ok);
    frame.AClearFRDesign->trigger();
    EXPECT_TRUE(report->FastReportDesign().isEmpty());
    EXPECT_EQ(env.prompter().shownTexts().last(), "Rapor tasarımını silmek istediğinizden emin misiniz ?");

    // The page setup changes the grid print's page and marks the definition.
    report->SetDesigned(false);
    // The setup dialog gets the shared page to change, and true means it was accepted, which marks
    // the definition.
    frame.Outputs.pageSetupDialog = [](GridPageSettings& page, QWidget*) {
        page.landscape = false;
        return true;
    };
    frame.APageSetup->trigger();
    EXPECT_FALSE(fReportToolDM().CompPrinterLink1.landscape);
    EXPECT_TRUE(report->isDesigned());
    fReportToolDM().CompPrinterLink1 = GridPageSettings();

    // Frees the grid with the loaded definition. The view is null from here on, so the helpers
    // that read its columns can no longer be used.
    frame.FreeAll();
    EXPECT_EQ(frame.gridView(), nullptr);
    EXPECT_FALSE(frame.ASaveReport->isEnabled());
}

} // namespace
} // namespace velmora::test
