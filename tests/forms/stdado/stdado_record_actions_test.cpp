/*
 * Checks how choosing, leaving, cancelling, saving and deleting end, depending on the form's mode
 * and the page it was opened on. A bench joins the form's widgets, a real list, the record page
 * and the columns, and gives the actions callbacks that write to a log. Tests set the bench's
 * public state, call one action and then look at the log, the current page and the data. Prompts
 * are answered from a queue in the test environment.
 */
#include "forms/stdado/StdAdoRecordActions.h"

#include "core/feedback/ModalResult.h"
#include "core/rights/FormGlobals.h"
#include "core/ui/ListForm.h"
#include "forms/stdado/StdAdoColumns.h"
#include "forms/stdado/StdAdoComponents.h"
#include "forms/stdado/StdAdoRecordPage.h"
#include "platform/Errors.h"
#include "platform/grid/ui/GridView.h"
#include "support/UiTestSupport.h"
#include "support/StdAdoFixture.h"

#include <QTabWidget>
#include <QTableView>

namespace velmora {
namespace VELMORA_TEST_FILE {

// The record actions over the list form's widgets and a real list, with no form class
// around them: what they ask of the form is written to a log.
struct RecordBench : QWidget, StdAdoComponents, test::IdleListForm {
    // The list is a member, so it exists before this body runs; it must have its table and be open
    // before the grid takes its columns from it.
    explicit RecordBench(test::FsdmTestEnvironment& env)
        : test::IdleListForm(Kind::StdAdo)
        , list(&env.db())
    {
        build(this);
        list.eTableName = "SANTRAL";
        list.eOrder = "NO";
        list.open();
        DBG->setDataSet(&list);
        DBG->syncColumns();
    }
    // The list is destroyed with the members, before the widgets the QWidget base owns, so the
    // grid has to let go of it here.
    ~RecordBench() override { DBG->setDataSet(nullptr); }
    bool hasRows() const override { return list.isActive() && list.recordCount() > 0; }

