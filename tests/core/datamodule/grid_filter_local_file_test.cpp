/*
 * Seeds a test database with extensions and calls, then opens the call list once per filter and
 * compares the row count with the expected one. A callback describes each field by name,
 * GridFilterText combines those descriptions with the criteria into a condition, and TDDSet takes
 * it through eFilterUser before it is opened. Counting rows shows that the database accepts the
 * text and gives it the intended meaning.
 */
#include "core/data/TDDSet.h"
#include "core/datamodule/GridFilterSql.h"
#include "support/FilterCriteriaBuild.h"
#include "support/FsdmTestEnvironment.h"

#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

using test::single;

// The WHERE texts run on the local file through the list dataset's own SELECT and pick the
// rows they say.
TEST(GridFilterOnLocalFile, ConditionsSelectTheRowsTheyName)
{
    test::FsdmTestEnvironment env;
    // The values sit on the edges of the cases: two times share 12:30 but differ in seconds, one
    // price equals the compared 12.5, one date falls in April, and the doubled quote stores O'B.
    env.run({"INSERT INTO ICHAT (KODU, YERI) VALUES ('101', 'ODA 1')",
             "INSERT INTO ICHAT (KODU, YERI) VALUES ('201', 'ODA 2')",
             "INSERT INTO SANTRAL (TARIH, SAAT, ICHAT, FIYAT, AKTARILDI) VALUES "
             "('2024-03-12 00:00:00', '1899-12-30 12:30:15', '101', 12.5, 1)",
             "INSERT INTO SANTRAL (TARIH, SAAT, ICHAT, FIYAT, AKTARILDI) VALUES "
             "('2024-03-12 00:00:00', '1899-12-30 09:05:00', '102', 20, 0)",
             "INSERT INTO SANTRAL (TARIH, SAAT, ICHAT, FIYAT, AKTARILDI) VALUES "
             "('2024-03-14 00:00:00', '1899-12-30 12:30:59', '201', 3.75, 0)",
             "INSERT INTO SANTRAL (TARIH, SAAT, ICHAT, FIYAT, AKTARILDI) VALUES "
             "('2024-04-01 00:00:00', '1899-12-30 23:00:00', 'O''B', 0, 1)"});
    env.db().open();

    GridFilterContext context;
    context.field = [](const QString& name) {
        FilterFieldInfo info;
        info.name = name;
        if (name == QLatin1String("TARIH"))
            info.kind = FieldKind::DateTime;
        else if (name == QLatin1String("SAAT")) {
            // TARIH has the same kind; the display format alone marks this field as a time of day.
            info.kind = FieldKind::DateTime;
            info.displayFormat = QStringLiteral("HH:MM");
        } else if (name == QLatin1String("FIYAT"))
            info.kind = FieldKind::Float;
        else if (name == QLatin1String("AKTARILDI"))
            info.kind = FieldKind::Boolean;
        else if (name == QLatin1String("ODA")) {
            // ODA is no column of SANTRAL. "ODA 2" is looked up in YERI, gives KODU 201, and so
            // finds the one call whose ICHAT is 201.
            info.lookup = true;
            info.keyFields = QStringLiteral("ICHAT");
            info.lookupKeyFields = QStringLiteral("KODU");
            info.lookupTable = QStringLiteral("ICHAT");
            info.lookupResultField = QStringLiteral("YERI");
        }
        return info;
    };

    struct Case {
        const char* what;
        FilterCriteria criteria;
        int rows;
    };
    const Case cases[] = {
        {"prefix", single("ICHAT", "=", QString("10")), 2},
        {"quote", single("ICHAT", "=", QString("O'B")), 1},
        {"not equal", single("ICHAT", "<>", QString("101")), 3},
        {"time of day", single("SAAT", "=", QTime(12, 30)), 2},
        {"day", single("TARIH", "=", QDate(2024, 3, 12)), 2},
        {"range", single("TARIH", "BETWEEN", QVariantList{QDate(2024, 3, 1), QDate(2024, 3, 31)}), 3},
        {"true", single("AKTARILDI", "=", true), 2},
        {"false", single("AKTARILDI", "=", false), 2},
        {"float", single("FIYAT", ">", QString("12,5")), 1},
        {"lookup", single("ODA", "=", QString("ODA 2")), 1},
    };
    for (const Case& c : cases) {
        // A new dataset for each case keeps the previous filter and open rows out of the count.
        TDDSet list(&env.db());
        list.eTableName = QStringLiteral("SANTRAL");
        list.eFilterUser = GridFilterText(c.criteria, context);
        list.open();
        EXPECT_EQ(list.recordCount(), c.rows) << c.what << ": " << list.eFilterUser.toStdString();
    }
}

} // namespace
} // namespace velmora
