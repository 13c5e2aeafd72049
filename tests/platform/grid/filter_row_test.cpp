/*
 * Checks the row of filter editors above a grid: how typed text, operators and ticked values
 * become a tree of criteria, and how such a tree is shown in the editors again. Input goes through
 * an editor to the row, which either hands the new criteria over with filterChanged or refuses the
 * value, keeps the old criteria and offers a hint. With apply on Enter set, the handover waits for
 * returnPressed. The tests turn each tree into one line of text and count the signals, because
 * setting criteria or columns from code must not emit any.
 */
#include "platform/grid/ui/FilterRow.h"

#include "platform/Clock.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QToolTip>
#include <gtest/gtest.h>

namespace VELMORA_TEST_FILE {

using namespace velmora;

// A criterion as text, to compare trees in one line.
QString describe(const FilterCriteriaList& list);

// The type name goes before the value, so a number and the same digits as text differ: "KONTUR =
// qlonglong:5" against "KONTUR = QString:5". Ranges show just their two ends, and a null value is
// NULL.
QString describe(const FilterCriterion& c)
{
    QString value;
    if (c.isRange())
        value = c.first().toString() + ".." + c.second().toString();
    else
        value = c.value.isNull() ? "NULL" : QString("%1:%2").arg(c.value.typeName(), c.value.toString());
    // One call with all four arguments replaces the placeholders in a single pass, so a percent
    // sign inside a value is not taken for another placeholder.
    return QString("%1 %2%3 %4").arg(c.fieldName, c.operatorText, c.expression ? " expr" : "", value);
}

// Nested lists are described by the same function and put in parentheses, so the grouping shows in
// the text; the root has none.
QString describe(const FilterCriteriaList& list)
{
    QStringList parts;
    for (const FilterCriteriaItem& item : list.items)
        parts.append(item.isList ? "(" + describe(item.list) + ")" : describe(item.criterion));
    return parts.join(list.op == FilterListOperator::Or ? " | " : " & ");
}

class FilterRowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tests address the columns by these positions: 0 ICHAT, 1 KONTUR, 2 TARIH, 3 NOTE.
        // Set before the signal is connected, so the count starts with the test's own input.
        row.setColumns({{"ICHAT", FieldKind::WideString}, {"KONTUR", FieldKind::Integer},
                        {"TARIH", FieldKind::DateTime}, {"NOTE", FieldKind::WideString}});
        QObject::connect(&row, &FilterRow::filterChanged, [this](const FilterCriteria& c) {
            ++changes;
            last = describe(c.root);
        });
    }
    // Stands in for the keyboard: setText() does not emit textEdited, so the signal has to be sent
    // by hand.
    void type(int column, const QString& text)
    {
        row.editor(column)->setText(text);
        emit row.editor(column)->textEdited(text);
    }

    FilterRow row;
    // Counts the handovers; an unchanged count shows that input was refused or is still waiting
    // for Enter.
    int changes = 0;
    // The criteria handed over last. It keeps its text when input is refused.
    QString last;
};

TEST_F(FilterRowTest, InputsGiveTheirCriteria)
{
    struct Case {
        int column;
        QString op;
        QString text;
        QString expected;
    };
    // Two dates joined by ".." turn = into BETWEEN and <> into NOT BETWEEN. The null operators
    // need no text and become = or <> with a NULL expression. Values take the type of their
    // column: "5" over KONTUR is an integer, and a day over TARIH is a date.
    const Case cases[] = {
        {0, "=", "abc", "ICHAT = QString:abc"},
        {1, "<>", "5", "KONTUR <> qlonglong:5"},
        {2, "=", "01.12.2026..05.12.2026", "TARIH BETWEEN 2026-12-01..2026-12-05"},
        {2, "<>", "01.12.2026..05.12.2026", "TARIH NOT BETWEEN 2026-12-01..2026-12-05"},
        {2, ">=", "01.12.2026", "TARIH >= QDate:2026-12-01"},
        {3, "IS NULL", "", "NOTE = expr NULL"},
        {3, "IS NOT NULL", "", "NOTE <> expr NULL"},
        {0, "NOT LIKE", "10%", "ICHAT NOT LIKE QString:10%"},
    };
    for (const Case& c : cases) {
        // Without it the criterion of the case before would be joined to this one.
        row.clear();
        row.setOperator(c.column, c.op);
        if (!c.text.isEmpty())
            type(c.column, c.text);
        EXPECT_EQ(last, c.expected) << c.op.toStdString() << " " << c.text.toStdString();
    }
    row.clear();
    // Ticked values of one column are alternatives, so they form an OR list of their own.
    row.setTickedValues("ICHAT", {"117", "118"});
    EXPECT_EQ(last, "(ICHAT = QString:117 | ICHAT = QString:118)");
    // Typed later, yet placed first: criteria from the editors come before the ticked lists,
    // joined by AND.
    type(1, "3");
    EXPECT_EQ(last, "KONTUR = qlonglong:3 & (ICHAT = QString:117 | ICHAT = QString:118)");
    // The text for the user has Turkish connectives and quotes text values, while numbers stay
    // bare.
    EXPECT_EQ(row.filterText(), "KONTUR = 3 VE (ICHAT = '117' VEYA ICHAT = '118')");
    row.setFilterActive(false);
    EXPECT_FALSE(row.criteria().active);
    row.clear();
    EXPECT_TRUE(row.criteria().isEmpty());
}

