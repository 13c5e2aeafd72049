/*
 * Checks that a piece of XML held as text can be placed inside a message without altering the
 * elements around it. Fragments go in through setXml or readContent, come out through
 * writeContent, and are judged by xmlEqual as namespace-aware trees, since prefixes may change on
 * the way.
 */
#include "platform/soap/ConversionError.h"
#include "platform/soap/TXMLData.h"
#include "platform/soap/XmlElement.h"

#include "support/XmlCompare.h"

#include <QXmlStreamWriter>
#include <gtest/gtest.h>

namespace VELMORA_TEST_FILE {

using namespace velmora::soap;

QByteArray wrapped(const TXMLData& data)
{
    QByteArray out;
    QXmlStreamWriter writer(&out);
    writer.writeStartElement(QStringLiteral("urn:m"), QStringLiteral("xmlBelge"));
    data.writeContent(writer);
    writer.writeEndElement();
    return out;
}

TEST(TXMLDataTest, RefusesFragmentsThatCouldBreakTheMessage)
{
    const char* bad[] = {
        "<a>",                 // unclosed
        "</x><y/>",            // closes an element of the message
        "<a></b>",             // mismatched
        "</fragment><y/>",     // closes the wrapper used for parsing
        "<!DOCTYPE a [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><a>&e;</a>",
        "<a>&undeclared;</a>",
        "<p:a/>",              // undeclared prefix
        "<a/><?xml version=\"1.0\"?>",
    };
    for (const char* text : bad) {
        TXMLData data;
        // A good value goes in first, because a refused setXml must leave the earlier text
        // standing and not an empty or half-read one.
        data.setXml(QStringLiteral("<ok/>"));
        EXPECT_THROW(data.setXml(QString::fromUtf8(text)), ConversionError) << text;
        EXPECT_EQ(data.xml(), QStringLiteral("<ok/>")) << text;
    }
}

TEST(TXMLDataTest, CopiesAFragmentTokenByToken)
{
    TXMLData data;
    // The XML declaration at the very start is dropped, while the text and the second element
    // after Invoice are kept: a fragment needs no single root.
    data.setXml(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                               "<Invoice xmlns=\"urn:inv\" xmlns:cbc=\"urn:cbc\"><cbc:ID a=\"1 &amp; 2\">F&lt;1</cbc:ID>"
                               "</Invoice>tail<b/>"));
    EXPECT_TRUE(velmora::test::xmlEqual(
        "<m:xmlBelge xmlns:m=\"urn:m\"><i:Invoice xmlns:i=\"urn:inv\"><c:ID xmlns:c=\"urn:cbc\" a=\"1 &amp; 2\">F&lt;1</c:ID>"
        "</i:Invoice>tail<b/></m:xmlBelge>",
        wrapped(data)));
}

TEST(TXMLDataTest, ReadsTheElementContentBack)
{
    // The prefix p is declared on r, outside the x whose content is read, so its namespace has to
    // be carried along for p:a to come out in urn:p.
    const auto root = XmlElement::parse("<r xmlns:p=\"urn:p\"><x><p:a k=\"v\">t</p:a><b/></x></r>");
    TXMLData data;
    data.readContent(*root->firstChild());
    EXPECT_TRUE(velmora::test::xmlEqual("<m:xmlBelge xmlns:m=\"urn:m\"><q:a xmlns:q=\"urn:p\" k=\"v\">t</q:a><b/></m:xmlBelge>",
                                        wrapped(data)));
}

} // namespace
