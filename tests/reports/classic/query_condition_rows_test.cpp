// The classic report query form's condition rows on their own, over a report read from a real
// local database file's program folder: the rows made and read, the branch preset, and the
// stepping of values.

#include "core/data/TDDSet.h"
#include "core/datamodule/TFSDM.h"
#include "reports/ReportContext.h"
#include "reports/classic/ClassicReportQuery.h"
#include "reports/classic/ui/QueryConditionRows.h"
#include "reports/text/TextLinesFile.h"
#include "support/FsdmTestEnvironment.h"
#include "support/ReportTestSupport.h"

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace velmora::test {
namespace VELMORA_TEST_FILE {

// Tests the condition rows without the query form around them, with a plain widget as their
// parent. The fixture creates a small URUN table, saves a report file over it, reads that report
// into the query and then builds the rows. A test fills the field boxes, sets controls, and then
// reads the rows back, presets the branch or sends keys. ReportContext is shared state, so it is
// reset before and after each test.
class QueryConditionRowsTest : public ::testing::Test {
protected:
    QueryConditionRowsTest()
    {
        ReportContext::reset();
        // 5 March 2024 is a Tuesday; stepping an empty date starts from this day.
        env.clock().setNow(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
        env.run({QStringLiteral("CREATE TABLE URUN (KODU NVARCHAR(10), ADI NVARCHAR(30), SUBEID INT, TARIH DATETIME)"),
                 QStringLiteral("INSERT INTO URUN VALUES ('A', 'Armut', 1, '2024-03-01 00:00:00')"),
                 QStringLiteral("INSERT INTO URUN VALUES ('B', 'Biber', 1, '2024-03-02 00:00:00')")});
        QDir().mkpath(env.folder().filePath(QStringLiteral("RPR")));
        // EXPECT, because ASSERT cannot be used in a constructor.
        EXPECT_TRUE(TextLinesFile::save(env.folder().filePath(QStringLiteral("RPR/URUN.RPR")),
                                        {QStringLiteral("SELECT KODU, ADI, SUBEID, TARIH FROM URUN WHERE 1=1"),
                                         QStringLiteral(" 0 "), QStringLiteral("      Urunler"),
                                         QStringLiteral("{[KODU] [ADI        ] [SUBEID] [TARIH:D  ]}")}));
        query.read(QStringLiteral("URUN.RPR"));
        rows.build(page, page);
    }
    ~QueryConditionRowsTest() override { ReportContext::reset(); }

    FsdmTestEnvironment env;
    FakeReportServices services;
    // Members are built in the order declared: the data set comes after env, then the query that
    // uses it, then the rows that use the query. They are destroyed in reverse.
    TDDSet result{&FSDM->DB};
    ClassicReportQuery query{services, ReportContext::current(), result};
    QWidget page;
    QueryConditionControls c;
    QueryConditionRows rows{c, query, services};
};

// The spelling of the component names is checked exactly, including the small d in Edeger1s that
// Edeger2s does not share.
TEST_F(QueryConditionRowsTest, SevenRowsNamedAsTheFormsComponentsAreReadAsConditions)
{
    EXPECT_EQ(c.EDegerS[1]->objectName(), QStringLiteral("Edeger1s"));
    EXPECT_EQ(c.EDegerS[2]->objectName(), QStringLiteral("EDeger2s"));
    EXPECT_EQ(c.TableCB[6]->objectName(), QStringLiteral("TableCB6"));
    rows.fillFieldBoxes({QString(), QStringLiteral("KODU"), QStringLiteral("ADI")});
    c.TableCB[2]->setCurrentText(QStringLiteral("ADI"));
    c.EDeger[2]->setText(QStringLiteral("B"));
    // The copy button takes the first value over as the last, so the row asks for "B" to "B".
    c.BtnCopy[2]->click();
    const QList<ReportConditionRow> read = rows.rows();
    // Rows without a field are returned too, so a position in the list is the row's number. ASSERT
    // protects the indexed reads below.
    ASSERT_EQ(read.size(), QueryConditionControls::RowCount);
    EXPECT_EQ(read.at(2).field, QStringLiteral("ADI"));
    EXPECT_EQ(read.at(2).first, QStringLiteral("B"));
    EXPECT_EQ(read.at(2).last, QStringLiteral("B"));
    EXPECT_TRUE(read.at(0).field.isEmpty());
    bool last = false;
    // rowOf also tells which value box was given: true for the last value, false for the first. A
    // field box belongs to no value and gives -1.
    EXPECT_EQ(rows.rowOf(c.EDegerS[4], &last), 4);
    EXPECT_TRUE(last);
    EXPECT_EQ(rows.rowOf(c.EDeger[4], &last), 4);
    EXPECT_FALSE(last);
    EXPECT_EQ(rows.rowOf(c.TableCB[4], &last), -1);
}

// The branch goes into row 0 as SUBEID, and its last-value box is locked. A second preset with the
// same branch must not take row 1, which therefore stays enabled.
TEST_F(QueryConditionRowsTest, TheBranchIsFixedOnceIntoTheFirstFreeRow)
{
    rows.presetBranch(QString()); // no branch: nothing
    EXPECT_TRUE(c.TableCB[0]->isEnabled());
    rows.presetBranch(QStringLiteral("3"));
    EXPECT_EQ(c.TableCB[0]->currentText(), QStringLiteral("SUBEID"));
    EXPECT_EQ(c.EDeger[0]->text(), QStringLiteral("3"));
    EXPECT_FALSE(c.EDegerS[0]->isEnabled());
    rows.presetBranch(QStringLiteral("3"));
    EXPECT_TRUE(c.TableCB[1]->isEnabled());
    // A fixed row keeps its field when the boxes are filled.
    rows.fillFieldBoxes({QString(), QStringLiteral("KODU")});
    EXPECT_EQ(c.TableCB[0]->currentText(), QStringLiteral("SUBEID"));
    // The two entries are the empty one and KODU. Row 0 keeps SUBEID although the new list does
    // not contain it.
    EXPECT_EQ(c.TableCB[1]->count(), 2);
}

// On a date field Up goes one day back; on another field Down moves to the next value found in the
// report's rows. The description beside the box has to follow each step.
TEST_F(QueryConditionRowsTest, UpAndDownStepADateByADayAndAValueToItsNeighbour)
{
    rows.fillFieldBoxes({QString(), QStringLiteral("KODU"), QStringLiteral("TARIH")});
    c.TableCB[0]->setCurrentText(QStringLiteral("TARIH"));
    rows.keyDown(c.EDeger[0], Qt::Key_Up); // empty: from the clock's day
    EXPECT_EQ(c.EDeger[0]->text(), QStringLiteral("04.03.2024"));
    EXPECT_EQ(c.EDegerAdi[0]->text(), QStringLiteral("04.03.2024 Pazartesi"));
    // A cursor key leaves the value as it is, so its description stays. The letter key below
    // clears it, since the description would no longer fit the value.
    rows.keyDown(c.EDeger[0], Qt::Key_Left);
    EXPECT_FALSE(c.EDegerAdi[0]->text().isEmpty());
    rows.keyDown(c.EDeger[0], Qt::Key_X);
    EXPECT_TRUE(c.EDegerAdi[0]->text().isEmpty());

    c.TableCB[1]->setCurrentText(QStringLiteral("KODU"));
    c.EDegerS[1]->setText(QStringLiteral("A"));
    rows.keyDown(c.EDegerS[1], Qt::Key_Down);
    EXPECT_EQ(c.EDegerS[1]->text(), QStringLiteral("B"));
    // The description of a KODU value is the ADI of the same row.
    EXPECT_EQ(c.EDegerSAdi[1]->text(), QStringLiteral("Biber"));
    rows.keyDown(c.EDegerS[1], Qt::Key_Down); // past the last: stays
    EXPECT_EQ(c.EDegerS[1]->text(), QStringLiteral("B"));
    c.TableCB[2]->setCurrentText(QString());
    c.EDeger[2]->setText(QStringLiteral("x"));
    rows.keyDown(c.EDeger[2], Qt::Key_Down); // no field: nothing
    EXPECT_EQ(c.EDeger[2]->text(), QStringLiteral("x"));
}

// The statement yields C and B, in that order. Up goes to the smaller value, so C becomes B
// although B comes later in the statement's order. A is smaller still but lies outside the TOP 2.
TEST_F(QueryConditionRowsTest, SteppingWalksOnlyTheRowsOfATopStatementInItsOwnOrder)
{
    // With a third row in the table, TOP 2 really leaves one out.
    env.run({QStringLiteral("INSERT INTO URUN VALUES ('C', 'Ceviz', 1, '2024-03-03 00:00:00')")});
    ASSERT_TRUE(TextLinesFile::save(env.folder().filePath(QStringLiteral("RPR/SONIKI.RPR")),
                                    {QStringLiteral("SELECT TOP 2 KODU, ADI FROM URUN ORDER BY KODU DESC"),
                                     QStringLiteral(" 0 "), QStringLiteral("      Son iki"),
                                     QStringLiteral("{[KODU] [ADI        ]}")}));
    query.read(QStringLiteral("SONIKI.RPR"));
    rows.fillFieldBoxes({QString(), QStringLiteral("KODU"), QStringLiteral("ADI")});
    c.TableCB[1]->setCurrentText(QStringLiteral("KODU"));
    c.EDegerS[1]->setText(QStringLiteral("C"));
    rows.keyDown(c.EDegerS[1], Qt::Key_Up);
    EXPECT_EQ(c.EDegerS[1]->text(), QStringLiteral("B"));
    rows.keyDown(c.EDegerS[1], Qt::Key_Up); // A is not one of the report's two rows
    EXPECT_EQ(c.EDegerS[1]->text(), QStringLiteral("B"));
}

} // namespace
} // namespace velmora::test