TEST_F(FilterRowTest, AValueThatDoesNotFitIsRefusedWithAHint)
{
    // An accepted value first, so there are criteria in use that the refused ones could wrongly
    // replace.
    type(1, "7");
    const int before = changes;
    for (const auto& [column, text] : {std::pair{1, "abc"}, std::pair{1, "2,5"}, std::pair{2, "32.13.2026"}}) {
        type(column, text);
        EXPECT_TRUE(row.hint(column).contains("uygun bir değer değil")) << text;
        EXPECT_EQ(changes, before) << text;
    }
    // LIKE does not fit a number column, so the hint now speaks of the operator, though the cell
    // still holds "2,5".
    row.setOperator(1, "LIKE");
    EXPECT_TRUE(row.hint(1).contains("işleç")) << row.hint(1).toStdString();
    EXPECT_EQ(changes, before);
    EXPECT_EQ(last, "KONTUR = qlonglong:7");
}

// Enter on a value the column cannot take says why where it was typed, rather than leaving the
// rows as they were without a word.
TEST_F(FilterRowTest, EnterOnARefusedValueShowsTheHint)
{
    type(1, "abc");
    EXPECT_FALSE(QToolTip::isVisible()) << "not while typing";
    // Enter must show the hint in both modes, also where typing alone already applies a value.
    for (bool onEnter : {false, true}) {
        row.setApplyOnEnter(onEnter);
        type(1, "abc");
        emit row.editor(1)->returnPressed();
        EXPECT_TRUE(QToolTip::isVisible()) << onEnter;
        EXPECT_TRUE(QToolTip::text().contains("'abc' bu sütuna uygun bir değer değil")) << QToolTip::text().toStdString();
    }
    // The tooltip belongs to the whole application; left open, it would spoil a later check that
    // none is visible.
    QToolTip::hideText();
}

TEST_F(FilterRowTest, DatesStepADayAndEnterAppliesWhenAsked)
{
    // The last day of a year, so one step down has to carry into the next month and year.
    type(2, "31.12.2026");
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(row.editor(2), &down);
    EXPECT_EQ(row.editor(2)->text(), "01.01.2027");
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QApplication::sendEvent(row.editor(2), &up);
    // Two steps back from 01.01.2027 give 30.12.2026, and the criteria follow without Enter.
    QApplication::sendEvent(row.editor(2), &up);
    EXPECT_EQ(last, "TARIH = QDate:2026-12-30");
    // Fixes today at 15.03.2024, the day from which an empty cell steps.
    ManualClock clock(QDateTime(QDate(2024, 3, 15), QTime(9, 0)));
    ScopedClock scoped(clock);
    for (const auto& [key, expected] : {std::pair{Qt::Key_Down, "16.03.2024"}, std::pair{Qt::Key_Up, "14.03.2024"}}) {
        type(2, "");
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(row.editor(2), &press);
        EXPECT_EQ(row.editor(2)->text(), expected) << "an empty cell steps from today";
    }
    // Entered while typing still applies at once; the text typed after the switch to Enter has to
    // wait.
    type(2, "30.12.2026");
    row.setApplyOnEnter(true);
    const int before = changes;
    type(0, "117");
    EXPECT_EQ(changes, before);
    emit row.editor(0)->returnPressed();
    // Enter hands over the criteria of the whole row, in the order of the columns.
    EXPECT_EQ(last, "ICHAT = QString:117 & TARIH = QDate:2026-12-30");
}

TEST_F(FilterRowTest, AFilterShownInTheEditorsReadsBackAsItselfAndOutlivesANewSetOfColumns)
{
    // What the row makes from these inputs, shown again from the tree alone.
    row.setOperator(0, "<>");
    type(0, "abc");
    type(1, "5");
    row.setOperator(2, "=");
    type(2, "01.12.2026..05.12.2026");
    row.setOperator(3, "IS NULL");
    // KONTUR now has a typed 5 and two ticked values; both must come back, each in its own place.
    row.setTickedValues("KONTUR", {7, 9});
    const FilterCriteria made = row.criteria();
    const QString text = describe(made.root);
    const int before = changes;

    row.clear();
    // Shows the tree without emitting, so a caller can set a filter without being told of it as if
    // the user had changed it.
    row.setCriteria(made);
    EXPECT_EQ(changes, before + 1); // the clear alone: showing hands nothing over
    EXPECT_EQ(row.editor(0)->text(), "abc");
    EXPECT_EQ(row.operatorBox(0)->currentText(), "<>");
    EXPECT_EQ(row.editor(2)->text(), "01.12.2026..05.12.2026");
    EXPECT_EQ(row.operatorBox(3)->currentText(), "IS NULL");
    EXPECT_EQ(row.tickedValues("KONTUR"), (QVariantList{7, 9}));
    EXPECT_EQ(describe(row.criteria().root), text);
    EXPECT_FALSE(row.filterText().isEmpty()); // the filter box shows it

    // Columns moved: each value stays over its own column.
    row.setColumns({{"NOTE", FieldKind::WideString}, {"ICHAT", FieldKind::WideString},
                    {"KONTUR", FieldKind::Integer}, {"TARIH", FieldKind::DateTime}});
    EXPECT_EQ(row.editor(1)->text(), "abc");
    // NOTE moved from position 3 to 0 and took its operator along, though it has no text.
    EXPECT_EQ(row.operatorBox(0)->currentText(), "IS NULL");
    EXPECT_EQ(row.editor(3)->text(), "01.12.2026..05.12.2026");
    EXPECT_EQ(changes, before + 1);
}

