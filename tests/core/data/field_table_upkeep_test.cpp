// A table brought in line with a dataset's fields on the local file, without the dataset's
// own repair around it.

#include "TDDSetFixture.h"

#include "core/data/FieldTableUpkeep.h"
#include "platform/dataset/DataField.h"

using namespace velmora;
using test::TDDSetFixture;

class FieldTableUpkeepTest : public TDDSetFixture {
protected:
    QStringList columns(const QString& table)
    {
        // Gives one text for each column, its name and declared type, in the table's own order.
        return rows(QStringLiteral("SELECT name || ' ' || type FROM pragma_table_info('%1')").arg(table));
    }
};

TEST_F(FieldTableUpkeepTest, TheColumnsTheTableLacksAreAddedInTheFieldsOrder)
{
    data.run({"CREATE TABLE ODA (ODANO NVARCHAR(10))"});
    DataSet fields;
    // The field's length of 3 differs from the column's 10, but a column that exists is left as it
    // is.
    fields.addField("ODANO", FieldKind::WideString, 3);
    fields.addField("KAT", FieldKind::SmallInt);
    fields.addField("BUYUK", FieldKind::LargeInt);
    fields.addField("DURUM", FieldKind::WideString, 15);
    FieldTableUpkeep::addMissingColumns(db(), "ODA", fields);
    // BUYUK gets no column, since its kind has no type here. It is reported in a notice, and DURUM
    // after it is still added.
    EXPECT_EQ(columns("ODA"), (QStringList{"ODANO NVARCHAR(10)", "KAT SMALLINT", "DURUM NVARCHAR(15)"}));
    EXPECT_EQ(notices(), QStringList{"Bu Alan Tipi Bulunamadı; Field Name :BUYUK"});
    // Asked again, nothing is missing.
    FieldTableUpkeep::addMissingColumns(db(), "ODA", fields);
    // Still three: the second call adds no column twice.
    EXPECT_EQ(columns("ODA").size(), 3);
}

TEST_F(FieldTableUpkeepTest, TextIsNotWidenedOnTheLocalFile)
{
    // The field asks for 10 characters and the column declares 3. SQLite does not enforce a
    // declared text length, so longer values fit without a change to the table.
    data.run({"CREATE TABLE ODA (ODANO NVARCHAR(3))"});
    DataSet fields;
    fields.addField("ODANO", FieldKind::WideString, 10);
    FieldTableUpkeep::widenTextColumns(db(), "ODA", fields);
    EXPECT_EQ(columns("ODA"), QStringList{"ODANO NVARCHAR(3)"});
}

TEST_F(FieldTableUpkeepTest, DefaultsGoOnlyToFieldsWithoutOne)
{
    // The default of GRUP is written in parentheses and quotes, and both must be gone from what
    // the field receives: GENEL.
    data.run({"CREATE TABLE KART (KARTID INT, GRUP NVARCHAR(10) DEFAULT ('GENEL'), ADET INT DEFAULT 3, "
              "NOTU NVARCHAR(10))"});
    DataSet fields;
    fields.addField("KARTID", FieldKind::Integer);
    fields.addField("GRUP", FieldKind::WideString, 10);
    fields.addField("ADET", FieldKind::Integer);
    // Set before the defaults are read, so the 7 must survive the table's own default of 3.
    fields.fieldByName("ADET").setDefaultExpression("7");
    fields.addField("NOTU", FieldKind::WideString, 10);
    FieldTableUpkeep::readColumnDefaults(db(), "KART", fields);
    EXPECT_EQ(fields.fieldByName("GRUP").defaultExpression(), "GENEL");
    EXPECT_EQ(fields.fieldByName("ADET").defaultExpression(), "7");
    // A column without a default leaves its field's expression empty.
    EXPECT_TRUE(fields.fieldByName("NOTU").defaultExpression().isEmpty());
    EXPECT_TRUE(fields.fieldByName("KARTID").defaultExpression().isEmpty());
}
