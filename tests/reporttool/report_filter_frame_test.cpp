// The report filter frame on offscreen widgets over a real local file: the fields it offers,
// the rows it places, its editors, default values, value browsing and the WHERE text run
// against the file.

#include "ReportToolFixture.h"

#include "core/datamodule/TFSDM.h"
#include "platform/Errors.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/ui/GridView.h"
#include "reporttool/ReportGridRoutines.h"
#include "reporttool/ui/ReportGridViews.h"
#include "reporttool/TfReportToolDM.h"
#include "reporttool/ui/FilterEditors.h"
#include "reporttool/ui/TfrmFilter.h"
#include "support/ScriptedSmallDialogs.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

namespace velmora::test {
namespace VELMORA_TEST_FILE {

// sendEvent hands the key to the widget at once and returns after it was handled, so a test can
// read the editor's text on the next line without an event loop or keyboard focus. It takes no
// ownership, which is why the event may sit on the stack.
void press(QWidget* widget, int key)
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

QString textOf(QWidget* editor)
{
    return FilterEditorText(editor);
}

// The tests build on one order: design() stores the column settings in the report, PrepareFilter()
// takes the report into the frame, then rows get a caption and values, and selectedIds() runs the
// result. The branch, the default values and the design are therefore set before PrepareFilter().
class ReportFilterFrameTest : public ReportToolTest {
protected:
    void SetUp() override
    {
        // The expected ID lists below come from these four rows: SUBEID 3 is rows 1, 3 and 4,
        // AKTIF 1 is rows 1 and 3, and TIP 2 and OTEL 'Plaj' are both rows 2 and 3. Row 4 carries
        // a quote in its name, doubled here for SQL.
        env.run({"CREATE TABLE MUSTERI (ID INT, ADI NVARCHAR(30), SUBEID INT, TARIH DATETIME, TUTAR FLOAT, "
                 "AKTIF BIT, TIP INT, OTEL NVARCHAR(20))",
                 "INSERT INTO MUSTERI VALUES (1, 'Ayşe', 3, '2024-03-01 00:00:00', 10.5, 1, 1, 'Merkez')",
                 "INSERT INTO MUSTERI VALUES (2, 'Bora', 4, '2024-03-02 00:00:00', 20, 0, 2, 'Plaj')",
                 "INSERT INTO MUSTERI VALUES (3, 'Cem', 3, '2024-03-03 00:00:00', 30.25, 1, 2, 'Plaj')",
                 "INSERT INTO MUSTERI VALUES (4, 'O''Brien', 3, '2024-03-04 00:00:00', 5, 0, 1, 'Merkez')",
                 "CREATE TABLE ODA_TIP (KOD INT, ACIKLAMA NVARCHAR(20))",
                 "INSERT INTO ODA_TIP VALUES (1, 'Bahçe')", "INSERT INTO ODA_TIP VALUES (2, 'Deniz')"});
        report = newReport(QStringLiteral("SELECT ID, ADI, SUBEID, TARIH, TUTAR, AKTIF, TIP, OTEL FROM MUSTERI"));
    }
    // A branch left on db would fix the first row of the next frame prepared on it.
    void TearDown() override { db.eSUBEID.clear(); }

