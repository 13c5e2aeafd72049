// The design editor offscreen: a band and a text object added, edited, saved, reloaded and
// shown in the live preview; bad values refused in place; a broken expression shown in the
// preview while the design stays editable; a failed save keeping the old file; arrow keys;
// opening and saving under a new name, each starting in its own folder.

#include "support/TempProgramFolder.h"

#include "platform/Errors.h"
#include "platform/grid/ui/PropertyGrid.h"
#include "platform/report/DesignEditing.h"
#include "platform/report/MemoryBandSource.h"
#include "platform/report/Report.h"
#include "platform/report/ReportBand.h"
#include "platform/report/ReportPage.h"
#include "platform/report/ReportRegistry.h"
#include "platform/report/TextObject.h"
#include "platform/report/ui/ReportDesigner.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <deque>
#include <gtest/gtest.h>

namespace velmora::test {
namespace VELMORA_TEST_FILE {

using namespace velmora::report;
using P = DesignEditing::Property;

// The tests drive a ReportDesigner through its public calls, its child widgets found by object
// name, and events sent to them. The editor works on the Report it is given, so a test can change
// something through the editor and check it directly in design, in its saved bytes or in a file
// read back. Adding a band or an object also makes it the current one, and setProperty acts on the
// current one, so the order of calls decides what is edited. The design is a fixture member and
// outlives each editor made in a test.
class ReportDesignerTest : public ::testing::Test {
protected:
    ReportDesignerTest()
    {
        // The starting design already holds a page called Page1. Several tests look it up by that
        // name or use the name as one already taken.
        DesignEditing::newDesign(design);
        rows.addField(QStringLiteral("ODA"), BandFieldKind::Integer);
        rows.addRow({101});
        rows.addRow({102});
    }

