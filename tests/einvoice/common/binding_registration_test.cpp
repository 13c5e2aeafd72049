/*
 * Checks that registerAllBindings fills a Registries once, in a fixed order, and that lookups
 * depend on that order. Most tests use a Registries of their own and compare its call log, type
 * entries and interfaces. One test covers the shared process registries, which are filled through
 * a callback at first use; it needs to be the first in the program to touch them, since it expects
 * no fill before its own calls.
 */
#include "einvoice/common/BindingRegistration.h"

#include "einvoice/common/Namespaces.h"
#include "einvoice/cybersoft/WSDLCyberSoft.h"
#include "einvoice/edoksis/WSDLEdokSis1.h"
#include "einvoice/ingbank/WSDLIngBank.h"
#include "einvoice/izibiz/WSDLIziBiz.h"
#include "einvoice/kocsistem/WSDLKocSistem.h"
#include "einvoice/uyumsoft/WSDLUyumSoft.h"

#include "platform/soap/Namespaces.h"
#include "platform/soap/Registries.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace VELMORA_TEST_FILE {

using namespace velmora;

TEST(BindingRegistrationTest, EachModuleRegistersOncePerRegistries)
{
    soap::Registries r;
    einvoice::registerAllBindings(r);
    // The counts after the first run are the baseline; the second run must leave all three
    // unchanged.
    const int calls = r.log().count();
    const int types = r.types().entryCount();
    const int interfaces = r.invocation().interfaceCount();
    EXPECT_GE(calls, 17);
    EXPECT_TRUE(r.invocation().findByName(QStringLiteral("LinkEntServSoap")));

    einvoice::registerAllBindings(r);
    EXPECT_EQ(r.log().count(), calls);
    EXPECT_EQ(r.types().entryCount(), types);
    EXPECT_EQ(r.invocation().interfaceCount(), interfaces);

    soap::Registries fresh; // another instance gets its own run
    einvoice::registerAllBindings(fresh);
    // Shows that the record of what is registered belongs to the instance, not to the program.
    EXPECT_EQ(fresh.log().count(), calls);
}

// At namespace scope because the filler is passed as a plain function and cannot capture a
// counter.
int processFills = 0;

void countedRegistration(soap::Registries& registries)
{
    ++processFills;
    einvoice::registerAllBindings(registries);
}

// The program sets the filler at start; the process registries get the bindings at their first
// use, once, whatever the number of callers and threads, the same as a fresh instance's.
TEST(BindingRegistrationTest, TheProcessRegistriesAreFilledOnceAtTheirFirstUse)
{
    soap::Registries::setProcessFiller(&countedRegistration);
    // Setting the filler must not run it; only the first call of process() may.
    EXPECT_EQ(processFills, 0);
    soap::Registries* seen[4] = {};
    std::vector<std::thread> callers;
    // Each thread writes its own slot, so no lock is needed. The captured reference names the
    // array element, which outlives the loop step.
    for (soap::Registries*& registries : seen)
        callers.emplace_back([&registries] { registries = &soap::Registries::process(); });
    // Joined before seen and the counter are read, so all writes of the threads are complete.
    for (std::thread& caller : callers)
        caller.join();
    EXPECT_EQ(processFills, 1);
    for (soap::Registries* registries : seen)
        EXPECT_EQ(registries, &soap::Registries::process());
    EXPECT_EQ(processFills, 1);

    soap::Registries fresh;
    einvoice::registerAllBindings(fresh);
    // Compares the logged calls themselves, so a different order would fail as well as a different
    // number.
    EXPECT_EQ(soap::Registries::process().log().calls(), fresh.log().calls());
}

