/*
 * Covers what a list hands out: workbook file names, copied text, the SQL view and the quiet state
 * while printing. The fixture opens a KART list of three rows in KODU order, and the tests pass it
 * to the output functions directly, without a form around it.
 */
#include "forms/stddev/ListOutputs.h"
#include "forms/stddev/PrintScope.h"

#include "core/data/TDDSet.h"
#include "core/util/ProgramFolders.h"
#include "platform/Errors.h"
#include "platform/grid/ui/GridView.h"
#include "support/FsdmTestEnvironment.h"

#include <QDir>
#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

class ListOutputsTest : public ::testing::Test {
protected:
    ListOutputsTest()
    {
        env.run({"CREATE TABLE KART (KODU NVARCHAR(10) PRIMARY KEY, ADI NVARCHAR(40))",
                 "INSERT INTO KART VALUES ('A1', 'Merkez')", "INSERT INTO KART VALUES ('B2', 'Şube')",
                 "INSERT INTO KART VALUES ('C3', 'Depo')"});
        env.db().open();
        list.eTableName = QStringLiteral("KART");
        list.eOrder = QStringLiteral("KODU");
        list.open();
    }
    // UserFolder is a global that one test fills, so it is emptied for the next.
    ~ListOutputsTest() override { UserFolder.clear(); }

    test::FsdmTestEnvironment env;
    // Holds a pointer to the environment's database, so it must be declared after env and is
    // destroyed before it.
    TDDSet list{&env.db()};
};

TEST_F(ListOutputsTest, WorkbookNamesTakeTheCaptionCutTheDateAndTheNumber)
{
    PrepareUserFolder(QStringLiteral("ali"));
    QDir(UserFolder).removeRecursively(); // made again when missing
    int number = 7;
    // The callback reads number by reference at each call, so one object can serve all the cases
    // below.
    const ListOutputs outputs(nullptr, [&] { return number; });
    // The caption is cut to 25 characters, and slash and backslash become underscores. Year, month
    // and day follow without leading zeros, and the number is set directly after the day: day 15
    // and number 7 end in 157.
    const struct {
        const char* caption;
        int number;
        const char* name;
    } cases[] = {
        {"Kartlar", 7, "Kartlar_2024_3_157.xlsx"},
        {"Gelir/Gider\\Özet", 0, "Gelir_Gider_Özet_2024_3_150.xlsx"},
        {"Çok Uzun Bir Liste Başlığı Burada Biter", 99, "Çok Uzun Bir Liste Başlığ_2024_3_1599.xlsx"},
    };
    for (const auto& c : cases) {
        number = c.number;
        EXPECT_EQ(outputs.excelFileName(QString::fromUtf8(c.caption)), UserFolder + QString::fromUtf8(c.name))
            << c.caption;
    }
    // The folder was removed above, so asking for a name must have made it again.
    EXPECT_TRUE(QDir(UserFolder).exists());
}

TEST_F(ListOutputsTest, CopiedTextIsEveryRowTheSelectionOrTheCurrentRow)
{
    GridView grid;
    grid.setDataSet(&list);
    // Makes B2 the current row, which tells it apart from the first row that opening would leave
    // current.
    list.setRecNo(2);
    const auto lines = [&](bool selectedOnly) {
        return ListOutputs::copyText(grid, selectedOnly).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    };
    // One heading line plus three rows. The split drops the empty part after a final line break.
    EXPECT_EQ(lines(false).size(), 1 + 3);
    const QStringList current = lines(true);
    ASSERT_EQ(current.size(), 1 + 1) << "the current row without a selection";
    EXPECT_TRUE(current.at(1).startsWith(QStringLiteral("B2"))) << current.at(1).toStdString();
    grid.selectAll();
    EXPECT_EQ(lines(true).size(), 1 + 3);
}

TEST_F(ListOutputsTest, TheSqlViewNamesEachStatementWithItsState)
{
    TDDSet detail{&env.db()};
    // Given a statement but never opened, so the view has to mark it as closed with (Kapalı).
    detail.setCommandText(QStringLiteral("SELECT * FROM KARTSATIR"));
    // Lines end in line feeds: a carriage return alone shows them as one long line in a box.
    const QString text = ListOutputs::sqlText(&list, &detail, nullptr, QStringLiteral("FKart"));
    EXPECT_FALSE(text.contains(u'\r')) << text.toStdString();
    const QStringList lines = text.split(u'\n');
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines.at(0), list.commandText());
    EXPECT_EQ(lines.at(1), "Detay : (Kapalı) SELECT * FROM KARTSATIR");
    EXPECT_TRUE(lines.at(2).startsWith(QStringLiteral("DB: ")));
    EXPECT_EQ(lines.at(3), "FormName FKart");
    // Without datasets the first line stays as an empty one, while the detail line is left out
    // altogether.
    EXPECT_EQ(ListOutputs::sqlText(nullptr, nullptr, nullptr, QString()), QStringLiteral("\nDB: \nFormName "));
}

TEST_F(ListOutputsTest, PrintingQuietensTheDataSetsAndRestoresThemOnEveryWayOut)
{
    TDDSet record{&env.db()};
    int scrolls = 0;
    list.events.afterScroll = [&](DataSet&) { ++scrolls; };
    try {
        // The extra sets contain a null, which is passed over, and the main list a second time,
        // which must not be disabled twice.
        const PrintScope scope(&list, {&record, nullptr, &list});
        EXPECT_TRUE(list.controlsDisabled());
        EXPECT_TRUE(record.controlsDisabled());
        list.next();
        EXPECT_EQ(scrolls, 0) << "the scroll handler is aside";
        // Leaves the block as a failing printer would, so the restoring has to happen in the
        // scope's destructor.
        throw AppError(QStringLiteral("yazıcı yok"));
    } catch (const AppError&) {
    }
    EXPECT_FALSE(list.controlsDisabled()) << "once, though named twice";
    EXPECT_FALSE(record.controlsDisabled());
    list.next();
    // The handler is back, and the move made inside the scope is not reported afterwards: the
    // count is 1, not 2.
    EXPECT_EQ(scrolls, 1);
}

} // namespace
} // namespace velmora
