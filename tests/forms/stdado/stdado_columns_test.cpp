/*
 * Checks how the fields of a list's dataset become a table of box fields, and how the values of a
 * tab field become tab titles. The table is keyed by upper-case name and carries the lookup
 * relation along, so later users need not go back to the dataset.
 */
#include "forms/stdado/StdAdoColumns.h"

#include "core/data/TDDSet.h"
#include "support/StdAdoFixture.h"

#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

using StdAdoColumnsTest = test::StdAdoFixture;

TEST_F(StdAdoColumnsTest, FieldsAreKnownByUpperCaseNameWithTheirLookup)
{
    // Only its table name is needed, which must come out as lookupTable; the dataset is never
    // opened.
    TDDSet rooms(&env.db());
    rooms.eTableName = "ICHAT";
    TDDSet list(&env.db());
    list.addField("Tarih", FieldKind::DateTime);
    list.addField("FIYAT", FieldKind::Float);
    DataField& room = list.addField("ODA", FieldKind::WideString, 30, FieldRole::Lookup);
    room.lookupDataSet = &rooms;
    // The list's ICHAT is sought in KODU of the other table, and YERI is the value shown.
    room.keyFields = "ICHAT";
    room.lookupKeyFields = "KODU";
    room.lookupResultField = "YERI";
    list.addField("HESAP", FieldKind::Float, 0, FieldRole::Calculated);

    const QHash<QString, BoxField> fields = StdAdoColumns::fieldsOf(list);
    ASSERT_EQ(fields.size(), 4);
    // The key is upper case, but the name inside keeps the field's own spelling.
    EXPECT_EQ(fields.value("TARIH").name, "Tarih");
    EXPECT_EQ(fields.value("TARIH").kind, FieldKind::DateTime);
    EXPECT_EQ(fields.value("HESAP").role, FieldRole::Calculated);
    const BoxField lookup = fields.value("ODA");
    EXPECT_EQ(lookup.role, FieldRole::Lookup);
    EXPECT_EQ(lookup.keyFields, "ICHAT");
    EXPECT_EQ(lookup.lookupKeyFields, "KODU");
    EXPECT_EQ(lookup.lookupResultField, "YERI");
    EXPECT_EQ(lookup.lookupTable, "ICHAT");
    EXPECT_TRUE(fields.value("FIYAT").lookupTable.isEmpty());
}

TEST(StdAdoColumnsTabs, TitlesStartWithAllAndNumberTheValues)
{
    // The tab for all rows takes number 0, so the value at index 0 gets 1 and the value "1" at
    // index 1 becomes "&2 1". The ampersand makes the digit the tab's shortcut.
    const struct {
        QStringList values;
        QStringList titles;
    } cases[] = {
        {{}, {"&0 HEPSI"}},
        {{"0:: aktarılmadı", "1"}, {"&0 HEPSI", "&1 0:: aktarılmadı", "&2 1"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StdAdoColumns::tabTitles(c.values), c.titles);
}

} // namespace
} // namespace velmora
