// What fields read and write: the current row, the buffer of an edit or insert, the row the
// filter judges or the calculation fills; which fields take a value in which state.

#include "support/SqliteTestDatabase.h"

#include "platform/Errors.h"
#include "platform/dataset/DataSet.h"

#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

// Each test starts with rooms open in browse on room 1 ('S', 100). Fields are numbered in the
// order they are added, so in rowValue field 1 is TIPKOD and field 4 is KDVLI.
class FieldBufferTest : public ::testing::Test {
protected:
    FieldBufferTest()
    {
        base.run({"CREATE TABLE ODA (NO INT PRIMARY KEY, TIPKOD NVARCHAR(2), FIYAT FLOAT)",
                  "INSERT INTO ODA VALUES (1, 'S', 100), (2, 'D', 150), (3, 'S', 120)",
                  "CREATE TABLE TIP (KOD NVARCHAR(2), ADI NVARCHAR(20))",
                  "INSERT INTO TIP VALUES ('S', 'Tek'), ('D', 'Çift')"});
        // TIP is opened before rooms so that its rows are there when a room's lookup is resolved.
        types.setConnection(&base.db());
        types.setCommandText(QStringLiteral("SELECT * FROM TIP"));
        types.open();
        rooms.setConnection(&base.db());
        rooms.setUpdateTableName(QStringLiteral("ODA"));
        rooms.setCommandText(QStringLiteral("SELECT * FROM ODA ORDER BY NO"));
        rooms.addField(QStringLiteral("NO"), FieldKind::Integer);
        rooms.addField(QStringLiteral("TIPKOD"), FieldKind::WideString, 2);
        rooms.addField(QStringLiteral("FIYAT"), FieldKind::Float);
        // TIPADI is no column of ODA: the room's TIPKOD is matched against KOD in types and the
        // ADI found there is the value, so 'D' gives "Çift".
        DataField& type = rooms.addField(QStringLiteral("TIPADI"), FieldKind::WideString, 20, FieldRole::Lookup);
        type.lookupDataSet = &types;
        type.keyFields = QStringLiteral("TIPKOD");
        type.lookupKeyFields = QStringLiteral("KOD");
        type.lookupResultField = QStringLiteral("ADI");
        rooms.addField(QStringLiteral("KDVLI"), FieldKind::Float, 0, FieldRole::Calculated);
        // The handler leaves NOT alone, so a value that a test sets in it is not replaced by a
        // calculation.
        rooms.addField(QStringLiteral("NOT"), FieldKind::WideString, 20, FieldRole::Calculated);
        // The handler reads the row being filled, whatever row is current.
        rooms.events.onCalcFields = [](DataSet& d) {
            d.fieldByName(QStringLiteral("KDVLI")).setValue(d.fieldByName(QStringLiteral("FIYAT")).asFloat() * 1.1);
        };
        rooms.open();
    }

    QString field(const char* name) { return rooms.fieldByName(QLatin1String(name)).asString(); }

    // Members are destroyed in reverse order: rooms goes before types, which its lookup points to,
    // and both go before the database they are connected to.
    test::SqliteTestDatabase base;
    DataSet types;
    DataSet rooms;
};

TEST_F(FieldBufferTest, RowsReadGetTheirLookupAndCalculatedValuesFromTheRowItself)
{
    EXPECT_EQ(field("TIPADI"), QStringLiteral("Tek"));
    rooms.next();
    EXPECT_EQ(field("TIPADI"), QStringLiteral("Çift"));
    EXPECT_DOUBLE_EQ(rooms.fieldByName(QStringLiteral("KDVLI")).asFloat(), 165.0);
    // Row 2 counts from 0 and is room 3: 120 * 1.1 = 132, read while room 2 stays current.
    EXPECT_DOUBLE_EQ(rooms.rowValue(2, 4).toDouble(), 132.0);

    // The filter judges each row by its own values.
    rooms.events.filterRecord = [](DataSet& d) { return d.fieldByName(QStringLiteral("TIPKOD")).asString() == "S"; };
    // The filter drops room 2, the current one; rooms 1 and 3 remain and room 1 becomes current.
    rooms.setFiltered(true);
    EXPECT_EQ(rooms.recordCount(), 2);
    EXPECT_EQ(field("NO"), QStringLiteral("1"));
}

