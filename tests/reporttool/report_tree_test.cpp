// The report tree over a real local file: what a user group sees, the moves and what they
// write, copy, delete, new nodes, search and drops.

#include "ReportToolFixture.h"
#include "ReportTreeShape.h"

#include "core/feedback/ModalResult.h"
#include "reporttool/ReportGuid.h"
#include "reporttool/ReportToolCalls.h"
#include "reporttool/ReportTreeStore.h"
#include "reporttool/ui/TfrmTree.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

namespace velmora::test {
namespace VELMORA_TEST_FILE {

// Each test seeds rows in RT_REPORTS and RT_USERRIGHTS, loads them into the tree with
// PrepareReports, focuses a node and triggers an action on it. The outcome is then compared on two
// sides: the shape the tree shows and the rows the database holds, which differ on purpose where a
// step changes one of them alone. Answers for the prompter are queued before the action that asks.
// Failures are provoked with SQLite triggers that abort an update, or by dropping a table. One
// test needs no database and gives hand-made nodes straight to ReportTreeStore::buildTree.
const QString C = QStringLiteral("{00000000-0000-0000-0000-00000000000C}");
const QString R1 = QStringLiteral("{00000000-0000-0000-0000-0000000000A1}");
const QString R2 = QStringLiteral("{00000000-0000-0000-0000-0000000000A2}");
const QString R3 = QStringLiteral("{00000000-0000-0000-0000-0000000000A3}");
const QString N = QStringLiteral("{00000000-0000-0000-0000-0000000000B0}");
const QString M1 = QStringLiteral("{00000000-0000-0000-0000-0000000000D1}");

// The fixture seeds the rows but does not load the tree. Each test calls load() itself, so it can
// first add rows, change types or pick another group.
class ReportTreeTest : public ReportToolTest {
protected:
    TfrmTree tree;

