#include "einvoice/common/BindingRegistration.h"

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
