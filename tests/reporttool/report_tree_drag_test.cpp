// Drags in the report tree: a node goes only onto a category, never into its own subtree.
// The offscreen platform has no drag loop (a drag ends as it starts), so the tests hand the
// tree the enter, move and drop events a platform hands it during a user's drag, carrying
// what the tree's own drag carries.

#include "ReportToolFixture.h"
#include "ReportTreeShape.h"

#include "reporttool/ui/TfrmTree.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QTreeWidget>
#include <memory>

namespace velmora::test {
namespace VELMORA_TEST_FILE {

const QString C = QStringLiteral("{00000000-0000-0000-0000-00000000000C}");
const QString S = QStringLiteral("{00000000-0000-0000-0000-00000000000D}");
const QString R1 = QStringLiteral("{00000000-0000-0000-0000-0000000000A1}");
const QString R2 = QStringLiteral("{00000000-0000-0000-0000-0000000000A2}");

class ReportTreeDragTest : public ReportToolTest {
protected:
    TfrmTree tree;
    void SetUp() override
    {
        env.run({"INSERT INTO RT_REPORTS (GUID,MASTERGUID,TITLE,REPORTTYPE,ORDERNO,MODULEID) VALUES "
                 "('" + C + "','','C',0,0,0),('" + S + "','" + C + "','S',0,1,0),"
                 "('" + R1 + "','','R1',1,2,0),('" + R2 + "','','R2',1,3,0)"});
        tree.PrepareReports(&db, {}, 0, QStringLiteral("RAVUVIRIVA"), &db, QStringLiteral("G1"));
        tree.resize(400, 400);
        tree.show();
        tree.TTree->expandAll();
        QApplication::setActiveWindow(&tree);
    }
    QTreeWidgetItem* node(const QString& guid)
    {
        for (QTreeWidgetItemIterator it(tree.TTree); *it; ++it) {
            if ((*it)->text(TfrmTree::colGUID) == guid)
                return *it;
        }
        return nullptr;
    }
    QPoint centre(const QString& guid) { return tree.TTree->visualItemRect(node(guid)).center(); }
    QString shown() { return treeShape(tree.TTree->invisibleRootItem()); }
};

// The drag events as the platform hands them to the tree; true when the drop was taken.
bool dropOn(ReportTreeWidget* t, const QMimeData* data, QPoint at)
{
    QWidget* vp = t->viewport();
    const Qt::DropActions actions = Qt::MoveAction | Qt::CopyAction;
    QDragEnterEvent enter(at, actions, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &enter);
    QDragMoveEvent move(at, actions, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &move);
    if (!move.isAccepted()) {
        QDragLeaveEvent leave;
        QApplication::sendEvent(vp, &leave);
        return false;
    }
    QDropEvent drop(at, actions, data, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &drop);
    return drop.isAccepted();
}

TEST_F(ReportTreeDragTest, DropsGoOnlyOntoACategoryOutsideTheDraggedSubtree)
{
    struct Case {
        const QString& dragged;
        const QString& onto;
        const char* after; // empty: refused, nothing changes
    };
    const Case cases[] = {
        {R2, R1, ""},           // a report
        {C, S, ""},             // its own subtree
        {C, C, ""},             // itself
        {R1, S, "C(S(R1)) R2"}, // a category two levels down
        {R2, C, "C(S(R1) R2)"}, // last under the category
    };
    for (const Case& c : cases) {
        const QString before = shown();
        tree.TTree->setCurrentItem(node(c.dragged));
        std::unique_ptr<QMimeData> data(tree.TTree->dragData({node(c.dragged)}));
        const bool taken = dropOn(tree.TTree, data.get(), centre(c.onto));
        if (!*c.after) {
            EXPECT_FALSE(taken) << c.dragged.toStdString() << " onto " << c.onto.toStdString();
            EXPECT_EQ(shown(), before);
            continue;
        }
        EXPECT_TRUE(taken);
        EXPECT_EQ(shown(), QString::fromLatin1(c.after));
        EXPECT_EQ(stored("MASTERGUID", c.dragged).toString(), c.onto);
    }
}

TEST_F(ReportTreeDragTest, ADragFromElsewhereIsRefused)
{
    TfrmTree other;
    other.PrepareReports(&db, {}, 0, QStringLiteral("RAVUVIRIVA"), &db, QStringLiteral("G1"));
    QTreeWidgetItem* r1 = other.TTree->topLevelItem(1);
    ASSERT_EQ(r1->text(TfrmTree::colGUID), R1);
    std::unique_ptr<QMimeData> foreign(other.TTree->dragData({r1}));
    EXPECT_FALSE(dropOn(tree.TTree, foreign.get(), centre(S)));
    QMimeData text;
    text.setText(R1);
    EXPECT_FALSE(dropOn(tree.TTree, &text, centre(S)));
    EXPECT_EQ(shown(), "C(S) R1 R2");
    EXPECT_EQ(stored("MASTERGUID", R1).toString(), "");
}

} // namespace
} // namespace velmora::test