    TempProgramFolder folder;
    Report design;
    MemoryBandSource rows;
};

TEST_F(ReportDesignerTest, ABandAndATextAreAddedSavedReloadedAndPreviewed)
{
    const QString path = folder.filePath(QStringLiteral("oda.fr3"));
    {
        // The editor lives in its own block, so it is gone before the file is read back.
        // Everything checked after the block comes from the file alone.
        ReportDesigner editor(design);
        editor.setDataSource(QStringLiteral("frDB"), &rows);
        editor.setFileName(path);
        ReportBand* band = editor.addBand(BandKind::MasterData);
        ASSERT_NE(band, nullptr);
        // The data set has to be given now, while the new band is current. The addObject call
        // below moves the selection to the text, and later properties go there.
        EXPECT_EQ(editor.setProperty(P::DataSet, QStringLiteral("frDB")), QString());
        ASSERT_NE(editor.addObject(NodeKind::Text), nullptr);
        EXPECT_EQ(editor.setProperty(P::Name, QStringLiteral("OdaNo")), QString());
        EXPECT_EQ(editor.setProperty(P::Text, QStringLiteral("Oda [frDB.\"ODA\"]")), QString());
        // The width is typed with a decimal comma, as a Turkish user would. It must come back from
        // the file as the number 150.5.
        EXPECT_EQ(editor.setProperty(P::Width, QStringLiteral("150,5")), QString());
        ASSERT_TRUE(editor.refreshPreview()) << editor.previewError().toStdString();
        QStringList texts;
        for (const PreparedItem& item : editor.previewReport().pages.at(0).items)
            texts.append(item.text);
        // The band prints once for each of the two rows, with the bracketed field replaced by that
        // row's value, so one text object gives two items.
        EXPECT_EQ(texts, (QStringList{QStringLiteral("Oda 101"), QStringLiteral("Oda 102")}));
        ASSERT_TRUE(editor.save()) << editor.message().toStdString();
    }
    Report reloaded;
    reloaded.loadFromFile(path);
    auto* text = reloaded.find<TextObject>(QStringLiteral("OdaNo"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->width(), 150.5);
    // Neither the font nor its size was set in this test. They are the values a newly added text
    // gets, and they too must survive the save.
    EXPECT_EQ(text->font().family, QStringLiteral("Arial"));
    EXPECT_EQ(text->font().pointSize, 10);
    EXPECT_EQ(text->parent()->name(), QStringLiteral("MasterData1"));
    // The script's line breaks must come back as CR LF pairs, including the empty line between
    // begin and end.
    EXPECT_EQ(reloaded.scriptText(), QStringLiteral("begin\r\n\r\nend."));
    auto* page = reloaded.find<ReportPage>(QStringLiteral("Page1"));
    EXPECT_EQ(page->paperSizeMm(), QSizeF(210, 297));
    EXPECT_EQ(page->marginsMm(), QMarginsF(10, 10, 10, 10));
}

TEST_F(ReportDesignerTest, BadValuesAreRefusedInPlace)
{
    ReportDesigner editor(design);
    editor.addBand(BandKind::ReportTitle);
    auto* text = static_cast<TextObject*>(editor.addObject(NodeKind::Text));
    // The values cover several ways to be wrong: a negative or zero size, text where a number
    // belongs, a font or choice that does not exist, an empty name, and a name the page already
    // has.
    const struct {
        P property;
        const char* value;
    } refused[] = {
        {P::Width, "-5"}, {P::Height, "abc"}, {P::FontName, "Yok Böyle Bir Yazı"}, {P::FontSize, "0"},
        {P::HAlign, "Ortada"}, {P::FillColor, "mavimsi"}, {P::FrameSides, "16"}, {P::Visible, "belki"},
        {P::Name, ""}, {P::Name, "Page1"},
    };
    // Comparing the whole saved design before and after catches a refused value that was partly
    // applied, even to a property the test does not look at.
    const QByteArray before = design.saveToBytes();
    for (const auto& c : refused) {
        SCOPED_TRACE(c.value);
        const QString error = editor.setProperty(c.property, QString::fromUtf8(c.value));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(editor.message(), error);
    }
    EXPECT_EQ(design.saveToBytes(), before);
    EXPECT_EQ(editor.setProperty(P::HAlign, QStringLiteral("Right")), QString());
    EXPECT_EQ(text->hAlign(), TextObject::HAlign::Right);
    // An accepted value also clears the message left by the last refusal, so an old error does not
    // linger beside a good edit.
    EXPECT_EQ(editor.message(), QString());
}

TEST_F(ReportDesignerTest, ThePropertyGridEditsTheChosenObjectAndRefusesInPlace)
{
    ReportDesigner editor(design);
    editor.addBand(BandKind::ReportTitle);
    auto* text = static_cast<TextObject*>(editor.addObject(NodeKind::Text));
    auto* grid = editor.findChild<PropertyGrid*>(QStringLiteral("tblProperties"));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->captions().mid(0, 3), (QStringList{"Ad", "Sol", "Üst"}));
    EXPECT_EQ(grid->editor(grid->row("Yatay Hizalama")), PropertyGrid::Editor::ImageCombo);
    EXPECT_EQ(grid->choices(grid->row("Yatay Hizalama")).size(), 4);
    EXPECT_EQ(grid->editor(grid->row("Metin")), PropertyGrid::Editor::Text);

    // The shown width is kept before the edit, because the check after the refusal is that the
    // grid has returned to it.
    const QString width = grid->value("Genişlik").toString();
    // A true result here says only that the grid took the typing. The refusal shows up in the
    // editor's message and in the restored value, which are checked once pending events have run.
    ASSERT_TRUE(grid->editValue("Genişlik", "abc"));
    QCoreApplication::processEvents();
    EXPECT_FALSE(editor.message().isEmpty());
    EXPECT_EQ(grid->value("Genişlik").toString(), width) << "a refused value goes back to the design's";

    ASSERT_TRUE(grid->editValue("Yatay Hizalama", "Right"));
    ASSERT_TRUE(grid->editValue("Metin", "Toplam"));
    QCoreApplication::processEvents();
    EXPECT_EQ(editor.message(), QString());
    EXPECT_EQ(text->hAlign(), TextObject::HAlign::Right);
    EXPECT_EQ(text->text(), "Toplam");
    EXPECT_EQ(grid->value("Metin").toString(), "Toplam");
}

TEST_F(ReportDesignerTest, ValuesShowTurkishCaptionsAndTheFileKeepsTheDesignsNames)
{
    ReportDesigner editor(design);
    editor.addBand(BandKind::MasterData);
    editor.addObject(NodeKind::Text);
    auto* grid = editor.findChild<PropertyGrid*>(QStringLiteral("tblProperties"));
    // One value appears in four forms. For horizontal alignment the user picks "Ortalı", the
    // choice carries "Center", the file stores "haCenter", and the row is found by its caption
    // "Yatay Hizalama".
    struct Case {
        const char* row;
        const char* chosen; // the stored value the user's choice carries
        const char* shown;
        const char* inFile;
    };
    // All four cases edit the same text object one after another, so the saved design gathers the
    // changes. Each round therefore looks only for its own fragment in the bytes.
    for (const Case& c : {Case{"Görünür", "False", "Hayır", "Visible=\"False\""},
                          Case{"Yatay Hizalama", "Center", "Ortalı", "HAlign=\"haCenter\""},
                          Case{"Dikey Hizalama", "Bottom", "Alta", "VAlign=\"vaBottom\""},
                          Case{"Kalın", "True", "Evet", "Font.Style=\"1\""}}) {
        SCOPED_TRACE(c.row);
        QStringList captions;
        for (const PropertyGrid::Choice& choice : grid->choices(grid->row(QString::fromUtf8(c.row))))
            captions << choice.description;
        EXPECT_TRUE(captions.contains(QString::fromUtf8(c.shown))) << captions.join(',').toStdString();
        // The chosen value is plain ASCII, while the row and shown captions hold Turkish letters
        // and must be decoded as UTF-8 to match the grid.
        ASSERT_TRUE(grid->editValue(QString::fromUtf8(c.row), QString::fromLatin1(c.chosen)));
        QCoreApplication::processEvents();
        EXPECT_EQ(editor.message(), QString());
        EXPECT_EQ(grid->displayText(grid->row(QString::fromUtf8(c.row))), QString::fromUtf8(c.shown));
        EXPECT_TRUE(design.saveToBytes().contains(c.inFile)) << design.saveToBytes().toStdString();
    }
    // A caption typed where the value goes is read as its value.
    EXPECT_EQ(editor.setProperty(P::HAlign, QStringLiteral("Sağa Dayalı")), QString());
    EXPECT_TRUE(design.saveToBytes().contains("HAlign=\"haRight\""));
    EXPECT_EQ(editor.setProperty(P::Visible, QStringLiteral("belki")), QStringLiteral("Görünür: Evet ya da Hayır olmalı: belki"));

    auto* tree = editor.findChild<QTreeWidget*>(QStringLiteral("tvDesign"));
    // A tree entry reads as the object's name followed by its Turkish kind in brackets. The search
    // must be recursive, since bands and objects sit below other entries.
    EXPECT_EQ(tree->findItems(QStringLiteral("MasterData1 (Ana Veri)"), Qt::MatchExactly | Qt::MatchRecursive).size(), 1);
    EXPECT_EQ(tree->findItems(QStringLiteral("Memo1 (Metin)"), Qt::MatchExactly | Qt::MatchRecursive).size(), 1);
}

TEST_F(ReportDesignerTest, AClickOnBantEkleOpensItsMenuOfTurkishBandNames)
{
    ReportDesigner editor(design);
    editor.show();
    auto* toolbar = editor.findChild<QToolBar*>();
    auto* button = qobject_cast<QToolButton*>(toolbar->widgetForAction(editor.findChild<QAction*>(QStringLiteral("aAddBand"))));
    ASSERT_NE(button, nullptr);
    QStringList offered;
    // The timer is set before the press because a menu that runs its own event loop holds up the
    // press until it closes. The lambda then runs inside that loop, notes the entries, triggers
    // one and closes the menu so the test can go on.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // With no menu open the lambda leaves offered empty and adds nothing, so the checks below
        // fail with a clear message instead of the test hanging.
        if (!menu)
            return;
        for (QAction* a : menu->actions())
            offered << a->text();
        for (QAction* a : menu->actions())
            if (a->text() == QStringLiteral("Ana Veri"))
                a->trigger();
        menu->close();
    });
    const QPoint at = button->rect().center();
    QMouseEvent press(QEvent::MouseButtonPress, at, button->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(button, &press);
    // The last button argument is the state after the event. It names the left button for the
    // press and none for the release, as with a real click.
    QMouseEvent release(QEvent::MouseButtonRelease, at, button->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(button, &release);
    QCoreApplication::processEvents();
    EXPECT_EQ(offered.mid(0, 5), (QStringList{"Rapor Başlığı", "Sayfa Başlığı", "Veri Başlığı", "Grup Başlığı", "Ana Veri"}));
    EXPECT_EQ(offered.size(), 12);
    // dynamic_cast gives null when the current node is not a band, which is how a menu entry that
    // did nothing is noticed.
    auto* band = dynamic_cast<ReportBand*>(editor.current());
    ASSERT_NE(band, nullptr) << "a click opened no menu";
    EXPECT_EQ(band->bandKind(), BandKind::MasterData);
    EXPECT_EQ(band->name(), QStringLiteral("MasterData1"));
    EXPECT_TRUE(design.saveToBytes().contains("<TfrxMasterData Name=\"MasterData1\""));
}

TEST_F(ReportDesignerTest, ABrokenExpressionShowsInThePreviewAndTheDesignStaysEditable)
{
    ReportDesigner editor(design);
    editor.addBand(BandKind::ReportTitle);
    editor.addObject(NodeKind::Text);
    // A broken expression is stored like any other text. It is evaluated only when the preview is
    // laid out, where refreshPreview returns false and keeps the reason in previewError.
    editor.setProperty(P::Text, QStringLiteral("[1 +]"));
    EXPECT_FALSE(editor.refreshPreview());
    EXPECT_FALSE(editor.previewError().isEmpty());
    EXPECT_EQ(editor.setProperty(P::Text, QStringLiteral("[1 + 1]")), QString());
    EXPECT_TRUE(editor.refreshPreview());
    EXPECT_TRUE(editor.previewError().isEmpty());
    EXPECT_EQ(editor.previewReport().pages.at(0).items.at(0).text, QStringLiteral("2"));
}

TEST_F(ReportDesignerTest, AFailedSaveKeepsTheOldFileAndSaysWhy)
{
    ReportDesigner editor(design);
    // The handler stands in for writing to a file. An AppError it throws must not leave save; it
    // becomes a false result and a message with the error's own text after the prefix.
    editor.setSaveHandler([](const QByteArray&) { throw AppError(QStringLiteral("Tablo kilitli")); });
    EXPECT_FALSE(editor.save());
    EXPECT_EQ(editor.message(), QStringLiteral("Kaydedilemedi: Tablo kilitli"));

    const QString path = folder.filePath(QStringLiteral("eski.fr3"));
    folder.writeFile(QStringLiteral("eski.fr3"), "eski");
    ReportDesigner second(design);
    second.setFileName(folder.filePath(QStringLiteral("yok/eski.fr3")));
    EXPECT_FALSE(second.save());
    EXPECT_TRUE(second.message().startsWith(QStringLiteral("Kaydedilemedi: ")));
    EXPECT_EQ(folder.readFile(QStringLiteral("eski.fr3")), QByteArray("eski"));

    QByteArray handed;
    // The file name still points into the folder that does not exist, yet this save succeeds. The
    // handler therefore takes precedence over the file name, and it receives the same bytes that
    // saveToBytes gives.
    second.setSaveHandler([&](const QByteArray& bytes) { handed = bytes; });
    EXPECT_TRUE(second.save());
    EXPECT_EQ(handed, design.saveToBytes());
}

TEST_F(ReportDesignerTest, OpenAndSaveAsStartInTheirOwnFolders)
{
    // The file ends in the middle of its first tag, so it cannot be parsed. That is the failed
    // opening tested further down.
    folder.writeFile(QStringLiteral("ac/bozuk.fr3"), "<TfrxReport");
    Report other;
    DesignEditing::newDesign(other);
    // The two designs are told apart by one band each: Baska1 for the file to be opened and
    // MasterData1 for the design being edited.
    other.addBand(*other.find<ReportPage>(QStringLiteral("Page1")), BandKind::ReportTitle, QStringLiteral("Baska1"));
    other.saveToFile(folder.filePath(QStringLiteral("ac/baska.fr3")));

    ReportDesigner editor(design);
    editor.setFolders(folder.filePath(QStringLiteral("ac")), folder.filePath(QStringLiteral("kaydet")));
    QStringList asked; // "open <folder>" or "save <folder>"
    std::deque<QString> answers;
    // The asker stands in for the file dialog. It records each question with its folder and
    // answers from the front of the queue; an empty answer, also given when the queue has run out,
    // means the user cancelled.
    editor.setFileAsker([&](bool save, const QString& where, const QString&) {
        asked << (save ? QStringLiteral("save ") : QStringLiteral("open ")) + where;
        const QString answer = answers.empty() ? QString() : answers.front();
        if (!answers.empty())
            answers.pop_front();
        return answer;
    });
    // The save folder has to exist before the second save, or the write would fail for a reason
    // this test is not about.
    QDir().mkpath(folder.filePath(QStringLiteral("kaydet")));
    editor.addBand(BandKind::MasterData);

    // No file yet: the first save asks a name in the save folder; ".fr3" is added; later
    // saves go to that file without asking.
    answers = {QString(), folder.filePath(QStringLiteral("kaydet/yeni"))};
    EXPECT_FALSE(editor.save());
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("kaydet/yeni.fr3"))));
    ASSERT_TRUE(editor.save()) << editor.message().toStdString();
    EXPECT_EQ(editor.fileName(), folder.filePath(QStringLiteral("kaydet/yeni.fr3")));
    EXPECT_TRUE(editor.save());
    // Three saves but two questions: the cancelled one and the one that gave the name. The third
    // save used the name already known.
    EXPECT_EQ(asked.size(), 2);

    // An unreadable file leaves the design; a readable one replaces it and takes the saves.
    answers = {folder.filePath(QStringLiteral("ac/bozuk.fr3")), folder.filePath(QStringLiteral("ac/baska.fr3"))};
    // The first answer in the queue is the broken file. Opening it must fail before anything in
    // the design is replaced, so MasterData1 is still found below.
    EXPECT_FALSE(editor.openDesign());
    EXPECT_TRUE(editor.message().contains(QStringLiteral("Okunamadı"))) << editor.message().toStdString();
    EXPECT_NE(design.find<ReportBand>(QStringLiteral("MasterData1")), nullptr);
    ASSERT_TRUE(editor.openDesign());
    // The editor refills the same Report object with the file's content. Nodes of the former
    // design are gone, so the test looks everything up again by name instead of keeping pointers.
    EXPECT_EQ(design.find<ReportBand>(QStringLiteral("MasterData1")), nullptr);
    EXPECT_NE(design.find<ReportBand>(QStringLiteral("Baska1")), nullptr);
    EXPECT_NE(editor.findChild<QTreeWidget*>(QStringLiteral("tvDesign"))->findItems(
                  QStringLiteral("Baska1"), Qt::MatchStartsWith | Qt::MatchRecursive).size(), 0);
    EXPECT_EQ(editor.fileName(), folder.filePath(QStringLiteral("ac/baska.fr3")));
    // A text needs a band to go into, so the opened file's band is chosen first.
    editor.select(design.find<ReportBand>(QStringLiteral("Baska1")));
    ReportNode* added = editor.addObject(NodeKind::Text);
    ASSERT_NE(added, nullptr);
    ASSERT_TRUE(editor.save());
    Report reread;
    reread.loadFromFile(folder.filePath(QStringLiteral("kaydet/yeni.fr3")));
    EXPECT_NE(reread.find<ReportBand>(QStringLiteral("MasterData1")), nullptr); // the first file kept
    // The same Report is loaded a second time. Loading replaces its content, so the text found
    // next can only come from this file.
    reread.loadFromFile(folder.filePath(QStringLiteral("ac/baska.fr3")));
    EXPECT_NE(reread.find<TextObject>(added->name()), nullptr);

    const QString open = QStringLiteral("open ") + folder.filePath(QStringLiteral("ac"));
    const QString save = QStringLiteral("save ") + folder.filePath(QStringLiteral("kaydet"));
    EXPECT_EQ(asked, (QStringList{save, save, open, open}));
}