    // R1 is report 2, which G1 may not see (RIGHTS 0) and G2 may (RIGHTS 1). The G1 right with a
    // NULL REPORTID must hide nothing: in SQL, NOT IN over a list that holds a NULL is never true,
    // so a filter written that way would empty the whole tree for G1.
    void SetUp() override
    {
        // Module 0: C holds R1 (ORDERNO 2) and R2 (1); R3 names a dead parent; N has no type.
        env.run({"INSERT INTO RT_REPORTS (REPORTID,GUID,MASTERGUID,TITLE,REPORTTYPE,ORDERNO,MODULEID,SQL,RPRNAME) VALUES "
                 "(1,'" + C + "','','C',0,0,0,NULL,NULL),"
                 "(2,'" + R1 + "','" + C + "','R1',1,2,0,'SELECT 1','R1.RPR'),"
                 "(3,'" + R2 + "','" + C + "','R2',1,1,0,'SELECT 2',NULL),"
                 "(4,'" + R3 + "','{00000000-0000-0000-0000-0000000000FF}','R3',1,3,0,NULL,NULL),"
                 "(5,'" + N + "',NULL,'N',NULL,4,0,NULL,NULL),"
                 "(6,'" + M1 + "','','Other module',1,7,1,NULL,NULL)",
                 "INSERT INTO RT_USERRIGHTS (USERCODE,RIGHTS,REPORTID) VALUES ('G1',0,2),('G1',0,NULL),('G2',1,2)"});
    }
    // Loads module 0. The default group G2 sees all five of its rows, so tests that are not about
    // rights start from "C(R2 R1) R3 N".
    void load(const QString& group = QStringLiteral("G2"))
    {
        tree.PrepareReports(&db, {}, 0, QStringLiteral("RAVUVIRIVA"), &db, group);
    }
    QTreeWidgetItem* node(const QString& guid)
    {
        // Walks every node, also those under collapsed parents, and matches the hidden GUID
        // column. Titles would not do as a key, since tests rename nodes and create two with the
        // same title.
        for (QTreeWidgetItemIterator it(tree.TTree); *it; ++it) {
            if ((*it)->text(TfrmTree::colGUID) == guid)
                return *it;
        }
        return nullptr;
    }
    void focus(const QString& guid) { tree.TTree->setCurrentItem(node(guid)); }
    // Siblings are parted by spaces and children stand in brackets after their parent: "C(R2 R1)
    // R3 N" is three top nodes, the first with two children.
    QString shown() { return treeShape(tree.TTree->invisibleRootItem()); }
    // Every stored row as GUID:MASTERGUID:ORDERNO, to see what a step wrote.
    QStringList rows()
    {
        QStringList out;
        // Sorting by GUID keeps each row at the same place in the list whatever happens to
        // ORDERNO, so two snapshots can be compared whole. A NULL and an empty MASTERGUID both
        // come out as empty text here.
        for (const auto& r : db.execute("SELECT GUID, MASTERGUID, ORDERNO, TITLE FROM RT_REPORTS ORDER BY GUID").rows)
            out << r.value(0).toString() + ':' + r.value(1).toString() + ':' + r.value(2).toString() + ':' +
                       r.value(3).toString();
        return out;
    }
};

TEST_F(ReportTreeTest, GroupRightsAndParentsShapeTheTree)
{
    struct Case {
        const char* group;
        const char* shape;
    };
    // G1 has right 0 on R1 and loses it; NOBODY has no rights rows and sees everything, so a
    // missing right means shown. R2 (ORDERNO 1) comes before R1 (2) though it was inserted later,
    // R3 rises to the top because its parent does not exist, and M1 stays out as a row of module
    // 1.
    for (const Case& c : {Case{"G1", "C(R2) R3 N"}, Case{"G2", "C(R2 R1) R3 N"}, Case{"NOBODY", "C(R2 R1) R3 N"}}) {
        load(QString::fromLatin1(c.group));
        EXPECT_EQ(shown(), QString::fromLatin1(c.shape)) << c.group;
    }
    // The row without a type is a category: bold, category image, no report actions.
    QTreeWidgetItem* n = node(N);
    EXPECT_EQ(n->text(TfrmTree::colIMGINDEX), "0");
    EXPECT_TRUE(n->font(TfrmTree::colTITLE).bold());
    EXPECT_FALSE(node(R3)->font(TfrmTree::colTITLE).bold());
    focus(N);
    EXPECT_FALSE(tree.APrepare->isEnabled());
    focus(R3);
    EXPECT_TRUE(tree.APrepare->isEnabled() && tree.APreview->isEnabled() && tree.AEditReport->isEnabled());
    // The hidden columns still carry each node's data, which node() and the checks above read
    // through text().
    for (int c = 0; c < TfrmTree::ColumnCount; ++c)
        EXPECT_EQ(tree.TTree->isColumnHidden(c), c != TfrmTree::colTITLE) << c;
}

TEST_F(ReportTreeTest, AGroupCodeWithAQuoteIsBoundNotPasted)
{
    // Pasted into the SQL, the quote would end the string early and the query would fail. As a
    // bound value it is just a code without rights rows, so the full tree shows.
    EXPECT_NO_THROW(load(QStringLiteral("G'1")));
    EXPECT_EQ(shown(), "C(R2 R1) R3 N");
}

TEST(ReportTreeShape, ParentsNamingEachOtherStillShowEveryRow)
{
    auto row = [](const char* guid, const char* master) {
        ReportTreeNode n;
        n.guid = QString::fromLatin1(guid);
        n.masterGuid = QString::fromLatin1(master);
        n.title = n.guid;
        return n;
    };
    // A and B form a ring that no top node leads to, and S is its own parent. Hanging children
    // only under reachable parents would lose all three, and following parents blindly would not
    // end.
    const auto tree = ReportTreeStore::buildTree({row("A", "B"), row("B", "A"), row("T", ""), row("S", "S")});
    QStringList tops;
    int total = 0;
    // A std::function rather than auto, because the lambda calls itself by name.
    std::function<void(const ReportTreeNode&)> count = [&](const ReportTreeNode& n) {
        ++total;
        for (const auto& c : n.children)
            count(c);
    };
    for (const auto& t : tree) {
        tops << t.guid;
        count(t);
    }
    // Four means that B was neither lost nor hung in twice. A comes first in the input but last
    // among the tops: the ring is opened at A after the ordinary tops T and S, and B hangs below
    // it.
    EXPECT_EQ(total, 4);
    EXPECT_EQ(tops, (QStringList{"T", "S", "A"}));
}

TEST_F(ReportTreeTest, MovesWriteOnlyTheMovedNode)
{
    load();
    const QStringList before = rows();
    focus(R2);
    tree.ATreeMoveUp->trigger(); // first child: nothing
    EXPECT_EQ(rows(), before);
    EXPECT_EQ(shown(), "C(R2 R1) R3 N");

    tree.ATreeMoveDown->trigger();
    EXPECT_EQ(shown(), "C(R1 R2) R3 N");
    QStringList expected = before;
    // R2's row goes from ORDERNO 1 to 2 and is the one difference allowed. R1 keeps its 2, so both
    // now store the same number although R1 is shown first.
    expected.replaceInStrings(R2 + ':' + C + ":1:", R2 + ':' + C + ":2:");
    EXPECT_EQ(rows(), expected);
    // The index counts through the whole tree from the top, starting at 0: C is 0, R1 is 1, R2 is
    // 2. This is also the number the move stored as ORDERNO.
    EXPECT_EQ(tree.AbsoluteIndex(node(R2)), 2);

    tree.ATreeMoveDown->trigger(); // last child: nothing
    EXPECT_EQ(rows(), expected);

    // Moving left takes R2 out of C and puts it directly before its former parent. It is then the
    // first node of the tree, hence the empty MASTERGUID and ORDERNO 0 below.
    tree.ATreeMoveLeft->trigger();
    EXPECT_EQ(shown(), "R2 C(R1) R3 N");
    EXPECT_EQ(stored("MASTERGUID", R2).toString(), "");
    EXPECT_EQ(stored("ORDERNO", R2).toInt(), 0);
    tree.ATreeMoveLeft->trigger(); // top level: nothing
    EXPECT_EQ(shown(), "R2 C(R1) R3 N");
    EXPECT_EQ(stored("ORDERNO", C).toInt(), 0); // C was not renumbered
}

TEST_F(ReportTreeTest, ReorderRenumbersOnlyShownRows)
{
    load(QStringLiteral("G1")); // R1 hidden
    tree.ATreeReorderAll->trigger();
    // The shown nodes are numbered from the top: C 0, R2 1, R3 2, N 3. R1, hidden from G1, and M1
    // of the other module keep their 2 and 7, so R1 and R3 end up with the same number.
    for (const auto& [guid, order] : {std::pair{C, 0}, {R2, 1}, {R3, 2}, {N, 3}, {R1, 2}, {M1, 7}})
        EXPECT_EQ(stored("ORDERNO", guid).toInt(), order) << guid.toStdString();
}

TEST_F(ReportTreeTest, AReorderThatFailsHalfWayKeepsTheOldOrder)
{
    load(QStringLiteral("G1"));
    // Numbering runs C, R2, R3, N, so the trigger lets the first three through and stops at the
    // fourth. RAISE(ABORT) by itself takes back just the failing statement; updates that succeeded
    // before it need the rollback of a surrounding transaction.
    env.run({"CREATE TRIGGER STOP_AT_N BEFORE UPDATE OF ORDERNO ON RT_REPORTS WHEN NEW.GUID = '" + N +
             "' BEGIN SELECT RAISE(ABORT, 'disk full'); END"});
    // Reorder() is called directly because it passes the exception on to its caller, whereas a
    // failing action ends in a message.
    EXPECT_ANY_THROW(tree.Reorder());
    EXPECT_EQ(stored("ORDERNO", R3).toInt(), 3); // renumbered before N, then undone
    EXPECT_EQ(stored("ORDERNO", N).toInt(), 4);
}

TEST_F(ReportTreeTest, CloneMakesANewRowWithoutRprName)
{
    load();
    focus(R1);
    // The prompter hands out the answers in order: nullopt is a cancelled prompt, which must leave
    // the six rows alone, and the second is a title whose quote would break SQL built by pasting.
    env.prompter().texts = {std::nullopt, QStringLiteral("Kopya O'nun")};
    tree.ATreeCloneReport->trigger(); // cancelled
    EXPECT_EQ(env.count("SELECT COUNT(*) FROM RT_REPORTS"), 6);
    tree.ATreeCloneReport->trigger();
    ASSERT_EQ(env.prompter().asked.size(), 2u);
    EXPECT_EQ(env.prompter().asked[1].caption, "Rapor Çoğalt");
    EXPECT_EQ(env.prompter().asked[1].prompt, "Yeni oluşacak rapor için başlık yazınız");
    EXPECT_EQ(env.prompter().shownTexts(), QStringList{"Kopya rapor oluşturuldu!"});
    // The copy is looked up in the table by its title, because the tree does not show it. The
    // title is bound here too, on account of its quote.
    const auto copy = db.execute("SELECT GUID, REPORTID, MASTERGUID, ORDERNO, SQL, RPRNAME, REPORTTYPE FROM RT_REPORTS "
                                 "WHERE TITLE = ?",
                                 {QStringLiteral("Kopya O'nun")});
    ASSERT_EQ(copy.rows.size(), 1u);
    const auto& r = copy.rows.front();
    // The copy needs a GUID and a REPORTID of its own, the latter above the highest seeded one, 6.
    // It stays beside its source, with the same parent C, ORDERNO 2, SQL and type, but the
    // source's R1.RPR is not taken over.
    EXPECT_TRUE(r.value(0).toString().startsWith('{') && r.value(0).toString() != R1);
    EXPECT_GT(r.value(1).toInt(), 6);
    EXPECT_EQ(r.value(2).toString(), C);
    EXPECT_EQ(r.value(3).toInt(), 2);
    EXPECT_EQ(r.value(4).toString(), "SELECT 1");
    EXPECT_TRUE(r.value(5).isNull());
    EXPECT_EQ(r.value(6).toInt(), 1);
    EXPECT_EQ(shown(), "C(R2 R1) R3 N"); // not reloaded
}

TEST_F(ReportTreeTest, DeleteAsksByTheNodesKindAndDeletesOnlyItsRow)
{
    load();
    focus(C);
    // The answers serve the two triggers in turn: after No nothing may change, after Yes the
    // category goes.
    env.prompter().results = {ModalResult::No, ModalResult::Yes};
    tree.ATreeDeleteNode->trigger();
    EXPECT_EQ(env.count("SELECT COUNT(*) FROM RT_REPORTS"), 6);
    EXPECT_EQ(shown(), "C(R2 R1) R3 N");
    tree.ATreeDeleteNode->trigger();
    EXPECT_EQ(shown(), "R3 N");
    // Six rows less one: R1 and R2 leave the tree together with C, but their rows stay and still
    // name C as parent.
    EXPECT_EQ(env.count("SELECT COUNT(*) FROM RT_REPORTS"), 5);
    EXPECT_TRUE(stored("GUID", C).isNull());
    focus(R3);
    env.prompter().results = {ModalResult::No};
    tree.ATreeDeleteNode->trigger();
    QStringList questions;
    // The prompter keeps everything it was asked, so the list spans all three deletes: two
    // questions worded for a category and one for a report.
    for (const auto& a : env.prompter().asked)
        questions << a.prompt;
    EXPECT_EQ(questions, (QStringList{"Kırılımı silmek istediğinizden emin misiniz ?",
                                      "Kırılımı silmek istediğinizden emin misiniz ?",
                                      "Rapor kaydını silmek istediğinizden emin misiniz ?"}));
    load();
    EXPECT_EQ(shown(), "R2 R1 R3 N"); // the children come back at the top
}

TEST_F(ReportTreeTest, NewNodesAreStoredOnlyWhenRenamedOrMoved)
{
    load();
    tree.show();
    focus(R2);
    // R2 is a report and cannot hold children, so the new node becomes the last child of C. It
    // also takes the focus, which is why the next command adds its sibling there.
    tree.ATreeNewSubNode->trigger(); // under R2's category
    EXPECT_EQ(shown(), "C(R2 R1 Yeni Kategori) R3 N");
    tree.ATreeNewNode->trigger(); // a sibling
    EXPECT_EQ(shown(), "C(R2 R1 Yeni Kategori Yeni Kategori) R3 N");
    EXPECT_EQ(env.count("SELECT COUNT(*) FROM RT_REPORTS"), 6);

    // The two new nodes have the same title, so the swap does not show in the tree. The count of 1
    // tells that the moved node was written and the other one still was not.
    tree.ATreeMoveUp->trigger(); // a move stores it
    EXPECT_EQ(env.count("SELECT COUNT(*) FROM RT_REPORTS WHERE MASTERGUID = '" + C + "' AND REPORTTYPE = 0"), 1);

    focus(N);
    // N has no type and so counts as a category; the new report goes inside it.
    tree.ATreeNewReport->trigger(); // opens the title editor
    auto* editor = tree.TTree->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("Muhasebe"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(editor, &enter);
    QApplication::processEvents(); // the delegate commits a line edit queued
    EXPECT_EQ(shown(), "C(R2 R1 Yeni Kategori Yeni Kategori) R3 N(Muhasebe)");
    const auto r = db.execute("SELECT MASTERGUID, REPORTTYPE, MODULEID, ORDERNO FROM RT_REPORTS WHERE TITLE = 'Muhasebe'");
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.rows[0].value(0).toString(), N);
    EXPECT_EQ(r.rows[0].value(1).toInt(), 1);
    EXPECT_EQ(r.rows[0].value(2).toInt(), 0);
    // Seven nodes come before it, numbered 0 to 6: C, R2, R1, the two new categories, R3 and N.
    EXPECT_EQ(r.rows[0].value(3).toInt(), 7);
    // Titles are not editable outside renaming.
    EXPECT_FALSE(node(R1)->flags() & Qt::ItemIsEditable);
}

TEST_F(ReportTreeTest, SearchFocusesTheMatchAndNextWrapsOnce)
{
    env.run({"INSERT INTO RT_REPORTS (GUID,MASTERGUID,TITLE,REPORTTYPE,ORDERNO,MODULEID) VALUES "
             "('{00000000-0000-0000-0000-0000000000E1}','" + R3 + "','Muhasebe',1,9,0),"
             "('{00000000-0000-0000-0000-0000000000E2}','" + C + "','Mutfak',1,8,0)"});
    // R3 becomes a category so that it can hold Muhasebe. The tree is then C(R2 R1 Mutfak)
    // R3(Muhasebe) N, which puts Mutfak ahead of Muhasebe from the top down.
    env.run({"UPDATE RT_REPORTS SET REPORTTYPE = 0 WHERE GUID = '" + R3 + "'"});
    load();
    tree.TTree->collapseAll();
    focus(C);
    // Setting the text is enough to search, without a click. The match lies in a collapsed branch,
    // so its parent has to be opened as well.
    tree.txtSearch->setText(QStringLiteral("mu"));
    QTreeWidgetItem* found = tree.TTree->currentItem();
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->text(TfrmTree::colTITLE), "Mutfak");
    EXPECT_TRUE(found->parent()->isExpanded());
    tree.btnSearchNext->click();
    EXPECT_EQ(tree.TTree->currentItem()->text(TfrmTree::colTITLE), "Muhasebe");
    EXPECT_TRUE(tree.TTree->currentItem()->parent()->isExpanded());
    tree.btnSearchNext->click(); // wraps to the top once
    EXPECT_EQ(tree.TTree->currentItem()->text(TfrmTree::colTITLE), "Mutfak");
    // The percent sign stands for any run of characters: "m%be" fits Muhasebe but not Mutfak,
    // which has no "be".
    tree.txtSearch->setText(QStringLiteral("m%be"));
    EXPECT_EQ(tree.TTree->currentItem()->text(TfrmTree::colTITLE), "Muhasebe");
    tree.txtSearch->setText(QStringLiteral("zz"));
    tree.btnSearchNext->click(); // nothing matches: stays
    EXPECT_EQ(tree.TTree->currentItem()->text(TfrmTree::colTITLE), "Muhasebe");
    tree.btnSearchClear->click();
    EXPECT_EQ(tree.txtSearch->text(), "");
}

TEST_F(ReportTreeTest, SearchTakesTheTurkishCasePairs)
{
    env.run({"DELETE FROM RT_REPORTS",
             "INSERT INTO RT_REPORTS (GUID,MASTERGUID,TITLE,REPORTTYPE,ORDERNO,MODULEID) VALUES "
             "('{00000000-0000-0000-0000-0000000000E1}','','Isparta',1,1,0),"
             "('{00000000-0000-0000-0000-0000000000E2}','','İZMİR',1,2,0),"
             "('{00000000-0000-0000-0000-0000000000E3}','','MÜŞTERİ',1,3,0)"});
    load();
    struct Case {
        const char* typed;
        const char* found; // the focused title after the search; "Isparta" also where nothing matches
    };
    for (const Case& c : {Case{"izm", "İZMİR"}, Case{"ısp", "Isparta"}, Case{"müşteri", "MÜŞTERİ"},
                          Case{"isp", "Isparta"}, Case{"ızm", "Isparta"}}) {
        // Isparta has the lowest ORDERNO and is the top item. Going back to it each time keeps the
        // match of one case from passing for the result of the next.
        tree.TTree->setCurrentItem(tree.TTree->topLevelItem(0));
        tree.txtSearch->setText(QString::fromUtf8(c.typed));
        EXPECT_EQ(tree.TTree->currentItem()->text(TfrmTree::colTITLE), QString::fromUtf8(c.found)) << c.typed;
    }
    // The found part is painted, though it differs from the typed text in case.
    tree.resize(500, 400);
    tree.show();
    tree.txtSearch->setText(QStringLiteral("müş"));
    // The search has just focused MÜŞTERİ, and a match on the focused node is drawn blue. Moving
    // the focus away makes it yellow, the colour counted below.
    tree.TTree->setCurrentItem(tree.TTree->topLevelItem(0));
    const QImage shot = tree.TTree->viewport()->grab().toImage();
    int yellow = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            yellow += shot.pixel(x, y) == qRgb(255, 255, 0);
    EXPECT_GT(yellow, 0);
}

TEST_F(ReportTreeTest, SearchHighlightIsPainted)
{
    load();
    tree.resize(500, 400);
    tree.show();
    tree.TTree->expandAll();
    focus(N);
    tree.txtSearch->setText(QStringLiteral("R"));
    // The search moved the focus to a match, so it is put back on N. R1, R2 and R3 are then all
    // unfocused matches.
    tree.TTree->setCurrentItem(node(N));
    const QImage image = tree.TTree->viewport()->grab().toImage();
    int yellow = 0, blue = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            yellow += p == qRgb(255, 255, 0);
            blue += p == qRgb(0, 0, 255);
        }
    }
    EXPECT_GT(yellow, 0); // R1, R2, R3 not focused
    EXPECT_EQ(blue, 0);   // the focused N does not match
    // R3 matches "R", so focusing it must turn its highlight blue. The tree is grabbed again
    // because the first image shows the old focus.
    tree.TTree->setCurrentItem(node(R3));
    const QImage focused = tree.TTree->viewport()->grab().toImage();
    blue = 0;
    for (int y = 0; y < focused.height(); ++y)
        for (int x = 0; x < focused.width(); ++x)
            blue += focused.pixel(x, y) == qRgb(0, 0, 255);
    EXPECT_GT(blue, 0);
}

