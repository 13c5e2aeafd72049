// A dataset's statements: named parameters bound from the values set, else the master's
// field of the name, else NULL; the errors of a dataset that cannot run its command.

#include "support/SqliteTestDatabase.h"

#include "platform/Errors.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetCommand.h"

#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

// One statement covers each source of a value. The detail dataset has no connection and is never
// opened: working out the bound text and values needs only its parameters and its master.
TEST(DataSetCommandTest, AParameterTakesItsValueElseTheMastersFieldElseNull)
{
    test::SqliteTestDatabase base;
    base.run({"CREATE TABLE ODA (ODAID INT, KAT INT)", "INSERT INTO ODA VALUES (7, 2)"});
    DataSet master;
    master.setConnection(&base.db());
    master.setCommandText(QStringLiteral("SELECT * FROM ODA"));
    DataSet detail;
    detail.setMaster(&master);
    DataSetCommand command(detail);
    // The quoted ':NOT' is text and must stay as it is. The ? already there takes its value from
    // the list passed to bound, after those of the three names before it.
    const QString sql = QStringLiteral("SELECT :odaid, :KAT, :YOK, ':NOT' WHERE 1 = ?");
    const struct {
        const char* name;
        bool masterOpen;
        QVariantList params; // ODAID set when not null
        QVariantList bound;
    } cases[] = {
        {"from the master", true, {QVariant()}, {7, 2, QVariant(), 1}},
        {"a value set wins", true, {5}, {5, 2, QVariant(), 1}},
        {"a closed master gives nothing", false, {QVariant()}, {QVariant(), QVariant(), QVariant(), 1}},
    };
    for (const auto& c : cases) {
        c.masterOpen ? master.open() : master.close();
        // Without this the 5 set by the second case would still win in the third, where NULL is
        // expected.
        command.clearParams();
        // A null here means that the parameter is not set at all, so that the search goes on to
        // the master.
        if (!c.params.front().isNull())
            command.setParam(QStringLiteral("OdaId"), c.params.front());
        const auto [positional, values] = command.bound(sql, {1});
        EXPECT_EQ(positional, QStringLiteral("SELECT ?, ?, ?, ':NOT' WHERE 1 = ?")) << c.name;
        EXPECT_EQ(values, c.bound) << c.name;
    }
    command.setParam(QStringLiteral("OdaId"), 5);
    EXPECT_EQ(command.param(QStringLiteral("odaid")), QVariant(5)) << "names are case-insensitive";
}

TEST(DataSetCommandTest, ACommandThatCannotRunSaysWhy)
{
    test::SqliteTestDatabase base;
    DataSet set;
    set.setName(QStringLiteral("tListe"));
    DataSetCommand command(set);
    // Gives the message of the error, or an empty string when the command ran.
    const auto errorOf = [&] {
        try {
            command.runCommandText();
        } catch (const AppError& e) {
            return e.message();
        }
        return QString();
    };
    // Neither connection nor text is set yet, so this also fixes the order of the checks: the
    // connection comes first.
    EXPECT_EQ(errorOf(), QStringLiteral("tListe: Veri kümesinin bağlantısı yok."));
    set.setConnection(&base.db());
    // Text of blanks alone counts as empty.
    set.setCommandText(QStringLiteral("  "));
    EXPECT_EQ(errorOf(), QStringLiteral("tListe: Komut metni boş."));
    set.setCommandText(QStringLiteral("SELECT 1 AS BIR"));
    EXPECT_EQ(command.runCommandText().rows.size(), 1u);
}

} // namespace
} // namespace velmora
