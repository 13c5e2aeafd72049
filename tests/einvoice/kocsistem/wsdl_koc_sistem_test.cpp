/*
 * Tests an e-invoice SOAP binding whose calls carry a credentials header. The fixture registers
 * the binding in fresh registries, whose log gives the order of registration and whose type table
 * answers wire name lookups. A request is built with a body object and a separate header object
 * and compared as a whole envelope. A reply with a list of users is read back, and one such user
 * is then written directly through ObjectWriter to show which members appear even when they were
 * not set.
 */
#include "einvoice/kocsistem/WSDLKocSistem.h"

#include "einvoice/common/Namespaces.h"
#include "platform/soap/ObjectWriter.h"
#include "platform/soap/SoapMessage.h"
#include "platform/soap/XmlElement.h"

#include "support/XmlCompare.h"

#include <QXmlStreamWriter>
#include <gtest/gtest.h>

namespace VELMORA_TEST_FILE {

using namespace velmora;
using namespace velmora::einvoice::WSDLKocSistem;
namespace ns = velmora::einvoice::ns;

struct WSDLKocSistemTest : ::testing::Test {
    WSDLKocSistemTest() { einvoice::registerWSDLKocSistem(r); }
    soap::Registries r;
};

TEST_F(WSDLKocSistemTest, ThirtyFourCallsWithTheHeaderFifth)
{
    const QStringList calls = r.log().calls();
    // The indexed checks below depend on this length, so a wrong count ends the test.
    ASSERT_EQ(calls.size(), 34);
    EXPECT_TRUE(calls[3].startsWith(QStringLiteral("RegisterMethodInfo(ConnectorSoap, getDocumentByUUID,")));
    // The header class comes right after the method at index 3. Its class name and its wire name
    // are both UserCredentials.
    EXPECT_TRUE(calls[4].startsWith(QStringLiteral("RegisterHeaderClass(ConnectorSoap, UserCredentials, UserCredentials, "
                                                   "http://gib.gov.tr/vedop3/eFatura")))
        << calls[4].toStdString();
    EXPECT_EQ(calls.filter(QStringLiteral("RegisterMethodInfo(")).size(), 10);
    // the wire name "UserCredentials" finds the header's base, registered first
    const auto found = r.types().findByWireName(ns::EFatura, QStringLiteral("UserCredentials"));
    ASSERT_TRUE(found);
    // Two types can answer to this name, and the first one registered wins. Changing the order of
    // registration would change the result of the lookup.
    EXPECT_EQ(found->type->name, QStringLiteral("UserCredentials2"));
}

TEST_F(WSDLKocSistemTest, EveryCallCarriesTheCredentialsHeader)
{
    // Only the password is set; the expected header then holds the Password element and nothing
    // else.
    UserCredentials credentials;
    credentials.setPassword(QStringLiteral("gizli"));
    documentType document;
    document.setFileName(QStringLiteral("ABC2024000000001.xml"));
    // Text and content type are set before the move, after which the document owns the data and
    // this pointer is null.
    auto data = std::make_unique<base64Binary>();
    data->setText(QByteArrayLiteral("<x/>"));
    data->setContentType(QStringLiteral("application/xml"));
    document.setBinaryData(std::move(data));
    // Body and header objects are passed as plain pointers to locals, so they have to stay alive
    // until the request is built. The header goes in the last argument, apart from the operation's
    // parameters.
    const soap::SoapRequest request = soap::SoapMessage::buildRequest(
        r, ConnectorSoapInfo(), QStringLiteral("sendDocument"), {{{}, &document}}, {&credentials});
    EXPECT_EQ(request.action, QStringLiteral("http://gib.gov.tr/vedop3/eFatura/sendDocument"));
    // The four bytes of <x/> become base64: the first three give PHgv, the last gives Pg==.
    // fileName and binaryData are unqualified inside a qualified documentRequest, and contentType
    // sits in the namespace of xmlmime.
    EXPECT_TRUE(test::xmlEqual(
        "<e:Envelope xmlns:e=\"http://schemas.xmlsoap.org/soap/envelope/\" xmlns:g=\"http://gib.gov.tr/vedop3/eFatura\" "
        "xmlns:m=\"http://www.w3.org/2005/05/xmlmime\"><e:Header><g:UserCredentials><g:Password>gizli</g:Password>"
        "</g:UserCredentials></e:Header><e:Body><g:sendDocument><g:documentRequest><fileName>ABC2024000000001.xml</fileName>"
        "<binaryData m:contentType=\"application/xml\">PHgvPg==</binaryData></g:documentRequest></g:sendDocument>"
        "</e:Body></e:Envelope>",
        request.body));
}

TEST_F(WSDLKocSistemTest, TaxPayerQueryReadsItsUsersAndAlwaysWrittenMembers)
{
    const soap::SoapResponse response = soap::SoapMessage::readResponse(
        r, ConnectorSoapInfo(), QStringLiteral("TaxPayerQuery"),
        QString::fromUtf8("<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
                          "<TaxPayerQueryResponse xmlns=\"http://gib.gov.tr/vedop3/eFatura\"><TaxPayerQueryResult>"
                          "<RevenueAdministrationUser><Identifier>9876543210</Identifier><Title>Güneş Turizm</Title>"
                          "<Type>Özel</Type><IsActive>true</IsActive><IsDeleted>false</IsDeleted>"
                          "<CreatedDate>2020-01-02T03:04:05</CreatedDate><UpdatedDate xmlns:i=\"http://www.w3.org/2001/"
                          "XMLSchema-instance\" i:nil=\"true\"/></RevenueAdministrationUser><RevenueAdministrationUser>"
                          "<Identifier>1</Identifier><IsActive>false</IsActive><IsDeleted>true</IsDeleted>"
                          "<CreatedDate>2021-01-01T00:00:00</CreatedDate></RevenueAdministrationUser>"
                          "</TaxPayerQueryResult></TaxPayerQueryResponse></s:Body></s:Envelope>")
            .toUtf8());
    // The second user has no Title, Type or UpdatedDate and still counts as an item.
    ASSERT_EQ(response.items.size(), 2u);
    const auto* first = dynamic_cast<const RevenueAdministrationUser*>(response.items[0].get());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Title(), QString::fromUtf8("Güneş Turizm"));
    EXPECT_EQ(first->Type_(), QString::fromUtf8("Özel"));
    EXPECT_TRUE(first->IsActive());
    // An element marked nil is read as a null pointer, not as an empty date.
    EXPECT_EQ(first->UpdatedDate(), nullptr);
    // The reply has no Alias element, which the Specified flag reports separately from the value.
    EXPECT_FALSE(first->Alias_Specified());

