// The report tree on its own, without a database: which nodes take drops, the Enter key, and
// the search text drawn highlighted in a title.

#include "reporttool/ui/ReportSearchHighlight.h"
#include "reporttool/ui/ReportTreeWidget.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <gtest/gtest.h>
#include <memory>

namespace velmora::test {
namespace VELMORA_TEST_FILE {

// Builds a small tree by hand and asks the widget itself which node a drag carries, where it may
// land, when Enter counts and how a match is painted. Drag data comes from the tree's own dragData
// and is judged together with a point in the viewport, so the nodes have to be laid out and
// visible. Painting is checked by grabbing the viewport and counting pixels of one exact colour in
// a node's row. Nodes made here belong to the parent they are added to.
QTreeWidgetItem* addNode(QTreeWidgetItem* parent, const QString& title, const QString& type, const QString& guid)
{
    auto* item = new QTreeWidgetItem(parent);
    item->setText(ReportTreeWidget::colTITLE, title);
    item->setText(ReportTreeWidget::colREPORTTYPE, type);
    item->setText(ReportTreeWidget::colGUID, guid);
    return item;
}

class ReportTreeWidgetTest : public ::testing::Test {
protected:
    ReportTreeWidget tree;
    QTreeWidgetItem* category = nullptr; // "Kasa"
    QTreeWidgetItem* sub = nullptr;      // "Gün" under it
    QTreeWidgetItem* report = nullptr;   // "Muhasebe Raporu" at the top

