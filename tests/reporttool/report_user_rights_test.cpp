// The report rights list over RT_USERRIGHTS of a real local file, opened for one report or
// for none, and from the filter frame's rights button.

#include "ReportToolFixture.h"

#include "core/data/TDDSet.h"
#include "core/datamodule/TFSDM.h"
#include "forms/stddev/ListGridView.h"
#include "platform/grid/ui/GridView.h"
#include "core/rights/FormGlobals.h"
#include "reporttool/ui/TFReportUserRights.h"
#include "reporttool/ui/TfrmFilter.h"
#include "support/UiTestSupport.h"

#include <QAction>
#include <QComboBox>
#include <QTableView>
#include <QToolButton>

namespace velmora::test {
namespace VELMORA_TEST_FILE {

// Opens the rights form for a report given by a filter text, triggers its command and compares the
// rows of RT_USERRIGHTS before and after. The filter has to be set before show(), which reads the
// list. The data holds two groups (YGRUBU 1), one plain user (YGRUBU 0) and a right on report 7
// that must survive everything done for report 12. The last test takes the whole path, from the
// filter frame's button through the modal form to the stored rows.
class ReportUserRightsTest : public ReportToolTest {
protected:
    void SetUp() override
    {
        // Both are globals, so they are set before each test whatever an earlier one left in them.
        RightsActive = false;
        MdiMode = false;
        env.run({"INSERT INTO [USER] (KODU,ADI,YGRUBU) VALUES ('G1','Ön Büro',1)",
                 "INSERT INTO [USER] (KODU,ADI,YGRUBU) VALUES ('G2','Muhasebe',1)",
                 "INSERT INTO [USER] (KODU,ADI,YGRUBU) VALUES ('AYSE','Ayşe Kaya',0)",
                 "INSERT INTO RT_REPORTS (REPORTID,TITLE,GUID) VALUES (12,'Satışlar','{00000000-0000-0000-0000-000000000012}')",
                 "INSERT INTO RT_REPORTS (REPORTID,TITLE,GUID) VALUES (7,'Diğer','{00000000-0000-0000-0000-000000000007}')",
                 "INSERT INTO RT_USERRIGHTS (USERCODE,RIGHTS,REPORTID) VALUES ('G1',0,7)"});
        InstallReportToolForms();
    }
    QString rows()
    {
        // Each row reads code, right, report: "G1,0,7" is the seeded one. The inner sort puts
        // report 7 before report 12.
        return env.text("SELECT GROUP_CONCAT(R, ' ') FROM (SELECT USERCODE||','||RIGHTS||','||REPORTID AS R "
                        "FROM RT_USERRIGHTS ORDER BY REPORTID, USERCODE)");
    }
};

TEST_F(ReportUserRightsTest, OpenedForAReportItListsItsRowsAndAddsEachGroupOnce)
{
    TFReportUserRights form;
    EXPECT_EQ(form.windowTitle(), "Rapor Yetkileri");
    form.setEFilter(QStringLiteral("REPORTID=012"));
    form.show();
    ASSERT_TRUE(form.tGrid->isActive());
    EXPECT_EQ(form.reportId(), 12);
    EXPECT_EQ(form.tGrid->recordCount(), 0);
    QStringList columns;
    // Visible columns are listed as field=caption and hidden ones by field name alone, so one
    // comparison covers order, captions and visibility.
    for (const GridColumn& column : form.DBG->gridView()->columns())
        columns << column.fieldName + (column.visible ? u'=' + column.caption : QString());
    EXPECT_EQ(columns, QStringList({"RT_USERRIGHTSID", "USERCODE=Kullanıcı Grubu", "USERGNAME=Kullanıcı Grup Adı",
                                    "RAPORADI=Rapor Adı", "RIGHTS=Raporu Görsün", "REPORTID"}));
    ASSERT_TRUE(form.dxBarButton1->isEnabled());

    form.dxBarButton1->trigger();
    // Each group gets a row with right 1 for report 12; the plain user gets none. A second click
    // finds both groups present and adds nothing.
    EXPECT_EQ(rows(), "G1,0,7 G1,1,12 G2,1,12");
    ASSERT_EQ(form.tGrid->recordCount(), 2) << "the list is read again";
    EXPECT_EQ(form.tGrid->fieldByName(QStringLiteral("RAPORADI")).asString(), "Satışlar");
    EXPECT_EQ(form.tGrid->fieldByName(QStringLiteral("USERGNAME")).asString(), "Ön Büro");

    form.dxBarButton1->trigger();
    EXPECT_EQ(rows(), "G1,0,7 G1,1,12 G2,1,12");
}

TEST_F(ReportUserRightsTest, OpenedWithoutAReportTheCommandIsOffEvenAfterAReport)
{
    {
        TFReportUserRights first;
        first.setEFilter(QStringLiteral("REPORTID=012"));
        first.show();
        EXPECT_TRUE(first.dxBarButton1->isEnabled());
    }
    TFReportUserRights form;
    form.show();
    EXPECT_EQ(form.reportId(), 0);
    EXPECT_FALSE(form.dxBarButton1->isEnabled());
    // A disabled action ignores trigger(), so the handler is called directly: with report id 0 it
    // must write nothing.
    form.dxBarButton1Click();
    EXPECT_EQ(rows(), "G1,0,7");
}

TEST_F(ReportUserRightsTest, TheGroupNameListOffersOnlyGroupsWhileItIsOpen)
{
    TFReportUserRights form;
    form.setEFilter(QStringLiteral("REPORTID=012"));
    form.show();
    // The list starts empty, and the cell editor below needs a row to sit in.
    form.dxBarButton1->trigger();
    int column = -1;
    for (int c = 0; c < form.DBG->columnCount(); ++c) {
        if (form.DBG->columnFieldName(c) == QLatin1String("USERGNAME"))
            column = c;
    }
    ASSERT_GE(column, 0);
    QTableView* table = form.DBG->table();
    const QModelIndex cell = table->model()->index(0, column);
    QAbstractItemDelegate* delegate = table->itemDelegateForColumn(column);
    ASSERT_NE(delegate, nullptr);
    QWidget* editor = delegate->createEditor(table->viewport(), {}, cell);
    auto* combo = qobject_cast<QComboBox*>(editor);
    ASSERT_NE(combo, nullptr);
    QStringList names;
    for (int i = 0; i < combo->count(); ++i)
        names << combo->itemText(i);
    EXPECT_FALSE(names.contains(QStringLiteral("Ayşe Kaya"))) << names.join(u',').toStdString();
    EXPECT_TRUE(names.contains(QStringLiteral("Muhasebe")));
    delegate->destroyEditor(editor, cell);
    // The user table is shared through fsdm(), so the group filter has to be gone once the editor
    // closes, with all three users back.
    EXPECT_FALSE(env.fsdm().tUser.isFiltered());
    EXPECT_EQ(env.fsdm().tUser.recordCount(), 3);
}

TEST_F(ReportUserRightsTest, TheReportIdIsReadOnlyFromAReportFilter)
{
    const struct {
        const char* filter;
        // The id is what follows "REPORTID=0", and it must be digits: "REPORTID=012" gives 12,
        // while "REPORTID=12" lacks the zero and gives 0, as does text with anything else after
        // it.
        int id;
    } cases[] = {{"REPORTID=012", 12}, {"REPORTID=07", 7}, {"REPORTID=0", 0}, {"", 0},
                 {"REPORTID=0 OR 1=1", 0}, {"REPORTID=12", 0}, {"REPORTID=0x", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(TFReportUserRights::ReportIdOfFilter(QLatin1String(c.filter)), c.id) << c.filter;
}

TEST_F(ReportUserRightsTest, TheFramesRightsButtonOpensTheListOfItsReport)
{
    auto report = newReport(QStringLiteral("SELECT KODU FROM [USER]"));
    report->SetReportCaption(QStringLiteral("Kullanıcılar"));
    report->SaveReport();
    // The id is given on saving, so it is read back from the table.
    const int id = env.count(QStringLiteral("SELECT REPORTID FROM RT_REPORTS WHERE TITLE='Kullanıcılar'"));
    ASSERT_GT(id, 0);
    TfrmFilter frame;
    frame.PrepareFilter(report.get());
    // The second function opens the form and blocks in its modal loop; the first runs meanwhile,
    // and its done(2) lets the click return.
    whileModal(
        [&](QWidget& shown) {
            auto* form = qobject_cast<TFReportUserRights*>(&shown);
            ASSERT_NE(form, nullptr);
            EXPECT_EQ(form->eFilter(), QStringLiteral("REPORTID=0") + QString::number(id));
            EXPECT_EQ(form->reportId(), id);
            form->dxBarButton1->trigger();
            form->done(2);
        },
        [&] { frame.SpeedButton1->click(); });
    // One new row for each of the two groups.
    EXPECT_EQ(env.count(QStringLiteral("SELECT COUNT(*) FROM RT_USERRIGHTS WHERE REPORTID=%1").arg(id)), 2);
}

} // namespace
} // namespace velmora::test
