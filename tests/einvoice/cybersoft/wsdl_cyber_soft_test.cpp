/*
 * Checks the CyberSoft binding from its registration log to the XML it writes and reads. Each test
 * starts with freshly filled registries, which the writer, the request builder and the reply
 * reader then consult for wire names, namespaces and types. The first tests pin the order and
 * number of registrations and the lookups that depend on them; the later ones send objects and
 * calls through those registrations and compare the XML, or read a reply back into objects.
 * Ownership of nested objects and the refusal of an unknown enum value are covered as well.
 */
#include "einvoice/cybersoft/WSDLCyberSoft.h"

#include "platform/soap/ConversionError.h"
#include "platform/soap/SoapMessage.h"
#include "platform/soap/XmlElement.h"

#include "support/XmlCompare.h"
#include "support/einvoice/BindingCensus.h"
#include "support/einvoice/WrittenObject.h"

#include <gtest/gtest.h>

namespace VELMORA_TEST_FILE {

using namespace velmora::soap;
using namespace velmora::einvoice::WSDLCyberSoft;
using velmora::test::BindingCensus;
using velmora::test::writtenObject;

// The XML literals below spell this URI out again, so a change here has to be made in them too.
// Lookups by wire name use it as the namespace half of the key.
const QString Service = QStringLiteral("http://connector.cybersoft.example/");

// Members are built before the constructor body runs, so r already exists when the binding
// registers into it, although it is declared below. Every test gets its own fixture object and
// thus its own registries.
struct WSDLCyberSoftTest : ::testing::Test {
    WSDLCyberSoftTest() { velmora::einvoice::registerWSDLCyberSoft(r); }
    Registries r;
};

TEST_F(WSDLCyberSoftTest, RunEndsWithTheThreeSerializeOptions)
{
    const BindingCensus census(r);
    // The total adds up as 134 classes, 30 type infos, 19 external names, the three serialize
    // options at the end and the two interface calls at the start: 188. Optional members are
    // counted separately and are not part of this sum.
    EXPECT_EQ(census.calls.size(), 188);
    EXPECT_EQ(census.classRegistrations, 134);
    EXPECT_EQ(census.typeInfoRegistrations, 30);
    EXPECT_EQ(census.externalNames, 19);
    EXPECT_EQ(census.optionalMembers, 185);
    EXPECT_EQ(census.calls[0], QStringLiteral("RegisterInterface(ConnectorService, %1, UTF-8, , )").arg(Service));
    EXPECT_EQ(census.calls[1], QStringLiteral("RegisterDefaultSOAPAction(ConnectorService, )"));
    EXPECT_TRUE(census.calls[2].startsWith(QLatin1String("RegisterXSClass(gelenBelgeDurumSorgulaExt2, ")));
    // With 188 calls, mid(185) yields exactly the last three. The option for
    // gelenBelgeleriAlExtResponse2 is expected twice in a row, so the repeat is part of the pinned
    // sequence.
    EXPECT_EQ(census.calls.mid(185), (QStringList{
        QStringLiteral("RegisterSerializeOptions(eFaturaKayitliKullaniciListeleResponse2, [xoInlineArrays])"),
        QStringLiteral("RegisterSerializeOptions(gelenBelgeleriAlExtResponse2, [xoInlineArrays])"),
        QStringLiteral("RegisterSerializeOptions(gelenBelgeleriAlExtResponse2, [xoInlineArrays])")}));
    // Registering the same option twice still leaves just that one flag set.
    EXPECT_EQ(r.types().serializeOptions(gelenBelgeleriAlExtResponse2_type()), int(xoInlineArrays));
    // RPC style over SOAP 1.1: no options, no method infos
    const auto service = r.invocation().findByName(QStringLiteral("ConnectorService"));
    // Asserted rather than expected, because the lines below dereference the result.
    ASSERT_TRUE(service);
    EXPECT_EQ(service->invokeOptions, 0);
    EXPECT_TRUE(service->methods.empty());
    // The operations come from the interface description, not from the registry, so all 35 are
    // there even though no method info was registered.
    EXPECT_EQ(ConnectorServiceInfo().operations().size(), 35u);
}

// One C++ type is entered twice under the same wire name. The lookup by type still has to settle
// on a single entry, the one whose own name ends in 2, while the wire name goes without that
// digit.
TEST_F(WSDLCyberSoftTest, PairedArraysHaveTwoEntriesOfOneWireName)
{
    int entries = 0;
    for (const TypeRegistration& e : r.types().entries())
        if (e.type == &cokluGidenBelgeDurumSorgulaResponse2_type()) {
            ++entries;
            EXPECT_EQ(e.wireName(), QStringLiteral("cokluGidenBelgeDurumSorgulaResponse"));
        }
    EXPECT_EQ(entries, 2);
    EXPECT_EQ(r.types().entryFor(cokluGidenBelgeDurumSorgulaResponse2_type())->name,
              QStringLiteral("cokluGidenBelgeDurumSorgulaResponse2"));
}

// Several classes can share one wire name in the service namespace, and the lookup returns just
// one of them. The table pins which: for belgeGonderResponse it is the class with suffix 2, for
// gelenBelgeleriAlExt the one with suffix 3. Reordering the registrations can change the class a
// reply is read into.
TEST_F(WSDLCyberSoftTest, SharedWireNamesFindTheEarlierClass)
{
    const struct {
        const char* wireName;
        const TypeInfo* expected;
    } cases[] = {
        {"Exception", &Exception::staticClassInfo().type()},
        {"entry", &entry::staticClassInfo().type()},
        {"belgeGonderResponse", &belgeGonderResponse2::staticClassInfo().type()},
        {"gelenBelgeleriAlExt", &gelenBelgeleriAlExt3::staticClassInfo().type()},
        {"serviceReturnType", &serviceReturnType2::staticClassInfo().type()},
    };
    for (const auto& c : cases) {
        const auto found = r.types().findByWireName(Service, QString::fromLatin1(c.wireName));
        // Stops the test on a missing name, since the next line dereferences the result.
        ASSERT_TRUE(found) << c.wireName;
        EXPECT_EQ(found->type, c.expected) << c.wireName << " found " << found->name.toStdString();
    }
    // The two similarly named classes differ in kind: Exception derives from RemotableException,
    // Exception2 does not.
    EXPECT_TRUE(Exception::staticClassInfo().inheritsFrom(RemotableException::staticClassInfo()));
    EXPECT_FALSE(Exception2::staticClassInfo().inheritsFrom(RemotableException::staticClassInfo()));
}

// Integers without a specified flag are written even when nobody set them, as 0. Members that have
// such a flag stay out of the XML until their setter has run.
TEST_F(WSDLCyberSoftTest, NewStatusRecordWritesOnlyItsFourIntegers)
{
    gidenBelgeDurum status;
    EXPECT_TRUE(velmora::test::xmlEqual(
        "<c:s xmlns:c=\"http://connector.cybersoft.example/\"><c:durum>0</c:durum><c:gonderimCevabiKodu>0"
        "</c:gonderimCevabiKodu><c:gonderimDurumu>0</c:gonderimDurumu><c:yanitDurumu>0</c:yanitDurumu></c:s>",
        writtenObject(r, status, Service, QStringLiteral("s"))));

    belgeGonder request;
    EXPECT_TRUE(velmora::test::xmlEqual("<c:p xmlns:c=\"http://connector.cybersoft.example/\"/>",
                                        writtenObject(r, request, Service, QStringLiteral("p"))));
    // Calling the setter is what marks the member, not the value: a null string still counts as
    // specified and is written as an empty element.
    request.setBelgeNo(QString());
    EXPECT_TRUE(request.belgeNo_Specified());
    EXPECT_TRUE(velmora::test::xmlEqual("<c:p xmlns:c=\"http://connector.cybersoft.example/\"><c:belgeNo/></c:p>",
                                        writtenObject(r, request, Service, QStringLiteral("p"))));
}

// The trailing underscore of setMessage_ belongs to the C++ name only; the element is called
// message. A string list has no wrapping element: each item becomes its own ettn element directly
// under the object.
TEST_F(WSDLCyberSoftTest, EscapedMessageAndStringListItemsTravelByTheirXmlNames)
{
    Exception2 fault;
    fault.setMessage_(QStringLiteral("boom"));
    belgelerAlindi2 received;
    received.setEttn({QStringLiteral("a"), QStringLiteral("b")});
    EXPECT_TRUE(velmora::test::xmlEqual(
        "<c:f xmlns:c=\"http://connector.cybersoft.example/\"><c:message>boom</c:message></c:f>",
        writtenObject(r, fault, Service, QStringLiteral("f"))));
    EXPECT_TRUE(velmora::test::xmlEqual(
        "<c:b xmlns:c=\"http://connector.cybersoft.example/\"><c:ettn>a</c:ettn><c:ettn>b</c:ettn></c:b>",
        writtenObject(r, received, Service, QStringLiteral("b"))));
}

TEST_F(WSDLCyberSoftTest, RpcCallCarriesItsPlainTextParameters)
{
    // Parameters are given by position, without names. The builder takes the names from the
    // operation's description, so the first text ends up in vergiTcKimlikNo and the second in
    // belgeOid.
    const SoapRequest request = SoapMessage::buildRequest(
        r, ConnectorServiceInfo(), QStringLiteral("gidenBelgeDurumSorgula"),
        {{QStringLiteral("1234567890")}, {QStringLiteral("OID-1")}});
    EXPECT_FALSE(request.soap12);
    EXPECT_TRUE(request.action.isEmpty());
    const auto envelope = XmlElement::parse(request.body);
    const XmlElement* body = envelope->child(QStringLiteral("Body"));
    ASSERT_NE(body, nullptr);
    // In RPC style the first child of Body is the call element, named after the operation and
    // placed in the service namespace, with the parameters as its children.
    const XmlElement* call = body->firstChild();
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(call->name, QStringLiteral("gidenBelgeDurumSorgula"));
    EXPECT_EQ(call->ns, Service);
    ASSERT_NE(call->child(QStringLiteral("vergiTcKimlikNo")), nullptr);
    EXPECT_EQ(call->child(QStringLiteral("belgeOid"))->text(), QStringLiteral("OID-1"));
}

// The return element and its children carry no namespace here, unlike the response element around
// them, and must still be matched to members. A member absent from the reply, such as belgeNo,
// stays unspecified.
TEST_F(WSDLCyberSoftTest, ReplyStatusReadIntoTheRecord)
{
    const SoapResponse response = SoapMessage::readResponse(
        r, ConnectorServiceInfo(), QStringLiteral("gidenBelgeDurumSorgula"),
        "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
        "<c:gidenBelgeDurumSorgulaResponse xmlns:c=\"http://connector.cybersoft.example/\"><return>"
        "<ettn>E-1</ettn><durum>3</durum><gonderimDurumu>2</gonderimDurumu></return>"
        "</c:gidenBelgeDurumSorgulaResponse></soap:Body></soap:Envelope>");
    // The reply object arrives as a base pointer; the cast gives null if another class was
    // created, which the assertion below catches.
    const auto* status = dynamic_cast<const gidenBelgeDurum*>(response.object.get());
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->ettn(), QStringLiteral("E-1"));
    EXPECT_EQ(status->durum(), 3);
    EXPECT_EQ(status->gonderimDurumu(), 2);
    EXPECT_FALSE(status->belgeNo_Specified());
}

