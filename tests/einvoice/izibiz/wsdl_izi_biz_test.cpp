/*
 * Exercises an e-invoice SOAP binding from its registration calls to complete messages. The
 * fixture registers the binding anew for each test; one test counts and orders the logged calls,
 * another asks the type registry for wire names, and the others write or read XML. Outgoing
 * objects go through SoapMessage::buildRequest or writtenObject, and a reply goes through
 * SoapMessage::readResponse, which has to arrive at the same classes the lookup test expects. The
 * messages share one convention: the body element is in the service namespace while its children
 * have none.
 */
#include "einvoice/izibiz/WSDLIziBiz.h"

#include "platform/soap/SoapMessage.h"
#include "platform/soap/XmlElement.h"

#include "support/XmlCompare.h"
#include "support/einvoice/BindingCensus.h"
#include "support/einvoice/WrittenObject.h"

#include <gtest/gtest.h>

namespace VELMORA_TEST_FILE {

using namespace velmora::soap;
using namespace velmora::einvoice::WSDLIziBiz;
using velmora::test::BindingCensus;
using velmora::test::writtenObject;

// Used both as the expected namespace of the body element and as the key for wire name lookups, so
// it has to equal the registered text exactly.
const QString Service = QStringLiteral("http://schema.izibiz.example/ei/wsdl");

struct WSDLIziBizTest : ::testing::Test {
    WSDLIziBizTest() { velmora::einvoice::registerWSDLIziBiz(r); }
    Registries r;
};

// Lists the direct children in document order. With withNamespace set, a qualified child appears
// as its namespace, a space and its name, so comparing against bare names also proves that the
// children are unqualified.
QStringList childNames(const XmlElement& element, bool withNamespace = false)
{
    QStringList names;
    for (const XmlElement* e : element.children())
        names << (withNamespace && !e->ns.isEmpty() ? e->ns + QLatin1Char(' ') : QString()) + e->name;
    return names;
}

TEST_F(WSDLIziBizTest, CodeListsBringTheirExternalNamesAtTheirRows)
{
    const BindingCensus census(r);
    // 74 classes, 18 type infos, 781 external names and 24 serialize options make 897; the four
    // calls at indexes 0 to 3 complete the 901.
    EXPECT_EQ(census.calls.size(), 901);
    EXPECT_EQ(census.classRegistrations, 74);
    EXPECT_EQ(census.typeInfoRegistrations, 18);
    EXPECT_EQ(census.externalNames, 781);
    EXPECT_EQ(census.serializeOptions, 24);
    EXPECT_EQ(census.optionalMembers, 92);
    EXPECT_EQ(census.calls.mid(1, 3), (QStringList{QStringLiteral("RegisterDefaultSOAPAction(EFaturaOIBPort, )"),
                                                   QStringLiteral("RegisterInvokeOptions(EFaturaOIBPort, ioDocument)"),
                                                   QStringLiteral("RegisterInvokeOptions(EFaturaOIBPort, ioLiteral)")}));
    // Takes the calls from the registration of the media type list onwards, so media[0] is that
    // registration and the indexes below count from it.
    const QStringList media = census.from(QStringLiteral("RegisterXSInfo(BinaryObjectMimeCodeContentType, "));
    // The highest index used below is 617 + 149 = 766, so the list needs at least 767 entries.
    // ASSERT ends the test before an index could run past the end.
    ASSERT_GT(media.size(), 617 + 149);
    // One external name for each of the 616 media types: their codes contain a slash, which no C++
    // identifier can hold.
    for (int i = 1; i <= 616; ++i)
        ASSERT_TRUE(media[i].startsWith(QLatin1String("RegisterExternalPropName(BinaryObjectMimeCodeContentType, "))) << i;
    EXPECT_EQ(media[1], QStringLiteral("RegisterExternalPropName(BinaryObjectMimeCodeContentType, application_CSTAdata_xml, "
                                       "application/CSTAdata+xml)"));
    EXPECT_TRUE(media[617].startsWith(QLatin1String("RegisterXSInfo(UnitCodeContentType, ")));
    // Only 148 of the unit codes need an external name, those whose identifier differs from the
    // code, such as _04 for 04. They fill media[618] to media[765].
    for (int i = 618; i <= 617 + 148; ++i)
        ASSERT_TRUE(media[i].startsWith(QLatin1String("RegisterExternalPropName(UnitCodeContentType, "))) << i;
    EXPECT_EQ(media[618], QStringLiteral("RegisterExternalPropName(UnitCodeContentType, _04, 04)"));
    EXPECT_EQ(media[617 + 148], QStringLiteral("RegisterExternalPropName(UnitCodeContentType, SET_, SET)"));
    // The next type follows at once, which shows that the external names of a list stay directly
    // behind its own registration.
    EXPECT_TRUE(media[617 + 149].startsWith(QLatin1String("RegisterXSInfo(PrepareInvoiceResponseResponse, ")));
}

TEST_F(WSDLIziBizTest, SendInvoiceRequestIsTheBodyElementWithUnqualifiedChildren)
{
    // The message is built with little content on purpose: what was not set must not show up in
    // the XML, while objects that were set must, even empty ones such as RECEIVER.
    SendInvoiceRequest request;
    auto header = std::make_unique<REQUEST_HEADERType>();
    header->setSESSION_ID(QStringLiteral("S-1"));
    // The request takes ownership here, so the header has to be filled before the move; header is
    // null afterwards.
    request.setREQUEST_HEADER(std::move(header));
    auto sender = std::make_unique<SENDER>();
    sender->setVkn(QStringLiteral("1234567890"));
    request.setSENDER(std::move(sender));
    request.setRECEIVER(std::make_unique<RECEIVER>());
    request.INVOICEAppend(std::make_unique<INVOICE>());
    auto second = std::make_unique<INVOICE>();
    second->setID(QStringLiteral("ABC2024000000002"));
    request.INVOICEAppend(std::move(second));

    const SoapRequest message =
        SoapMessage::buildRequest(r, EFaturaOIBPortInfo(), QStringLiteral("SendInvoice"), {{{}, &request}});
    // The port registers ioDocument and ioLiteral but not ioSOAP12, so the envelope is SOAP 1.1.
    EXPECT_FALSE(message.soap12);
    const auto envelope = XmlElement::parse(message.body);
    const XmlElement* call = envelope->child(QStringLiteral("Body"))->firstChild();
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(call->ns, Service);
    // The request object itself becomes the body element; no wrapper named after the operation
    // SendInvoice is put around it.
    EXPECT_EQ(call->name, QStringLiteral("SendInvoiceRequest"));
    // INVOICE stands twice directly under the request, as the array has no enclosing element of
    // its own.
    EXPECT_EQ(childNames(*call, true),
              (QStringList{"REQUEST_HEADER", "SENDER", "RECEIVER", "INVOICE", "INVOICE"}))
        << message.body.constData();
    EXPECT_EQ(childNames(*call->child(QStringLiteral("REQUEST_HEADER"))), QStringList{"SESSION_ID"});
    // vkn is written as an attribute, and as the only one, since nothing else was set on the
    // sender.
    EXPECT_EQ(call->child(QStringLiteral("SENDER"))->attributes.size(), 1u);
    // Index 4 is the second invoice, after header, sender, receiver and the first invoice. Its ID
    // is an attribute too.
    EXPECT_EQ(call->children()[4]->attributes.at(0).value, QStringLiteral("ABC2024000000002"));
}

TEST_F(WSDLIziBizTest, EscapedNamesTravelAsTheirXmlNames)
{
    INVOICE_SEARCH_KEY key;
    key.setTO_(QStringLiteral("t"));
    // Assigning false is enough to have the element written, as the expected XML below shows.
    key.setREAD_INCLUDED(false);
    GIBUSER user;
    user.setTYPE_(QStringLiteral("x"));
    user.setUNIT_(QStringLiteral("u"));
    ATTRIBUTESTYPE attribute;
    // NAME_ loses its underscore like the others but ends up as an attribute, not as an element.
    attribute.setNAME_(QStringLiteral("n"));
    USERCONTENT content;
    content.setTYPE_(USERCONTENTTYPE::CANCELUSER);
    content.setSIGNTYPE(SIGNTYPE::HSM_CLIENT_SIGNED);
    EXPECT_TRUE(velmora::test::xmlEqual("<k><TO>t</TO><READ_INCLUDED>false</READ_INCLUDED></k>",
                                        writtenObject(r, key, QString(), QStringLiteral("k"))));
    EXPECT_TRUE(velmora::test::xmlEqual("<g><TYPE>x</TYPE><UNIT>u</UNIT></g>",
                                        writtenObject(r, user, QString(), QStringLiteral("g"))));
    EXPECT_TRUE(velmora::test::xmlEqual("<a NAME=\"n\"/>", writtenObject(r, attribute, QString(), QStringLiteral("a"))));
    EXPECT_TRUE(velmora::test::xmlEqual("<c SIGNTYPE=\"HSM_CLIENT_SIGNED\" TYPE=\"CANCELUSER\"></c>",
                                        writtenObject(r, content, QString(), QStringLiteral("c"))));
}

TEST_F(WSDLIziBizTest, ElementWireNamesFindTheTypeClasses)
{
    // The wire name has to lead to the type with the 2 in its C++ name. The last two rows compare
    // types that come from a _type() function and not from a class.
    const struct {
        const char* wireName;
        const TypeInfo* expected;
    } cases[] = {
        {"LoginRequest", &LoginRequest2::staticClassInfo().type()},
        {"GetInvoiceStatusResponse", &GetInvoiceStatusResponse2::staticClassInfo().type()},
        {"GetUserListRequest", &GetUserListRequest2::staticClassInfo().type()},
        {"GetInvoiceResponse", &GetInvoiceResponse2_type()},
        {"CheckUserResponse", &CheckUserResponse2_type()},
    };
    for (const auto& c : cases) {
        const auto found = r.types().findByWireName(Service, QString::fromLatin1(c.wireName));
        ASSERT_TRUE(found) << c.wireName;
        EXPECT_EQ(found->type, c.expected) << c.wireName << " found " << found->name.toStdString();
    }
}

TEST_F(WSDLIziBizTest, LoginReplyReadThroughTheTypeClass)
{
    // Only LoginResponse carries the prefix; its children are unqualified, as in the requests.
    const SoapResponse response = SoapMessage::readResponse(
        r, EFaturaOIBPortInfo(), QStringLiteral("Login"),
        "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
        "<w:LoginResponse xmlns:w=\"http://schema.izibiz.example/ei/wsdl\"><REQUEST_RETURN><INTL_TXN_ID>7</INTL_TXN_ID>"
        "<RETURN_CODE>0</RETURN_CODE></REQUEST_RETURN><SESSION_ID>S-9</SESSION_ID></w:LoginResponse></s:Body></s:Envelope>");
    // The cast checks the class the reader chose: an object of an unrelated class would give null
    // here.
    const auto* login = dynamic_cast<const LoginResponse2*>(response.object.get());
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->SESSION_ID(), QStringLiteral("S-9"));
    ASSERT_NE(login->REQUEST_RETURN(), nullptr);
    EXPECT_EQ(login->REQUEST_RETURN()->INTL_TXN_ID(), 7);
}

} // namespace
