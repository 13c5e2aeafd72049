/*
 * Reads replies whose result is an array of Line objects and checks which child elements become
 * items. The two operations differ in one registration: list has an array item name and all has
 * none. read() wraps the given items in a complete reply for the chosen operation, and codes()
 * reduces the outcome to strings that are easy to compare.
 */
#include "platform/soap/ConversionError.h"
#include "platform/soap/Registries.h"
#include "platform/soap/SoapMessage.h"

#include "SoapTestTypes.h"

#include <gtest/gtest.h>

namespace VELMORA_TEST_FILE {

using namespace velmora::soap;
using velmora::soap::test::Line;

const InterfaceInfo& linesService()
{
    static const InterfaceInfo info(QStringLiteral("ILines"), {{QStringLiteral("list"), {}, &Line::arrayType},
                                                               {QStringLiteral("all"), {}, &Line::arrayType}});
    return info;
}

struct SoapArrayResultTest : ::testing::Test {
    SoapArrayResultTest()
    {
        const QString ns = QStringLiteral("urn:test");
        r.invocation().registerInterface(linesService(), ns, QStringLiteral("utf-8"));
        r.invocation().registerInvokeOptions(linesService(), ioDocument);
        r.invocation().registerMethodInfo(linesService(), QStringLiteral("list"), QString(),
                                          QStringLiteral("[ReturnName=\"listResult\"]"), IS_OPTN);
        // The result is addressed like a parameter, under the ReturnName registered just above, so
        // the two spellings of listResult must agree.
        r.invocation().registerParamInfo(linesService(), QStringLiteral("list"), QStringLiteral("listResult"),
                                         QString(), QStringLiteral("[ArrayItemName=\"Line\"]"), IS_OPTN);
        r.invocation().registerMethodInfo(linesService(), QStringLiteral("all"), QString(),
                                          QStringLiteral("[ReturnName=\"allResult\"]"), IS_OPTN);
        r.types().registerXSClass(Line::staticClassInfo(), ns, QStringLiteral("Line"));
    }
    SoapResponse read(const QString& operation, const QByteArray& items)
    {
        // For list this produces listResponse around listResult. The default namespace urn:test
        // covers the items too, so they need no prefix.
        const QByteArray name = operation.toUtf8();
        return SoapMessage::readResponse(r, linesService(), operation,
                                         "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><"
                                             + name + "Response xmlns=\"urn:test\"><" + name + "Result>" + items
                                             + "</" + name + "Result></" + name + "Response></s:Body></s:Envelope>");
    }
    static QStringList codes(const SoapResponse& response)
    {
        QStringList list;
        // The static cast holds because both operations declare Line::arrayType as their result.
        for (const auto& item : response.items)
            list << static_cast<const Line*>(item.get())->code();
        return list;
    }
    Registries r;
};

TEST_F(SoapArrayResultTest, ItemsAreTheChildrenNamedByTheArrayItemName)
{
    const QByteArray items = "<Line><code>a</code></Line><Note>skip</Note><Line><code>b</code></Line>";
    EXPECT_EQ(codes(read(QStringLiteral("list"), items)), (QStringList{"a", "b"}));
    // Without an item name every child is an item.
    EXPECT_EQ(read(QStringLiteral("all"), items).items.size(), 3u);
    // An empty result element is an empty array, not an error.
    EXPECT_TRUE(read(QStringLiteral("list"), QByteArray()).items.empty());
}

TEST_F(SoapArrayResultTest, AnItemThatCannotBeReadLeavesNothingBehind)
{
    const int alive = Remotable::liveInstances();
    // The first Line is complete when the amount of the second fails, so both the finished item
    // and the half-read one have to be freed.
    EXPECT_THROW(read(QStringLiteral("list"), "<Line><code>a</code></Line><Line><amount>x</amount></Line>"),
                 ConversionError);
    EXPECT_EQ(Remotable::liveInstances(), alive);
}

} // namespace