TEST_F(ReportDesignerTest, ArrowKeysMoveTheChosenObject)
{
    ReportDesigner editor(design);
    editor.addBand(BandKind::ReportTitle);
    ReportNode* text = editor.addObject(NodeKind::Text);
    auto* tree = editor.findChild<QTreeWidget*>(QStringLiteral("tvDesign"));
    // The steps build on each other. A plain arrow moves by 1 and Shift by 10, so right, then
    // Shift and right, gives 1 and then 11. The last step would take the left edge from 1 to -9
    // and must stop at 0.
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        double left;
        double top;
    } steps[] = {{Qt::Key_Right, Qt::NoModifier, 1, 0},  {Qt::Key_Right, Qt::ShiftModifier, 11, 0},
                 {Qt::Key_Down, Qt::ShiftModifier, 11, 10}, {Qt::Key_Up, Qt::NoModifier, 11, 9},
                 {Qt::Key_Left, Qt::ShiftModifier, 1, 9},   {Qt::Key_Left, Qt::ShiftModifier, 0, 9}};
    for (const auto& s : steps) {
        QKeyEvent press(QEvent::KeyPress, s.key, s.modifiers);
        QApplication::sendEvent(tree, &press);
        EXPECT_EQ(text->left(), s.left);
        EXPECT_EQ(text->top(), s.top);
    }
    EXPECT_EQ(editor.current(), text);
}

