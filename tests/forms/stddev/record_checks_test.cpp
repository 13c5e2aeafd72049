/*
 * Checks the helpers that guard a record before and after it is posted: cloning the current row,
 * finding the first required field left empty, and rewording the database's error messages. The
 * fixture opens a one-row table in SQLite whose columns each stand for one case of the cloning
 * rule. Tests that need other columns create their own table in the same database and open a
 * dataset of their own on it.
 */
#include "support/QtPrint.h"
#include "forms/stddev/PostErrorText.h"
#include "forms/stddev/RecordClone.h"
#include "forms/stddev/RequiredFields.h"
#include "platform/dataset/DataSet.h"
#include "support/SqliteTestDatabase.h"

#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

class RecordChecksTest : public ::testing::Test {
protected:
    RecordChecksTest()
    {
        // Three integer columns end in ID and hold values, NOTU is null and NO is an autoincrement
        // key. ADI is the one column a clone should copy.
        base.run({"CREATE TABLE KISI (MUSTERIID INTEGER, ID INTEGER, XOTOID INTEGER, ADI VARCHAR(40), "
                  "NOTU VARCHAR(40), NO INTEGER PRIMARY KEY AUTOINCREMENT)",
                  "INSERT INTO KISI (MUSTERIID, ID, XOTOID, ADI, NOTU) VALUES (7, 8, 9, 'Merkez', NULL)"});
        set.setConnection(&base.db());
        set.setUpdateTableName(QStringLiteral("KISI"));
        set.setCommandText(QStringLiteral("SELECT * FROM KISI"));
        set.open();
    }
    // Declared before the dataset, so the connection outlives the dataset that uses it.
    test::SqliteTestDatabase base;
    DataSet set;
};

TEST_F(RecordChecksTest, CloneCopiesOnlyWhatIsNoKeyCounterOrNull)
{
    ASSERT_TRUE(set.fieldByName(QStringLiteral("NO")).isAutoIncrement());
    RecordClone::cloneCurrentRow(set, {});
    ASSERT_TRUE(set.isInserting());
    EXPECT_EQ(set.fieldByName(QStringLiteral("ADI")).asString(), "Merkez");
    for (const char* name : {"MUSTERIID", "ID", "XOTOID", "NOTU", "NO"})
        EXPECT_TRUE(set.fieldByName(QString::fromLatin1(name)).isNull()) << name;
    // The clone is an insert not yet posted. Cancelling it returns to the stored row, which the
    // next clone needs as its source.
    set.cancel();

    RecordClone::cloneCurrentRow(set, {QStringLiteral("adi")});
    EXPECT_TRUE(set.fieldByName(QStringLiteral("ADI")).isNull()) << "names of the ignore list, in any case";
}

TEST_F(RecordChecksTest, CloneHasNoFieldLimit)
{
    QStringList columns, values;
    // Column Cn holds n + 1, so each value tells its column. C256 must read 257 and C299 must read
    // 300, which proves that fields past the 256th are copied too, and from the right place.
    for (int i = 0; i < 300; ++i) {
        columns << QStringLiteral("C%1 INTEGER").arg(i);
        values << QString::number(i + 1);
    }
    base.run({"CREATE TABLE GENIS (" + columns.join(u',') + ")", "INSERT INTO GENIS VALUES (" + values.join(u',') + ")"});
    DataSet wide;
    wide.setConnection(&base.db());
    wide.setUpdateTableName(QStringLiteral("GENIS"));
    wide.setCommandText(QStringLiteral("SELECT * FROM GENIS"));
    wide.open();
    RecordClone::cloneCurrentRow(wide, {});
    EXPECT_EQ(wide.fieldByName(QStringLiteral("C299")).asInteger(), 300);
    EXPECT_EQ(wide.fieldByName(QStringLiteral("C256")).asInteger(), 257);
}