TEST(BindingRegistrationTest, CoreServicesFirstThenTheModulesInTheirOrder)
{
    soap::Registries r;
    einvoice::registerAllBindings(r);
    QStringList interfaces;
    // "RegisterInterface(" is 18 characters long, and the name runs from there to the first comma.
    // For EFaturaSoap the comma is at 29, so 29 - 18 gives its 11 characters.
    for (const QString& call : r.log().calls())
        if (call.startsWith(QLatin1String("RegisterInterface(")))
            interfaces << call.mid(18, call.indexOf(QLatin1Char(',')) - 18);
    // Only the relative order is checked; other interfaces may stand between these.
    const QStringList order = {"LangExportSoap", "ZivraServisSoap", "IIntegration", "ConnectorService",
                               "LinkEntServSoap", "ClientEInvoiceServicesPort", "ConnectorSoap",
                               "FaturaServiceSoap", "EFaturaOIBPort", "EFaturaSoap"};
    // Starting at -1 makes a missing name fail as well: indexOf then gives -1, which is not
    // greater than any earlier position.
    qsizetype at = -1;
    for (const QString& name : order) {
        const qsizetype found = interfaces.indexOf(name);
        EXPECT_GT(found, at) << name.toStdString() << " in " << interfaces.join(QLatin1Char(' ')).toStdString();
        at = found;
    }
}

TEST(BindingRegistrationTest, SharedWireNamesFindTheEarlierRegistration)
{
    soap::Registries r;
    einvoice::registerAllBindings(r);
    // The second run must not change which registration is found first.
    einvoice::registerAllBindings(r);
    const QString cyberSoft = QStringLiteral("http://connector.cybersoft.example/");
    const QString ingBank = QStringLiteral("http:/ingbank.example/eInvoice/");
    const QString izibiz = QStringLiteral("http://schema.izibiz.example/ei/wsdl");
    // Expected types are compared by address, so a type of the same name from another module does
    // not pass. QuantityType finds Izibiz's because UyumSoft's is declared but not registered.
    // Wire and class names can differ, as with LoginRequest and LoginRequest2.
    const struct {
        QString ns;
        const char* wireName;
        const soap::TypeInfo* expected;
    } cases[] = {
        // UyumSoft's data types come before Izibiz's (whose codes are code lists)
        {einvoice::ns::Udt, "AmountType", &einvoice::WSDLUyumSoft::AmountType::staticClassInfo().type()},
        {einvoice::ns::Udt, "BinaryObjectType", &einvoice::WSDLUyumSoft::BinaryObjectType::staticClassInfo().type()},
        {einvoice::ns::Udt, "QuantityType", &einvoice::WSDLIziBiz::QuantityType::staticClassInfo().type()},
        // KocSistem's base64Binary before Izibiz's and the generic service's
        {einvoice::ns::XmlMime, "base64Binary", &einvoice::WSDLKocSistem::base64Binary::staticClassInfo().type()},
        // ING registers its array of strings before Izibiz does
        {soap::XmlSchema, "Array_Of_string", &einvoice::WSDLIngBank::Array_Of_string_type()},
        {QStringLiteral("http://microsoft.com/wsdl/types/"), "guid", &einvoice::WSDLEdokSis1::guid_type()},
        {izibiz, "LoginRequest", &einvoice::WSDLIziBiz::LoginRequest2::staticClassInfo().type()},
        {cyberSoft, "Exception", &einvoice::WSDLCyberSoft::Exception::staticClassInfo().type()},
        {cyberSoft, "entry", &einvoice::WSDLCyberSoft::entry::staticClassInfo().type()},
        {cyberSoft, "belgeGonderResponse", &einvoice::WSDLCyberSoft::belgeGonderResponse2::staticClassInfo().type()},
        {ingBank, "Contact", &einvoice::WSDLIngBank::Contact::staticClassInfo().type()},
        {ingBank, "Person", &einvoice::WSDLIngBank::Person::staticClassInfo().type()},
        {ingBank, "PartyIdentification", &einvoice::WSDLIngBank::PartyIdentification::staticClassInfo().type()},
        {ingBank, "OtherCommunication", &einvoice::WSDLIngBank::OtherCommunication::staticClassInfo().type()},
        {ingBank, "Array_Of_PartyIdentification", &einvoice::WSDLIngBank::Array_Of_PartyIdentification_type()},
        {ingBank, "Array_Of_OtherCommunication", &einvoice::WSDLIngBank::Array_Of_OtherCommunication_type()},
    };
    for (const auto& c : cases) {
        const auto found = r.types().findByWireName(c.ns, QString::fromLatin1(c.wireName));
        // Stops the test for a missing name, because the next line reads the entry.
        ASSERT_TRUE(found) << c.wireName;
        EXPECT_EQ(found->type, c.expected) << c.wireName << " found " << found->name.toStdString();
    }
}

} // namespace