TEST_F(ReportDesignerTest, VariablesPaperAndFunctions)
{
    ReportRegistry registry;
    // The function is never called in this test, so an empty result is enough. Only its
    // description matters: the declaration, a help text and a category.
    registry.registerFunction(QStringLiteral("Yaziyla"), [](const QVariantList&) { return QVariant(); },
                              {QStringLiteral("function Yaziyla(Sayi:Extended):string"), QStringLiteral("Sayıyı yazıya çevirir."),
                               QStringLiteral("Velmora")});
    ReportDesigner editor(design, &registry);
    auto* functions = editor.findChild<QListWidget*>(QStringLiteral("lstFunctions"));
    ASSERT_EQ(functions->count(), 1);
    // The list shows the category, a colon and the declaration. The count is asserted first,
    // because item(0) returns null for an empty list.
    EXPECT_EQ(functions->item(0)->text(), QStringLiteral("Velmora: function Yaziyla(Sayi:Extended):string"));

    // A variable's value is an expression, so a text constant carries its own quotes inside the
    // string.
    EXPECT_EQ(editor.setVariable(QStringLiteral("SQLD"), QStringLiteral("'SELECT 1'")), QString());
    EXPECT_EQ(design.variable(QStringLiteral("SQLD")), QStringLiteral("'SELECT 1'"));

    DesignEditing editing(design);
    ReportPage& page = *design.find<ReportPage>(QStringLiteral("Page1"));
    // The size is given upright and the last argument turns it, so 210 by 297 is kept as 297 by
    // 210.
    EXPECT_EQ(editing.setPaper(page, 210, 297, true), QString());
    EXPECT_EQ(page.paperSizeMm(), QSizeF(297, 210));
    EXPECT_TRUE(page.isLandscape());
    // Side margins of 150 each add up to 300, more than the 297 mm the turned page is wide. The
    // next call tries a negative margin, and after both refusals the old margins must still be
    // there.
    EXPECT_FALSE(editing.setMargins(page, 150, 10, 150, 10).isEmpty());
    EXPECT_FALSE(editing.setMargins(page, -1, 10, 10, 10).isEmpty());
    EXPECT_EQ(page.marginsMm(), QMarginsF(10, 10, 10, 10));
    EXPECT_EQ(editing.variableNames().mid(0, 3), (QStringList{QStringLiteral("SQLD"), QStringLiteral("MFIELD"), QStringLiteral("DFIELD")}));
}

} // namespace
} // namespace velmora::test