    void SetUp() override
    {
        tree.setColumnCount(ReportTreeWidget::ColumnCount);
        tree.setHeaderHidden(true);
        for (int c = 0; c < ReportTreeWidget::ColumnCount; ++c)
            tree.setColumnHidden(c, c != ReportTreeWidget::colTITLE);
        category = addNode(tree.invisibleRootItem(), QStringLiteral("Kasa"), QStringLiteral("0"), QStringLiteral("C"));
        // The empty type differs from Kasa's "0", so the drop tests cover both ways of being a
        // category.
        sub = addNode(category, QStringLiteral("Gün"), QString(), QStringLiteral("S"));
        report = addNode(tree.invisibleRootItem(), QStringLiteral("Muhasebe Raporu"), QStringLiteral("1"),
                         QStringLiteral("R"));
        tree.resize(300, 200);
        // A child of a collapsed node has no rectangle, so at(sub) would not point at Gün.
        tree.expandAll();
        tree.show();
    }
    QPoint at(QTreeWidgetItem* item) const { return tree.visualItemRect(item).center(); }
};

TEST(ReportTreeCategoryTest, EveryNodeButAReportIsACategory)
{
    struct Case {
        const char* type;
        bool category;
    };
    // Type "1" alone makes a report; an empty or unknown type counts as a category. A null item is
    // neither, which lets a drop on blank space be refused.
    const Case cases[] = {{"1", false}, {"0", true}, {"", true}, {"2", true}};
    for (const Case& c : cases) {
        QTreeWidgetItem item;
        item.setText(ReportTreeWidget::colREPORTTYPE, QString::fromLatin1(c.type));
        EXPECT_EQ(ReportTreeWidget::isCategory(&item), c.category) << c.type;
    }
    EXPECT_FALSE(ReportTreeWidget::isCategory(nullptr));
}

TEST_F(ReportTreeWidgetTest, ADragOfItsOwnGoesOntoACategoryOutsideTheDraggedSubtree)
{
    std::unique_ptr<QMimeData> reportDrag(tree.dragData({report}));
    EXPECT_EQ(tree.draggedItem(reportDrag.get()), report);
    EXPECT_EQ(tree.dropTarget(reportDrag.get(), at(sub)), sub);
    EXPECT_EQ(tree.dropTarget(reportDrag.get(), at(category)), category);
    std::unique_ptr<QMimeData> categoryDrag(tree.dragData({category}));
    // Gün lies inside the dragged Kasa; taking the drop would hang a node below its own child.
    EXPECT_EQ(tree.dropTarget(categoryDrag.get(), at(sub)), nullptr);      // its own subtree
    EXPECT_EQ(tree.dropTarget(categoryDrag.get(), at(category)), nullptr); // itself
    EXPECT_EQ(tree.dropTarget(categoryDrag.get(), at(report)), nullptr);   // a report
}

TEST_F(ReportTreeWidgetTest, ADragOfAnotherTreeCarriesNoNode)
{
    ReportTreeWidget other;
    other.setColumnCount(ReportTreeWidget::ColumnCount);
    // The twin has the same GUID as the report in the tree under test. Matching by GUID alone
    // would take it for that report.
    QTreeWidgetItem* twin = addNode(other.invisibleRootItem(), QStringLiteral("R"), QStringLiteral("1"), QStringLiteral("R"));
    std::unique_ptr<QMimeData> foreign(other.dragData({twin}));
    EXPECT_EQ(tree.draggedItem(foreign.get()), nullptr);
    EXPECT_EQ(tree.dropTarget(foreign.get(), at(category)), nullptr);
    QMimeData text;
    text.setText(QStringLiteral("R"));
    EXPECT_EQ(tree.draggedItem(&text), nullptr);
}

TEST_F(ReportTreeWidgetTest, EnterRunsTheHandlerOnlyWhileNoTitleIsEdited)
{
    int entered = 0;
    tree.onEnter = [&] { ++entered; };
    tree.setCurrentItem(report);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&tree, &enter);
    EXPECT_EQ(entered, 1);
    // Items are not editable by default, and without the flag editItem would open no editor.
    report->setFlags(report->flags() | Qt::ItemIsEditable);
    tree.editItem(report, ReportTreeWidget::colTITLE);
    ASSERT_NE(tree.viewport()->findChild<QLineEdit*>(), nullptr); // the title editor
    QKeyEvent again(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // The key goes to the tree, not to the editor, so the tree itself must notice the open editor
    // and hold back the handler.
    QApplication::sendEvent(&tree, &again);
    EXPECT_EQ(entered, 1);
}

// Pixels of colour in the node's row as the tree draws it.
int pixelsOf(ReportTreeWidget& tree, QTreeWidgetItem* item, QColor colour)
{
    const QImage shot = tree.viewport()->grab().toImage();
    // Clipping to the image keeps the pixel reads in range; a node without a rectangle gives an
    // empty loop and 0.
    const QRect row = tree.visualItemRect(item).intersected(shot.rect());
    int n = 0;
    for (int y = row.top(); y <= row.bottom(); ++y) {
        for (int x = row.left(); x <= row.right(); ++x)
            n += shot.pixelColor(x, y).rgb() == colour.rgb();
    }
    return n;
}

TEST_F(ReportTreeWidgetTest, TheSearchTextIsHighlightedYellowAndBlueOnTheFocusedNode)
{
    QLineEdit search;
    tree.setItemDelegateForColumn(ReportTreeWidget::colTITLE, new ReportSearchHighlight(&tree, &search));
    // With the focus on Kasa, a match in the report's row has to be yellow and not blue.
    tree.setCurrentItem(category);
    struct Case {
        const char* typed;
        bool yellowOnReport;
    };
    // Case does not matter, so "RAPOR" is found in "Raporu", and "%rap%" finds "Rap" without its
    // percent signs. With nothing left to look for, as in "%", nothing is painted.
    const Case cases[] = {{"RAPOR", true}, {"%rap%", true}, {"", false}, {"%", false}, {"fatura", false}};
    for (const Case& c : cases) {
        search.setText(QString::fromUtf8(c.typed));
        EXPECT_EQ(pixelsOf(tree, report, Qt::yellow) > 0, c.yellowOnReport) << c.typed;
        EXPECT_EQ(pixelsOf(tree, report, Qt::blue), 0) << c.typed;
    }
    // The focused node's match is blue.
    search.setText(QStringLiteral("kas"));
    EXPECT_GT(pixelsOf(tree, category, Qt::blue), 0);
    EXPECT_EQ(pixelsOf(tree, category, Qt::yellow), 0);
}

} // namespace
} // namespace velmora::test
