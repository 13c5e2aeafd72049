/*
 * Exercises the two places where a form's look is kept: grid columns in an ini file below the
 * environment's folder, and size, window state and required fields in the form's FORMLAR row. The
 * ini half works on a layout object holding a relative file name; the other half is static and
 * finds its row by form name.
 */
#include "forms/stddev/ListFormLayout.h"

#include "platform/Errors.h"
#include "platform/IniFile.h"
#include "platform/grid/ui/GridView.h"
#include "support/FsdmTestEnvironment.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

class ListFormLayoutTest : public ::testing::Test {
protected:
    ListFormLayoutTest()
    {
        // The stored name is relative and uses backslashes, while path() spells the same file with
        // slashes under the environment's folder. The tests pass only if the layout resolves the
        // one to the other.
        layout.file = QStringLiteral("Tnm\\ADMIN\\FKart2.tnm");
        GridColumn code;
        code.fieldName = QStringLiteral("KODU");
        code.width = 120;
        grid.columns().push_back(code);
        grid.columnsChanged();
    }
    QString path() { return env.folder().path() + QStringLiteral("/Tnm/ADMIN/FKart2.tnm"); }

    // Declared first, so it is built before the layout and the grid and destroyed after them.
    test::FsdmTestEnvironment env;
    ListFormLayout layout;
    GridView grid;
};

TEST_F(ListFormLayoutTest, SaveWritesTheNamedGridsAndKeepsTheFilesOtherSections)
{
    ASSERT_TRUE(QDir().mkpath(env.folder().path() + QStringLiteral("/Tnm/ADMIN")));
    IniFile before(path());
    // A section for a grid that save() is not given. It must survive, so save() has to merge into
    // the existing file and not start a new one.
    before.writeString(QStringLiteral("DBD.ADI"), QStringLiteral("Width"), QStringLiteral("77"));
    ASSERT_TRUE(before.save());

    // Each column gets a section named grid, dot, field, here DBG.KODU. A null grid is passed over
    // and leaves no section behind.
    layout.save({{QStringLiteral("DBG"), &grid}, {QStringLiteral("RDBD"), nullptr}});
    IniFile after(path());
    ASSERT_TRUE(after.reload());
    EXPECT_EQ(after.readInteger(QStringLiteral("DBG.KODU"), QStringLiteral("Width"), 0), 120);
    EXPECT_EQ(after.readString(QStringLiteral("DBD.ADI"), QStringLiteral("Width")), "77");
    EXPECT_FALSE(after.sectionExists(QStringLiteral("RDBD")));

    layout.remove();
    EXPECT_FALSE(QFile::exists(path()));
    EXPECT_NO_THROW(layout.remove()) << "nothing to remove";
}

TEST_F(ListFormLayoutTest, AFolderThatCannotBeMadeIsAnErrorWithItsPath)
{
    // A file where the folder should be.
    ASSERT_TRUE(QDir().mkpath(env.folder().path() + QStringLiteral("/Tnm")));
    QFile blocker(env.folder().path() + QStringLiteral("/Tnm/ADMIN"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    try {
        // ADMIN exists as a plain file, so the folder cannot be created and save() has to throw
        // instead of losing the layout silently.
        layout.save({{QStringLiteral("DBG"), &grid}});
        FAIL() << "no error";
    } catch (const AppError& e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("ADMIN"))) << e.message().toStdString();
    }
}

TEST_F(ListFormLayoutTest, TheSettingsRowKeepsSizeStateAndRequiredFields)
{
    // No row gives an empty optional. A row with an unusable size gives a value holding an invalid
    // QSize, so callers can tell the two apart.
    EXPECT_FALSE(ListFormLayout::storedSize(QStringLiteral("FKART")).has_value()) << "no row";
    env.run({"INSERT INTO FORMLAR (FORMADI) VALUES ('FKART')"});
    // Of these states only 2 reads back as maximized. Each case overwrites the same row, and a
    // width of 0 discards the height of 480 too.
    const struct {
        int state;
        QSize size;
        bool maximized;
        QSize stored;
    } cases[] = {
        {0, QSize(640, 480), false, QSize(640, 480)},
        {2, QSize(640, 480), true, QSize(640, 480)},
        {1, QSize(0, 480), false, QSize()}, // a size without a width is none
    };
    for (const auto& c : cases) {
        ListFormLayout::saveSize(QStringLiteral("FKART"), c.state, c.size);
        const auto stored = ListFormLayout::storedSize(QStringLiteral("FKART"));
        ASSERT_TRUE(stored.has_value());
        EXPECT_EQ(stored->maximized, c.maximized) << c.state;
        EXPECT_EQ(stored->size, c.stored) << c.state;
    }

    // The apostrophe would end a plain SQL literal early, so this proves that the text is stored
    // unchanged, including its trailing comma.
    ListFormLayout::saveRequiredFields(QStringLiteral("FKART"), QStringLiteral("KODU,ADI'S,"));
    EXPECT_EQ(env.text("SELECT ZORUNLUALAN FROM FORMLAR WHERE FORMADI='FKART'"), "KODU,ADI'S,");

    // One detail row of the same form and one row of another form: the first must go with the
    // settings, the second must stay.
    env.run({"INSERT INTO FORMDETAY (FORMDETAYID, FORMADI) VALUES (1, 'FKART')",
             "INSERT INTO FORMLAR (FORMADI) VALUES ('FSTOK')"});
    // The name is given in different letter case than the stored FKART and must still match.
    ListFormLayout::deleteSettings(QStringLiteral("fKart"));
    EXPECT_EQ(env.count("SELECT COUNT(*) FROM FORMLAR WHERE FORMADI='FKART'"), 0);
    EXPECT_EQ(env.count("SELECT COUNT(*) FROM FORMDETAY"), 0);
    EXPECT_EQ(env.count("SELECT COUNT(*) FROM FORMLAR"), 1) << "another form's row stays";
}

} // namespace
} // namespace velmora
