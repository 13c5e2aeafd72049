/*
 * Checks an e-invoice SOAP binding at three levels: the calls that fill the registries, the lookup
 * of types by wire name, and the XML that goes out and comes back. Each test starts from a fixture
 * whose constructor registers the binding in a new Registries, so nothing carries over between
 * tests. Call counts come from a BindingCensus over those registries, single objects are written
 * through writtenObject, and whole envelopes pass through SoapMessage with the port's own
 * description. Where structure matters, the written XML is parsed again, so a different prefix
 * does not fail those checks.
 */
#include "einvoice/ingbank/WSDLIngBank.h"

#include "platform/soap/Namespaces.h"
#include "platform/soap/SoapMessage.h"
#include "platform/soap/XmlElement.h"

#include "support/XmlCompare.h"
#include "support/einvoice/BindingCensus.h"
#include "support/einvoice/WrittenObject.h"

#include <gtest/gtest.h>

namespace VELMORA_TEST_FILE {

using namespace velmora::soap;
using namespace velmora::einvoice::WSDLIngBank;
using velmora::test::BindingCensus;
using velmora::test::writtenObject;

// Namespaces are compared as plain text, so this spelling, single slash included, has to match the
// envelope literal in the reply test character for character.
const QString Service = QStringLiteral("http:/ingbank.example/eInvoice/");

// r is initialised before the constructor body runs, although it is declared below it, so the
// registration finds ready registries.
struct WSDLIngBankTest : ::testing::Test {
    WSDLIngBankTest() { velmora::einvoice::registerWSDLIngBank(r); }
    Registries r;
};

TEST_F(WSDLIngBankTest, ParameterInfosComeBeforeAnyType)
{
    const BindingCensus census(r);
    // The counts are tied together: 53 classes, 16 type infos, 9 external names and 16 serialize
    // options make 94, and the nine calls at indexes 0 to 8 bring that to 103. A new type
    // therefore changes the total as well as its own count. The 121 optional members lie outside
    // this sum.
    EXPECT_EQ(census.calls.size(), 103);
    EXPECT_EQ(census.classRegistrations, 53);
    EXPECT_EQ(census.typeInfoRegistrations, 16);
    EXPECT_EQ(census.externalNames, 9);
    EXPECT_EQ(census.serializeOptions, 16);
    EXPECT_EQ(census.optionalMembers, 121);
    EXPECT_EQ(census.calls.mid(1, 4), (QStringList{
        QStringLiteral("RegisterDefaultSOAPAction(ClientEInvoiceServicesPort, %operationName%)"),
        QStringLiteral("RegisterInvokeOptions(ClientEInvoiceServicesPort, ioDocument)"),
        QStringLiteral("RegisterInvokeOptions(ClientEInvoiceServicesPort, ioLiteral)"),
        QStringLiteral("RegisterInvokeOptions(ClientEInvoiceServicesPort, ioSOAP12)")}));
    // Both arrays are read in step. getInvoiceStatus stands twice because its request array and
    // its reply array name their items differently: i = 1 expects InvoiceStatusRequest at
    // calls[6], i = 2 expects InvoiceStatusResponse at calls[7].
    const char* items[] = {"InvoiceListResponse", "InvoiceStatusRequest", "InvoiceStatusResponse", "User"};
    const char* methods[] = {"sendInvoiceList", "getInvoiceStatus", "getInvoiceStatus", "getUserList"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(census.calls[5 + i],
                  QStringLiteral("RegisterParamInfo(ClientEInvoiceServicesPort, %1, parameter, , [ArrayItemName=\"%2\"], 0)")
                      .arg(QLatin1String(methods[i]), QLatin1String(items[i])));
    // Index 9 directly follows the four parameter infos, which pins the point where they end and
    // the type registrations take over.
    EXPECT_EQ(census.calls[9], QStringLiteral("RegisterXSInfo(sendInvoiceListResponse, %1, sendInvoiceListResponse, )").arg(Service));
    EXPECT_EQ(r.types().serializeOptions(sendInvoiceListRequest_type()), 0);
    // Equality, not a bit test: a further flag on the list type would fail here just as a missing
    // one would.
    EXPECT_EQ(r.types().serializeOptions(InvoiceListType_type()), int(xoLiteralParam));
}

TEST_F(WSDLIngBankTest, StatusRequestAndReplyItemsTakeTheirOwnNames)
{
    InvoiceStatusRequestType one;
    one.setUUID(QStringLiteral("U-1"));
    // A parameter is given as text, object and array items, in that order. An array therefore
    // leaves the first two empty and passes its elements as the third.
    const SoapRequest request = SoapMessage::buildRequest(r, ClientEInvoiceServicesPortInfo(),
                                                          QStringLiteral("getInvoiceStatus"), {{{}, nullptr, {&one}}});
    EXPECT_TRUE(request.body.contains("InvoiceStatusRequest>")) << request.body.constData();
    EXPECT_FALSE(request.body.contains("InvoiceStatusResponse")) << request.body.constData();

    // Three children arrive, but the one in the middle bears the item name of the request. It has
    // to be skipped without ending the array, so that U-2 still lands at index 1.
    const SoapResponse reply = SoapMessage::readResponse(
        r, ClientEInvoiceServicesPortInfo(), QStringLiteral("getInvoiceStatus"),
        "<e:Envelope xmlns:e=\"http://www.w3.org/2003/05/soap-envelope\"><e:Body>"
        "<i:getInvoiceStatusResponse xmlns:i=\"http:/ingbank.example/eInvoice/\">"
        "<InvoiceStatusResponse><UUID>U-1</UUID><StatusCode>1300</StatusCode></InvoiceStatusResponse>"
        "<InvoiceStatusRequest><UUID>not an item</UUID></InvoiceStatusRequest>"
        "<InvoiceStatusResponse><UUID>U-2</UUID></InvoiceStatusResponse>"
        "</i:getInvoiceStatusResponse></e:Body></e:Envelope>");
    ASSERT_EQ(reply.items.size(), 2u);
    const auto* first = dynamic_cast<const InvoiceStatusResponseType*>(reply.items[0].get());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->StatusCode(), QStringLiteral("1300"));
    EXPECT_EQ(static_cast<const InvoiceStatusResponseType*>(reply.items[1].get())->UUID(), QStringLiteral("U-2"));
}

TEST_F(WSDLIngBankTest, GetUblTravelsInSoap12UnderItsBareName)
{
    getUBLRequest request;
    request.setIdentifier(QStringLiteral("urn:mail:x"));
    request.setType_(QStringLiteral("INVOICE"));
    const SoapRequest message =
        SoapMessage::buildRequest(r, ClientEInvoiceServicesPortInfo(), QStringLiteral("getUBL"), {{{}, &request}});
    // The port is registered with ioSOAP12, and SOAP 1.2 carries the action as a parameter of the
    // content type. The action is the plain operation name because the registered template is just
    // %operationName%.
    EXPECT_TRUE(message.soap12);
    EXPECT_EQ(message.action, QStringLiteral("getUBL"));
    EXPECT_TRUE(message.contentType.contains("action=\"getUBL\"")) << message.contentType.constData();
    const auto envelope = XmlElement::parse(message.body);
    EXPECT_EQ(envelope->ns, Soap12Envelope);
    const XmlElement* body = envelope->child(QStringLiteral("Body"));
    ASSERT_NE(body, nullptr);
    const XmlElement* call = body->firstChild();
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(call->ns, Service);
    // The underscore of setType_ belongs to the C++ name only; the element on the wire is Type.
    ASSERT_NE(call->child(QStringLiteral("Type")), nullptr) << message.body.constData();
    EXPECT_EQ(call->child(QStringLiteral("Type"))->text(), QStringLiteral("INVOICE"));
}

TEST_F(WSDLIngBankTest, NewInvoiceWritesOnlyItsElevenRequiredMembers)
{
    InvoiceType invoice;
    // The lambda captures by reference, so each call writes the invoice as it stands at that
    // moment.
    auto elements = [&] {
        QStringList names;
        const auto written = XmlElement::parse(writtenObject(r, invoice, Service, QStringLiteral("Invoice")));
        for (const XmlElement* e : written->children())
            names << e->name;
        return names;
    };
    // Nine names stand for eleven required members: TaxTotal and InvoiceLine are required as well,
    // but give one element per entry and so none here.
    EXPECT_EQ(elements(), (QStringList{"ProfileID", "CopyIndicator", "IssueDate", "InvoiceTypeCode", "DocumentCurrencyCode",
                                       "LineCountNumeric", "AccountingSupplierParty", "AccountingCustomerParty",
                                       "LegalMonetaryTotal"}))
        << "the empty TaxTotal and InvoiceLine arrays repeat no element";
    // The assignment itself marks an optional member as present, even with a null string. UUID
    // then comes out first although it was set last.
    invoice.setUUID(QString());
    EXPECT_EQ(elements().first(), QStringLiteral("UUID"));

    // The same rule for a bool: false that was never assigned is left out, while false that was
    // assigned is written.
    Extensions extensions;
    EXPECT_FALSE(writtenObject(r, extensions, Service, QStringLiteral("x")).contains("IsOnBehalf"));
    extensions.setIsOnBehalf(false);
    EXPECT_TRUE(writtenObject(r, extensions, Service, QStringLiteral("x")).contains(">false</"));
}

TEST_F(WSDLIngBankTest, InvoiceListWrapsEachInvoiceAndFaultMessageIsEscaped)
{
    getInvoiceListResponse response;
    response.InvoiceListAppend(std::make_unique<InvoiceType>());
    response.InvoiceListAppend(std::make_unique<InvoiceType>());
    const auto list = XmlElement::parse(writtenObject(r, response, Service, QStringLiteral("r")));
    const XmlElement* wrapper = list->child(QStringLiteral("InvoiceList"));
    ASSERT_NE(wrapper, nullptr);
    ASSERT_EQ(wrapper->children().size(), 2u);
    EXPECT_EQ(wrapper->children()[0]->name, QStringLiteral("Invoice"));

    // Message_ follows the same naming as Type_ above: the underscore must not reach the XML.
    ProcessingFault fault;
    fault.setMessage_(QStringLiteral("m"));
    const auto written = XmlElement::parse(writtenObject(r, fault, Service, QStringLiteral("f")));
    ASSERT_NE(written->child(QStringLiteral("Message")), nullptr);
    EXPECT_EQ(written->child(QStringLiteral("Message"))->text(), QStringLiteral("m"));
}

TEST_F(WSDLIngBankTest, TwinsNeverAnswerTheirPartnersWireNames)
{
    // The types are compared by address, so a partner type with identical content would still
    // fail.
    const struct {
        const char* wireName;
        const TypeInfo* expected;
    } cases[] = {
        {"Contact", &Contact::staticClassInfo().type()},
        {"Person", &Person::staticClassInfo().type()},
        {"PartyIdentification", &PartyIdentification::staticClassInfo().type()},
        {"OtherCommunication", &OtherCommunication::staticClassInfo().type()},
        {"Array_Of_PartyIdentification", &Array_Of_PartyIdentification_type()},
        {"Array_Of_OtherCommunication", &Array_Of_OtherCommunication_type()},
    };
    for (const auto& c : cases) {
        const auto found = r.types().findByWireName(Service, QString::fromLatin1(c.wireName));
        ASSERT_TRUE(found) << c.wireName;
        EXPECT_EQ(found->type, c.expected) << c.wireName << " found " << found->name.toStdString();
    }
    // The string array is looked up under the XML Schema namespace, not under that of the service.
    const auto strings = r.types().findByWireName(XmlSchema, QStringLiteral("Array_Of_string"));
    ASSERT_TRUE(strings);
    EXPECT_EQ(strings->type, &Array_Of_string_type());
}

} // namespace
