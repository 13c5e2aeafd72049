/*
 * Converts scalar values between wire text and QVariant in both directions, with a TypeInfo
 * choosing the rules and the registry supplying wire names for enumeration codes. Accepted and
 * refused texts sit in tables that run through scalar::fromText. The fixture registers one
 * external name, which both the reading and the writing tests depend on. A refusal is a
 * ConversionError that carries the path given by the caller.
 */
#include "platform/soap/ConversionError.h"
#include "platform/soap/RegistrationLog.h"
#include "platform/soap/RemotableTypeRegistry.h"
#include "platform/soap/ScalarText.h"

#include <gtest/gtest.h>

namespace VELMORA_TEST_FILE {

using namespace velmora::soap;

const TypeInfo& statusType()
{
    // The position in the name list is the value: Open is 0 and wsu_Closed is 1. It is static, so
    // the references kept in the case tables stay valid.
    static const TypeInfo t{QStringLiteral("tStatus"), TypeKind::Enumeration, QString(),
                            {QStringLiteral("Open"), QStringLiteral("wsu_Closed")}, nullptr, nullptr};
    return t;
}

struct ScalarTextTest : ::testing::Test {
    ScalarTextTest() { types.registerExternalPropName(statusType(), QStringLiteral("wsu_Closed"), QStringLiteral("wsu:Closed")); }
    RegistrationLog log;
    // Built from log, so it must stay declared after it; members are constructed in declaration
    // order.
    RemotableTypeRegistry types{log};
};

TEST_F(ScalarTextTest, ReadsValidTexts)
{
    struct Case {
        const TypeInfo& type;
        const char* text;
        QVariant expected;
    };
    // Numbers may have blanks around them, but a string keeps its own. The smallest int is written
    // as -2147483647 - 1 because 2147483648 does not fit an int.
    const Case cases[] = {
        {types::integer(), " 42 ", 42},
        {types::integer(), "-2147483648", int(-2147483647 - 1)},
        {types::int64(), "9000000000", qint64(9000000000)},
        {types::byte(), "255", QVariant::fromValue<quint8>(255)},
        {types::boolean(), "true", true},
        {types::boolean(), "0", false},
        {types::real(), "1.5E3", 1500.0},
        {types::bytes(), "aGVs\nbG8=", QByteArray("hello")},
        {statusType(), "wsu:Closed", 1},
        {statusType(), "Open", 0},
        {types::string(), " a&b ", QStringLiteral(" a&b ")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(scalar::fromText(types, c.type, QString::fromLatin1(c.text), QStringLiteral("x")), c.expected)
            << c.type.name.toStdString() << " " << c.text;
}

TEST_F(ScalarTextTest, RefusesBadTextNamingPathAndText)
{
    struct Case {
        const TypeInfo& type;
        const char* text;
        const char* word;
    };
    // 2147483648 and 256 are each one past the top of their range. "aGVsbG8" has seven characters,
    // so its base64 padding is missing. Once wsu_Closed has an external name, its code name is
    // refused as input.
    const Case cases[] = {
        {types::integer(), "12a", "tam sayı"},         {types::integer(), "2147483648", "tam sayı"},
        {types::integer(), "", "tam sayı"},            {types::integer(), "1.0", "tam sayı"},
        {types::byte(), "256", "tam sayı"},            {types::byte(), "-1", "tam sayı"},
        {types::boolean(), "yes", "mantıksal değer"},  {types::boolean(), "True", "mantıksal değer"},
        {types::real(), "1,5", "ondalık sayı"},        {types::bytes(), "aGVsbG8", "base64 verisi"},
        {types::bytes(), "a*==", "base64 verisi"},     {statusType(), "wsu_Closed", "numaralandırma kodu"},
        {statusType(), "Closed", "numaralandırma kodu"},
    };
    for (const Case& c : cases) {
        try {
            scalar::fromText(types, c.type, QString::fromLatin1(c.text), QStringLiteral("yanit/durum"));
            // A non-fatal failure lets the remaining rows run.
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const ConversionError& e) {
            EXPECT_EQ(e.path(), QStringLiteral("yanit/durum"));
            EXPECT_EQ(e.text(), QString::fromLatin1(c.text));
            EXPECT_EQ(e.message(), QStringLiteral("yanit/durum öğesinde geçersiz %1: \"%2\"")
                                       .arg(QString::fromUtf8(c.word), QString::fromLatin1(c.text)));
        }
    }
}

TEST_F(ScalarTextTest, WritesTextsAndRefusesCharactersXmlCannotCarry)
{
    EXPECT_EQ(scalar::toText(types, statusType(), 1, QStringLiteral("x")), QStringLiteral("wsu:Closed"));
    EXPECT_EQ(scalar::toText(types, types::real(), 0.1, QStringLiteral("x")), QStringLiteral("0.1"));
    // The length is passed because the first byte is zero and would otherwise end the string.
    // Bytes 00 FF split into the six-bit groups 0, 15 and 60, which gives A, P, 8 and one padding
    // sign.
    EXPECT_EQ(scalar::toText(types, types::bytes(), QByteArray("\x00\xff", 2), QStringLiteral("x")), QStringLiteral("AP8="));
    EXPECT_EQ(scalar::toText(types, types::string(), QStringLiteral("Ğüşçö \U0001F600\t"), QStringLiteral("x")),
              QStringLiteral("Ğüşçö \U0001F600\t"));
    // Only positions 0 and 1 exist in the enumeration.
    EXPECT_THROW(scalar::toText(types, statusType(), 2, QStringLiteral("x")), ConversionError);
    // In order: a control character, a high surrogate followed by a plain letter, a noncharacter
    // and a lone low surrogate. The emoji above passes because its two surrogates form a pair.
    for (const QString& bad : {QStringLiteral("a\x01"), QString(QChar(0xD800)) + QLatin1Char('a'), QString(QChar(0xFFFE)),
                               QString(QChar(0xDC00))}) {
        try {
            scalar::toText(types, types::string(), bad, QStringLiteral("istek/ad"));
            ADD_FAILURE() << "accepted a character XML cannot carry";
        } catch (const ConversionError& e) {
            EXPECT_EQ(e.path(), QStringLiteral("istek/ad"));
            EXPECT_TRUE(e.message().contains(QStringLiteral("taşıyamadığı"))) << e.what();
        }
    }
}

} // namespace
