/*
 * Checks the grid's cell delegate over a one-row SQLite table: which editor a field gets, what
 * closing it writes, how look-up and check box columns show and change their value, and how a text
 * cell is painted. The tests call the delegate themselves, createEditor, setEditorData and then
 * setModelData, or editorEvent for ticks, instead of opening editors through the view. An accepted
 * value passes through the model and the data set, and is read back from the table with SQL. A
 * refused one is reported by the view's errorShown signal, gathered in a list. The painting test
 * needs no database and compares two images.
 */
#include "core/data/TVelmoraDB.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/CheckBoxColumn.h"
#include "platform/grid/ui/GridCellDelegate.h"
#include "platform/grid/ui/GridView.h"
#include "support/SqliteTestDatabase.h"
#include "support/StatementLog.h"

#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStandardItemModel>
#include <QTableView>
#include <QLineEdit>
#include <QRegularExpression>
#include <QValidator>
#include <gtest/gtest.h>
#include <memory>

namespace VELMORA_TEST_FILE {

using namespace velmora;

using test::StatementLog;

// The tests share one row, ADI 'Ali' with its other columns NULL except the key, so each starts
// from cells without a value. Members are destroyed in reverse order: the view goes before the
// data set it shows, and that before its database.
class GridCellDelegateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // NULL in YAS, BORC, AKTIF, DOGUM and NOTU is what lets the tests tell "nothing written"
        // from a written zero, false or date.
        data.run({"CREATE TABLE KISI (NO INTEGER PRIMARY KEY AUTOINCREMENT, ADI NVARCHAR(5), YAS INT, BORC FLOAT, "
                  "AKTIF BIT, DOGUM DATE, NOTU NTEXT)",
                  "INSERT INTO KISI (ADI) VALUES ('Ali')"});
        people.setConnection(&data.db());
        people.setUpdateTableName("KISI");
        people.setCommandText("SELECT * FROM KISI");
        people.addField("NO", FieldKind::AutoInc);
        // The size 5 given here is the limit expected of the ADI editor; NOTU is added without a
        // size and must not get that limit.
        people.addField("ADI", FieldKind::WideString, 5);
        people.addField("YAS", FieldKind::Integer);
        people.addField("BORC", FieldKind::Float);
        // The true text comes first: true shows as "Evet", false as "Hayır".
        people.addField("AKTIF", FieldKind::Boolean).setDisplayValues("Evet;Hayır");
        people.addField("DOGUM", FieldKind::Date);
        people.addField("NOTU", FieldKind::WideMemo);
        people.open();
        view.setDataSet(&people);
        QObject::connect(&view, &GridView::errorShown, [this](const QString& m) { errors.append(m); });
    }

    // Looks the column up by field name on each call, always in row 0, the table's single row.
    QModelIndex cell(const char* field) { return view.model()->index(0, view.columnIndex(field)); }
    // Creates an editor and fills it from the cell, as a view does when editing starts. The
    // viewport is its parent, but the pointer returned owns it; deleting a child widget takes it
    // off its parent, so it is not deleted twice.
    std::unique_ptr<QWidget> editorOf(const char* field)
    {
        std::unique_ptr<QWidget> editor(
            view.table()->itemDelegate()->createEditor(view.table()->viewport(), {}, cell(field)));
        // A delegate may return no editor, as for a check box column; the null is then passed on
        // to the caller.
        if (editor)
            view.table()->itemDelegate()->setEditorData(editor.get(), cell(field));
        return editor;
    }
    // Hands the editor's value to the model, as a view does on closing it. Nothing is returned: a
    // refusal shows in `errors`.
    void commit(QWidget* editor, const char* field)
    {
        view.table()->itemDelegate()->setModelData(editor, view.model(), cell(field));
    }

    // What a cell shows while it is not being edited.
    QStyleOptionViewItem shown(const QModelIndex& index)
    {
        QStyleOptionViewItem option;
        option.widget = view.table();
        // This rectangle is also the one the mouse click on a check box cell is tested against:
        // 120 wide, with x = 110 near its right edge.
        option.rect = QRect(0, 0, 120, 20);
        delegate()->initStyleOption(&option, index);
        return option;
    }
    GridCellDelegate* delegate() { return qobject_cast<GridCellDelegate*>(view.table()->itemDelegate()); }

    test::SqliteTestDatabase data;
    DataSet people;
    GridView view;
    QStringList errors;
};

