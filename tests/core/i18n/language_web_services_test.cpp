#include "core/i18n/LangExport.h"
#include "core/i18n/LanguageWebServices.h"
#include "core/i18n/ZivraServis.h"
#include "platform/soap/Namespaces.h"
#include "platform/soap/Registries.h"
#include "platform/soap/SoapMessage.h"
#include "support/XmlCompare.h"

#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

using namespace soap;
using i18n::LangExport::LANGCODE;
using i18n::ZivraServis::Cities;
using i18n::ZivraServis::Options;

const InterfaceInfo& LangExportSoap()
{
    return i18n::LangExport::LangExportSoapInfo();
}

const InterfaceInfo& ZivraServisSoap()
{
    return i18n::ZivraServis::ZivraServisSoapInfo();
}

QByteArray envelope(const QString& ns, const QByteArray& body)
{
    return "<s:Envelope xmlns:s=\"" + ns.toUtf8() + "\"><s:Body>" + body + "</s:Body></s:Envelope>";
}

class LanguageWebServicesTest : public ::testing::Test {
protected:
    LanguageWebServicesTest() { RegisterLanguageWebServices(registries); }
    Registries registries;
};

TEST_F(LanguageWebServicesTest, BothServicesAreRegisteredOnceInTheirOrder)
{
    const QStringList calls = registries.log().calls();
    ASSERT_FALSE(calls.isEmpty());
    EXPECT_TRUE(calls.first().startsWith(QLatin1String("RegisterInterface(LangExportSoap"))) << calls.first().toStdString();
    qsizetype zivra = -1;
    for (qsizetype i = 0; i < calls.size() && zivra < 0; ++i)
        if (calls[i].startsWith(QLatin1String("RegisterInterface(ZivraServisSoap")))
            zivra = i;
    ASSERT_GT(zivra, 0);
    for (qsizetype i = zivra; i < calls.size(); ++i)
        EXPECT_FALSE(calls[i].contains(QLatin1String("LANG"))) << calls[i].toStdString();

    const auto langExport = registries.invocation().find(LangExportSoap());
    const auto zivraService = registries.invocation().find(ZivraServisSoap());
    ASSERT_TRUE(langExport && zivraService);
    EXPECT_EQ(langExport->invokeOptions, ioDocument | ioSOAP12);
    EXPECT_EQ(zivraService->invokeOptions, int(ioDocument));
    EXPECT_EQ(langExport->ns, QStringLiteral("http://tempuri.org/"));
    EXPECT_EQ(zivraService->soapAction(QStringLiteral("GetCities")), QStringLiteral("http://tempuri.org/GetCities"));

    const int count = registries.log().count();
    RegisterLanguageWebServices(registries);
    EXPECT_EQ(registries.log().count(), count);
}

TEST_F(LanguageWebServicesTest, LangCodeTravelsInSoap12)
{
    const SoapRequest request = SoapMessage::buildRequest(registries, LangExportSoap(), QStringLiteral("LangCode"), {});
    EXPECT_TRUE(request.soap12);
    EXPECT_TRUE(request.contentType.startsWith("application/soap+xml")) << request.contentType.toStdString();
    EXPECT_TRUE(request.contentType.contains("http://tempuri.org/LangCode")) << request.contentType.toStdString();
    EXPECT_TRUE(test::xmlEqual(envelope(Soap12Envelope, "<LangCode xmlns=\"http://tempuri.org/\"/>"), request.body));

    const SoapResponse reply = SoapMessage::readResponse(
        registries, LangExportSoap(), QStringLiteral("LangCode"),
        envelope(Soap12Envelope, "<LangCodeResponse xmlns=\"http://tempuri.org/\"><LangCodeResult>"
                                 "<LANGCODE><LANGCODE1>EN</LANGCODE1><LANGNAME>English</LANGNAME></LANGCODE>"
                                 "<LANGCODE><LANGCODE1>DE</LANGCODE1></LANGCODE>"
                                 "</LangCodeResult></LangCodeResponse>"));
    ASSERT_EQ(reply.items.size(), 2u);
    const auto* english = static_cast<const LANGCODE*>(reply.items[0].get());
    const auto* german = static_cast<const LANGCODE*>(reply.items[1].get());
    EXPECT_EQ(english->LANGCODE1(), QStringLiteral("EN"));
    EXPECT_EQ(english->LANGNAME(), QStringLiteral("English"));
    EXPECT_EQ(german->LANGCODE1(), QStringLiteral("DE"));
    EXPECT_FALSE(german->LANGNAME_Specified());
}

