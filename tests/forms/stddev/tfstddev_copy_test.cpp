// Copying to the clipboard from the standard list form's record and detail pages: every row
// of the page's grid goes, whatever is selected there, under the grid's captions, in the form
// a spreadsheet pastes.
#include "core/rights/FormGlobals.h"
#include "forms/stddev/ListGridView.h"
#include "platform/grid/ui/GridView.h"
#include "support/CardForms.h"
#include "support/FsdmTestEnvironment.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QTabWidget>
#include <QTableView>
#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

using test::FKartSatir;

class StdDevCopyTest : public ::testing::Test {
protected:
    StdDevCopyTest()
    {
        RightsActive = false;
        MdiMode = false;
        UserLevel = 7;
        env.run({"CREATE TABLE KART (KODU NVARCHAR(10) PRIMARY KEY, ADI NVARCHAR(40))",
                 "INSERT INTO KART VALUES ('A1', 'Merkez')", "INSERT INTO KART VALUES ('B2', 'Şube')",
                 "CREATE TABLE KARTSATIR (NO INTEGER PRIMARY KEY AUTOINCREMENT, KODU NVARCHAR(10), "
                 "ACIKLAMA NVARCHAR(40))",
                 "INSERT INTO KARTSATIR (KODU, ACIKLAMA) VALUES ('A1', 'düz')",
                 "INSERT INTO KARTSATIR (KODU, ACIKLAMA) VALUES ('A1', 'iki' || char(9) || 'parça')",
                 "INSERT INTO KARTSATIR (KODU, ACIKLAMA) VALUES ('A1', '5\" boru')",
                 "INSERT INTO KARTSATIR (KODU, ACIKLAMA) VALUES ('B2', 'başka kart')"});
        {
            FKartSatir made; // its settings row
        }
        env.run({"UPDATE FORMLAR SET DETAYTABLO='KARTSATIR', DETAYKEY='KODU', MASTERKEY='KODU' WHERE FORMADI='FKART'"});
        QGuiApplication::clipboard()->clear();
    }
    ~StdDevCopyTest() override
    {
        RightsActive = true;
        MdiMode = true;
        UserLevel = 0;
    }

    // The copied lines, each cell of the description column as it was copied.
    static QStringList copiedLines() { return QGuiApplication::clipboard()->text().split(QStringLiteral("\r\n")); }
    static void selectFirstRow(ListGridView* grid)
    {
        QTableView* table = grid->table();
        table->selectionModel()->select(table->model()->index(0, 0),
                                        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }

    test::FsdmTestEnvironment env;
};

TEST_F(StdDevCopyTest, RecordAndDetailPagesCopyEveryRowOfTheirGrid)
{
    FKartSatir form;
    form.show();
    form.tGrid->first(); // card A1
    // The record grid of this form shows every line; the detail grid the current card's.
    const struct {
        const char* page;
        int rows;
        std::function<ListGridView*()> open;
    } pages[] = {
        {"record", 4, [&] {
             form.RecordShow();
             EXPECT_EQ(form.PC->currentWidget(), form.TSR);
             return form.RDBD;
         }},
        {"detail", 3, [&] {
             form.action(QStringLiteral("ADetay"))->trigger();
             EXPECT_EQ(form.PC->currentWidget(), form.TSD);
             return form.DBD;
         }},
    };
    for (const auto& page : pages) {
        SCOPED_TRACE(page.page);
        ListGridView* grid = page.open();
        ASSERT_NE(grid, nullptr);
        selectFirstRow(grid); // a selection does not narrow the copy here
        form.ACopyClipExecute();
        const QStringList lines = copiedLines();
        ASSERT_EQ(lines.size(), page.rows + 2) << QGuiApplication::clipboard()->text().toStdString(); // captions, rows, end
        const QStringList captions = lines.at(0).split(QLatin1Char('\t'));
        const qsizetype description = captions.indexOf(QStringLiteral("ACIKLAMA"));
        ASSERT_GE(description, 0) << lines.at(0).toStdString();
        EXPECT_EQ(lines.at(1).split(QLatin1Char('\t')).value(description), QStringLiteral("düz"));
        // A cell holding a TAB or a double quote is quoted, its quotes doubled.
        EXPECT_TRUE(lines.at(2).contains(QStringLiteral("\"iki\tparça\""))) << lines.at(2).toStdString();
        EXPECT_TRUE(lines.at(3).contains(QStringLiteral("\"5\"\" boru\""))) << lines.at(3).toStdString();
        EXPECT_EQ(QGuiApplication::clipboard()->text().contains(QStringLiteral("başka kart")), page.rows == 4);
        EXPECT_TRUE(lines.last().isEmpty());
        form.PC->setCurrentWidget(form.TSG);
    }
}

} // namespace
} // namespace velmora