TEST_F(FieldBufferTest, WhichFieldTakesAValueInWhichState)
{
    const struct {
        const char* name;
        const char* field;
        QVariant value;
        bool editing;
        QString error; // empty: taken
    } cases[] = {
        {"a data field in browse", "FIYAT", 5.0, false, QStringLiteral(": Veri kümesi düzenleme ya da ekleme durumunda değil.")},
        {"a data field in edit", "FIYAT", 5.0, true, {}},
        {"a calculated field in browse", "NOT", QStringLiteral("not"), false, {}},
        {"a calculated field in edit", "NOT", QStringLiteral("not"), true, {}},
    };
    for (const auto& c : cases) {
        if (c.editing)
            rooms.edit();
        // A case that expects an error fails if setValue returns, and one that expects none fails
        // if it throws. Only the ending of the message is compared.
        try {
            rooms.fieldByName(QLatin1String(c.field)).setValue(c.value);
            EXPECT_TRUE(c.error.isEmpty()) << c.name << ": taken";
            EXPECT_EQ(rooms.fieldByName(QLatin1String(c.field)).value(), c.value) << c.name;
        } catch (const AppError& e) {
            EXPECT_TRUE(!c.error.isEmpty() && e.message().endsWith(c.error)) << c.name << ": " << e.message().toStdString();
        }
        // Only FIYAT in edit modifies the row; a value put in NOT does not count, even during an
        // edit.
        EXPECT_EQ(rooms.isModified(), c.editing && QLatin1String(c.field) == QLatin1String("FIYAT")) << c.name;
        // Back to browse, so that the next case does not inherit an edit.
        rooms.cancel();
    }
    rooms.fieldByName(QStringLiteral("NO")).setReadOnly(true);
    // Already in edit, so the refusal comes from the read-only mark and not from the state.
    rooms.edit();
    EXPECT_THROW(rooms.fieldByName(QStringLiteral("NO")).setValue(9), AppError);
    rooms.cancel();
}

TEST_F(FieldBufferTest, AnEditedOrInsertedRowsLookupFollowsItsKeyAndItsOldValuesStay)
{
    rooms.edit();
    // The lookup follows the pending 'D', while oldValue keeps the 'S' the row was read with.
    rooms.fieldByName(QStringLiteral("TIPKOD")).setValue(QStringLiteral("D"));
    EXPECT_EQ(field("TIPADI"), QStringLiteral("Çift"));
    EXPECT_EQ(rooms.fieldByName(QStringLiteral("TIPKOD")).oldValue().toString(), QStringLiteral("S"));
    EXPECT_EQ(rooms.rowValue(0, 1).toString(), QStringLiteral("D")) << "the list shows the edit";
    rooms.cancel();
    EXPECT_EQ(field("TIPADI"), QStringLiteral("Tek"));

    rooms.append();
    // A row being inserted has no earlier values, so its old value is null.
    EXPECT_TRUE(rooms.fieldByName(QStringLiteral("NO")).oldValue().isNull());
    rooms.fieldByName(QStringLiteral("NO")).setValue(4);
    rooms.fieldByName(QStringLiteral("TIPKOD")).setValue(QStringLiteral("S"));
    rooms.fieldByName(QStringLiteral("FIYAT")).setValue(200);
    EXPECT_EQ(field("TIPADI"), QStringLiteral("Tek"));
    rooms.post();
    // The handler ran on the new row's own price: 200 * 1.1 = 220.
    EXPECT_DOUBLE_EQ(rooms.fieldByName(QStringLiteral("KDVLI")).asFloat(), 220.0) << "calculated when posted";
}

} // namespace
} // namespace velmora