TEST_F(LanguageWebServicesTest, GetCitiesReadsItsItemsAndTheirNames)
{
    const SoapResponse reply = SoapMessage::readResponse(
        registries, ZivraServisSoap(), QStringLiteral("GetCities"),
        envelope(Soap11Envelope, "<GetCitiesResponse xmlns=\"http://tempuri.org/\"><GetCitiesResult>"
                                 "<Cities><Id>34</Id><CountryCode>TR</CountryCode><Name>İstanbul</Name>"
                                 "<Code>IST</Code></Cities>"
                                 "<Cities><Id>6</Id><Name>Ankara</Name></Cities>"
                                 "</GetCitiesResult></GetCitiesResponse>"));
    ASSERT_EQ(reply.items.size(), 2u);
    const auto* first = static_cast<const Cities*>(reply.items[0].get());
    const auto* second = static_cast<const Cities*>(reply.items[1].get());
    EXPECT_EQ(first->Id(), 34);
    EXPECT_EQ(first->Name_(), QStringLiteral("İstanbul"));
    EXPECT_EQ(first->CountryCode(), QStringLiteral("TR"));
    EXPECT_EQ(first->Code(), QStringLiteral("IST"));
    EXPECT_EQ(second->Name_(), QStringLiteral("Ankara"));
    EXPECT_FALSE(second->CountryCode_Specified());
    EXPECT_TRUE(second->Name__Specified());
}

TEST_F(LanguageWebServicesTest, OptionsWithoutCreatedLeavesItNilAndFreesWhatItHas)
{
    const int alive = Remotable::liveInstances();
    {
        const SoapResponse reply = SoapMessage::readResponse(
            registries, ZivraServisSoap(), QStringLiteral("GetOptions"),
            envelope(Soap11Envelope, "<GetOptionsResponse xmlns=\"http://tempuri.org/\"><GetOptionsResult>"
                                     "<Options><Id>1</Id><Name>Kur</Name><Value>1</Value><Section>Genel</Section>"
                                     "<Modified><Day>5</Day><Month>3</Month><Year>2024</Year></Modified>"
                                     "<Active>true</Active><Deleted>false</Deleted></Options>"
                                     "</GetOptionsResult></GetOptionsResponse>"));
        ASSERT_EQ(reply.items.size(), 1u);
        const auto* option = static_cast<const Options*>(reply.items[0].get());
        EXPECT_EQ(option->Name_(), QStringLiteral("Kur"));
        EXPECT_EQ(option->Value(), QStringLiteral("1"));
        EXPECT_EQ(option->Section(), QStringLiteral("Genel"));
        EXPECT_EQ(option->Created(), nullptr);
        ASSERT_NE(option->Modified(), nullptr);
        EXPECT_EQ(option->Modified()->Year(), 2024);
        EXPECT_TRUE(option->Active());
        EXPECT_FALSE(option->Deleted());
        EXPECT_EQ(Remotable::liveInstances(), alive + 2);
    }
    EXPECT_EQ(Remotable::liveInstances(), alive);
}

TEST_F(LanguageWebServicesTest, GetOptionsSendsItsSectionAndPingReadsItsAnswer)
{
    const SoapRequest request = SoapMessage::buildRequest(registries, ZivraServisSoap(), QStringLiteral("GetOptions"),
                                                          {{QStringLiteral("Genel"), nullptr}});
    EXPECT_FALSE(request.soap12);
    EXPECT_EQ(request.action, QStringLiteral("http://tempuri.org/GetOptions"));
    EXPECT_TRUE(test::xmlEqual(
        envelope(Soap11Envelope,
                 "<GetOptions xmlns=\"http://tempuri.org/\"><Section>Genel</Section></GetOptions>"),
        request.body));

    const SoapResponse ping = SoapMessage::readResponse(
        registries, ZivraServisSoap(), QStringLiteral("Ping"),
        envelope(Soap11Envelope,
                 "<PingResponse xmlns=\"http://tempuri.org/\"><PingResult>true</PingResult></PingResponse>"));
    EXPECT_EQ(ping.value, QVariant(true));
}

} // namespace
} // namespace velmora