    // The grid design: a column per field with its caption; ADI marked for a row.
    void design(const std::function<void(GridView&)>& adjust = {})
    {
        // The view lasts for this call alone. What stays is the design text SaveGridDesign writes
        // into the report, so design() can be called again to replace it.
        GridView view;
        const struct {
            const char* field;
            const char* caption;
            const char* properties;
        } columns[] = {{"ADI", "Adı", ""},         {"SUBEID", "Şube", ""}, {"TARIH", "Tarih", ""},
                       {"TUTAR", "Tutar", "TcxCurrencyEditProperties"}, {"AKTIF", "Aktif", "TcxCheckBoxProperties"},
                       {"TIP", "Oda Tipi", "TcxLookupComboBoxProperties"}, {"OTEL", "Otel", ""}};
        for (const auto& c : columns) {
            GridColumn column;
            column.fieldName = QString::fromUtf8(c.field);
            column.caption = QString::fromUtf8(c.caption);
            // The class name picks the editor for currency, check box and look-up columns. With an
            // empty one Adı gets a text editor, Tarih a date editor and Şube a spin editor; ID, an
            // INT as well but without a column here, gets plain text.
            column.properties.className = QString::fromUtf8(c.properties);
            view.columns().push_back(column);
        }
        // Taken after the loop, because a later push_back may move the columns and leave an
        // earlier pointer dangling.
        GridColumn* tip = view.column(QStringLiteral("TIP"));
        // For a look-up column the alternate caption names the source of its list. With the key
        // and list fields below, the list has KOD as the value that goes into the condition and
        // ACIKLAMA as the text shown.
        tip->alternateCaption = QStringLiteral("ODA_TIP");
        tip->properties.keyFieldNames = QStringLiteral("KOD");
        tip->properties.listFieldNames = QStringLiteral("ACIKLAMA");
        // Runs after the columns are complete and before they are saved, so a test can change or
        // erase one and still have it in the design text. An empty function is skipped.
        if (adjust)
            adjust(view);
        SaveGridDesign(&view, *report);
    }
    // The rows the frame's WHERE text selects, their IDs in order.
    QString selectedIds()
    {
        // The filter wraps the report's SQL, and the outer SELECT wraps that once more to fix the
        // order of the IDs. With an empty WHERE text the report's SQL comes back unchanged, so a
        // filter that adds nothing gives 1,2,3,4.
        const QString sql = AddFilterToSql(report->GetSql(), &frame);
        const QueryResult r = db.execute(QStringLiteral("SELECT ID FROM (") + sql + QStringLiteral(") X ORDER BY ID"));
        QStringList ids;
        for (const auto& row : r.rows)
            ids << row.value(0).toString();
        return ids.join(u',');
    }

