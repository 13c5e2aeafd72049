/*
 * Checks the Entegrasyon binding, in which parts of one call live in different namespaces and many
 * XML names contain Turkish letters. Requests are built from the registered descriptions and
 * compared as whole envelopes, and replies are read back into objects through the same registries.
 * The last test stands apart: it registers all bindings together and pins which binding's class
 * answers for a wire name that several of them share.
 */
#include "einvoice/entegrasyon/WSDLEntegrasyon.h"

#include "einvoice/common/BindingRegistration.h"
#include "einvoice/common/Namespaces.h"
#include "einvoice/kocsistem/WSDLKocSistem.h"
#include "platform/soap/ObjectWriter.h"
#include "platform/soap/SoapMessage.h"
#include "platform/soap/XmlElement.h"

#include "support/XmlCompare.h"

#include <QXmlStreamWriter>
#include <gtest/gtest.h>

namespace VELMORA_TEST_FILE {

using namespace velmora;
using namespace velmora::einvoice::WSDLEntegrasyon;
namespace ns = velmora::einvoice::ns;

// The registries are a member and so are ready before the constructor body registers the binding
// into them.
struct WSDLEntegrasyonTest : ::testing::Test {
    WSDLEntegrasyonTest() { einvoice::registerWSDLEntegrasyon(r); }
    soap::Registries r;
};

TEST_F(WSDLEntegrasyonTest, TwentyTwoCallsParameterInfosInTheEInvoiceNamespace)
{
    const QStringList calls = r.log().calls();
    // Asserted so that the fixed indexes below are within the list.
    ASSERT_EQ(calls.size(), 22);
    // Both the parameter and the result of BelgeGonder get a namespace of their own here; the
    // requests and replies in the next test depend on these two calls.
    EXPECT_EQ(calls[4], QStringLiteral("RegisterParamInfo(EFaturaSoap, BelgeGonder, documentRequest, , "
                                       "[Namespace=\"http://gib.gov.tr/vedop3/eFatura\"], 0)"));
    EXPECT_EQ(calls[5], QStringLiteral("RegisterParamInfo(EFaturaSoap, BelgeGonder, BelgeGonderResult, , "
                                       "[Namespace=\"http://gib.gov.tr/vedop3/eFatura\"], 0)"));
    EXPECT_TRUE(calls[6].startsWith(QStringLiteral("RegisterMethodInfo(EFaturaSoap, BelgeSorgula,")));
    EXPECT_TRUE(calls[7].startsWith(QStringLiteral("RegisterMethodInfo(EFaturaSoap, sendDocument,")));
}

TEST_F(WSDLEntegrasyonTest, BelgeSorgulaInTheServiceNamespaceBelgeGonderInTheEInvoiceNamespace)
{
    const soap::SoapRequest query = soap::SoapMessage::buildRequest(
        r, EFaturaSoapInfo(), QStringLiteral("BelgeSorgula"), {{QStringLiteral("ABC2024000000001")}, {QStringLiteral("h")}});
    EXPECT_EQ(query.action, QStringLiteral("http://tempuri.org/BelgeSorgula"));
    // Without a parameter info, both texts stay in the same namespace as the call element.
    EXPECT_TRUE(test::xmlEqual(
        "<e:Envelope xmlns:e=\"http://schemas.xmlsoap.org/soap/envelope/\"><e:Body><t:BelgeSorgula "
        "xmlns:t=\"http://tempuri.org/\"><t:belgeNo>ABC2024000000001</t:belgeNo><t:hashCode>h</t:hashCode>"
        "</t:BelgeSorgula></e:Body></e:Envelope>",
        query.body));

    documentType document;
    document.setHash(QStringLiteral("h"));
    const soap::SoapRequest send = soap::SoapMessage::buildRequest(r, EFaturaSoapInfo(), QStringLiteral("BelgeGonder"),
                                                                   {{{}, &document}, {QStringLiteral("h")}});
    // Three cases in one call: documentRequest moves to the e-invoice namespace, its child hash
    // has no namespace at all, and hashCode stays in the namespace of the service.
    EXPECT_TRUE(test::xmlEqual(
        "<e:Envelope xmlns:e=\"http://schemas.xmlsoap.org/soap/envelope/\"><e:Body><t:BelgeGonder "
        "xmlns:t=\"http://tempuri.org/\"><g:documentRequest xmlns:g=\"http://gib.gov.tr/vedop3/eFatura\"><hash>h</hash>"
        "</g:documentRequest><t:hashCode>h</t:hashCode></t:BelgeGonder></e:Body></e:Envelope>",
        send.body));

    // The reply mirrors this: the result element is in the e-invoice namespace, while the response
    // element around it is in that of the service.
    const soap::SoapResponse sent = soap::SoapMessage::readResponse(
        r, EFaturaSoapInfo(), QStringLiteral("BelgeGonder"),
        "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><BelgeGonderResponse "
        "xmlns=\"http://tempuri.org/\"><g:BelgeGonderResult xmlns:g=\"http://gib.gov.tr/vedop3/eFatura\"><msg>OK</msg>"
        "</g:BelgeGonderResult></BelgeGonderResponse></s:Body></s:Envelope>");
    const auto* result = dynamic_cast<const documentReturnType*>(sent.object.get());
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->msg(), QStringLiteral("OK"));
}

