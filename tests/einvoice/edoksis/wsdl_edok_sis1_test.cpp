/*
 * Checks the EdokSis binding, whose service takes document-style calls. A fresh set of registries
 * is filled for each test; the first tests read the registration log and look types up, the others
 * write objects through those registries and compare the XML. Much of the attention goes to
 * members nobody set, which can be left out, written empty or marked nil depending on how they are
 * registered. The last test builds a whole request around a nested invoice message.
 */
#include "einvoice/edoksis/WSDLEdokSis1.h"

#include "platform/soap/Namespaces.h"
#include "platform/soap/SoapMessage.h"
#include "platform/soap/XmlElement.h"

#include "support/XmlCompare.h"
#include "support/einvoice/BindingCensus.h"
#include "support/einvoice/WrittenObject.h"

#include <gtest/gtest.h>

namespace VELMORA_TEST_FILE {

using namespace velmora::soap;
using namespace velmora::einvoice::WSDLEdokSis1;
using velmora::test::BindingCensus;
using velmora::test::writtenObject;

// Repeated literally in the expected XML below and also used as the prefix of the SOAP actions.
const QString Service = QStringLiteral("http://edoksis.example/FaturaService");
const QString GuidNamespace = QStringLiteral("http://microsoft.com/wsdl/types/");

// Registration runs in the constructor body, after r has been built, and is repeated for every
// test.
struct WSDLEdokSis1Test : ::testing::Test {
    WSDLEdokSis1Test() { velmora::einvoice::registerWSDLEdokSis1(r); }
    Registries r;
};

TEST_F(WSDLEdokSis1Test, OperationlessInterfacesFollowTheMethodInfos)
{
    const BindingCensus census(r);
    // Twenty calls for the three interfaces, at indexes 0 to 19, plus 78 classes, 27 type infos
    // and 37 external names make 162.
    EXPECT_EQ(census.calls.size(), 162);
    EXPECT_EQ(census.classRegistrations, 78);
    EXPECT_EQ(census.typeInfoRegistrations, 27);
    EXPECT_EQ(census.externalNames, 37);
    EXPECT_EQ(census.serializeOptions, 0);
    EXPECT_EQ(census.optionalMembers, 276);
    EXPECT_EQ(census.calls[1], QStringLiteral("RegisterDefaultSOAPAction(FaturaServiceSoap, %1/%operationName%)").arg(Service));
    EXPECT_EQ(census.calls[2], QStringLiteral("RegisterInvokeOptions(FaturaServiceSoap, ioDocument)"));
    EXPECT_EQ(census.calls[3], QStringLiteral("RegisterMethodInfo(FaturaServiceSoap, FaturaPDFGoruntule, , "
                                              "[ReturnName=\"FaturaPDFGoruntuleResult\"], 1)"));
    EXPECT_TRUE(census.calls[17].startsWith(QLatin1String("RegisterMethodInfo(FaturaServiceSoap, AdresDefteriKaydi, ")));
    // The two interfaces without operations are registered only after the last method info of
    // FaturaServiceSoap and before the first type. Inserting a call earlier shifts these indexes.
    EXPECT_EQ(census.calls[18], QStringLiteral("RegisterInterface(FaturaServiceHttpGet, %1, utf-8, , )").arg(Service));
    EXPECT_EQ(census.calls[19], QStringLiteral("RegisterInterface(FaturaServiceHttpPost, %1, utf-8, , )").arg(Service));
    EXPECT_TRUE(census.calls[20].startsWith(QLatin1String("RegisterXSInfo(ArrayOfBelgeYaniti, ")));
    EXPECT_TRUE(FaturaServiceHttpGetInfo().operations().empty());
    EXPECT_TRUE(FaturaServiceHttpPostInfo().operations().empty());
    // The registered default action is a pattern; %operationName% is replaced by the operation
    // asked for, giving the service URI, a slash and FaturaOnayla.
    EXPECT_EQ(r.invocation().findByName(QStringLiteral("FaturaServiceSoap"))->soapAction(QStringLiteral("FaturaOnayla")),
              Service + QStringLiteral("/FaturaOnayla"));
}

// The type is registered under the shared namespace alone, so asking for the same name in the
// service namespace has to find nothing.
TEST_F(WSDLEdokSis1Test, GuidLivesInTheSharedGuidNamespace)
{
    const auto found = r.types().findByWireName(GuidNamespace, QStringLiteral("guid"));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->type, &guid_type());
    EXPECT_FALSE(r.types().findByWireName(Service, QStringLiteral("guid")));
}