TEST_F(FilterRowTest, TheSameFieldsAgainKeepTheirEditorsShowingTheFilterInUseWithTheNewKindsAndWidths)
{
    QStandardItemModel model(0, 4);
    QHeaderView header(Qt::Horizontal);
    header.setModel(&model);
    // Ties the widths of the editors to the sections of the header.
    row.followHeader(&header, 0);
    row.setApplyOnEnter(true);
    type(1, "5");
    emit row.editor(1)->returnPressed();
    type(0, "12"); // typed, not applied
    // A QPointer turns null when its object is deleted, so it can prove that the editor was kept.
    const QPointer<QLineEdit> first = row.editor(0);
    const int before = changes;
    {
        // As a grid's columns change: the widths are set with the header's signals blocked.
        const QSignalBlocker block(header);
        // With signals blocked the row hears nothing of the new width, so setColumns has to read
        // it from the header.
        header.resizeSection(1, 77);
    }

    // The kinds as the rows read tell them: ICHAT holds numbers.
    row.setColumns({{"ICHAT", FieldKind::Integer}, {"KONTUR", FieldKind::Integer},
                    {"TARIH", FieldKind::DateTime}, {"NOTE", FieldKind::WideString}});
    ASSERT_FALSE(first.isNull()); // not made anew
    EXPECT_EQ(row.editor(0), first.data());
    // Four editors for four columns: none was added beside the old ones.
    EXPECT_EQ(row.findChildren<QLineEdit*>().size(), 4);
    EXPECT_EQ(row.editor(0)->text(), ""); // as a new editor: only the filter in use is shown
    EXPECT_EQ(row.editor(1)->text(), "5");
    EXPECT_EQ(row.editor(1)->parentWidget()->width(), 77);
    EXPECT_EQ(changes, before);
    // "abc" fitted ICHAT as text. A hint now shows that the kept editor checks against the new
    // kind.
    type(0, "abc");
    emit row.editor(0)->returnPressed();
    EXPECT_FALSE(row.hint(0).isEmpty());
    EXPECT_EQ(changes, before);
}

TEST(FilterRowEditorsTest, AreMadeWhenTheRowIsShownAndShowTheFilterSetWhileHidden)
{
    QWidget list;
    // Owned by its parent, which deletes it at the end of the test.
    auto* row = new FilterRow(&list);
    row->hide(); // as a list opens
    row->setColumns({{"ICHAT", FieldKind::WideString}, {"KONTUR", FieldKind::Integer}});
    // Built by hand, not typed, since there are no editors yet to type into.
    FilterCriteria filter;
    filter.root.op = FilterListOperator::And;
    filter.root.items.push_back(FilterCriteriaItem::of(FilterCriterion{"ICHAT", "LIKE", false, QString("12%")}));
    filter.root.items.push_back(FilterCriteriaItem::of(FilterCriterion{"KONTUR", ">", false, qlonglong(5)}));
    row->setCriteria(filter);
    // Columns moved while hidden: each value goes over its own column.
    row->setColumns({{"KONTUR", FieldKind::Integer}, {"ICHAT", FieldKind::WideString}});
    EXPECT_TRUE(row->findChildren<QLineEdit*>().isEmpty());

    // The parent is never shown, so it is show() on the row itself that makes the editors, not its
    // appearance on the screen.
    row->show();
    ASSERT_EQ(row->findChildren<QLineEdit*>().size(), 2);
    EXPECT_EQ(row->operatorBox(0)->currentText(), ">");
    EXPECT_EQ(row->editor(0)->text(), "5");
    EXPECT_EQ(row->operatorBox(1)->currentText(), "LIKE");
    EXPECT_EQ(row->editor(1)->text(), "12%");
    // The filter was set with ICHAT first; read back, it follows the present order of the columns.
    EXPECT_EQ(describe(row->criteria().root), "KONTUR > qlonglong:5 & ICHAT LIKE QString:12%");
}

} // namespace