TEST_F(GridCellDelegateTest, EachKindGetsItsEditor)
{
    struct Case {
        const char* field;
        const char* editor;
    };
    // NOTU, a memo, is edited on one line like ADI; AKTIF gets a list because it must offer a null
    // besides its two values.
    for (const Case& c : {Case{"ADI", "QLineEdit"}, Case{"YAS", "QLineEdit"}, Case{"BORC", "QLineEdit"},
                          Case{"AKTIF", "QComboBox"}, Case{"DOGUM", "QDateEdit"}, Case{"NOTU", "QLineEdit"}}) {
        SCOPED_TRACE(c.field);
        const auto editor = editorOf(c.field);
        ASSERT_NE(editor, nullptr);
        EXPECT_STREQ(editor->metaObject()->className(), c.editor);
    }
    // The temporary editor lives to the end of the full expression, so the cast pointer is still
    // valid when maxLength is read.
    EXPECT_EQ(qobject_cast<QLineEdit*>(editorOf("ADI").get())->maxLength(), 5);
    EXPECT_GT(qobject_cast<QLineEdit*>(editorOf("NOTU").get())->maxLength(), 5);
    const auto age = editorOf("YAS");
    // validate takes both arguments by non-const reference, so they have to be variables. "4a"
    // must be Invalid, not Intermediate: no further typing could make it a whole number.
    QString text = "4a";
    int at = 0;
    EXPECT_EQ(qobject_cast<QLineEdit*>(age.get())->validator()->validate(text, at), QValidator::Invalid);
    const auto active = editorOf("AKTIF");
    auto* combo = qobject_cast<QComboBox*>(active.get());
    // The blank entry at index 0 stands for NULL, which shifts the two texts to 1 and 2.
    EXPECT_EQ((QStringList{combo->itemText(0), combo->itemText(1), combo->itemText(2)}),
              (QStringList{"", "Evet", "Hayır"}));
}

TEST_F(GridCellDelegateTest, AnEditorClosedUnchangedWritesNothingAndAChangeIsWritten)
{
    // The log is local and dies before the fixture's database, so it is removed as an observer at
    // the end of the test.
    StatementLog log;
    data.db().addObserver(&log);
    // Each editor is filled and closed untouched. A date editor or a list has something selected
    // even for NULL, so writing back without comparing would turn the NULLs into values.
    for (const char* field : {"ADI", "YAS", "AKTIF", "DOGUM", "NOTU"})
        commit(editorOf(field).get(), field);
    // Filtered to updates, since reading statements may be logged without harm.
    EXPECT_TRUE(log.statements.filter(QRegularExpression("^UPDATE")).isEmpty()) << log.statements.join('\n').toStdString();
    EXPECT_EQ(data.text("SELECT COUNT(*) FROM KISI WHERE DOGUM IS NULL AND AKTIF IS NULL AND YAS IS NULL"), "1");

    const auto age = editorOf("YAS");
    qobject_cast<QLineEdit*>(age.get())->setText("42");
    commit(age.get(), "YAS");
    const auto active = editorOf("AKTIF");
    // Index 1 is "Evet", after the blank entry, so the field becomes true.
    qobject_cast<QComboBox*>(active.get())->setCurrentIndex(1);
    commit(active.get(), "AKTIF");
    const auto born = editorOf("DOGUM");
    qobject_cast<QDateEdit*>(born.get())->setDate(QDate(1990, 5, 17));
    commit(born.get(), "DOGUM");
    EXPECT_EQ(people.fieldByName("YAS").asInteger(), 42);
    EXPECT_TRUE(people.fieldByName("AKTIF").asBoolean());
    EXPECT_EQ(view.model()->data(cell("AKTIF")).toString(), "Evet");
    EXPECT_EQ(people.fieldByName("DOGUM").asDateTime().date(), QDate(1990, 5, 17));
    EXPECT_EQ(data.text("SELECT YAS FROM KISI"), "42");
    EXPECT_TRUE(errors.isEmpty());
    data.db().removeObserver(&log);
}

