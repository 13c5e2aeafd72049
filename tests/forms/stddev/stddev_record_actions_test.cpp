/*
 * Checks how saving, cancelling, closing and choosing end on the list form, depending on the page
 * shown, on how the form was opened and on pick mode. RecordBench supplies real widgets and an
 * open list of KART, and its callbacks write to a log, so the order of the calls can be compared
 * as one line of text. The chosen row travels through the global SelectedValue, which has to be
 * cleared between cases. The later tests wire the actions to the signals of the widgets and the
 * list, and put closes inside one another to check that the user is asked only once.
 */
#include "forms/stddev/StdDevRecordActions.h"

#include "core/data/TDDSet.h"
#include "core/feedback/ModalResult.h"
#include "core/rights/FormGlobals.h"
#include "forms/stddev/DataSourceLink.h"
#include "forms/stddev/ListGridView.h"
#include "forms/stddev/StdDevComponents.h"
#include "support/FsdmTestEnvironment.h"
#include "support/UiTestSupport.h"

#include <QCloseEvent>
#include <QTabWidget>
#include <functional>
#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

// The record actions over the list form's widgets, fields and a real list of KART, with no form
// class around them: what they ask of the form is written to a log.
struct RecordBench : QWidget, StdDevComponents, StdDevFields, test::IdleListForm {
    // The bench expects KART to exist already. The fixture creates it, so several benches can be
    // made one after another on the same database.
    explicit RecordBench(test::FsdmTestEnvironment& env)
        : test::IdleListForm(Kind::StdDev)
    {
        build(this);
        tDBG->setDB(&env.db());
        tDBG->eTableName = QStringLiteral("KART");
        // The order makes A1 the first row and B2 the last, which the expected selections rely on.
        tDBG->eOrder = QStringLiteral("KODU");
        source.setDataSet(tDBG.get());
        dsDBG = &source;
        DBG->setDataSource(&source);
        tGrid = tDBG.get();
        tDBG->open();
    }
    // The grid is detached and PC deleted while the data source still lives. Left to QWidget, the
    // first base, the children would be deleted after the source.
    ~RecordBench() override
    {
        DBG->setDataSource(nullptr);
        delete PC;
        PC = nullptr;
    }
    // Closing the window leaves the word close in the log, so an action that closes the form can
    // be told from one that ends it with a result.
    void closeEvent(QCloseEvent* event) override
    {
        log << QStringLiteral("close");
        QWidget::closeEvent(event);
    }

    DataSourceLink source;
    QStringList log;
    // Each callback writes its own word, and the one taking a result adds the number, as in "done
    // 99". Two leave no trace: the one returning a text and the last, which does nothing.
    StdDevRecordActions actions{{{*this, *this, *this, *this},
                                 [this] { log << "show"; },
                                 [this] { log << "count"; },
                                 [this] { log << "cancel"; },
                                 [this] { log << "page"; },
                                 [this] { log << "details"; },
                                 [] { return QStringLiteral("Detay"); },
                                 [this](int result) { log << QStringLiteral("done %1").arg(result); },
                                 [this] { log << "close step"; },
                                 [] {}}};
};

// Two cards are enough to have both a first and a last row, so moving back and forward can each
// reach its limit.
class StdDevRecordActionsPartTest : public ::testing::Test {
protected:
    StdDevRecordActionsPartTest()
    {
        env.run({"CREATE TABLE KART (KODU NVARCHAR(10) PRIMARY KEY, ADI NVARCHAR(40))",
                 "INSERT INTO KART VALUES ('A1', 'Merkez')", "INSERT INTO KART VALUES ('B2', 'Şube')"});
    }
    // SelectedValue is global and would otherwise carry the last chosen row into the next test.
    ~StdDevRecordActionsPartTest() override { SelectedValue.clear(); }

    test::FsdmTestEnvironment env;
};

