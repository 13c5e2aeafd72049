/*
 * Sends whole SOAP messages through SoapMessage in both directions: buildRequest turns arguments
 * into an envelope, and readResponse turns an envelope into a result, a SoapFault or a
 * ConversionError. The fixture fills the registries first, since operation names, return names and
 * wire class names are looked up there. Tests that read objects also compare the live instance
 * count before and after, so that neither success nor failure leaves part of a tree behind.
 */
#include "platform/soap/ConversionError.h"
#include "platform/soap/Registries.h"
#include "platform/soap/SoapFault.h"
#include "platform/soap/SoapMessage.h"

#include "SoapTestTypes.h"
#include "support/XmlCompare.h"

#include <gtest/gtest.h>

namespace VELMORA_TEST_FILE {

using namespace velmora::soap;
using velmora::soap::test::Line;
using velmora::soap::test::Order;

class OrderFault : public RemotableException {
public:
    OrderFault() : RemotableException(staticClassInfo()) {}
    // Reads by slot number, so it depends on reason staying the first slot of the class.
    QString reason() const { return value(0).toString(); }
    static const ClassInfo& staticClassInfo()
    {
        // The factory lambda must not run while info is being initialised: the constructor of
        // OrderFault calls staticClassInfo() again, and re-entering the initialisation of a local
        // static is undefined behaviour.
        static const ClassInfo info(QStringLiteral("OrderFault"), &RemotableException::staticClassInfo(),
                                    {{QStringLiteral("reason"), &types::string}},
                                    [] { return static_cast<Remotable*>(new OrderFault); });
        return info;
    }
};

const InterfaceInfo& ordersService()
{
    // Types are given as functions that return a TypeInfo, for class types through
    // classType<Order>. send takes an object and returns text, while get takes a number and
    // returns an object, so the two cover both directions.
    static const InterfaceInfo info(
        QStringLiteral("IOrders"),
        {{QStringLiteral("send"), {{QStringLiteral("order"), &classType<Order>}}, &types::string},
         {QStringLiteral("get"), {{QStringLiteral("id"), &types::integer}}, &classType<Order>}});
    return info;
}

struct SoapMessageTest : ::testing::Test {
    SoapMessageTest()
    {
        const QString ns = QStringLiteral("urn:test");
        r.invocation().registerInterface(ordersService(), ns, QStringLiteral("utf-8"));
        // The placeholder is replaced by the operation name, so send gets the action
        // urn:test#send.
        r.invocation().registerDefaultSOAPAction(ordersService(), QStringLiteral("urn:test#%operationName%"));
        r.invocation().registerInvokeOptions(ordersService(), ioDocument);
        // ReturnName says which child of the reply element holds the result; other children are
        // passed over.
        r.invocation().registerMethodInfo(ordersService(), QStringLiteral("send"), QString(),
                                          QStringLiteral("[ReturnName=\"sendResult\"]"), 1);
        r.invocation().registerMethodInfo(ordersService(), QStringLiteral("get"), QString(),
                                          QStringLiteral("[ReturnName=\"getResult\"]"), 1);
        r.types().registerXSClass(Order::staticClassInfo(), ns, QStringLiteral("Order"));
        r.types().registerXSClass(Line::staticClassInfo(), ns, QStringLiteral("Line"));
        // This registration lets a fault detail named OrderFault in urn:test arrive as that class
        // instead of the plain base class.
        r.types().registerXSClass(OrderFault::staticClassInfo(), ns, QStringLiteral("OrderFault"));
    }
    // Replies are always read as the answer to get. The body is inserted as it stands, so a test
    // can also pass one that is not well-formed.
    SoapResponse read(const QByteArray& body)
    {
        return SoapMessage::readResponse(
            r, ordersService(), QStringLiteral("get"),
            "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>" + body + "</s:Body></s:Envelope>");
    }
    Registries r;
};

TEST_F(SoapMessageTest, WritesAWrappedDocumentRequest)
{
    Order order;
    order.setNumber(7);
    order.setHead(std::make_unique<Line>(QStringLiteral("h")));
    auto line = std::make_unique<Line>(QStringLiteral("a"));
    // The amount has to be assigned before amount() can be dereferenced on the next line.
    line->setAmount(std::make_unique<TXSDecimal>());
    line->amount()->setXSText(QStringLiteral("1.50"));
    order.addLine(std::move(line));
    // Nothing is assigned to this line, so none of its optional members is written and it becomes
    // an empty lines element.
    order.addLine(std::make_unique<Line>());
    order.setTags({QStringLiteral("x & y")});

    // An object goes in the second field of an argument and the scalar field stays empty. The
    // pointer is only lent: order lives on the stack and must outlast the call.
    const SoapRequest request = SoapMessage::buildRequest(r, ordersService(), QStringLiteral("send"), {{{}, &order}});
    EXPECT_EQ(request.action, QStringLiteral("urn:test#send"));
    EXPECT_EQ(request.contentType, QByteArray("text/xml; charset=utf-8"));
    // lines appears as one repeated element per object, whereas tags is a single wrapper with one
    // string child per entry.
    EXPECT_TRUE(velmora::test::xmlEqual(
        "<e:Envelope xmlns:e=\"http://schemas.xmlsoap.org/soap/envelope/\"><e:Body><t:send xmlns:t=\"urn:test\"><t:order>"
        "<t:number>7</t:number><t:head><t:code>h</t:code></t:head>"
        "<t:lines><t:code>a</t:code><t:amount>1.50</t:amount></t:lines><t:lines/>"
        "<t:tags><t:string>x &amp; y</t:string></t:tags>"
        "</t:order></t:send></e:Body></e:Envelope>",
        request.body));
}

TEST_F(SoapMessageTest, ReadsTheResultByItsReturnName)
{
    const int before = Remotable::liveInstances();
    {
        // The members inside getResult carry no namespace, unlike those in the request above, and
        // are still matched. The unknown element is skipped together with its child.
        const SoapResponse response = read(
            "<t:getResponse xmlns:t=\"urn:test\"><t:other>skipped</t:other><t:getResult>"
            "<number>3</number><number>9</number><head><code>h</code><unknown><x/></unknown></head>"
            "<lines><code>a</code></lines><lines><code>b</code><amount> 2.5 </amount></lines>"
            "<tags><string>p</string><string>q</string></tags></t:getResult></t:getResponse>");
        const auto* order = dynamic_cast<const Order*>(response.object.get());
        // Stops the test here, because a null order would be dereferenced right below.
        ASSERT_NE(order, nullptr);
        EXPECT_EQ(order->number(), 3); // extra repeats are skipped
        EXPECT_EQ(order->head()->code(), QStringLiteral("h"));
        ASSERT_EQ(order->lineCount(), 2);
        // The blanks around 2.5 in the reply are dropped.
        EXPECT_EQ(order->line(1)->amount()->xsText(), QStringLiteral("2.5"));
        // The first line had no amount element, and absence has to stay distinct from an assigned
        // value.
        EXPECT_FALSE(order->line(0)->isPresent(1));
        EXPECT_EQ(order->tags(), (QStringList{QStringLiteral("p"), QStringLiteral("q")}));
    }
    // response has gone out of scope by now and has freed the order with everything below it.
    EXPECT_EQ(Remotable::liveInstances(), before);
}

TEST_F(SoapMessageTest, BadValueRaisesWithPathAndLeavesNothingBehind)
{
    const int before = Remotable::liveInstances();
    struct Case {
        const char* body;
        const char* path;
        const char* text;
    };
    // The error strikes when objects already exist: in the first row head has been read before
    // number fails, in the second a line is under construction. Paths use local names from the
    // envelope down, without an index for repeated elements.
    const Case cases[] = {
        {"<getResponse><getResult><head><code>h</code></head><number>x1</number></getResult></getResponse>",
         "Envelope/Body/getResponse/getResult/number", "x1"},
        {"<getResponse><getResult><lines><amount>1,5</amount></lines></getResult></getResponse>",
         "Envelope/Body/getResponse/getResult/lines/amount", "1,5"},
    };
    for (const Case& c : cases) {
        try {
            read(c.body);
            ADD_FAILURE() << "accepted " << c.body;
        } catch (const ConversionError& e) {
            EXPECT_EQ(e.path(), QString::fromLatin1(c.path));
            EXPECT_EQ(e.text(), QString::fromLatin1(c.text));
        }
        // Checked on each pass, so a leak is reported with the body that caused it.
        EXPECT_EQ(Remotable::liveInstances(), before) << c.body;
    }
    // The two tags are never closed, so the closing Body tag does not match and the reply is not
    // well-formed. That must surface as the same exception type as a bad value.
    EXPECT_THROW(read("<getResponse><getResult>"), ConversionError);
}

TEST_F(SoapMessageTest, FaultComesAsItsRegisteredClass)
{
    try {
        read("<s:Fault xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><faultcode>s:Server</faultcode>"
             "<faultstring>Fatura bulunamadı</faultstring><detail><t:OrderFault xmlns:t=\"urn:test\">"
             "<reason>yok</reason></t:OrderFault></detail></s:Fault>");
        // FAIL() returns from the test instead of throwing, so the handler below does not swallow
        // it.
        FAIL() << "no fault raised";
    } catch (const SoapFault& f) {
        EXPECT_EQ(f.message(), QStringLiteral("Fatura bulunamadı"));
        EXPECT_EQ(f.fault().faultCode, QStringLiteral("s:Server"));
        // The cast succeeds only if the reader created the registered class from the detail
        // element; a plain RemotableException would give null.
        const auto* typed = dynamic_cast<const OrderFault*>(&f.fault());
        ASSERT_NE(typed, nullptr);
        EXPECT_EQ(typed->reason(), QStringLiteral("yok"));
    }
    try {
        read("<s:Fault xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><faultcode>s:Client</faultcode>"
             "<faultstring>Hata</faultstring><detail><other/></detail></s:Fault>");
        FAIL() << "no fault raised";
    } catch (const SoapFault& f) {
        // The exact type is compared because a cast to the base would also accept a derived fault.
        // With no class registered for the detail, its XML is kept as text in faultDetail.
        EXPECT_EQ(typeid(f.fault()), typeid(RemotableException));
        EXPECT_TRUE(velmora::test::xmlEqual("<other/>", f.fault().faultDetail.toUtf8()));
    }
}

TEST_F(SoapMessageTest, RepliesThatAreNoAnswerAreNeverTakenForOne)
{
    const QByteArray env11 = "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>";
    const QByteArray end11 = "</s:Body></s:Envelope>";
    enum class Raised { Fault, Conversion };
    // Faults are recognised without a namespace and in the SOAP 1.2 form too. One without text
    // builds its message from the code, so s:Server becomes "SOAP hatası: s:Server". A reply with
    // a different root is refused with that root's name in the message.
    const struct {
        const char* name;
        QByteArray reply;
        Raised raised;
        const char* message;
    } cases[] = {
        {"empty body", env11 + end11, Raised::Conversion, "SOAP yanıtı boş: get işleminin sonucu yok"},
        {"fault without namespace", env11 + "<Fault><faultcode>x</faultcode><faultstring>Kötü</faultstring></Fault>" + end11,
         Raised::Fault, "Kötü"},
        {"fault without text", env11 + "<s:Fault><faultcode>s:Server</faultcode></s:Fault>" + end11, Raised::Fault,
         "SOAP hatası: s:Server"},
        {"SOAP 1.2 fault",
         "<e:Envelope xmlns:e=\"http://www.w3.org/2003/05/soap-envelope\"><e:Body><e:Fault><e:Code><e:Value>e:Receiver"
         "</e:Value></e:Code><e:Reason><e:Text xml:lang=\"tr\">Servis kapalı</e:Text></e:Reason></e:Fault></e:Body>"
         "</e:Envelope>",
         Raised::Fault, "Servis kapalı"},
        {"server error page", "<html><body><h1>500 Internal Server Error</h1></body></html>", Raised::Conversion,
         "Yanıt bir SOAP zarfı değil: html"},
        {"reply cut short", env11 + "<t:getResponse xmlns:t=\"urn:test\"><t:getRes", Raised::Conversion, nullptr},
        {"nothing", QByteArray(), Raised::Conversion, nullptr},
    };
    for (const auto& c : cases) {
        try {
            // Called directly and not through read(), since some replies bring their own envelope
            // or have none at all.
            SoapMessage::readResponse(r, ordersService(), QStringLiteral("get"), c.reply);
            ADD_FAILURE() << c.name << ": taken for an answer";
        } catch (const SoapFault& f) {
            EXPECT_EQ(c.raised, Raised::Fault) << c.name;
            EXPECT_EQ(f.message(), QString::fromUtf8(c.message)) << c.name;
        } catch (const ConversionError& e) {
            EXPECT_EQ(c.raised, Raised::Conversion) << c.name;
            // Rows with a null message check only the exception type, not its wording.
            if (c.message) {
                EXPECT_EQ(e.message(), QString::fromUtf8(c.message)) << c.name;
            }
        }
    }
    // An answer whose result is absent is a nil result, not an error.
    EXPECT_EQ(read("<t:getResponse xmlns:t=\"urn:test\"/>").object, nullptr);
}

} // namespace