TEST_F(RecordChecksTest, RequiredFieldsReportTheFirstEmptyOne)
{
    // Empty parts are dropped and blanks around a name are trimmed. The text written for a setting
    // ends with a comma, which split therefore reads back without an extra name.
    EXPECT_EQ(RequiredFields::split(QStringLiteral("ADI,,YOK, NOTU,")), QStringList({"ADI", "YOK", "NOTU"}));
    EXPECT_EQ(RequiredFields::settingText({QStringLiteral("ADI")}), "ADI,");
    EXPECT_EQ(RequiredFields::settingText({}), "");

    // YOK is no field, ADI holds Merkez and NOTU is null, so the search ends at the third name.
    DataField* empty = RequiredFields::firstEmpty(set, RequiredFields::split(QStringLiteral("YOK,ADI,NOTU,XOTOID")));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->fieldName(), "NOTU") << "names that are no field are skipped";

    set.edit();
    set.fieldByName(QStringLiteral("ADI")).setValue(QString());
    empty = RequiredFields::firstEmpty(set, {QStringLiteral("ADI"), QStringLiteral("NOTU")});
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->fieldName(), "ADI") << "empty text counts as empty, and only the first is reported";
    // The edit is still open and nothing is posted: the check reads the values of the current row,
    // not those in the table.
    set.fieldByName(QStringLiteral("NOTU")).setValue(QStringLiteral("x"));
    set.fieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("y"));
    EXPECT_EQ(RequiredFields::firstEmpty(set, {QStringLiteral("ADI"), QStringLiteral("NOTU")}), nullptr);
}

TEST_F(RecordChecksTest, PostErrorTexts)
{
    // Only the quoted field name is kept from the database's message, with the blank in front of
    // it.
    EXPECT_EQ(PostErrorText::userText(QStringLiteral("Field 'ADI' must have a value"), false),
              " 'ADI' alanını doldurmak zorundasınız!");
    EXPECT_EQ(PostErrorText::userText(QStringLiteral("UNIQUE constraint failed"), false), "UNIQUE constraint failed");
    // The flag says that the clash has been repaired, which adds a note to the message. Without it
    // a text that reports no missing value passes unchanged.
    EXPECT_EQ(PostErrorText::userText(QStringLiteral("Violation of PRIMARY KEY"), true),
              "Violation of PRIMARY KEY Hatası Düzeltildi");
    // The words primary key are found in any case, while a UNIQUE failure is no key clash.
    EXPECT_TRUE(PostErrorText::isKeyClash(QStringLiteral("Violation of primary key constraint")));
    EXPECT_FALSE(PostErrorText::isKeyClash(QStringLiteral("UNIQUE constraint failed")));
    EXPECT_TRUE(PostErrorText::isMissingValue(QStringLiteral("Field 'ADI' must have a value")));
    EXPECT_TRUE(PostErrorText::hasCounterKey(set)) << "MUSTERIID ends with its first ID";

    struct Case {
        const char* column;
        const char* type;
        bool counter;
    };
    // The first column counts as a counter when it is an integer and the first ID in its name is
    // also its end. In ODAID that ID starts at 3 of 5 characters and fits; in IDID it starts at 0
    // of 4, so the name is refused although it ends in ID.
    const Case cases[] = {{"ODAID", "INTEGER", true}, {"ID", "INTEGER", true}, {"IDX", "INTEGER", false},
                          {"IDID", "INTEGER", false}, {"ODAID", "VARCHAR(10)", false}};
    for (const Case& c : cases) {
        base.run({QStringLiteral("DROP TABLE IF EXISTS T1"),
                  QStringLiteral("CREATE TABLE T1 (%1 %2, B INTEGER)").arg(QLatin1String(c.column), QLatin1String(c.type))});
        // Local to the loop body, so it is gone before the next pass drops the table.
        DataSet t;
        t.setConnection(&base.db());
        t.setCommandText(QStringLiteral("SELECT * FROM T1"));
        t.open();
        EXPECT_EQ(PostErrorText::hasCounterKey(t), c.counter) << c.column << ' ' << c.type;
    }
}

} // namespace
} // namespace velmora
