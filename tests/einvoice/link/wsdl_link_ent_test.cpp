/*
 * Covers a small e-invoice SOAP binding with nine operations, one result class and one XML
 * document type registered under four names. The fixture registers it in fresh registries, and the
 * tests look at the call log, the type table and the service entry before building requests and
 * reading a reply. Documents travel in two forms, as text that is already base64 and as real XML
 * elements inside the envelope. The result class is checked in both directions, with attention to
 * which members count as present.
 */
#include "einvoice/link/WSDLLinkEnt.h"

#include "platform/soap/ObjectWriter.h"
#include "platform/soap/SoapMessage.h"

#include "support/XmlCompare.h"

#include <QXmlStreamWriter>
#include <gtest/gtest.h>

namespace VELMORA_TEST_FILE {

using namespace velmora::soap;
using namespace velmora::einvoice::WSDLLinkEnt;

// The closing slash matters: an action is this text with the operation name appended and nothing
// in between.
const QString Service = QStringLiteral("http://link.example/");

struct WSDLLinkEntTest : ::testing::Test {
    WSDLLinkEntTest() { velmora::einvoice::registerWSDLLinkEnt(r); }

    // Writes one result as a getResponseResult element and returns the bytes. Each call uses its
    // own buffer and writer, so the same object can be written again after a change.
    QByteArray written(const responseResult& result)
    {
        QByteArray out;
        QXmlStreamWriter xml(&out);
        ObjectWriter writer(r, xml, false, false);
        writer.writeObject(result, Service, QStringLiteral("getResponseResult"), QStringLiteral("getResponseResult"));
        return out;
    }