TEST_F(GridCellDelegateTest, ANumberThatDoesNotFitIsRefusedOnceAndNothingIsWritten)
{
    const auto debt = editorOf("BORC");
    // setText is not checked by the line edit's validator, so text that could not be typed still
    // reaches the commit and the refusal behind it is tested.
    qobject_cast<QLineEdit*>(debt.get())->setText("1,2,3");
    commit(debt.get(), "BORC");
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors.front(), "'1,2,3' değeri BORC alanı için geçerli değil.");
    // The data set must not be left in its edit state by the refused value, or the next move or
    // edit would start from a half-changed row.
    EXPECT_TRUE(people.isBrowsing());
    EXPECT_EQ(data.text("SELECT COUNT(*) FROM KISI WHERE BORC IS NULL"), "1");
}

TEST_F(GridCellDelegateTest, AColumnWithALookUpListOffersItsShownFieldAndWritesTheKey)
{
    data.run({"CREATE TABLE YASLAR (KOD INT, ACIKLAMA NVARCHAR(10))", "INSERT INTO YASLAR VALUES (18, 'Genç')",
              "INSERT INTO YASLAR VALUES (65, 'Emekli')"});
    DataSet ages;
    ages.setConnection(&data.db());
    ages.setCommandText("SELECT KOD, ACIKLAMA FROM YASLAR ORDER BY KOD");
    ages.open();
    GridColumn* age = view.column("YAS");
    // The key field is what YAS stores; the first of the list fields is what is shown. With
    // "ACIKLAMA;KOD" a stored 65 reads "Emekli", with "KOD" alone it reads "65".
    age->properties.keyFieldNames = "KOD";
    age->properties.listFieldNames = "ACIKLAMA;KOD";
    age->lookupList = &ages;
    view.columnsChanged();

    const auto editor = editorOf("YAS");
    auto* combo = qobject_cast<QComboBox*>(editor.get());
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ((QStringList{combo->itemText(0), combo->itemText(1), combo->itemText(2)}),
              (QStringList{"", "Genç", "Emekli"}));
    EXPECT_EQ(combo->currentIndex(), 0) << "no value yet";
    // Index 0 is the blank entry, 1 is Genç (18) and 2 is Emekli (65), so the commit must write
    // 65.
    combo->setCurrentIndex(2);
    commit(combo, "YAS");
    EXPECT_EQ(data.text("SELECT YAS FROM KISI"), "65");
    EXPECT_EQ(qobject_cast<QComboBox*>(editorOf("YAS").get())->currentText(), "Emekli");
    EXPECT_EQ(shown(cell("YAS")).text, "Emekli") << "the cell shows the shown field, not the key";
    EXPECT_EQ(view.model()->data(cell("YAS")).toString(), "Emekli") << "so do printing and export";
    age->properties.listFieldNames = "KOD"; // changed in place, as a design frame does
    EXPECT_EQ(view.model()->data(cell("YAS")).toString(), "65");
    age->properties.listFieldNames = "ACIKLAMA;KOD";
    people.edit();
    // The list holds 18 and 65 only, so 30 finds no row and has no text to show.
    people.fieldByName("YAS").setValue(30);
    people.post();
    EXPECT_EQ(shown(cell("YAS")).text, "30") << "a key the list lacks shows as it is";

    ages.close(); // a closed list: the field's own editor
    EXPECT_STREQ(editorOf("YAS")->metaObject()->className(), "QLineEdit");
}