// The C++ names are plain ASCII, the wire names are not: setUnvani writes Ünvanı, and the enum
// value Islendi becomes İşlendi. Both directions are tested, writing first and then reading.
TEST_F(WSDLEntegrasyonTest, TurkishNamesTravelAsTheyAre)
{
    BelgeInfo info;
    auto receiver = std::make_unique<BelgeSR>();
    receiver->setUnvani(QString::fromUtf8("Güneş Turizm Ltd. Şti."));
    info.setAlici(std::move(receiver));
    info.setErpDurum(ERPDurum::Islendi);
    QByteArray out;
    // The writer appends straight to out, so the bytes can be examined once writeObject has
    // returned.
    QXmlStreamWriter xml(&out);
    soap::ObjectWriter writer(r, xml, false, false);
    writer.writeObject(info, ns::Tempuri, QStringLiteral("BelgeInfo"), QStringLiteral("BelgeInfo"));
    // Looks at the raw bytes, where the letters must stand as UTF-8 themselves and not as
    // character references.
    EXPECT_TRUE(out.contains(QString::fromUtf8("Ünvanı>Güneş").toUtf8())) << out.toStdString();
    // KNO, UUID and Durum were never set and are still written, whereas the unset sender is left
    // out.
    EXPECT_TRUE(test::xmlEqual(
        QString::fromUtf8("<t:BelgeInfo xmlns:t=\"http://tempuri.org/\" xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\">"
                          "<t:KNO></t:KNO><t:UUID></t:UUID><t:Alıcı><t:Ünvanı>Güneş Turizm Ltd. Şti.</t:Ünvanı></t:Alıcı>"
                          "<t:Durum>0</t:Durum><t:ErpDurum>İşlendi</t:ErpDurum></t:BelgeInfo>")
            .toUtf8(),
        out));

    // a nil UUID leaves it empty
    const soap::SoapResponse response = soap::SoapMessage::readResponse(
        r, EFaturaSoapInfo(), QStringLiteral("BelgeSorgula"),
        QString::fromUtf8("<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><BelgeSorgulaResponse "
                          "xmlns=\"http://tempuri.org/\"><BelgeSorgulaResult><KNO>1b4e28ba-2fa1-11d2-883f-0016d3cca427</KNO>"
                          "<UUID xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\" i:nil=\"true\"/>"
                          "<Gönderen><VergiNumarası>1234567890</VergiNumarası></Gönderen><Durum>3</Durum>"
                          "<ErpDurum>KayıtBulanamadı</ErpDurum></BelgeSorgulaResult></BelgeSorgulaResponse></s:Body></s:Envelope>")
            .toUtf8());
    const auto* read = dynamic_cast<const BelgeInfo*>(response.object.get());
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->UUID().isEmpty());
    EXPECT_EQ(read->KNO(), QStringLiteral("1b4e28ba-2fa1-11d2-883f-0016d3cca427"));
    EXPECT_EQ(read->Gonderen()->VergiNumarasi(), QStringLiteral("1234567890"));
    // The text is matched to the enum value by its registered wire name, since KayıtBulanamadı and
    // KayitBulanamadi differ in their letters.
    EXPECT_EQ(read->ErpDurum(), ERPDurum::KayitBulanamadi);
}

// Bindings that share the e-invoice namespace register classes under equal wire names, and a
// lookup returns one of them. Changing the order inside registerAllBindings can therefore change
// the class that replies are read into.
TEST(BindingOrderTest, SharedWireNamesFindTheClassesOfTheEarlierBinding)
{
    soap::Registries r;
    einvoice::registerAllBindings(r);
    for (const char* name : {"documentType", "documentReturnType", "getAppRespRequestType", "getAppRespResponseType"}) {
        const auto entry = r.types().findByWireName(ns::EFatura, QString::fromLatin1(name));
        ASSERT_TRUE(entry) << name;
        EXPECT_TRUE(entry->type->classInfo->create()->classInfo().name() == QString::fromLatin1(name));
        // The cast succeeds only for the KocSistem class, so it must give an object for
        // documentType and null for the other three names. Comparing both sides as booleans covers
        // the two outcomes in one line.
        EXPECT_EQ(dynamic_cast<einvoice::WSDLKocSistem::documentType*>(entry->type->classInfo->create().get()) != nullptr,
                  QByteArray(name) == "documentType")
            << name;
    }
    const auto base64 = r.types().findByWireName(ns::XmlMime, QStringLiteral("base64Binary"));
    ASSERT_TRUE(base64);
    // Compares addresses: the entry must refer to the very type description of the KocSistem
    // class, not to one of the same name from another binding.
    EXPECT_EQ(base64->type, &einvoice::WSDLKocSistem::base64Binary::staticClassInfo().type());
}

} // namespace