TEST_F(ReportTreeTest, DropsOnlyOntoCategories)
{
    load();
    focus(R3);
    // DropOnto moves the current node, so the focus set before each call decides what is dropped.
    tree.DropOnto(node(R1)); // a report: refused
    EXPECT_EQ(shown(), "C(R2 R1) R3 N");
    tree.DropOnto(node(N));
    EXPECT_EQ(shown(), "C(R2 R1) N(R3)");
    EXPECT_EQ(stored("MASTERGUID", R3).toString(), N);
    focus(C);
    // Taking this drop would make C its own parent and cut it off from the top level together with
    // R1 and R2.
    tree.DropOnto(node(C)); // onto itself: refused
    EXPECT_EQ(shown(), "C(R2 R1) N(R3)");
}

TEST_F(ReportTreeTest, AMoveOrRenameThatCannotBeWrittenIsUndone)
{
    load();
    tree.show();
    // The trigger stops every update of the table, so each step below has to take back what it
    // already changed in the tree.
    env.run({"CREATE TRIGGER RT_NO_WRITE BEFORE UPDATE ON RT_REPORTS BEGIN SELECT RAISE(ABORT, 'disk dolu'); END"});
    const QStringList before = rows();
    focus(R1);
    tree.ATreeMoveUp->trigger();
    focus(R2);
    tree.ATreeMoveLeft->trigger();
    focus(R3);
    EXPECT_ANY_THROW(tree.DropOnto(node(N)));
    EXPECT_EQ(shown(), "C(R2 R1) R3 N");
    // The shape alone would not reveal a half undone drop. R3 stands at the top, yet its node must
    // name the dead parent again, or a later write could store the wrong one.
    EXPECT_EQ(node(R3)->text(TfrmTree::colMASTERGUID), "{00000000-0000-0000-0000-0000000000FF}");
    EXPECT_EQ(tree.TTree->currentItem(), node(R3));

    tree.ATreeRename->trigger();
    auto* editor = tree.TTree->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("Yeni Ad"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(editor, &enter);
    // The queued commit runs here, so this is where the rename is tried, fails and puts the old
    // title back.
    QApplication::processEvents();
    EXPECT_EQ(shown(), "C(R2 R1) R3 N");
    EXPECT_EQ(rows(), before);
    // Move up, move left and rename make three messages; the drop threw to its caller instead.
    EXPECT_EQ(env.prompter().shownTexts().size(), 3); // the actions' errors shown, one each
}

TEST_F(ReportTreeTest, AFailingLoadKeepsTheNodes)
{
    load();
    env.run({"DROP TABLE RT_USERRIGHTS"});
    // The nodes survive only if the new rows are read completely before the old ones are cleared.
    EXPECT_ANY_THROW(load());
    EXPECT_EQ(shown(), "C(R2 R1) R3 N");
}

TEST_F(ReportTreeTest, ReportSavedRenamesOrAddsANode)
{
    load();
    auto report = newReport();
    report->SetReportId(QUuid::fromString(R1));
    report->SetReportCaption(QStringLiteral("Yeni Ad"));
    // A report whose GUID is already in the tree renames that node in place, so the same item
    // comes back.
    EXPECT_EQ(tree.ReportSaved(report.get()), node(R1));
    EXPECT_EQ(shown(), "C(R2 Yeni Ad) R3 N");
    focus(R2);
    auto fresh = newReport();
    fresh->SetReportCaption(QStringLiteral("Taze"));
    // The fresh report's GUID matches no node, so one is added. The focused R2 is a report, hence
    // the new node lands beside it, last under C, and takes the focus.
    QTreeWidgetItem* added = tree.ReportSaved(fresh.get());
    EXPECT_EQ(shown(), "C(R2 Yeni Ad Taze) R3 N");
    EXPECT_EQ(added->text(TfrmTree::colMASTERGUID), C);
    EXPECT_EQ(tree.TTree->currentItem(), added);
    EXPECT_EQ(env.count("SELECT COUNT(*) FROM RT_REPORTS"), 6); // only shown
}

TEST_F(ReportTreeTest, TypeButtonsPrepareTheFocusedReportAndPreviewIt)
{
    // The calls are shared by the whole program, so a copy is kept for putting back. The
    // replacement refers to locals of this test and must not be called once they are gone.
    const ReportToolCalls saved = reportToolCalls();
    std::vector<std::pair<QString, int>> previews;
    reportToolCalls().ShowReport = [&](TVlmReportDesigner* d, TfrmFilter* f, TVlmReportTypes type, bool reload) {
        EXPECT_EQ(f, tree.frmFilter1);
        EXPECT_TRUE(reload);
        previews.emplace_back(reportGuidText(d->ReportId()), int(type));
    };
    // The stored default 3 differs from the button pressed below, 2, so the first preview tells
    // which of the two wins: the button.
    env.run({"UPDATE RT_REPORTS SET DEFAULTFORMAT = 3 WHERE GUID = '" + R2 + "'"});
    load();
    std::vector<int> clicked;
    tree.OnReportTypeClick = [&](int tag) { clicked.push_back(tag); };
    focus(R2);
    tree.btnRType[2]->click();
    focus(R1);
    tree.APreview->trigger(); // R1 loaded first; the pressed button's type
    // One entry: triggering APreview shows the report without running the type button handler.
    EXPECT_EQ(clicked, std::vector<int>{2});
    ASSERT_EQ(previews.size(), 2u);
    EXPECT_EQ(previews[0], std::make_pair(R2, 2));
    EXPECT_EQ(previews[1], std::make_pair(R1, 0)); // R1's default output
    // Bold marks R1's type 0, not the 3 stored for R2, so the buttons follow the newly focused
    // report.
    EXPECT_TRUE(tree.btnRType[0]->font().bold());
    EXPECT_FALSE(tree.btnRType[3]->font().bold());
    // With true a focused report gives its GUID and a category gives nothing; with false even the
    // report gives nothing.
    EXPECT_EQ(tree.GetSelectedReportUUID(true), R1);
    EXPECT_EQ(tree.GetSelectedReportUUID(false), "");
    focus(C);
    EXPECT_EQ(tree.GetSelectedReportUUID(true), "");

    std::vector<QString> designed;
    // The second argument, empty in load(), is the callback that receives the report to design.
    // Editing loads the focused report first, as the caption "R2" shows, and also runs
    // OnStartDesign once.
    tree.PrepareReports(&db, [&](TVlmReportDesigner* d) { designed.push_back(d->ReportCaption()); }, 0,
                        QStringLiteral("RAVUVIRIVA"), &db, QStringLiteral("G2"));
    int started = 0;
    tree.OnStartDesign = [&](TVlmReportDesigner*) { ++started; };
    focus(R2);
    tree.AEditReport->trigger();
    EXPECT_EQ(designed, std::vector<QString>{"R2"});
    EXPECT_EQ(started, 1);
    EXPECT_FALSE(tree.isLoading());
    reportToolCalls() = saved;
}

} // namespace
} // namespace velmora::test