    // Declared before frame and so destroyed after it: the frame keeps the plain pointer it was
    // given in PrepareFilter(), as Designer() shows.
    std::unique_ptr<TVlmReportDesigner> report;
    TfrmFilter frame;
};

TEST_F(ReportFilterFrameTest, TheBranchIsFixedInTheFirstRowAndMarkedFieldsFollow)
{
    // A tag of 1 marks the field, and PrepareFilter() gives it a row of its own behind the fixed
    // branch row.
    design([](GridView& view) { view.column(QStringLiteral("ADI"))->tag = 1; });
    db.eSUBEID = QStringLiteral("3");
    frame.PrepareFilter(report.get());

    EXPECT_EQ(frame.rowText(0), "Şube");
    EXPECT_FALSE(frame.TableCB[0]->isEnabled());
    for (QWidget* editor : {frame.firstEditor(0), frame.lastEditor(0)}) {
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(textOf(editor), "3");
        EXPECT_TRUE(static_cast<QLineEdit*>(editor)->isReadOnly());
    }
    EXPECT_EQ(frame.rowText(1), "Adı");
    EXPECT_EQ(frame.rowText(2), "");
    // Both editors of the fixed row hold the branch, so its condition is a range from 3 to 3. The
    // Adı row is placed but still empty and adds nothing.
    EXPECT_EQ(frame.GetWhere(), "  ( 1=1  and (SUBEID between 3 and 3) )");
    EXPECT_EQ(selectedIds(), "1,3,4");

    // The user's OR cannot reach the other branch.
    SetFilterEditorText(frame.firstEditor(1), QStringLiteral("Bora"));
    frame.setRowText(2, QStringLiteral("Tutar"));
    SetFilterEditorText(frame.firstEditor(2), QStringLiteral("30,25"));
    // Turns the connector from AND to OR. It belongs to the row it stands in and joins that row to
    // the ones before it.
    frame.butOp[2]->click();
    EXPECT_EQ(selectedIds(), "3");
}

TEST_F(ReportFilterFrameTest, ABranchFieldOutsideTheDesignIsStillFixed)
{
    design([](GridView& view) { view.columns().erase(view.columns().begin() + 1); }); // no SUBEID column
    db.eSUBEID = QStringLiteral("4");
    frame.PrepareFilter(report.get());
    // Without a column there is no caption, so the row shows the field name. The condition works
    // all the same: branch 4 holds ID 2 alone.
    EXPECT_EQ(frame.rowText(0), "SUBEID");
    EXPECT_EQ(selectedIds(), "2");
}

TEST_F(ReportFilterFrameTest, FieldsAreOfferedUnderTheirCaptionsAndGetTheEditorOfTheirKind)
{
    design();
    frame.PrepareFilter(report.get());
    QStringList offered;
    // Counting starts at 1 because the fields begin behind entry 0. They come in the order of the
    // SELECT list, and ID, having no column, appears under its own name.
    for (int i = 1; i < frame.TableCB[0]->count(); ++i)
        offered << frame.TableCB[0]->itemText(i);
    EXPECT_EQ(offered, QStringList({"ID", "Adı", "Şube", "Tarih", "Tutar", "Aktif", "Oda Tipi", "Otel"}));

    const struct {
        const char* caption;
        FilterEditorKind kind;
    } cases[] = {{"ID", FilterEditorKind::Text},       {"Adı", FilterEditorKind::Text},
                 {"Şube", FilterEditorKind::Spin},      {"Tarih", FilterEditorKind::Date},
                 {"Tutar", FilterEditorKind::Currency}, {"Aktif", FilterEditorKind::Check},
                 {"Oda Tipi", FilterEditorKind::Lookup}};
    // Row 3 is used again for each caption, so setting a caption has to replace both editors. The
    // last case leaves the row on Oda Tipi, which the look-up checks after the loop depend on.
    for (const auto& c : cases) {
        frame.setRowText(3, QString::fromUtf8(c.caption));
        ASSERT_NE(frame.firstEditor(3), nullptr) << c.caption;
        EXPECT_EQ(FilterEditorKindOf(frame.firstEditor(3)), c.kind) << c.caption;
        EXPECT_EQ(FilterEditorKindOf(frame.lastEditor(3)), c.kind) << c.caption;
    }
    // The look-up offers the list's shown texts and gives its key.
    auto* combo = static_cast<QComboBox*>(frame.firstEditor(3));
    ASSERT_EQ(combo->count(), 3);
    // Deniz has KOD 2. The condition therefore compares TIP with 2, while the description keeps
    // the text the user saw.
    combo->setCurrentIndex(combo->findText(QStringLiteral("Deniz")));
    EXPECT_EQ(frame.GetWhere(), "  ( 1=1  and (TIP = 2) )");
    EXPECT_EQ(frame.FilterDescription(), "Oda Tipi: Deniz");
    EXPECT_EQ(selectedIds(), "2,3");

    // Clearing the caption takes the editors away. With no condition left the WHERE text is empty,
    // not a bare 1=1.
    frame.setRowText(3, QString());
    EXPECT_EQ(frame.firstEditor(3), nullptr);
    EXPECT_EQ(frame.GetWhere(), "");
}

TEST_F(ReportFilterFrameTest, EnteredValuesSelectTheRowsOnTheFile)
{
    design();
    frame.PrepareFilter(report.get());
    // A single text is matched with LIKE, so O'B% finds O'Brien; two texts form a range, and B to
    // Cz takes Bora and Cem because Cem sorts before Cz. The amounts 6 to 25 take 10.5 and 20. A
    // single day finds row 2 because its stored time is midnight.
    const struct {
        const char* caption;
        const char* first;
        const char* last;
        const char* ids;
    } cases[] = {
        {"Adı", "O'B%", "", "4"},          {"Adı", "B", "Cz", "2,3"},       {"Tarih", "02.03.2024", "", "2"},
        {"Tarih", "02.03.2024", "03.03.2024", "2,3"}, {"Tutar", "10,5", "", "1"}, {"Tutar", "6", "25", "1,2"},
        {"Aktif", "0", "", "2,4"},         {"Şube", "4", "", "2"},          {"ID", "2", "3", "2,3"},
    };
    for (const auto& c : cases) {
        // The caption goes first, since it decides which editors the next two lines fill. The last
        // editor is written even when the case has no end value, so the case alone decides between
        // a single value and a range.
        frame.setRowText(0, QString::fromUtf8(c.caption));
        SetFilterEditorText(frame.firstEditor(0), QString::fromUtf8(c.first));
        SetFilterEditorText(frame.lastEditor(0), QString::fromUtf8(c.last));
        EXPECT_EQ(selectedIds(), c.ids) << c.caption << " " << c.first;
    }
    frame.setRowText(0, QString());
    // With the row cleared, the hotel leaves IDs 2 and 3, and the free condition is ANDed to it:
    // 20 fails and 30.25 passes.
    frame.txtOtelAdi->setText(QStringLiteral("Plaj,"));
    frame.txtEkKosul->setText(QStringLiteral("TUTAR > 25"));
    EXPECT_EQ(selectedIds(), "3");
}

TEST_F(ReportFilterFrameTest, TheHotelPickListsTheBranchesAndLimitsTheRowsToThoseTicked)
{
    env.run({"INSERT INTO SUBELER (SUBEID,SUBEADI) VALUES (1,'Plaj Otel')",
             "INSERT INTO SUBELER (SUBEID,SUBEADI) VALUES (2,'Merkez Otel')",
             "INSERT INTO SUBELER (SUBEID,SUBEADI) VALUES (3,'Dağ Evi')"});
    // Declared before the scope that uses it, so the scope ends first.
    ScriptedSmallDialogs dialogs;
    ScopedSmallDialogPrompter scoped(dialogs);
    // One answer for each press of the button: the first ticks entries 1 and 2, counted from 0,
    // and the second, without a value, is a cancel.
    dialogs.ticks = {QList<int>{1, 2}, std::nullopt};
    design();
    frame.PrepareFilter(report.get());
    QAction* pick = frame.txtOtelAdi->findChild<QAction*>(QStringLiteral("txtOtelAdiButton"));
    ASSERT_NE(pick, nullptr);
    pick->trigger();
    ASSERT_EQ(dialogs.checkLists.size(), 1u);
    // The branches are listed by name, not by SUBEID, so ticks 1 and 2 mean Merkez Otel and Plaj
    // Otel.
    EXPECT_EQ(dialogs.checkLists[0].entries, QStringList({"Dağ Evi", "Merkez Otel", "Plaj Otel"}));
    // The word Otel is dropped but the space before it stays, and each name ends in a comma. The
    // rows are still found under 'Merkez' and 'Plaj'.
    EXPECT_EQ(frame.txtOtelAdi->text(), "Merkez ,Plaj ,");
    EXPECT_EQ(selectedIds(), "1,2,3,4");
    frame.txtOtelAdi->setText(QStringLiteral("Plaj ,"));
    EXPECT_EQ(selectedIds(), "2,3");
    pick->trigger(); // cancelled: the text stays
    EXPECT_EQ(frame.txtOtelAdi->text(), "Plaj ,");
    // The second dialog opens with ticks worked out from the text as it stood: Plaj alone, the
    // third entry.
    EXPECT_EQ(dialogs.checkLists[1].checked, QList<bool>({false, false, true}));
}

TEST_F(ReportFilterFrameTest, ANumberRowRefusesSqlAndRunsNothing)
{
    design();
    frame.PrepareFilter(report.get());
    frame.setRowText(0, QStringLiteral("ID")); // a number field in a text editor
    SetFilterEditorText(frame.firstEditor(0), QStringLiteral("1 OR 1=1"));
    try {
        // The value is checked when the WHERE text is made. The AppError leaves selectedIds() at
        // AddFilterToSql, before its execute call.
        selectedIds();
        FAIL() << "a WHERE text was made";
    } catch (const AppError& error) {
        EXPECT_EQ(error.message(), "Geçersiz sayı: 1 OR 1=1");
    }
}

TEST_F(ReportFilterFrameTest, DateEditorsStepADayWithTheArrows)
{
    design();
    frame.PrepareFilter(report.get());
    frame.setRowText(0, QStringLiteral("Tarih"));
    QWidget* editor = frame.firstEditor(0);
    press(editor, Qt::Key_Up); // empty: nothing to step
    EXPECT_EQ(textOf(editor), "");
    // The steps cross the year end: one day up from 31.12.2015 is 01.01.2016, and two down from
    // there is 30.12.2015.
    SetFilterEditorText(editor, QStringLiteral("31.12.2015"));
    press(editor, Qt::Key_Up);
    EXPECT_EQ(textOf(editor), "01.01.2016");
    press(editor, Qt::Key_Down);
    press(editor, Qt::Key_Down);
    EXPECT_EQ(textOf(editor), "30.12.2015");
}

TEST_F(ReportFilterFrameTest, DefaultValuesAreWorkedOutOnTheClocksDay)
{
    // The days sit on calendar edges. The day before 1 March 2024 is 29 February, a leap day; a
    // month back from 31 March also ends on the 29th, as February has no 31st. IncYear(Date, -1) +
    // 1 goes from 15.07.2024 to 15.07.2023 and then one day on. A closing semicolon is accepted.
    const struct {
        QDate today;
        const char* first;
        const char* last;
        const char* firstShown;
        const char* lastShown;
    } cases[] = {
        {QDate(2024, 3, 1), "Date-1", "Date", "29.02.2024", "01.03.2024"},
        {QDate(2024, 3, 31), "IncMonth(Date,-1)", "EndOfTheMonth(Date);", "29.02.2024", "31.03.2024"},
        {QDate(2024, 7, 15), "StartOfTheYear(Date)", "EncodeDate(2024, 12, 31)", "01.01.2024", "31.12.2024"},
        {QDate(2024, 7, 15), "IncDay(StartOfTheMonth(Date), 2)", "IncYear(Date, -1) + 1", "03.07.2024", "16.07.2023"},
    };
    for (const auto& c : cases) {
        // The clock is set before the row gets its caption, which is when the editors receive
        // their worked-out defaults.
        env.clock().setNow(QDateTime(c.today, QTime(9, 30)));
        // The defaults are set before design(), because SaveGridDesign writes them into the design
        // text along with the columns.
        report->FDefaultValues = {{gridColumnName(QStringLiteral("TARIH")), QString::fromUtf8(c.first)}};
        report->FDefaultValues2 = {{gridColumnName(QStringLiteral("TARIH")), QString::fromUtf8(c.last)}};
        design();
        frame.PrepareFilter(report.get());
        frame.setRowText(0, QStringLiteral("Tarih"));
        EXPECT_EQ(textOf(frame.firstEditor(0)), c.firstShown) << c.first;
        EXPECT_EQ(textOf(frame.lastEditor(0)), c.lastShown) << c.last;
    }
}

TEST_F(ReportFilterFrameTest, AFailingDefaultValueShowsItsMessageAndLeavesTheEditorEmpty)
{
    report->FDefaultValues = {{gridColumnName(QStringLiteral("TUTAR")), QStringLiteral("Bilinmeyen(1)")}};
    report->FDefaultValues2 = {{gridColumnName(QStringLiteral("TUTAR")), QStringLiteral("100")}};
    design();
    frame.PrepareFilter(report.get());
    frame.setRowText(0, QStringLiteral("Tutar"));
    // The two defaults are worked out apart from each other: the unknown function leaves the first
    // editor empty and shows one message, and the second still gets its 100.
    EXPECT_EQ(textOf(frame.firstEditor(0)), "");
    EXPECT_EQ(textOf(frame.lastEditor(0)), "100");
    EXPECT_EQ(env.prompter().shownTexts(), QStringList{"Tanımsız fonksiyon: Bilinmeyen"});
}

TEST_F(ReportFilterFrameTest, ArrowsInATextEditorBrowseTheFieldsValues)
{
    design();
    frame.PrepareFilter(report.get());
    EXPECT_EQ(frame.Q->recordCount(), 1) << "a sample row only";
    EXPECT_EQ(std::pair(frame.mnuProgress->value(), frame.mnuProgress->maximum()), std::pair(1, 1));
    frame.setRowText(0, QStringLiteral("Adı"));
    QWidget* editor = frame.firstEditor(0);
    QStringList seen;
    for (int i = 0; i < 3; ++i) {
        // The first press starts from an empty editor and gives the first value. Three Downs reach
        // Cem, and the Up after them is expected to give O'Brien.
        press(editor, Qt::Key_Down);
        seen << textOf(editor);
    }
    press(editor, Qt::Key_Up);
    seen << textOf(editor);
    EXPECT_EQ(seen, QStringList({"Ayşe", "Bora", "Cem", "O'Brien"}));
    // Browsing has read the whole result: the sample row has become four records, and the bar
    // stands at 4 of 4.
    EXPECT_EQ(frame.Q->recordCount(), 4);
    EXPECT_EQ(std::pair(frame.mnuProgress->value(), frame.mnuProgress->maximum()), std::pair(4, 4));
}

TEST_F(ReportFilterFrameTest, TheFetchProgressMovesTheBar)
{
    // A maximum of 0 is shown as 1 of 1, a full bar, since QProgressBar takes a range of 0 to 0 as
    // a busy indicator. Progress is held within the range: 1200 of 1000 becomes 1000, and -5
    // becomes 0.
    const struct {
        int progress, max;
        int value, maximum;
    } cases[] = {{250, 1000, 250, 1000}, {1000, 1000, 1000, 1000}, {0, 0, 1, 1}, {1200, 1000, 1000, 1000}, {-5, 10, 0, 10}};
    for (const auto& c : cases) {
        frame.QFetchProgress(c.progress, c.max);
        EXPECT_EQ(frame.mnuProgress->value(), c.value) << c.progress << "/" << c.max;
        EXPECT_EQ(frame.mnuProgress->maximum(), c.maximum) << c.progress << "/" << c.max;
    }
}

TEST_F(ReportFilterFrameTest, APreparingSqlThatFailsShowsItsMessageAndOffersNoFields)
{
    report->SetReportSql(QStringLiteral("SELECT * FROM YOK_BOYLE_TABLO"));
    frame.PrepareFilter(report.get());
    ASSERT_EQ(env.prompter().shownTexts().size(), 1);
    EXPECT_TRUE(env.prompter().shownTexts().front().contains(QLatin1String("YOK_BOYLE_TABLO")))
        << env.prompter().shownTexts().front().toStdString();
    // At most entry 0 may be there, the one that stands before the fields.
    EXPECT_LE(frame.TableCB[0]->count(), 1);
    EXPECT_TRUE(frame.repFields.empty());
    EXPECT_EQ(frame.GetWhere(), "");
}

TEST_F(ReportFilterFrameTest, SettingsCopyRowsHotelsFreeConditionAndValues)
{
    design();
    frame.PrepareFilter(report.get());
    frame.setRowText(0, QStringLiteral("Adı"));
    SetFilterEditorText(frame.firstEditor(0), QStringLiteral("A"));
    SetFilterEditorText(frame.lastEditor(0), QStringLiteral("C"));
    frame.setRowText(1, QStringLiteral("Oda Tipi"));
    // The look-up editor is set by key: 2 makes it show Deniz.
    SetFilterEditorText(frame.firstEditor(1), QStringLiteral("2"));
    frame.butOp[1]->click();
    frame.txtOtelAdi->setText(QStringLiteral("Plaj,"));
    frame.txtEkKosul->setText(QStringLiteral("TUTAR > 1"));
    // The description covers the rows alone; the hotels and the free condition are not part of it.
    EXPECT_EQ(frame.FilterDescription(), "Adı: A – C; Oda Tipi: Deniz");

    TfrmFilter copy;
    // The copy is prepared on the same report first, so that it has the fields and editors the
    // settings are then put into.
    copy.PrepareFilter(report.get());
    copy.AssingSettings(&frame);
    EXPECT_EQ(copy.rowText(0), "Adı");
    EXPECT_EQ(textOf(copy.lastEditor(0)), "C");
    EXPECT_EQ(static_cast<QComboBox*>(copy.firstEditor(1))->currentText(), "Deniz");
    EXPECT_EQ(copy.txtOtelAdi->text(), "Plaj,");
    EXPECT_EQ(copy.GetWhere(), frame.GetWhere());
    // Because a row uses OR, the rows and the free condition are bracketed together before the
    // hotel condition is ANDed to them. The comma after Plaj adds no empty name.
    EXPECT_EQ(copy.GetWhere(),
              "  ( 1=1  and ((ADI between 'A' and 'C')OR (TIP = 2) AND (TUTAR > 1)) AND ( OTEL IN('Plaj') ) )");

    // Copies the first value of row 1 into its last editor. The text read back from a look-up
    // editor is the key, 2, and not Deniz.
    frame.BtnCopyClick(1);
    EXPECT_EQ(textOf(frame.lastEditor(1)), "2");
}

TEST_F(ReportFilterFrameTest, ACopySharesTheDefinitionAndDesignWithoutFreeingThem)
{
    design();
    frame.PrepareFilter(report.get());
    {
        // CopyFrom alone makes the copy usable, without a PrepareFilter() of its own. The inner
        // block destroys it before the checks on frame that follow.
        TfrmFilter copy;
        copy.CopyFrom(&frame);
        EXPECT_EQ(copy.Designer(), report.get());
        EXPECT_EQ(copy.FGridView, frame.FGridView);
        copy.setRowText(0, QStringLiteral("Tutar"));
        SetFilterEditorText(copy.firstEditor(0), QStringLiteral("20"));
        EXPECT_EQ(copy.GetWhere(), "  ( 1=1  and (TUTAR = 20) )");
    }
    ASSERT_NE(frame.FGridView, nullptr);
    // Reads the shared view after the copy is gone; its seven columns are those design() made.
    EXPECT_EQ(frame.FGridView->columns().size(), 7u);
}

TEST_F(ReportFilterFrameTest, AFrameAttachedToItsDefinitionGivesTheDesignsFilterText)
{
    design();
    auto owned = std::make_unique<TfrmFilter>();
    // The plain pointer is for filling in the rows; the report takes over the frame itself further
    // down.
    TfrmFilter* attached = owned.get();
    attached->PrepareFilter(report.get());
    attached->setRowText(0, QStringLiteral("Tarih"));
    SetFilterEditorText(attached->firstEditor(0), QStringLiteral("01.03.2024"));
    SetFilterEditorText(attached->lastEditor(0), QStringLiteral("03.03.2024"));
    attached->setRowText(1, QStringLiteral("Aktif"));
    SetFilterEditorText(attached->firstEditor(1), QStringLiteral("1"));
    report->SetFrameFilter(std::move(owned));
    TfReportToolDM dm;
    dm.SetReportDesign(report.get());
    QString text;
    ASSERT_TRUE(dm.frxGetValue(QStringLiteral("ReportFilterText"), text));
    EXPECT_EQ(text, "Tarih: 01.03.2024 – 03.03.2024; Aktif: Evet");
    // The description keeps the days as typed, while the SQL gets them as yyyymmdd and the check
    // box as 1.
    EXPECT_EQ(AddFilterToSql(QStringLiteral("SELECT * FROM MUSTERI"), report->FrameFilter()),
              "SELECT TOP 100 PERCENT * FROM (SELECT * FROM MUSTERI) T WHERE   ( 1=1  and (TARIH between '20240301' and "
              "'20240303')AND (AKTIF = 1) ) ");
}

} // namespace
} // namespace velmora::test
