/*
 * Checks that what is registered for classes, interfaces and modules can be found again under the
 * right names. Registrations enter through types() or invocation(), lookups read them back, and
 * both sides write to one log in the order of the calls. Each test makes its own Registries, so
 * entries, log and module marks do not carry over between tests.
 */
#include "platform/soap/Registries.h"

#include "SoapTestTypes.h"

#include <QThread>
#include <gtest/gtest.h>

namespace VELMORA_TEST_FILE {

using namespace velmora::soap;
using velmora::soap::test::Line;
using velmora::soap::test::Order;

TEST(RegistriesTest, TypeEntriesByNameAndFirstMatchOnLookup)
{
    Registries r;
    RemotableTypeRegistry& t = r.types();
    t.registerXSClass(Line::staticClassInfo(), QStringLiteral("urn:a"), QStringLiteral("Line"));
    t.registerXSClass(Line::staticClassInfo(), QStringLiteral("urn:a"), QStringLiteral("Line")); // ignored
    // Here the registered name and the wire name differ: Line2 is the entry's own name, Row the
    // one seen in the XML.
    t.registerXSClass(Line::staticClassInfo(), QStringLiteral("urn:a"), QStringLiteral("Line2"), QStringLiteral("Row"));
    t.registerXSClass(Order::staticClassInfo(), QStringLiteral("urn:a"), QStringLiteral("Order"), QStringLiteral("Row"));
    // The name Line is used again, but for another class, so this makes a new entry. A different
    // namespace alone would not, as the test with threads shows.
    t.registerXSClass(Order::staticClassInfo(), QStringLiteral("urn:b"), QStringLiteral("Line"));

    // Five calls, one repeated: Line and Line2 for the first class, Order and Line for the second.
    EXPECT_EQ(t.entryCount(), 4);
    EXPECT_EQ(r.log().count(), 5); // every call is logged, the ignored one too
    EXPECT_EQ(t.findByWireName(QStringLiteral("urn:a"), QStringLiteral("Line"))->type, &Line::staticClassInfo().type());
    // two registrations share the wire name "Row": the first one is found
    const auto row = t.findByWireName(QStringLiteral("urn:a"), QStringLiteral("Row"));
    // Stops the test when nothing was found, because the next line dereferences the result.
    ASSERT_TRUE(row);
    EXPECT_EQ(row->name, QStringLiteral("Line2"));
    EXPECT_FALSE(t.findByWireName(QStringLiteral("urn:a"), QStringLiteral("Line2"))); // known by its ExtName only
    EXPECT_EQ(t.findByWireName(QStringLiteral("urn:b"), QStringLiteral("Line"))->type, &Order::staticClassInfo().type());
    // The class has two entries, Line and Line2, and the lookup by type also gives the one
    // registered first.
    EXPECT_EQ(t.entryFor(Line::staticClassInfo().type())->name, QStringLiteral("Line"));
    // Index 2 is the third call, since the ignored one keeps its place in the log.
    EXPECT_EQ(r.log().calls().at(2), QStringLiteral("RegisterXSClass(Line, urn:a, Line2, Row, False)"));
}

TEST(RegistriesTest, MemberNamingFromExternalNames)
{
    Registries r;
    const TypeInfo& order = Order::staticClassInfo().type();
    // External names come in two forms: a plain name sets only the element's name, while a
    // bracketed list can add a namespace and an item name.
    r.types().registerExternalPropName(order, QStringLiteral("number"), QStringLiteral("No"));
    r.types().registerExternalPropName(order, QStringLiteral("tags"),
                                       QStringLiteral("[Namespace=\"urn:t\", ArrayItemName=\"tag\", ExtName=\"Tags\"]"));
    const MemberNaming number = r.types().memberNaming(order, QStringLiteral("number"));
    EXPECT_EQ(number.name, QStringLiteral("No"));
    EXPECT_EQ(number.ns, QString());
    const MemberNaming tags = r.types().memberNaming(order, QStringLiteral("tags"));
    EXPECT_EQ(tags.name, QStringLiteral("Tags"));
    EXPECT_EQ(tags.ns, QStringLiteral("urn:t"));
    EXPECT_EQ(tags.arrayItemName, QStringLiteral("tag"));
    // Nothing was registered for head, so the member's own name is used.
    EXPECT_EQ(r.types().memberNaming(order, QStringLiteral("head")).name, QStringLiteral("head"));
}

TEST(RegistriesTest, InterfacesActionsAndModules)
{
    // Static, so the descriptions outlive the Registries they are passed to by reference.
    static const InterfaceInfo service(QStringLiteral("IOrders"), {{QStringLiteral("send"), {}, nullptr}});
    static const InterfaceInfo other(QStringLiteral("IOther"), {});
    Registries r;
    r.invocation().registerInterface(service, QStringLiteral("http://orders.example/"), QStringLiteral("utf-8"));
    r.invocation().registerDefaultSOAPAction(service, QStringLiteral("http://orders.example/%operationName%"));
    // Options add up over calls: the second call joins ioLiteral to ioDocument and does not
    // replace it.
    r.invocation().registerInvokeOptions(service, ioDocument);
    r.invocation().registerInvokeOptions(service, ioLiteral);
    r.invocation().registerMethodInfo(service, QStringLiteral("send"), QString(), QStringLiteral("[ReturnName=\"sendResult\"]"), 1);
    const auto reg = r.invocation().findByGuid(service.guid());
    ASSERT_TRUE(reg);
    EXPECT_EQ(reg->invokeOptions, ioDocument | ioLiteral);
    // The placeholder in the default action is replaced by the method's name, here send.
    EXPECT_EQ(reg->soapAction(QStringLiteral("send")), QStringLiteral("http://orders.example/send"));
    EXPECT_EQ(reg->method(QStringLiteral("send"))->resultName(), QStringLiteral("sendResult"));
    // The log keeps the argument as passed, not the combined options. Index 3 is the second
    // options call, after the interface, the action and the first options.
    EXPECT_EQ(r.log().calls().at(3), QStringLiteral("RegisterInvokeOptions(IOrders, ioLiteral)"));

    // identifiers come from the name: the same in every run, different per interface
    EXPECT_EQ(service.guid(), InterfaceInfo(QStringLiteral("IOrders"), {}).guid());
    EXPECT_NE(service.guid(), other.guid());
    EXPECT_FALSE(service.guid().isNull());

    // The first call for a name answers true and a repeat false, so a module can tell whether it
    // still has to register. The mark belongs to one Registries, and a fresh one answers true
    // again.
    EXPECT_TRUE(r.beginModule(QStringLiteral("M")));
    EXPECT_FALSE(r.beginModule(QStringLiteral("M")));
    Registries fresh;
    EXPECT_TRUE(fresh.beginModule(QStringLiteral("M")));
}

TEST(RegistriesTest, RegistersAndLooksUpFromSeveralThreads)
{
    Registries r;
    std::vector<std::unique_ptr<QThread>> threads;
    for (int n = 0; n < 4; ++n) {
        // n is captured by value because the loop changes it while the threads run. r is shared by
        // reference and outlives them, as they are waited for below.
        threads.emplace_back(QThread::create([&r, n] {
            for (int i = 0; i < 200; ++i) {
                r.types().registerXSClass(Line::staticClassInfo(), QStringLiteral("urn:%1").arg(n), QStringLiteral("L%1").arg(i));
                // Mixes reads with the writes of other threads. The result is not checked: L0 may
                // have been registered first under another namespace, and then urn:0 does not find
                // it.
                r.types().findByWireName(QStringLiteral("urn:0"), QStringLiteral("L0"));
            }
        }));
        threads.back()->start();
    }
    // All threads must have ended before the counts are read and before the QThread objects are
    // destroyed, which is fatal for a running thread.
    for (auto& t : threads)
        t->wait();
    // Four threads register the same class under the same 200 names, each in its own namespace.
    // That gives 800 logged calls but only 200 entries, so the namespace does not set entries
    // apart.
    EXPECT_EQ(r.types().entryCount(), 200); // one entry per name, whoever came first
    EXPECT_EQ(r.log().count(), 800);
}

} // namespace
