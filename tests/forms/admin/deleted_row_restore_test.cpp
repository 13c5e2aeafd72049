/*
 * Checks how the logged text of a deleted row is turned back into one INSERT statement, with no
 * database involved. insertStatement receives the table name, the logged lines and a dataset that
 * supplies the column kinds, and its result is compared as exact text or must throw. literal and
 * bracketed are also called directly, for the rules on single values and on names.
 */
#include "core/data/TDDSet.h"
#include "forms/admin/DeletedRowRestore.h"
#include "platform/Errors.h"

#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

// The columns of a table as a dataset opened without rows gives them.
class Columns : public ::testing::Test {
protected:
    Columns()
    {
        for (const auto& [name, kind] : std::initializer_list<std::pair<const char*, FieldKind>>{
                 {"CARIID", FieldKind::AutoInc},   {"KODU", FieldKind::WideString}, {"ADI", FieldKind::WideString},
                 {"TUTAR", FieldKind::Float},      {"ADET", FieldKind::Integer},    {"AKTIF", FieldKind::Boolean},
                 {"TARIH", FieldKind::DateTime},   {"SAAT", FieldKind::Time},       {"GUN", FieldKind::Date},
                 {"NOTU", FieldKind::WideString}})
            columns.addField(QLatin1String(name), kind, 50);
    }
    const DataField& column(const char* name) const { return columns.fieldByName(QLatin1String(name)); }

    TDDSet columns;
};

TEST_F(Columns, LoggedLinesOfADeletedCariRowBecomeOneInsert)
{
    const QString content = QStringLiteral("KODU        : 01\rADI         : Merkez\rTUTAR       : 12,5\r");
    EXPECT_EQ(DeletedRowRestore::insertStatement(QStringLiteral("CARI"), content, columns),
              " INSERT INTO [CARI]([KODU],[ADI],[TUTAR]) VALUES ('01','Merkez',12.5) ");
}

TEST_F(Columns, EmptyValuesMissingAndAutoIncrementColumnsAreLeftToTheTable)
{
    // Four of the six lines drop out: CARIID is auto-increment, ADI has no value, ESKIALAN is not
    // among the columns and "satır bozuk" has no colon. NOTU shows that a line is split at its
    // first colon, so the later ones stay in the value.
    const QString content = QStringLiteral("CARIID      : 7\rKODU        : 01\rADI         : \rESKIALAN    : x\r"
                                           "satır bozuk\rNOTU        : saat 10:30 da: ara\r");
    EXPECT_EQ(DeletedRowRestore::insertStatement(QStringLiteral("CARI"), content, columns),
              " INSERT INTO [CARI]([KODU],[NOTU]) VALUES ('01','saat 10:30 da: ara') ");
}

TEST_F(Columns, AValueOfSeveralLinesKeepsThemAndNoLineOfItIsReadAsAField)
{
    // A lone \r ends a field, while \r\n belongs to the value. "TUTAR: 99" follows a \r\n and so
    // remains part of NOTU although TUTAR is a real column. The blank after "son" is trimmed off.
    const QString content = QStringLiteral("KODU        : 01\rNOTU        : Birinci satır\r\nTUTAR: 99\r\n\r\nson \r"
                                           "ADI         : Merkez\r");
    EXPECT_EQ(DeletedRowRestore::insertStatement(QStringLiteral("CARI"), content, columns),
              " INSERT INTO [CARI]([KODU],[NOTU],[ADI]) VALUES ('01','Birinci satır\r\nTUTAR: 99\r\n\r\nson','Merkez') ");
}

TEST_F(Columns, EachLoggedValueBecomesTheLiteralOfItsColumn)
{
    // T-SQL literals: the local file's translator gives a date or time its stored form.
    struct Case {
        const char* column;
        const char* logged;
        const char* literal;
    };
    // Numbers and booleans come out bare, texts and dates in quotes. Text that is no number gives
    // 0, but text that is no boolean is quoted as a string. 30.12.1899 is day zero of Delphi's
    // TDateTime, so in a DateTime column such a value is written as its time alone.
    const Case cases[] = {
        {"TUTAR", "12,5", "12.5"},
        {"TUTAR", "-0,25", "-0.25"},
        {"TUTAR", "on iki", "0"},
        {"TUTAR", "1.000", "0"}, // no thousands separator in the number conversion
        {"ADET", "42", "42"},
        {"AKTIF", "True", "1"},
        {"AKTIF", "fAlSe", "0"},
        {"AKTIF", "1); DROP TABLE CARI; --", "'1); DROP TABLE CARI; --'"},
        {"GUN", "05.03.2015", "'20150305'"},
        {"TARIH", "05.03.2015 14:22:10", "'2015-03-05T14:22:10'"},
        {"TARIH", "05.03.2015 14:22", "'2015-03-05T14:22:00'"},
        {"TARIH", "30.12.1899 14:22:10", "'14:22:10'"},
        {"SAAT", "14:22:10", "'14:22:10'"},
        {"KODU", "O'Brien", "'O''Brien'"},
        {"KODU", "30.12.1899", "'30.12.1899'"}, // a text is never changed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " " + c.logged);
        EXPECT_EQ(DeletedRowRestore::literal(column(c.column), QString::fromUtf8(c.logged)), c.literal);
    }
}

TEST_F(Columns, ValuesThatDoNotFitRefuseTheWholeRow)
{
    // The first two rows have a usable KODU, yet one impossible date or time rejects them whole
    // instead of dropping that column. The third has nothing left to insert once the
    // auto-increment and the empty value are left out.
    for (const char* content : {"KODU        : 01\rTARIH       : 31.02.2015\r", "KODU        : 01\rSAAT        : 25:61:00\r",
                                "CARIID      : 3\rADI         : \r"}) {
        SCOPED_TRACE(content);
        EXPECT_THROW(DeletedRowRestore::insertStatement(QStringLiteral("CARI"), QString::fromUtf8(content), columns),
                     AppError);
    }
}

TEST_F(Columns, LongValuesComeThroughWhole)
{
    // NOTU was added to the columns with 50, so 1500 characters show that this number does not
    // shorten the literal.
    const QString text(1500, u'x');
    const QString statement = DeletedRowRestore::insertStatement(
        QStringLiteral("CARI"), QStringLiteral("NOTU        : ") + text + u'\r', columns);
    EXPECT_TRUE(statement.contains(u'\'' + text + u'\''));
}

TEST(DeletedRowRestoreNames, TableAndColumnNamesAreBracketedWithTheClosingBracketDoubled)
{
    EXPECT_EQ(DeletedRowRestore::bracketed(QStringLiteral("CARI")), "[CARI]");
    // Inside brackets ]] stands for one ], so the name ends at the last bracket and the text after
    // the semicolon stays part of it.
    EXPECT_EQ(DeletedRowRestore::bracketed(QStringLiteral("A];DROP TABLE LOG;--")), "[A]];DROP TABLE LOG;--]");
}

} // namespace
} // namespace velmora