TEST_F(StdDevRecordActionsPartTest, PageAndModeDecideHowAnActionEnds)
{
    using Step = std::function<void(RecordBench&)>;
    // setUp brings the bench into a state and act runs one action on it. log is what the callbacks
    // wrote, joined by spaces, and selected what SelectedValue holds afterwards.
    struct Case {
        const char* what;
        Step setUp;
        Step act;
        QString log;
        QString selected;
    };
    // Moving to the last row first means that a save handing its row over gives B2, which can't be
    // mistaken for the row the list opens on.
    const auto edit = [](RecordBench& b) {
        b.tDBG->last();
        b.tDBG->edit();
    };
    // The inner lambda copies what it uses, because it is kept in the case table after this call
    // has returned.
    const auto editOpenedOn = [edit](int page, bool modal) {
        return [=](RecordBench& b) {
            b.AP = page;
            b.Modal = modal;
            edit(b);
        };
    };
    // The page is named by a pointer to member because no bench exists yet when the table is
    // filled. It is resolved on the bench of each case.
    const auto showing = [](QWidget* StdDevComponents::*page, int opened = 0, bool modal = false) {
        return [=](RecordBench& b) {
            b.PC->setCurrentWidget(b.*page);
            b.AP = opened;
            b.Modal = modal;
        };
    };
    const auto save = [](RecordBench& b) { b.actions.save(); };
    const auto closePage = [](RecordBench& b) { b.actions.closePage(); };
    const auto choose = [](RecordBench& b) { b.actions.choose(); };
    // In the first case the save logs details, then the form ends with 1, and SelectedValue holds
    // B2. With KaydettenSonraKapatma set, the same kind of save logs only details, since the form
    // closes on its own afterwards. Choosing in pick mode never moves the list, so it hands over
    // A1, the row it opened on.
    const Case cases[] = {
        {"a save of a modal form opened on a row ends it with Ok and the row", editOpenedOn(1, true), save,
         "details done 1", "B2"},
        {"a save of a form opened to add closes it", editOpenedOn(-1, false), save, "details close", "B2"},
        {"a save that stays on the row hands it over and ends nothing",
         [edit](RecordBench& b) {
             b.Browser = true;
             edit(b);
         },
         save, "details", "B2"},
        {"a save the form closes after ends nothing",
         [edit](RecordBench& b) {
             b.AP = 1;
             b.KaydettenSonraKapatma = true;
             edit(b);
         },
         save, "details", ""},
        {"a save on the list's own form shows the list", edit, save, "details page", ""},
        {"cancel in a form opened on the record closes it", [](RecordBench& b) { b.AP = 1; },
         [](RecordBench& b) { b.actions.cancel(); }, "close", ""},
        {"closing the record page runs the form's cancel", showing(&StdDevComponents::TSR), closePage, "cancel", ""},
        {"closing the detail page of a modal form opened on it ends it with Ok", showing(&StdDevComponents::TSD, 2, true),
         closePage, "done 1", ""},
        {"closing the detail page of the list's form shows the list", showing(&StdDevComponents::TSD), closePage, "page", ""},
        {"closing the list of a modal form closes it", showing(&StdDevComponents::TSG, 0, true), closePage, "close", ""},
        {"choosing outside pick mode shows the record", [](RecordBench&) {}, choose, "show", ""},
        {"choosing in pick mode ends with 99 and the row", [](RecordBench& b) { b.SecModu = true; }, choose, "done 99", "A1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SelectedValue.clear();
        // The benches share one database. The saves post rows whose values were not changed, so
        // every case finds the same two cards.
        RecordBench bench(env);
        bench.show();
        c.setUp(bench);
        c.act(bench);
        EXPECT_EQ(bench.log.join(' '), c.log);
        EXPECT_EQ(SelectedValue, c.selected);
        // Holds for every case, including the one that sets the flag: it counts for one save and
        // is then reset.
        EXPECT_FALSE(bench.KaydettenSonraKapatma);
        // The page callback is only a log entry here, so the switch to the list must have been
        // made by the action itself.
        if (c.log.endsWith("page")) {
            EXPECT_EQ(bench.PC->currentWidget(), bench.TSG);
        }
        // This reads as an implication: if the log starts with details, a save ran and the list
        // must no longer be editing. For the other cases the second half is true and nothing is
        // required.
        EXPECT_TRUE(bench.tDBG->isBrowsing() || !c.log.startsWith("details")) << "a save posts the row";
    }
}

TEST_F(StdDevRecordActionsPartTest, OnceWiredTheActionsFollowThePageTheListAndTheActivatedRow)
{
    RecordBench bench(env);
    // From here on nothing calls the actions to refresh. The enabled states must follow from the
    // signals of the page, the list and the grid.
    bench.actions.wire();
    bench.show();
    bench.cxStdRGrid->hide();
    const auto enabled = [&bench](const char* name) { return bench.action(QLatin1String(name))->isEnabled(); };
    struct Case {
        QWidget* StdDevComponents::*page;
        bool insert, detail;
    };
    // A tab widget signals only a real change of page, so the list comes last, where it is entered
    // from another page. Inserting is possible only there, and the detail action is off only on
    // the detail page.
    for (const Case& c : {Case{&StdDevComponents::TSD, false, false}, Case{&StdDevComponents::TSR, false, true},
                          Case{&StdDevComponents::TSG, true, true}}) {
        bench.PC->setCurrentWidget(bench.*c.page);
        EXPECT_EQ(enabled("AEkle"), c.insert) << bench.PC->currentWidget()->objectName().toStdString();
        EXPECT_EQ(enabled("ADetay"), c.detail) << bench.PC->currentWidget()->objectName().toStdString();
    }
    // The list stands on its first row, so there is nothing before it. After last() the two
    // actions change places.
    EXPECT_FALSE(enabled("AOnceki"));
    bench.tDBG->last();
    EXPECT_TRUE(enabled("AOnceki"));
    EXPECT_FALSE(enabled("ASonraki"));
    bench.tDBG->edit();
    EXPECT_TRUE(enabled("AKaydet"));
    bench.tDBG->cancel();
    EXPECT_FALSE(enabled("AKaydet"));

    // The signal is emitted directly, in place of a user activating a row. Outside pick mode it
    // shows the record and starts an edit.
    emit bench.DBG->rowActivated();
    EXPECT_TRUE(bench.tDBG->isEditing()) << "an activated row is edited";
    // The edit is given up so that the second activation starts from a browsing list and only pick
    // mode differs.
    bench.tDBG->cancel();
    bench.SecModu = true;
    emit bench.DBG->rowActivated();
    EXPECT_EQ(bench.log.join(' '), "show done 99") << "in pick mode it is chosen";
}

TEST_F(StdDevRecordActionsPartTest, AnUnsavedEditIsAskedForOnceAndTheCloseStepRunsOncePerClose)
{
    RecordBench bench(env);
    bench.show();
    bench.PC->setCurrentWidget(bench.TSR);
    bench.tDBG->edit();
    // The value is never meant to be stored. It is counted in the table further down to prove that
    // the edit was dropped.
    bench.tDBG->fieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("Kaydedilmedi"));

    // No refuses the close: the call returns false and the edit stays open for the user to go on
    // with.
    env.prompter().results = {ModalResult::No};
    EXPECT_FALSE(bench.actions.endAfterCloseQuery([&] { bench.log << "end"; }));
    EXPECT_TRUE(bench.tDBG->isEditing());
    EXPECT_TRUE(bench.log.isEmpty()) << "a refused close runs neither the close step nor the end";

    // A modal result whose end closes the window passes the query once, not twice.
    env.prompter().results = {ModalResult::Ok};
    // The end handler asks to close again from inside the first close. Only one answer is queued
    // and none is left afterwards, so the inner call returns true without a question and without a
    // second close step.
    EXPECT_TRUE(bench.actions.endAfterCloseQuery([&] {
        bench.log << "end";
        EXPECT_TRUE(bench.actions.endAfterCloseQuery([&] { bench.log << "inner end"; }));
    }));
    EXPECT_EQ(bench.log.join(' '), "close step end inner end");
    // Ok lets the close go on by dropping the edit, so the list is browsing again and the typed
    // value has not reached KART.
    EXPECT_TRUE(bench.tDBG->isBrowsing());
    EXPECT_EQ(env.prompter().results.size(), 0u);
    EXPECT_EQ(env.count("SELECT COUNT(*) FROM KART WHERE ADI='Kaydedilmedi'"), 0);

    // The next close passes the query again.
    bench.log.clear();
    // The pass given to inner closes ends with the outer one. No value is changed this time: an
    // open edit alone is enough for the question.
    bench.tDBG->edit();
    env.prompter().results = {ModalResult::No};
    EXPECT_FALSE(bench.actions.endAfterCloseQuery([&] { bench.log << "end"; }));
    EXPECT_TRUE(bench.log.isEmpty());

    // Closes within a close belong to it: neither runs the close step again.
    bench.tDBG->cancel();
    // With the edit cancelled there is nothing to ask. Both inner ends run, yet the close step
    // appears once, so the first inner close must not clear the mark the outer one set.
    EXPECT_TRUE(bench.actions.endAfterCloseQuery([&] {
        for (int i = 0; i < 2; ++i)
            bench.actions.endAfterCloseQuery([&] { bench.log << "inner end"; });
    }));
    EXPECT_EQ(bench.log.join(' '), "close step inner end inner end");
}

} // namespace
} // namespace velmora
