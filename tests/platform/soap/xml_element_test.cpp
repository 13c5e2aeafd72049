/*
 * Checks how XML bytes become a tree of elements: parse either gives the root or raises a
 * ConversionError that names the path of the elements open at the fault. Document types are
 * refused, and so is nesting past a limit. A parsed tree is then read back by name, namespace and
 * path.
 */
#include "platform/soap/ConversionError.h"
#include "platform/soap/XmlElement.h"

#include <gtest/gtest.h>

namespace VELMORA_TEST_FILE {

using namespace velmora::soap;

TEST(XmlElementTest, RefusesDocumentTypesAndMalformedText)
{
    struct Case {
        const char* bytes;
        const char* path;
    };
    // In the third case the end tag of s arrives while t is still open, which gives r/s/t. In the
    // last case the root is already closed when the second one starts, so no element is open and
    // the path is empty.
    const Case cases[] = {
        {"<!DOCTYPE r [<!ENTITY a \"aaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]><r>&b;</r>", ""},
        {"<!DOCTYPE r SYSTEM \"http://example.invalid/r.dtd\"><r/>", ""},
        {"<r><s><t></s></r>", "r/s/t"},
        {"<r>", ""}, // the reader reports the end before the start tag
        {"", ""},
        {"<r/><r/>", ""},
    };
    for (const Case& c : cases) {
        try {
            XmlElement::parse(QByteArray(c.bytes));
            ADD_FAILURE() << "parsed " << c.bytes;
        } catch (const ConversionError& e) {
            EXPECT_EQ(e.path(), QString::fromLatin1(c.path)) << c.bytes;
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("XML okunamadı"))) << e.what();
        }
    }
    // nesting deeper than any message needs
    const QByteArray deep = QByteArray("<a>").repeated(300) + QByteArray("</a>").repeated(300);
    EXPECT_THROW(XmlElement::parse(deep), ConversionError);
    // The limit lies somewhere between 200 and 300 levels; the exact number is not pinned here.
    const QByteArray fine = QByteArray("<a>").repeated(200) + QByteArray("</a>").repeated(200);
    EXPECT_NO_THROW(XmlElement::parse(fine));
}

TEST(XmlElementTest, KeepsNamesAttributesAndTextInOrder)
{
    const auto root = XmlElement::parse(
        "<a:r xmlns:a=\"urn:a\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"> x <b k=\"1\" a:q=\"2\"/>y"
        "<c xsi:nil=\"true\"/></a:r>");
    EXPECT_EQ(root->ns, QStringLiteral("urn:a"));
    // The root's own text is joined across its children: " x " before b and "y" after it give " x
    // y", blanks kept.
    EXPECT_EQ(root->text(), QStringLiteral(" x y"));
    ASSERT_EQ(root->children().size(), 2u);
    const XmlElement* b = root->child(QStringLiteral("b"));
    EXPECT_EQ(b->attribute(QStringLiteral("urn:a"), QStringLiteral("q"))->value, QStringLiteral("2"));
    EXPECT_EQ(b->attribute(QStringLiteral("k"))->value, QStringLiteral("1"));
    EXPECT_EQ(b->path(), QStringLiteral("r/b"));
    EXPECT_TRUE(root->child(QStringLiteral("c"))->isNil());
    EXPECT_FALSE(b->isNil());
}

} // namespace