// An unset identifier is written as an empty element and unset flags as false, while the unset
// Kimlik object is left out.
TEST_F(WSDLEdokSis1Test, NewPdfRequestWritesItsIdentifierAndBothFlags)
{
    FaturaPDFGirdi request;
    EXPECT_TRUE(velmora::test::xmlEqual(
        "<e:g xmlns:e=\"http://edoksis.example/FaturaService\"><e:ETTN></e:ETTN><e:Gelen>false</e:Gelen>"
        "<e:Giden>false</e:Giden></e:g>",
        writtenObject(r, request, Service, QStringLiteral("g"))));
    auto kimlik = std::make_unique<Kimlik>();
    kimlik->setKullanici(QStringLiteral("u"));
    // Kimlik is set last but appears first in the XML: the order of elements does not follow the
    // order of the setter calls.
    request.setKimlik(std::move(kimlik));
    EXPECT_TRUE(velmora::test::xmlEqual(
        "<e:g xmlns:e=\"http://edoksis.example/FaturaService\"><e:Kimlik><e:Kullanici>u</e:Kullanici></e:Kimlik>"
        "<e:ETTN></e:ETTN><e:Gelen>false</e:Gelen><e:Giden>false</e:Giden></e:g>",
        writtenObject(r, request, Service, QStringLiteral("g"))));
}

TEST_F(WSDLEdokSis1Test, EscapedMembersAndNillableTotals)
{
    EFaturaFirma firm;
    firm.setType_(QStringLiteral("Ozel"));
    // RegisterTime was never set and still appears, as an empty element without a nil mark.
    EXPECT_TRUE(velmora::test::xmlEqual("<e:f xmlns:e=\"http://edoksis.example/FaturaService\"><e:Type>Ozel</e:Type>"
                                        "<e:RegisterTime/></e:f>",
                                        writtenObject(r, firm, Service, QStringLiteral("f"))));
    FaturaKalemi line;
    line.setNot_(QStringLiteral("n"));
    const auto lineXml = XmlElement::parse(writtenObject(r, line, Service, QStringLiteral("k")));
    ASSERT_NE(lineXml->child(QStringLiteral("Not")), nullptr);
    EXPECT_EQ(lineXml->child(QStringLiteral("Not"))->text(), QStringLiteral("n"));

    // nillable totals never set are marked nil; totals without flags are always written
    Fatura invoice;
    // Three unset members, three outcomes: ToplamVergiTutari is written with nil, ToplamTutar is
    // written as well, and Senaryo is left out.
    const auto invoiceXml = XmlElement::parse(writtenObject(r, invoice, Service, QStringLiteral("i")));
    const XmlElement* tax = invoiceXml->child(QStringLiteral("ToplamVergiTutari"));
    ASSERT_NE(tax, nullptr);
    // Asserted so that index 0 below exists; it also rules out a further attribute beside nil.
    ASSERT_EQ(tax->attributes.size(), 1u);
    EXPECT_EQ(tax->attributes[0].ns, XmlSchemaInstance);
    EXPECT_EQ(tax->attributes[0].name, QStringLiteral("nil"));
    EXPECT_NE(invoiceXml->child(QStringLiteral("ToplamTutar")), nullptr);
    EXPECT_EQ(invoiceXml->child(QStringLiteral("Senaryo")), nullptr);
}

TEST_F(WSDLEdokSis1Test, EnvelopeCallIsOneDocumentElement)
{
    ZarfGonderGirdi request;
    auto complex = std::make_unique<GidenFaturaComplex>();
    complex->setFatura(std::make_unique<GidenFatura>());
    complex->KalemlerAppend(std::make_unique<GidenFaturaKalemi>());
    request.FaturalarAppend(std::move(complex));
    // The request object is passed as a pointer with an empty text beside it and remains a local
    // of this test.
    const SoapRequest message =
        SoapMessage::buildRequest(r, FaturaServiceSoapInfo(), QStringLiteral("ZarfGonder"), {{{}, &request}});
    EXPECT_EQ(message.action, Service + QStringLiteral("/ZarfGonder"));
    // Either form of the tag is accepted, with or without a namespace prefix, since the prefix has
    // no meaning of its own.
    EXPECT_TRUE(message.body.contains("<GidenFaturaComplex>") || message.body.contains(":GidenFaturaComplex>"))
        << message.body.constData();
    EXPECT_TRUE(message.body.contains("GidenFaturaKalemi")) << message.body.constData();
}

} // namespace