TEST_F(WSDLCyberSoftTest, FreeingADocumentFreesItsEntriesAndACreditRecordItsDecimals)
{
    const int before = Remotable::liveInstances();
    {
        belgev2 document;
        auto extra = std::make_unique<entry>();
        extra->setKey(QStringLiteral("k"));
        document.ekBilgilerAppend(std::move(extra));
        document.ekBilgilerAppend(std::make_unique<entry>());
        kalanKontorBilgisi credit;
        credit.setKalan(std::make_unique<TXSDecimal>());
        credit.setLimitAsimMiktari(std::make_unique<TXSDecimal>());
        credit.setToplamAlinan(std::make_unique<TXSDecimal>());
        credit.setKontorTipi(kontorTipi::KEPSMS);
        // Seven instances: the document and its two entries, the credit record and its three
        // decimals.
        EXPECT_EQ(Remotable::liveInstances(), before + 7);
        const auto written = XmlElement::parse(writtenObject(r, credit, Service, QStringLiteral("k")));
        ASSERT_NE(written->child(QStringLiteral("kontorTipi")), nullptr);
        EXPECT_EQ(written->child(QStringLiteral("kontorTipi"))->text(), QStringLiteral("KEPSMS"));
    }
    // Both owners were locals of the block above, so leaving it must have freed them along with
    // their children.
    EXPECT_EQ(Remotable::liveInstances(), before);
}