TEST_F(GridCellDelegateTest, ACheckBoxColumnTicksOnItsValuesAndFlipsThem)
{
    GridColumn* age = view.column("YAS");
    // The class name alone makes YAS a check box column; the values it ticks on come from
    // `checkBox`, set further down.
    age->properties.className = "TcxCheckBoxProperties";
    view.columnsChanged();
    struct Case {
        QVariant value;
        Qt::CheckState byDefault;
        Qt::CheckState byOneAndZero; // ticked on "1", clear on "0", a null clear
    };
    // By default null is undecided, and 2 counts as ticked like any true value. With "1" and "0"
    // named, a value matching neither is undecided: 2, true and "False" all come out partially
    // checked, while null is clear because nullAsUnchecked is set.
    const Case cases[] = {
        {QVariant(), Qt::PartiallyChecked, Qt::Unchecked}, {1, Qt::Checked, Qt::Checked},
        {0, Qt::Unchecked, Qt::Unchecked},                 {2, Qt::Checked, Qt::PartiallyChecked},
        {true, Qt::Checked, Qt::PartiallyChecked},         {QStringLiteral("False"), Qt::Unchecked, Qt::PartiallyChecked},
    };
    CheckBoxValues oneAndZero;
    oneAndZero.valueChecked = "1";
    oneAndZero.valueUnchecked = "0";
    oneAndZero.nullAsUnchecked = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString());
        EXPECT_EQ(checkStateOf(CheckBoxValues{}, c.value), c.byDefault);
        EXPECT_EQ(checkStateOf(oneAndZero, c.value), c.byOneAndZero);
    }

    age->checkBox = oneAndZero;
    const QStyleOptionViewItem empty = shown(cell("YAS"));
    EXPECT_TRUE(empty.features & QStyleOptionViewItem::HasCheckIndicator);
    EXPECT_EQ(empty.checkState, Qt::Unchecked);
    EXPECT_TRUE(empty.text.isEmpty()) << "a tick, no text";
    EXPECT_EQ(editorOf("YAS"), nullptr) << "no text editor opens on a tick";

    QStyleOptionViewItem option = shown(cell("YAS"));
    // x = 110 lies inside the 120 wide cell but away from the tick, so the release must not flip
    // it.
    QMouseEvent far(QEvent::MouseButtonRelease, QPointF(110, 10), QPointF(110, 10), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    delegate()->editorEvent(&far, view.model(), option, cell("YAS"));
    EXPECT_EQ(data.text("SELECT COUNT(*) FROM KISI WHERE YAS IS NULL"), "1") << "a click beside the tick changes nothing";

    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
    // The first Space finds NULL, which counts as clear, and writes the checked value 1; the
    // second finds 1 and writes 0.
    EXPECT_TRUE(delegate()->editorEvent(&space, view.model(), option, cell("YAS")));
    EXPECT_EQ(data.text("SELECT YAS FROM KISI"), "1");
    EXPECT_EQ(shown(cell("YAS")).checkState, Qt::Checked);
    EXPECT_TRUE(delegate()->editorEvent(&space, view.model(), option, cell("YAS")));
    EXPECT_EQ(data.text("SELECT YAS FROM KISI"), "0");
    view.table()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    EXPECT_FALSE(delegate()->editorEvent(&space, view.model(), option, cell("YAS")));
    EXPECT_EQ(data.text("SELECT YAS FROM KISI"), "0") << "a view that takes no edits keeps its ticks";
    EXPECT_TRUE(errors.isEmpty());
}