    TDDSet list;
    // The members below are built from those above: page needs list, columns needs the flags and
    // texts, and actions needs page and columns. Keep this order of declaration.
    StdAdoRecordPage page{list};
    bool dateActive = false, hasTime = false, gridWasOpen = false, saveAndNew = false;
    QString dateField, recordCaption, detailCaption, tabField, editButton, autoOpen;
    // Read at the time of the save and not copied at construction: a test fills it after the bench
    // is built and the save heeds it.
    QStringList required;
    int margin = 0;
    StdAdoColumns columns{{*this, *this, list, *this,
                           {dateActive, dateField, hasTime, required, recordCaption, detailCaption, tabField, editButton,
                            autoOpen, gridWasOpen, margin},
                           [] { return QString("Santral"); }, [](QWidget*) {}, [] {}}};
    QStringList log;
    // gridWasOpen is handed to both the columns and the actions. The callbacks only log, so
    // nothing a form would do in answer happens here.
    StdAdoRecordActions actions{{*this, *this, list, *this, page, columns, gridWasOpen, saveAndNew,
                                 [this] { log << "filter"; }, [this] { log << "count"; }, [this] { log << "page"; },
                                 [this] { log << "new"; }, [this](int result) { log << QString("done %1").arg(result); },
                                 [this] { log << "close"; }, [this] { log << "previous"; }}};
};

using StdAdoRecordActionsTest = test::StdAdoFixture;

TEST_F(StdAdoRecordActionsTest, PageAndModeDecideHowAnActionEnds)
{
    struct Case {
        const char* what;
        std::function<void(RecordBench&)> setUp;
        std::function<void(StdAdoRecordActions&)> act;
        QString log;
    };
    // AP is the page the form was opened on. When that is the detail page, leaving ends the form
    // with 1, which is Ok; otherwise the list page is shown. If the tab really changes, the page
    // callback is not asked; if the list is already in front, it is asked once, because setting a
    // tab widget to its current page emits no change.
    const Case cases[] = {
        {"choosing in pick mode ends with 99", [](RecordBench& b) { b.SecModu = true; },
         [](StdAdoRecordActions& a) { a.choose(); }, "done 99"},
        {"choosing outside pick mode ends nothing", [](RecordBench&) {}, [](StdAdoRecordActions& a) { a.choose(); }, ""},
        {"leaving the detail of a form opened on it ends with Ok", [](RecordBench& b) { b.AP = 2; },
         [](StdAdoRecordActions& a) { a.leaveDetail(); }, "done 1"},
        {"leaving the detail of the list's form shows the list", [](RecordBench& b) { b.PC->setCurrentWidget(b.TSD); },
         [](StdAdoRecordActions& a) { a.leaveDetail(); }, ""},
        {"leaving the detail while on the list runs the page logic once", [](RecordBench&) {},
         [](StdAdoRecordActions& a) { a.leaveDetail(); }, "page"},
        {"cancel in a form opened on the record closes it", [](RecordBench& b) { b.AP = 1; },
         [](StdAdoRecordActions& a) { a.cancel(); }, "close"},
        {"save and new begins a new row after the save", [](RecordBench& b) { b.AP = 1; },
         [](StdAdoRecordActions& a) { a.saveAndNew(); }, "page new"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordBench bench(env);
        c.setUp(bench);
        c.act(bench.actions);
        EXPECT_EQ(bench.log.join(' '), c.log);
        // Holds for every case: whatever the action did, the list page is in front at the end.
        EXPECT_EQ(bench.PC->currentWidget(), bench.TSG);
    }
}

TEST_F(StdAdoRecordActionsTest, ChoosingTakesTheFirstFieldOfTheRow)
{
    RecordBench bench(env);
    bench.SecModu = true;
    // Away from the first row, so that a choice which ignored the current row would give another
    // value.
    bench.list.last();
    bench.actions.choose();
    EXPECT_EQ(SelectedValue, bench.list.field(0).asString());
    EXPECT_TRUE(bench.Secildi);
    // Choosing also ends pick mode, so a second choice would do nothing.
    EXPECT_FALSE(bench.SecModu);
    // A global; emptied so that the value does not leak into later tests.
    SelectedValue.clear();
}

TEST_F(StdAdoRecordActionsTest, DeletingAsksWithTheCountAndDeletesOnlyOnYes)
{
    // No comes first and deletes nothing, so the second bench starts from the same rows in the
    // shared database.
    for (const int answer : {ModalResult::No, ModalResult::Yes}) {
        RecordBench bench(env);
        const int before = bench.list.recordCount();
        env.prompter().results = {answer};
        bench.actions.deleteRows();
        // Nothing is selected in the grid, so the current row counts as the one to delete.
        EXPECT_EQ(env.prompter().asked.back().prompt, "1 Adet Seçili Kayıt Silinecektir. Emin misiniz ? ");
        EXPECT_EQ(bench.list.recordCount(), answer == ModalResult::Yes ? before - 1 : before);
        // The count is refreshed after either answer.
        EXPECT_EQ(bench.log.join(' '), "count");
    }
}

TEST_F(StdAdoRecordActionsTest, AnEmptyRequiredFieldStopsTheSave)
{
    RecordBench bench(env);
    bench.show();
    bench.required = {"NOTE"};
    bench.list.edit();
    // NOTE is empty in the current row, so the save stops before anything is posted.
    EXPECT_THROW(bench.actions.save(), AppError);
    EXPECT_TRUE(bench.list.isEditingOrInserting()); // the row stays for correction
    // Still the same edit: filling the field is enough for the next save to go through.
    bench.list.fieldByName("NOTE").setValue("tamam");
    EXPECT_TRUE(bench.actions.save());
    EXPECT_FALSE(bench.list.isEditingOrInserting());
    bench.list.close();
}

} // namespace
} // namespace velmora