TEST_F(WSDLCyberSoftTest, UnknownCreditKindInAReplyIsRefusedByName)
{
    const QByteArray reply = "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
                             "<c:kontorBilgisiGetirResponse xmlns:c=\"http://connector.cybersoft.example/\"><result><return>"
                             "<kontorBirimi>ADET</kontorBirimi><kontorTipi>%1</kontorTipi></return></result>"
                             "</c:kontorBilgisiGetirResponse></soap:Body></soap:Envelope>";
    // The placeholder is replaced in a copy, which keeps the template intact for the second reply.
    // The accepted value comes first, to show that the reply is otherwise readable and only the
    // kind decides the outcome.
    const SoapResponse known = SoapMessage::readResponse(r, ConnectorServiceInfo(), QStringLiteral("kontorBilgisiGetir"),
                                                         QByteArray(reply).replace("%1", "ARSIV"));
    const auto* response = dynamic_cast<const kontorBilgisiGetirResponse*>(known.object.get());
    ASSERT_NE(response, nullptr);
    ASSERT_NE(response->return_(), nullptr);
    EXPECT_EQ(response->return_()->kontorTipi(), kontorTipi::ARSIV);
    try {
        SoapMessage::readResponse(r, ConnectorServiceInfo(), QStringLiteral("kontorBilgisiGetir"),
                                  QByteArray(reply).replace("%1", "SMS"));
        // Reached only if the reader accepts the value. An exception of another type would not be
        // caught below and would also fail the test.
        FAIL() << "SMS is no credit kind";
    } catch (const ConversionError& e) {
        // The error has to lead to the element and carry the refused text as received; only the
        // end of the path is pinned.
        EXPECT_TRUE(e.path().endsWith(QStringLiteral("kontorTipi"))) << e.path().toStdString();
        EXPECT_EQ(e.text(), QStringLiteral("SMS"));
    }
}

} // namespace