// A text cell looks as the style paints it: aligned, selected, focused, cut short with an
// ellipsis, empty; a cell with a tick is the style's own.
TEST(GridCellPaintTest, ATextCellLooksAsTheStylePaintsIt)
{
    QTableView table;
    table.resize(300, 100);
    // Declared before the delegate that is given its address, so it is destroyed after it.
    const GridCellDelegate::CellPainter none;
    GridCellDelegate delegate(&none, nullptr);
    struct Case {
        const char* text;
        Qt::Alignment alignment;
        QStyle::State state;
        int width;
        bool ticked;
        bool wrapped = false; // as a table view asks
    };
    const QStyle::State normal = QStyle::State_Enabled | QStyle::State_Active;
    const Case cases[] = {
        {"İstanbul Çağrı", Qt::AlignLeft | Qt::AlignVCenter, normal, 140, false},
        {"1.250,50", Qt::AlignRight | Qt::AlignVCenter, normal, 90, false},
        {"Orta", Qt::AlignHCenter | Qt::AlignVCenter, normal | QStyle::State_Selected, 90, false},
        {"0212 444 55 66 uzun bir numara", Qt::AlignLeft | Qt::AlignVCenter, normal, 70, false},
        {"Odak", Qt::AlignLeft | Qt::AlignVCenter, normal | QStyle::State_HasFocus | QStyle::State_Selected, 90, false},
        {"Pasif", Qt::AlignLeft | Qt::AlignVCenter, QStyle::State_Enabled, 90, false},
        {"", Qt::AlignLeft | Qt::AlignVCenter, normal | QStyle::State_Selected, 90, false},
        {"Evet", Qt::AlignLeft | Qt::AlignVCenter, normal, 90, true},
        {"1005", Qt::AlignRight | Qt::AlignVCenter, normal, 90, false, true},
        {"0212 444 55 66 uzun bir numara", Qt::AlignLeft | Qt::AlignVCenter, normal, 70, false, true},
        {"1.250.000,50 TL", Qt::AlignRight | Qt::AlignVCenter, normal | QStyle::State_Selected, 60, false, true},
        {"", Qt::AlignRight | Qt::AlignVCenter, normal, 60, false, true},
    };
    QStandardItemModel model(1, 1);
    for (const Case& c : cases) {
        // One model cell serves each case, so all three roles are set anew; the empty variant
        // removes the tick left by a ticked case.
        model.setData(model.index(0, 0), QString::fromUtf8(c.text));
        model.setData(model.index(0, 0), int(c.alignment), Qt::TextAlignmentRole);
        model.setData(model.index(0, 0), c.ticked ? QVariant(Qt::Checked) : QVariant(), Qt::CheckStateRole);
        QStyleOptionViewItem option;
        // initFrom fills in the state and rectangle of the table itself, so the case's own must be
        // set after it.
        option.initFrom(&table);
        option.widget = &table;
        option.rect = QRect(0, 0, c.width, 22);
        option.state = c.state;
        if (c.wrapped)
            option.features |= QStyleOptionViewItem::WrapText;
        // Draws the cell on a fresh white image, with the delegate's own paint or with the style
        // as the reference. The calls share no image, so their order does not matter.
        const auto paint = [&](bool own) {
            QImage image(c.width, 22, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            QPainter painter(&image);
            if (own) {
                // What the table draws after the cell (its grid) keeps the painter's pen and font.
                const QPen pen(Qt::darkGreen, 2);
                // The green pen and italic font are set on this side alone: if they leaked into
                // the delegate's text, the images would differ.
                QFont font = painter.font();
                font.setItalic(true);
                painter.setPen(pen);
                painter.setFont(font);
                delegate.paint(&painter, option, model.index(0, 0));
                EXPECT_EQ(painter.pen(), pen) << c.text;
                EXPECT_EQ(painter.font(), font) << c.text;
            } else {
                // A copy, as initStyleOption fills in the text and other features and `option`
                // must stay as the case made it.
                QStyleOptionViewItem styled(option);
                delegate.initStyleOption(&styled, model.index(0, 0));
                table.style()->drawControl(QStyle::CE_ItemViewItem, &styled, &painter, &table);
            }
            return image;
        };
        EXPECT_EQ(paint(true), paint(false)) << c.text;
    }
}

} // namespace
