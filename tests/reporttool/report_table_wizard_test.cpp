// The table wizard on a real local file: the tables it offers, ticking, ordering, sorting and
// the SELECT it writes, which runs on the same file.

#include "ReportToolFixture.h"

#include "reporttool/ReportTableWizard.h"
#include "reporttool/ui/TFReportingTableWizard.h"

#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>

namespace velmora::test {
namespace VELMORA_TEST_FILE {

// The fixture gives the wizard a CARI of three fields and two rows, and the tests work it through
// its own widgets: a table text is set, items of the field list are ticked, and the result is read
// from the chosen fields and the SELECT. Bora is inserted before Ayşe, so a sort by ADI has to
// change the order, and MUSTERI ADI has a blank, so it must be quoted.
class TableWizardTest : public ReportToolTest {
protected:
    void SetUp() override
    {
        // The schema's own CARI gives way to a small one of three fields.
        env.run({"DROP TABLE CARI", "CREATE TABLE CARI (KODU NVARCHAR(10), ADI NVARCHAR(30), [MUSTERI ADI] NVARCHAR(30))",
                 "INSERT INTO CARI (KODU, ADI, [MUSTERI ADI]) VALUES ('2', 'Bora', 'B')",
                 "INSERT INTO CARI (KODU, ADI, [MUSTERI ADI]) VALUES ('1', 'Ayşe', 'A')",
                 "CREATE TABLE FIYATLISTE (KODU NVARCHAR(10), FIYAT FLOAT)"});
    }
    // Sets the text of the box as typing would, without picking an entry, so a name that is not in
    // the list can be tried too.
    void choose(TFReportingTableWizard& w, const QString& table) { w.txtTables->setEditText(table); }
    static void tick(TFReportingTableWizard& w, const QString& name, bool on = true)
    {
        // The match is exact because a search for part of a name would find ADI in MUSTERI ADI as
        // well.
        const auto items = w.lstFields->findItems(name, Qt::MatchExactly);
        // A failed ASSERT leaves this helper but not the test that called it; it keeps front()
        // from being used on an empty list.
        ASSERT_EQ(items.size(), 1) << name.toStdString();
        items.front()->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
};

TEST(WizardTextTest, CommaTextQuotesOnlyNamesThatNeedIt)
{
    struct Case {
        QStringList names;
        QString text;
    };
    // A blank, a comma or a quote in a name brings quotes around it, and a quote inside is
    // doubled: X"Y becomes "X""Y". An empty list gives an empty text.
    const Case cases[] = {
        {{"KODU", "ADI"}, "KODU,ADI"},
        {{"MUSTERI ADI"}, "\"MUSTERI ADI\""},
        {{"A,B", "X\"Y"}, "\"A,B\",\"X\"\"Y\""},
        {{}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WizardCommaText(c.names), c.text) << c.names.join('|').toStdString();
}

TEST_F(TableWizardTest, OffersTheTablesAndTheFieldsOfTheChosenOne)
{
    TFReportingTableWizard w(&db);
    EXPECT_EQ(w.windowTitle(), "Tablo/View Seç");
    QStringList tables;
    for (int i = 0; i < w.txtTables->count(); ++i)
        tables.append(w.txtTables->itemText(i));
    EXPECT_TRUE(tables.contains("CARI"));
    EXPECT_TRUE(tables.contains("RT_REPORTS"));
    // SQLite keeps its own tables under the prefix sqlite_; they must not be offered to the user.
    for (const QString& t : tables)
        EXPECT_FALSE(t.startsWith("sqlite_", Qt::CaseInsensitive)) << t.toStdString();

    // A text that is no table chooses nothing.
    choose(w, "CARX");
    EXPECT_EQ(w.tableName(), "");
    EXPECT_EQ(w.lstFields->count(), 0);
    choose(w, "cari");
    // The name was typed in small letters and comes back in the spelling of the database.
    EXPECT_EQ(w.tableName(), "CARI");
    QStringList items;
    for (int i = 0; i < w.lstFields->count(); ++i)
        items.append(w.lstFields->item(i)->text());
    // The entry for all fields exists in the list box alone; repFieldList holds just the real
    // fields, in table order.
    EXPECT_EQ(items, QStringList({"* (Tümü)", "KODU", "ADI", "MUSTERI ADI"}));
    EXPECT_EQ(w.repFieldList, QStringList({"KODU", "ADI", "MUSTERI ADI"}));

    // "Yenile" finds a table made meanwhile and keeps the choice.
    env.run({"CREATE TABLE YENI (X INT)"});
    w.cxButton1->click();
    // findText gives -1 for a text it does not find, so 0 or more means the new table is offered.
    EXPECT_GE(w.txtTables->findText("YENI"), 0);
    EXPECT_EQ(w.tableName(), "CARI");
}

TEST_F(TableWizardTest, TickedFieldsAndASortGiveTheSelectThatRunsOnTheFile)
{
    TFReportingTableWizard w(&db);
    choose(w, "CARI");
    EXPECT_FALSE(w.cxButton2->isEnabled()); // no field yet
    tick(w, "KODU");
    tick(w, "ADI");
    EXPECT_TRUE(w.cxButton2->isEnabled());
    // ADI is also a chosen field here; the last test sorts by a field that is not.
    w.txtSort[0]->setCurrentText("ADI");
    const QString sql = w.BuildWizardSql();
    // The whole text is compared, including the bare carriage returns between the lines and the
    // blanks around the field list.
    EXPECT_EQ(sql, "SELECT TOP 100 PERCENT \r     KODU,ADI  \rFROM CARI\rORDER BY ADI");
    const QueryResult r = db.execute(sql);
    ASSERT_EQ(r.rows.size(), 2u);
    // Column 1 is ADI. Ayşe was inserted second, so finding it in the first row shows that the
    // sort took effect.
    EXPECT_EQ(r.rows[0].value(1).toString(), "Ayşe");

    // Unticking takes the field out; ticking again puts it at the end.
    tick(w, "KODU", false);
    // KODU was ticked first and stood before ADI. After this second tick it stands behind it,
    // because the chosen list keeps the order of ticking.
    tick(w, "KODU");
    EXPECT_EQ(w.chosenFields(), QStringList({"ADI", "KODU"}));
}

TEST_F(TableWizardTest, AllFieldsAreListedByNameAndTheirItemsDisabled)
{
    TFReportingTableWizard w(&db);
    choose(w, "CARI");
    // ADI is ticked on its own before all fields are, so that there is a single tick to fall back
    // on at the end of the test.
    tick(w, "ADI");
    tick(w, "* (Tümü)");
    // With all fields chosen the order is that of the table: KODU comes first although ADI was
    // ticked earlier.
    EXPECT_EQ(w.chosenFields(), QStringList({"KODU", "ADI", "MUSTERI ADI"}));
    const QString sql = w.BuildWizardSql();
    EXPECT_TRUE(sql.contains("KODU,ADI,\"MUSTERI ADI\"")) << sql.toStdString();
    // The fields are written out by name, so no star may reach the statement.
    EXPECT_FALSE(sql.contains('*'));
    EXPECT_EQ(db.execute(sql).rows.size(), 2u);
    // Starts at 1 to pass over the entry for all fields, which is unticked again further down.
    for (int i = 1; i < w.lstFields->count(); ++i)
        EXPECT_FALSE(w.lstFields->item(i)->flags() & Qt::ItemIsEnabled);
    w.lstVisibleFlds->setCurrentRow(1);
    // While all fields are chosen, a single one cannot be taken out of the list.
    EXPECT_FALSE(w.ARemove->isEnabled());

    // Unticking "* (Tümü)" keeps only the fields still ticked.
    tick(w, "* (Tümü)", false);
    EXPECT_EQ(w.chosenFields(), QStringList({"ADI"}));
    EXPECT_TRUE(w.lstFields->item(1)->flags() & Qt::ItemIsEnabled);
}

TEST_F(TableWizardTest, ChosenFieldsMoveAndAreRemoved)
{
    TFReportingTableWizard w(&db);
    choose(w, "CARI");
    tick(w, "KODU");
    tick(w, "ADI");
    tick(w, "MUSTERI ADI");
    w.lstVisibleFlds->setCurrentRow(0);
    EXPECT_FALSE(w.AUp->isEnabled());
    EXPECT_EQ(w.AUp->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Up));
    EXPECT_EQ(w.ADown->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Down));
    // KODU moves from row 0 to row 1 and the selection goes with it, so the next trigger moves the
    // same field on to row 2.
    w.ADown->trigger();
    EXPECT_EQ(w.chosenFields(), QStringList({"ADI", "KODU", "MUSTERI ADI"}));
    EXPECT_EQ(w.lstVisibleFlds->currentRow(), 1);
    w.ADown->trigger();
    EXPECT_FALSE(w.ADown->isEnabled()); // now last
    EXPECT_EQ(w.chosenFields(), QStringList({"ADI", "MUSTERI ADI", "KODU"}));
    // KODU is still the current row after two moves down, so this brings it back to the middle.
    w.AUp->trigger();
    EXPECT_EQ(w.chosenFields(), QStringList({"ADI", "KODU", "MUSTERI ADI"}));
    w.lstVisibleFlds->setCurrentRow(0);
    w.ARemove->trigger();
    EXPECT_EQ(w.chosenFields(), QStringList({"KODU", "MUSTERI ADI"}));
    // Removing a field from the chosen list also clears its tick, which keeps the two lists in
    // step.
    EXPECT_EQ(w.lstFields->findItems("ADI", Qt::MatchExactly).front()->checkState(), Qt::Unchecked);
}

TEST_F(TableWizardTest, ANewTableClearsOnlyTheSortFieldsItLacks)
{
    TFReportingTableWizard w(&db);
    choose(w, "CARI");
    tick(w, "ADI");
    w.txtSort[0]->setCurrentText("ADI");
    // KODU exists in both tables and ADI in CARI alone, so the change of table has to treat the
    // two sort boxes differently.
    w.txtSort[1]->setCurrentText("KODU");
    choose(w, "FIYATLISTE");
    EXPECT_EQ(w.txtSort[0]->currentText(), "");
    EXPECT_EQ(w.txtSort[1]->currentText(), "KODU");
    // The chosen fields go with the old table, even those the new one has too, and without fields
    // the button is disabled again.
    EXPECT_TRUE(w.chosenFields().isEmpty());
    EXPECT_FALSE(w.cxButton2->isEnabled());
    tick(w, "FIYAT");
    // The first sort box is empty and the second holds KODU: the ORDER BY skips the gap and starts
    // with KODU, with no stray comma. A sort field need not be among the selected ones.
    EXPECT_EQ(w.BuildWizardSql(), "SELECT TOP 100 PERCENT \r     FIYAT  \rFROM FIYATLISTE\rORDER BY KODU");
}

} // namespace
} // namespace velmora::test