    RevenueAdministrationUser user;
    user.setCreatedDate(std::make_unique<soap::TXSDateTime>());
    // The date is filled through the getter after the move, because the user owns the object by
    // then.
    user.CreatedDate()->setXSText(QStringLiteral("2024-03-05T14:07:09Z"));
    QByteArray out;
    QXmlStreamWriter xml(&out);
    // The writer puts its output into out through the stream writer, so both share one buffer that
    // is compared at the end.
    soap::ObjectWriter writer(r, xml, false, false);
    writer.writeObject(user, ns::EFatura, QStringLiteral("RevenueAdministrationUser"), QString());
    // Nothing but CreatedDate was set, yet the two flags are written as false and the null
    // UpdatedDate as a nil element. Identifier, Title, Type and Alias are left out, so a missing
    // value is treated differently depending on the member.
    EXPECT_TRUE(test::xmlEqual(
        "<g:RevenueAdministrationUser xmlns:g=\"http://gib.gov.tr/vedop3/eFatura\" "
        "xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\"><g:IsActive>false</g:IsActive><g:IsDeleted>false"
        "</g:IsDeleted><g:CreatedDate>2024-03-05T14:07:09Z</g:CreatedDate><g:UpdatedDate i:nil=\"true\"/>"
        "</g:RevenueAdministrationUser>",
        out));
}

} // namespace
