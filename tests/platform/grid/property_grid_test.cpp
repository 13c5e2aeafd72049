// The property grid's in-place editors, driven through its delegate as the view drives them.

#include "platform/grid/ui/PropertyGrid.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QHeaderView>
#include <QStyleOptionViewItem>
#include <QToolButton>
#include <memory>

namespace velmora {
namespace VELMORA_TEST_FILE {

// Checks what in-place editing does to a PropertyGrid: which values come back, how often
// valueChanged fires and which rows refuse an editor. editInPlace runs one whole edit: it finds
// the row's value index, has the delegate create and fill a widget, lets the caller's lambda alter
// it, then commits it to the grid's model. The tests read the outcome through value, displayText
// and captions. googletest builds a new fixture for each test, so each starts with a grid of its
// own.
class PropertyGridTest : public ::testing::Test {
protected:
    // Opens a row's editor, lets edit change it, and commits it as the view does.
    template <class Editor, class Edit>
    void editInPlace(QTreeWidgetItem* row, Edit edit)
    {
        const QModelIndex index = grid.valueIndex(row);
        QAbstractItemDelegate* delegate = grid.itemDelegate();
        // createEditor hands the widget to its caller, so the helper owns it; it is deleted when
        // the helper returns, after the commit below.
        std::unique_ptr<QWidget> widget(delegate->createEditor(grid.viewport(), QStyleOptionViewItem(), index));
        ASSERT_NE(widget, nullptr);
        delegate->setEditorData(widget.get(), index);
        // The delegate may return the editor itself or a container around it. If the cast fails, a
        // child of the wanted type is looked up.
        Editor* editor = qobject_cast<Editor*>(widget.get());
        if (!editor)
            editor = widget->findChild<Editor*>();
        ASSERT_NE(editor, nullptr);
        edit(*editor);
        delegate->setModelData(widget.get(), grid.model(), index);
    }

    PropertyGrid grid;
};

TEST_F(PropertyGridTest, EditorsHandBackTheirValueOnceAndOnlyWhenItChanged)
{
    using E = PropertyGrid::Editor;
    QTreeWidgetItem* text = grid.addRow("Başlık", E::Text, "Adı");
    QTreeWidgetItem* combo = grid.addRow("Biçim", E::Combo, "", nullptr, {{"dd.MM.yyyy", "dd.MM.yyyy"}});
    QTreeWidgetItem* image = grid.addRow("Hizalama", E::ImageCombo, 0, nullptr,
                                         {{"SolaDayalı", 0}, {"Ortalı", 2}, {"SağaDayalı", 1}});
    int changed = 0;
    QObject::connect(&grid, &PropertyGrid::valueChanged, [&] { ++changed; });

    editInPlace<QLineEdit>(text, [](QLineEdit& e) {
        EXPECT_EQ(e.text(), "Adı");
        e.setText("Ad Soyad");
    });
    editInPlace<QLineEdit>(text, [](QLineEdit&) {}); // unchanged: not reported
    ASSERT_EQ(changed, 1);
    EXPECT_EQ(grid.value("Başlık").toString(), "Ad Soyad");

    // A combo takes a typed text as well as its items.
    editInPlace<QComboBox>(combo, [](QComboBox& c) { c.setEditText("yyyy"); });
    EXPECT_EQ(grid.value("Biçim").toString(), "yyyy");

    // An image combo shows the description and keeps the value.
    editInPlace<QComboBox>(image, [](QComboBox& c) {
        EXPECT_FALSE(c.isEditable());
        EXPECT_EQ(c.currentText(), "SolaDayalı");
        // Index 2 is the third item, SağaDayalı, whose value is 1. Index and value differ here, so
        // a stored index would show as 2 below.
        c.setCurrentIndex(2);
    });
    EXPECT_EQ(grid.value("Hizalama").toInt(), 1);
    EXPECT_EQ(grid.displayText(image), "SağaDayalı");
    // One report each from the text, combo and image edits; the empty edit of the text row added
    // none.
    EXPECT_EQ(changed, 3);
}

TEST_F(PropertyGridTest, ReadOnlyRowsAndCategoriesOpenNoEditorAndChildRowsGoWithTheirParent)
{
    using E = PropertyGrid::Editor;
    QTreeWidgetItem* name = grid.addRow("Alan Adı", E::Text, "KODU");
    grid.setReadOnly(name, true);
    QTreeWidgetItem* category = grid.addCategory("colKODU Dip Toplam");
    const QModelIndex nameIndex = grid.valueIndex(name);
    const QModelIndex categoryIndex = grid.valueIndex(category);
    EXPECT_EQ(grid.itemDelegate()->createEditor(grid.viewport(), QStyleOptionViewItem(), nameIndex), nullptr);
    EXPECT_EQ(grid.itemDelegate()->createEditor(grid.viewport(), QStyleOptionViewItem(), categoryIndex), nullptr);
    EXPECT_FALSE(grid.editValue("Alan Adı", "X"));

    QTreeWidgetItem* type = grid.addRow("Tip", E::ImageCombo, "", category);
    grid.addRow("Sorgu", E::Button, "SELECT 1", type);
    EXPECT_EQ(grid.captions(), QStringList({"Alan Adı", "colKODU Dip Toplam", "Tip", "Sorgu"}));
    int clicked = 0;
    QObject::connect(&grid, &PropertyGrid::buttonClicked, [&] { ++clicked; });
    grid.clickButton(grid.row("Sorgu"));
    grid.clickButton(type); // not a button row
    EXPECT_EQ(clicked, 1);
    // Only the category is removed: Tip is its child and Sorgu a child of Tip, so both must go
    // with it.
    grid.removeRow(category);
    EXPECT_EQ(grid.captions(), QStringList({"Alan Adı"}));
    EXPECT_EQ(grid.row("Sorgu"), nullptr);
    EXPECT_EQ(grid.header()->sectionSize(0), PropertyGrid::kHeaderWidth);
}

} // namespace
} // namespace velmora
