/*
 * Checks how attribute text such as [ExtName="Name"] is recognised, parsed and searched for one
 * key. Recognition is looser than parsing: a malformed list still counts as a list, but parse
 * gives no result for it. Text without brackets is a plain name, which value returns for ExtName
 * and ReturnName but not for Namespace.
 */
#include "platform/soap/AttributeText.h"

#include <gtest/gtest.h>

namespace VELMORA_TEST_FILE {

using velmora::soap::AttributeText;

TEST(AttributeTextTest, ParsesListsAndRefusesMalformedOnes)
{
    struct Case {
        const char* text;
        bool wellFormed;
        const char* key;
        const char* value;
    };
    // A broken list is refused as a whole: [ExtName="A",] starts with a good pair, yet A is not
    // returned. Spaces are allowed around brackets, keys, equals signs and commas. The text with
    // two pairs appears twice, to ask for each key in turn.
    const Case cases[] = {
        {"[ReturnName=\"IsEInvoiceUserResult\"]", true, "ReturnName", "IsEInvoiceUserResult"},
        {"[Namespace=\"urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2\", ExtName=\"Name\"]", true,
         "ExtName", "Name"},
        {"[Namespace=\"urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2\", ExtName=\"Name\"]", true,
         "Namespace", "urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2"},
        {"[ArrayItemName=\"string\"]", true, "ArrayItemName", "string"},
        {"  [ ExtName = \"a b\" ,Namespace=\"\" ]  ", true, "ExtName", "a b"},
        {"[]", true, "ExtName", ""},
        {"[ExtName=\"Name\"", false, "ExtName", ""},   // no closing bracket
        {"[ExtName=Name]", false, "ExtName", ""},      // no quotes
        {"[ExtName=\"Name]", false, "ExtName", ""},    // unclosed quote
        {"[ExtName=\"A\" Namespace=\"B\"]", false, "ExtName", ""}, // no comma
        {"[ExtName=\"A\",]", false, "ExtName", ""},    // trailing comma
        {"[=\"A\"]", false, "ExtName", ""},            // no key
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        // True even without the closing bracket, so a damaged list is never mistaken for a plain
        // name and used as one.
        EXPECT_TRUE(AttributeText::isAttributeList(text)) << c.text;
        EXPECT_EQ(AttributeText::parse(text).has_value(), c.wellFormed) << c.text;
        EXPECT_EQ(AttributeText::value(text, QString::fromLatin1(c.key)), QString::fromUtf8(c.value)) << c.text;
    }
}

TEST(AttributeTextTest, PlainNameStandsForTheExternalAndReturnName)
{
    EXPECT_FALSE(AttributeText::isAttributeList(QStringLiteral("Type")));
    EXPECT_EQ(AttributeText::value(QStringLiteral("Type"), QStringLiteral("ExtName")), QStringLiteral("Type"));
    EXPECT_EQ(AttributeText::value(QStringLiteral("getResult"), QStringLiteral("ReturnName")),
              QStringLiteral("getResult"));
    // A plain name says nothing about the namespace; returning it here would put Type where a URI
    // belongs.
    EXPECT_EQ(AttributeText::value(QStringLiteral("Type"), QStringLiteral("Namespace")), QString());
}

} // namespace
