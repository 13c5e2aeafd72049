#include "einvoice/common/BindingRegistration.h"

#include "einvoice/edoksis/WSDLEdokSis1.h"
#include "einvoice/ingbank/WSDLIngBank.h"

#include "platform/soap/Namespaces.h"
#include "platform/soap/Registries.h"

#include <gtest/gtest.h>

using namespace velmora;

TEST(BindingRegistrationTest, EachModuleRegistersOncePerRegistries)
{
    soap::Registries r;
    einvoice::registerAllBindings(r);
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
    EXPECT_EQ(fresh.log().count(), calls);
}

TEST(BindingRegistrationTest, CoreServicesFirstThenTheModulesInTheirOrder)
{
    soap::Registries r;
    einvoice::registerAllBindings(r);
    QStringList interfaces;
    for (const QString& call : r.log().calls())
        if (call.startsWith(QLatin1String("RegisterInterface(")))
            interfaces << call.mid(18, call.indexOf(QLatin1Char(',')) - 18);
    const QStringList order = {"LangExportSoap", "ZivraServisSoap", "ConnectorService", "LinkEntServSoap",
                               "ClientEInvoiceServicesPort", "FaturaServiceSoap", "EFaturaOIBPort"};
    qsizetype at = -1;
    for (const QString& name : order) {
        const qsizetype found = interfaces.indexOf(name);
        EXPECT_GT(found, at) << name.toStdString() << " in " << interfaces.join(QLatin1Char(' ')).toStdString();
        at = found;
    }
}

TEST(BindingRegistrationTest, SharedWireNamesFindTheEarlierModulesType)
{
    soap::Registries r;
    einvoice::registerAllBindings(r);
    // ING registers its array of strings before Izibiz does
    const auto strings = r.types().findByWireName(soap::XmlSchema, QStringLiteral("Array_Of_string"));
    ASSERT_TRUE(strings);
    EXPECT_EQ(strings->type, &einvoice::WSDLIngBank::Array_Of_string_type());
    const auto guid = r.types().findByWireName(QStringLiteral("http://microsoft.com/wsdl/types/"), QStringLiteral("guid"));
    ASSERT_TRUE(guid);
    EXPECT_EQ(guid->type, &einvoice::WSDLEdokSis1::guid_type());
}
