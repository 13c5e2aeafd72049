// The fields of a dataset: made from the columns, or persistent and bound to them by name;
// a result row's values converted to the fields' kinds.

#include "platform/Errors.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetFields.h"

#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

// The two flags at the end mark a column numbered by the table and one that must have a value. The
// tests see them as an AutoInc, read-only NO and a required ADI.
const QVector<ColumnInfo> kColumns{
    {QStringLiteral("NO"), FieldKind::Integer, 0, true, false},
    {QStringLiteral("ADI"), FieldKind::WideString, 30, false, true},
    {QStringLiteral("TUTAR"), FieldKind::Float, 0, false, false},
};

TEST(DataSetFieldsTest, WithoutPersistentFieldsEveryColumnBecomesAField)
{
    DataSet owner;
    DataSetFields fields(owner);
    fields.bind(kColumns);
    ASSERT_EQ(fields.count(), 3);
    EXPECT_EQ(fields.at(0).kind(), FieldKind::AutoInc);
    EXPECT_TRUE(fields.at(0).isReadOnly());
    EXPECT_TRUE(fields.at(1).isRequired());
    EXPECT_EQ(fields.at(1).size(), 30);
    EXPECT_EQ(fields.find(QStringLiteral("tutar")), &fields.at(2));
    // Values are matched by position and converted to the field's kind: the integer 7 becomes a
    // qlonglong and the text 2.5 a double.
    EXPECT_EQ(fields.valuesOf({7, QStringLiteral("Ali"), QStringLiteral("2.5")}),
              (QVector<QVariant>{qlonglong(7), QStringLiteral("Ali"), 2.5}));
    fields.dropUnlessPersistent();
    EXPECT_EQ(fields.count(), 0);
}

TEST(DataSetFieldsTest, PersistentFieldsBindByNameAndKeepTheirKinds)
{
    DataSet owner;
    owner.setName(QStringLiteral("tKasa"));
    DataSetFields fields(owner);
    // Differs in case from the column TUTAR and still binds to it. It stays Currency although the
    // column is Float.
    fields.add(QStringLiteral("tutar"), FieldKind::Currency, 0, FieldRole::Data);
    fields.add(QStringLiteral("HESAP"), FieldKind::Integer, 0, FieldRole::Calculated);
    // Names are compared without regard to case, so this is a duplicate and is refused.
    EXPECT_THROW(fields.add(QStringLiteral("Tutar"), FieldKind::Float, 0, FieldRole::Data), AppError);
    fields.bind(kColumns);
    ASSERT_EQ(fields.count(), 2);
    // The calculated field reads no column; a short row leaves the rest NULL.
    const QVector<QVariant> values = fields.valuesOf({1, QStringLiteral("x"), 4});
    // The first field reads the third column, so its value is 4 and not the 1 at the row's start.
    EXPECT_EQ(values.at(0).toDouble(), 4.0);
    EXPECT_TRUE(values.at(1).isNull());
    EXPECT_TRUE(fields.valuesOf({1}).at(0).isNull());
    fields.dropUnlessPersistent();
    EXPECT_EQ(fields.count(), 2);

    // A data field must find its column, unlike the calculated HESAP, which was bound without one.
    fields.add(QStringLiteral("YOK"), FieldKind::Integer, 0, FieldRole::Data);
    try {
        fields.bind(kColumns);
        ADD_FAILURE() << "a field without a column was bound";
    } catch (const AppError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("tKasa: 'YOK' alanı bulunamadı."));
    }
    // Removing the fields by hand also ends their persistence, which dropUnlessPersistent above
    // left alone.
    fields.clear();
    EXPECT_FALSE(fields.persistent());
}

} // namespace
} // namespace velmora
