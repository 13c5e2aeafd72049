/*
 * Checks the binding of the Uyumsoft integration service: the envelopes built for its operations,
 * the objects read from its replies, single objects written alone, and the number of entries that
 * registration leaves behind. The fixture registers the service into its own registries, which are
 * then handed to the message and writer calls. Expected requests are compared as XML or parsed
 * again and inspected, while reply objects arrive under a base type and are cast down before use.
 */
#include "einvoice/uyumsoft/WSDLUyumSoft.h"

#include "einvoice/common/EFaturaUyumSoft.h"
#include "einvoice/common/Namespaces.h"
#include "platform/soap/ConversionError.h"
#include "platform/soap/ObjectWriter.h"
#include "platform/soap/SoapMessage.h"
#include "platform/soap/XmlElement.h"

#include "support/UblInvoiceSample.h"
#include "support/XmlCompare.h"
#include "BuildPaths.h"

#include <QFile>
#include <QXmlStreamWriter>
#include <gtest/gtest.h>

namespace VELMORA_TEST_FILE {

using namespace velmora;
using namespace velmora::einvoice::WSDLUyumSoft;
namespace ns = velmora::einvoice::ns;

QByteArray dataFile(const char* name)
{
    QFile f(velmora::buildpaths::testDataDir() + QStringLiteral("/einvoice/") + QString::fromLatin1(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

struct WSDLUyumSoftTest : ::testing::Test {
    WSDLUyumSoftTest() { einvoice::registerWSDLUyumSoft(r); }

    // Writes the object as a root element in the service namespace, without an envelope, so a test
    // can compare just that element.
    QByteArray written(const soap::Remotable& object, const QString& name)
    {
        QByteArray out;
        QXmlStreamWriter xml(&out);
        soap::ObjectWriter writer(r, xml, false, false);
        writer.writeObject(object, ns::Tempuri, name, name);
        return out;
    }

    soap::Registries r;
};

TEST_F(WSDLUyumSoftTest, InboxInvoiceKeepsTheTextOfItsInvoiceStandingAlone)
{
    const QByteArray reply = dataFile("inbox_invoice_reply.xml");
    const soap::SoapResponse response
        = soap::SoapMessage::readResponse(r, IIntegrationInfo(), QStringLiteral("GetInboxInvoice"), reply);
    // The response keeps ownership of the object, so result and the pointers taken from it below
    // are valid only while response lives.
    const auto* result = dynamic_cast<const InvoiceResponse*>(response.object.get());
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->IsSucceded());
    EXPECT_EQ(result->Message_(), QStringLiteral("Tamam"));
    ASSERT_NE(result->Value(), nullptr);
    EXPECT_EQ(result->Value()->LocalDocumentId(), QStringLiteral("F-204"));
    EXPECT_EQ(result->Value()->TargetCustomer()->Title(), QString::fromUtf8("Güneş Turizm"));
    const UyumInv* invoice = result->Value()->Invoice();
    ASSERT_NE(invoice, nullptr);
    // the model holds one ID: the first is kept, the whole text stays in OzgunXML
    EXPECT_EQ(invoice->ID()->Text(), QStringLiteral("ABC2024000000001"));
    EXPECT_EQ(invoice->Note(0)->Text(), QString::fromUtf8("Oda 204: Ünvanı/ş"));
    // Comparing the XML text form also checks that the two decimals survive; a numeric comparison
    // would accept 240 as well.
    EXPECT_EQ(invoice->LegalMonetaryTotal()->PayableAmount()->Text()->xsText(), QStringLiteral("240.00"));

    // An element cut out of a message loses the namespace declarations of its ancestors. The kept
    // text must bring along those it needs to be parsed alone, but not the namespace of the
    // envelope.
    const QString ozgun = invoice->OzgunXML();
    EXPECT_TRUE(ozgun.contains(QStringLiteral("ABC2024000000999")));
    EXPECT_FALSE(ozgun.contains(QStringLiteral("urn:unused")));
    EXPECT_FALSE(ozgun.contains(QStringLiteral("soap/envelope")));
    const auto alone = soap::XmlElement::parse(ozgun.toUtf8()); // parses without the envelope
    EXPECT_EQ(alone->name, QStringLiteral("Invoice"));
    // Inside a reply the invoice element is named by the service type that holds it, so it lies in
    // the service namespace and not in ns::Inv.
    EXPECT_EQ(alone->ns, ns::Tempuri);

    const auto envelope = soap::XmlElement::parse(reply);
    // Walks Body, operation response, result, Value, Invoice. The two middle steps go by position,
    // so their names are not checked here.
    const soap::XmlElement* element = envelope->child(QStringLiteral("Body"))
                                          ->firstChild()
                                          ->firstChild()
                                          ->child(QStringLiteral("Value"))
                                          ->child(QStringLiteral("Invoice"));
    ASSERT_NE(element, nullptr);
    QString copy;
    QXmlStreamWriter xml(&copy);
    // Writes the same element straight from the parsed reply, without the object model. Equality
    // shows that the kept text comes from the message itself and includes what the model drops.
    element->writeTo(xml);
    EXPECT_TRUE(test::xmlEqual(copy.toUtf8(), ozgun.toUtf8()));
}

TEST_F(WSDLUyumSoftTest, OzgunXmlIsNeverWrittenBack)
{
    InvoiceInfo info;
    auto invoice = test::makeUblInvoice(1);
    EXPECT_TRUE(invoice->OzgunXML().isEmpty());
    // The planted text has an ID that differs from the sample's. The output can then be searched
    // for the property name and for its content, while the real ID proves that the invoice itself
    // was written.
    invoice->setOzgunXML(QStringLiteral("<Invoice><cbc:ID>old</cbc:ID></Invoice>"));
    info.setInvoice(std::move(invoice));
    const QByteArray out = written(info, QStringLiteral("InvoiceInfo"));
    EXPECT_FALSE(out.contains("OzgunXML")) << out.toStdString();
    EXPECT_FALSE(out.contains(">old<"));
    EXPECT_TRUE(out.contains("ABC2024000000001"));
}

TEST_F(WSDLUyumSoftTest, RequestsOfTheIntegrationService)
{
    // Each inner brace pair is one argument, in the order of the operation's parameters; the
    // second one here is a null string.
    const soap::SoapRequest user = soap::SoapMessage::buildRequest(
        r, IIntegrationInfo(), QStringLiteral("IsEInvoiceUser"), {{QStringLiteral("9876543210")}, {QString()}});
    EXPECT_EQ(user.action, QStringLiteral("http://tempuri.org/IIntegration/IsEInvoiceUser"));

    // The enum travels as an int and must come out as its name, CancelInvoice, while the file
    // content passes through unchanged.
    const soap::SoapRequest xslt = soap::SoapMessage::buildRequest(
        r, IIntegrationInfo(), QStringLiteral("SetXsltView"),
        {{static_cast<int>(XsltViewType::CancelInvoice)}, {QStringLiteral("PHhzbC8+")}});
    EXPECT_TRUE(test::xmlEqual(
        "<e:Envelope xmlns:e=\"http://schemas.xmlsoap.org/soap/envelope/\"><e:Body><t:SetXsltView "
        "xmlns:t=\"http://tempuri.org/\"><t:type>CancelInvoice</t:type><t:fileContent>PHhzbC8+</t:fileContent>"
        "</t:SetXsltView></e:Body></e:Envelope>",
        xslt.body));

    const auto invoice = test::makeUblInvoice(1);
    // An object argument leaves the value part empty and passes a plain pointer. The test keeps
    // ownership, so the invoice must outlive the call.
    const soap::SoapRequest validate = soap::SoapMessage::buildRequest(r, IIntegrationInfo(),
                                                                       QStringLiteral("ValidateInvoice"), {{{}, invoice.get()}});
    const auto envelope = soap::XmlElement::parse(validate.body);
    const soap::XmlElement* body = envelope->child(QStringLiteral("Body"));
    // The first child of Body is the operation element, and the first child of that is its
    // parameter. The parameter keeps its own name, invoice, but takes the UBL invoice namespace
    // instead of the service's.
    const soap::XmlElement* parameter = body->firstChild()->firstChild();
    EXPECT_EQ(parameter->name, QStringLiteral("invoice"));
    EXPECT_EQ(parameter->ns, ns::Inv);
    EXPECT_EQ(parameter->child(QStringLiteral("ID"))->ns, ns::Cbc);

    InvoiceQueryModel query;
    query.setPageSize(50);
    query.setInvoiceIds({QStringLiteral("a"), QStringLiteral("b")});
    const soap::SoapRequest outbox = soap::SoapMessage::buildRequest(r, IIntegrationInfo(),
                                                                     QStringLiteral("GetOutboxInvoices"), {{{}, &query}});
    // PageIndex was not set and is still written as 0, the unset dates are written as nil
    // elements, and the two ids become repeated InvoiceIds elements with no wrapper around them.
    EXPECT_TRUE(test::xmlEqual(
        "<e:Envelope xmlns:e=\"http://schemas.xmlsoap.org/soap/envelope/\" "
        "xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\"><e:Body><t:GetOutboxInvoices "
        "xmlns:t=\"http://tempuri.org/\"><t:query PageIndex=\"0\" PageSize=\"50\"><t:ExecutionStartDate i:nil=\"true\"/>"
        "<t:ExecutionEndDate i:nil=\"true\"/><t:InvoiceIds>a</t:InvoiceIds><t:InvoiceIds>b</t:InvoiceIds></t:query>"
        "</t:GetOutboxInvoices></e:Body></e:Envelope>",
        outbox.body));
}

TEST_F(WSDLUyumSoftTest, RegistersSeventeenOperationsElevenParameterInfosAndItsTypes)
{
    const QStringList calls = r.log().calls();
    // The log holds one text per registration call and filter matches substrings; the comma ends
    // the interface name, so a longer name with the same start is not counted.
    EXPECT_EQ(calls.filter(QStringLiteral("RegisterMethodInfo(IIntegration,")).size(), 17);
    EXPECT_EQ(calls.filter(QStringLiteral("RegisterParamInfo(IIntegration,")).size(), 11);
    int service = 0;
    // The comparison adds 1 for an entry in the service namespace and 0 otherwise. Of the 309
    // entries 37 are the service's, leaving 272 in other namespaces; adding or removing a
    // registered type changes these numbers.
    for (const soap::TypeRegistration& e : r.types().entries())
        service += e.uri == ns::Tempuri;
    EXPECT_EQ(service, 37);
    EXPECT_EQ(r.types().entryCount(), 309);
}

TEST_F(WSDLUyumSoftTest, ResponseWritesItsFlagAlwaysAndItsMessageWhenSet)
{
    FlagResponse flag;
    EXPECT_TRUE(test::xmlEqual("<t:R xmlns:t=\"http://tempuri.org/\" IsSucceded=\"false\" Value=\"false\"/>",
                               written(flag, QStringLiteral("R"))));
    // Setting even a null string counts as set: the attribute appears as an empty Message, whereas
    // the untouched object above writes none. Both flags are written while still false.
    flag.setMessage_(QString());
    EXPECT_TRUE(test::xmlEqual("<t:R xmlns:t=\"http://tempuri.org/\" IsSucceded=\"false\" Message=\"\" Value=\"false\"/>",
                               written(flag, QStringLiteral("R"))));
}

TEST_F(WSDLUyumSoftTest, ReplyThatDoesNotReadRaisesConversionError)
{
    QByteArray reply = dataFile("inbox_invoice_reply.xml");
    // The new value is no XML boolean. If the pattern did not match, the reply would read normally
    // and the expected throw would be missed, so no extra check is needed.
    reply.replace("IsSucceded=\"true\"", "IsSucceded=\"evet\"");
    const int before = soap::Remotable::liveInstances();
    EXPECT_THROW(soap::SoapMessage::readResponse(r, IIntegrationInfo(), QStringLiteral("GetInboxInvoice"), reply),
                 soap::ConversionError);
    EXPECT_EQ(soap::Remotable::liveInstances(), before);
}

TEST_F(WSDLUyumSoftTest, CallCarriesTheHeadersItIsGivenAndReadsThoseOfTheReply)
{
    using namespace velmora::einvoice::EFaturaUyumSoft;
    // The header classes belong to a second set of registrations, which must be in place before
    // the request is built and the reply's headers are read. Only this test's registries receive
    // them.
    einvoice::registerEFaturaUyumSoft(r);
    eFatura_Security security;
    auto token = std::make_unique<eFatura_UsernameToken>();
    token->setUsername(QStringLiteral("otel"));
    auto password = std::make_unique<Password>();
    password->setText(QStringLiteral("gizli"));
    token->setPassword(std::move(password));
    security.setUsernameToken(std::move(token));
    security.setMustUnderstand(true);
    Action action;
    action.setValue(QStringLiteral("http://tempuri.org/IIntegration/SendDraft"));
    ToHeader to;
    to.setValue(QStringLiteral("https://uyumsoft.example/Services/Integration"));
    // Headers are passed as pointers to locals and are expected in the order given. Only the
    // security header sets mustUnderstand, so the other two carry no such attribute.
    const soap::SoapRequest request = soap::SoapMessage::buildRequest(
        r, IIntegrationInfo(), QStringLiteral("SendDraft"), {{QStringList{QStringLiteral("a")}}}, {&security, &action, &to});
    // Here the list argument gets a wrapper with one string element per id, unlike InvoiceIds in
    // the query object, which repeats without one.
    EXPECT_TRUE(test::xmlEqual(
        "<e:Envelope xmlns:e=\"http://schemas.xmlsoap.org/soap/envelope/\" "
        "xmlns:s=\"http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd\" "
        "xmlns:a=\"http://www.w3.org/2005/08/addressing\"><e:Header><s:Security e:mustUnderstand=\"1\"><s:UsernameToken>"
        "<s:Username>otel</s:Username><s:Password>gizli</s:Password></s:UsernameToken></s:Security>"
        "<a:Action>http://tempuri.org/IIntegration/SendDraft</a:Action>"
        "<a:To>https://uyumsoft.example/Services/Integration</a:To></e:Header><e:Body><t:SendDraft "
        "xmlns:t=\"http://tempuri.org/\"><t:invoiceIds><t:string>a</t:string></t:invoiceIds></t:SendDraft></e:Body>"
        "</e:Envelope>",
        request.body));

    const soap::SoapResponse response = soap::SoapMessage::readResponse(
        r, IIntegrationInfo(), QStringLiteral("SendDraft"),
        "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\" "
        "xmlns:a=\"http://www.w3.org/2005/08/addressing\"><s:Header><a:Action s:mustUnderstand=\"true\">"
        "http://tempuri.org/IIntegration/SendDraftResponse</a:Action></s:Header><s:Body><SendDraftResponse "
        "xmlns=\"http://tempuri.org/\"><SendDraftResult IsSucceded=\"true\" Value=\"true\"/></SendDraftResponse>"
        "</s:Body></s:Envelope>");
    // Must stop the test on failure, since the first header is accessed next.
    ASSERT_EQ(response.headers.size(), 1u);
    const auto* replyAction = dynamic_cast<const Action*>(response.headers[0].get());
    ASSERT_NE(replyAction, nullptr);
    // The reply spells the flag as true while the request above writes 1; reading has to accept
    // the word form too.
    EXPECT_TRUE(replyAction->mustUnderstand());
    EXPECT_EQ(replyAction->Value().trimmed(), QStringLiteral("http://tempuri.org/IIntegration/SendDraftResponse"));
    const auto* flag = dynamic_cast<const FlagResponse*>(response.object.get());
    ASSERT_NE(flag, nullptr);
    EXPECT_TRUE(flag->Value());
}

} // namespace