    Registries r;
};

TEST_F(WSDLLinkEntTest, RegistersSeventeenCallsInOrder)
{
    const QStringList calls = r.log().calls();
    // The 17 calls are three for the port, nine operations, one class and four entries for
    // TXMLData; the indexes below walk through them in that order.
    ASSERT_EQ(calls.size(), 17);
    EXPECT_EQ(calls[0], QStringLiteral("RegisterInterface(LinkEntServSoap, http://link.example/, utf-8, , )"));
    EXPECT_EQ(calls[1], QStringLiteral("RegisterDefaultSOAPAction(LinkEntServSoap, http://link.example/%operationName%)"));
    EXPECT_EQ(calls[2], QStringLiteral("RegisterInvokeOptions(LinkEntServSoap, ioDocument)"));
    // The order is part of the check, both in the log and in the port's own operation list.
    const char* operations[] = {"sendDocument64",    "sendDocument",          "sendDocument64Direct",
                                "sendDocumentDirect", "sendUBLDocument64",     "sendUBLDocument",
                                "sendUBLDocument64Direct", "sendUBLDocumentDirect", "getResponse"};
    for (int i = 0; i < 9; ++i) {
        const QString op = QString::fromLatin1(operations[i]);
        EXPECT_EQ(calls[3 + i],
                  QStringLiteral("RegisterMethodInfo(LinkEntServSoap, %1, , [ReturnName=\"%1Result\"], 1)").arg(op));
        EXPECT_EQ(LinkEntServSoapInfo().operations()[size_t(i)].name, op);
    }
    EXPECT_EQ(calls[12], QStringLiteral("RegisterXSClass(responseResult, http://link.example/, responseResult, , False)"));
    // This entry gives no separate wire name, so its own name serves as one; the three after it
    // have to state xmlBelge explicitly.
    EXPECT_EQ(calls[13], QStringLiteral("RegisterXSInfo(TXMLData, http://link.example/, xmlBelge, )"));
    // i runs over the suffixes, so xmlBelge2 is expected at calls[14] and xmlBelge4 at calls[16],
    // the last call.
    for (int i = 2; i <= 4; ++i)
        EXPECT_EQ(calls[12 + i],
                  QStringLiteral("RegisterXSInfo(TXMLData, http://link.example/, xmlBelge%1, xmlBelge)").arg(i));
}

TEST_F(WSDLLinkEntTest, WireNameXmlBelgeFindsTheFirstOfFourEntries)
{
    const auto entries = r.types().entries();
    // responseResult and the four TXMLData entries make five.
    EXPECT_EQ(entries.size(), 5u);
    int sharing = 0;
    for (const TypeRegistration& e : entries)
        sharing += e.wireName() == QLatin1String("xmlBelge") && e.type == &TXMLData::staticClassInfo().type();
    EXPECT_EQ(sharing, 4);
    const auto found = r.types().findByWireName(Service, QStringLiteral("xmlBelge"));
    ASSERT_TRUE(found);
    // The registered name tells the entries apart, as wire name and type are the same for all
    // four. Getting xmlBelge and not xmlBelge2 shows that the earliest registration wins.
    EXPECT_EQ(found->name, QStringLiteral("xmlBelge"));
}

TEST_F(WSDLLinkEntTest, ActionsAppendTheOperationToTheNamespace)
{
    const auto service = r.invocation().findByGuid(LinkEntServSoapInfo().guid());
    ASSERT_TRUE(service);
    EXPECT_EQ(service->soapAction(QStringLiteral("getResponse")), QStringLiteral("http://link.example/getResponse"));
    EXPECT_EQ(service->wsdlEncoding, QStringLiteral("utf-8"));
    // Unlike its operations, the service has no header classes registered, and the envelope below
    // accordingly has no Header element.
    EXPECT_TRUE(service->headers.empty());
    // A plain string goes in as the text of the parameter and comes out unchanged, so the caller
    // has to encode the document before the call.
    const SoapRequest request = SoapMessage::buildRequest(r, LinkEntServSoapInfo(), QStringLiteral("sendDocument64"),
                                                          {{QStringLiteral("PD94bWw+")}});
    EXPECT_EQ(request.action, QStringLiteral("http://link.example/sendDocument64"));
    EXPECT_TRUE(velmora::test::xmlEqual(
        "<e:Envelope xmlns:e=\"http://schemas.xmlsoap.org/soap/envelope/\"><e:Body><l:sendDocument64 "
        "xmlns:l=\"http://link.example/\"><l:base64Belge>PD94bWw+</l:base64Belge></l:sendDocument64></e:Body></e:Envelope>",
        request.body));
}

TEST_F(WSDLLinkEntTest, NewResponseResultWritesOnlyTheStatusCode)
{
    // durumKodu is written as 0 without having been set, while the text members stay out until
    // they are assigned.
    responseResult result;
    EXPECT_TRUE(velmora::test::xmlEqual(
        "<l:getResponseResult xmlns:l=\"http://link.example/\"><l:durumKodu>0</l:durumKodu></l:getResponseResult>",
        written(result)));
    result.setFaturaNo(QString()); // an empty text assigned is present
    // faturaNo was assigned after the first write but comes before durumKodu, so the order of the
    // elements does not follow the order of the assignments.
    EXPECT_TRUE(velmora::test::xmlEqual("<l:getResponseResult xmlns:l=\"http://link.example/\"><l:faturaNo/>"
                                        "<l:durumKodu>0</l:durumKodu></l:getResponseResult>",
                                        written(result)));
}

TEST_F(WSDLLinkEntTest, ResponseResultReadFromAReply)
{
    // The reply uses a default namespace, so the result and its members are qualified although
    // they carry no prefix.
    const SoapResponse response = SoapMessage::readResponse(
        r, LinkEntServSoapInfo(), QStringLiteral("getResponse"),
        "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
        "<getResponseResponse xmlns=\"http://link.example/\"><getResponseResult><faturaUUID>u</faturaUUID>"
        "<durumKodu>3</durumKodu></getResponseResult></getResponseResponse></soap:Body></soap:Envelope>");
    const auto* result = dynamic_cast<const responseResult*>(response.object.get());
    ASSERT_NE(result, nullptr);
    // Absent and empty are kept apart: faturaNo was not in the reply, so its flag stays false,
    // while faturaUUID was and has its flag set.
    EXPECT_FALSE(result->faturaNo_Specified());
    EXPECT_TRUE(result->faturaUUID_Specified());
    EXPECT_EQ(result->faturaUUID(), QStringLiteral("u"));
    EXPECT_EQ(result->durumKodu(), 3);
}

TEST_F(WSDLLinkEntTest, XmlDocumentTravelsAsItsTokens)
{
    // The text includes an XML declaration, which would not be allowed in the middle of an
    // envelope.
    TXMLData belge;
    belge.setXml(QStringLiteral("<?xml version=\"1.0\"?><Invoice xmlns=\"urn:oasis:names:specification:ubl:schema:xsd:Invoice-2\">"
                                "<ID>ABC2024000000001</ID><Note>A &amp; B</Note></Invoice>"));
    const SoapRequest request =
        SoapMessage::buildRequest(r, LinkEntServSoapInfo(), QStringLiteral("sendUBLDocument"), {{{}, &belge}});
    EXPECT_EQ(request.action, QStringLiteral("http://link.example/sendUBLDocument"));
    // The document arrives as elements under xmlBelge, without its declaration and not as escaped
    // text. Invoice keeps its own namespace, and the ampersand in the note stays escaped exactly
    // once.
    EXPECT_TRUE(velmora::test::xmlEqual(
        "<e:Envelope xmlns:e=\"http://schemas.xmlsoap.org/soap/envelope/\"><e:Body><l:sendUBLDocument "
        "xmlns:l=\"http://link.example/\"><l:xmlBelge><Invoice xmlns=\"urn:oasis:names:specification:ubl:schema:xsd:Invoice-2\">"
        "<ID>ABC2024000000001</ID><Note>A &amp; B</Note></Invoice></l:xmlBelge></l:sendUBLDocument></e:Body></e:Envelope>",
        request.body));
}

} // namespace
