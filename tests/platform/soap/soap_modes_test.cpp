// Each message style and each way of writing a member, on the test-only binding SoapModes,
// against the expected files in tests/data/soap.
#include "platform/soap/ConversionError.h"
#include "platform/soap/SoapFault.h"
#include "platform/soap/SoapMessage.h"

#include "soap/SoapModes.h"
#include "support/XmlCompare.h"

#include "platform/soap/ObjectWriter.h"
#include "BuildPaths.h"

#include <QFile>
#include <QXmlStreamWriter>
#include <functional>
#include <gtest/gtest.h>

namespace VELMORA_TEST_FILE {

using namespace velmora::soap;
using namespace velmora::einvoice::SoapModes;

// A missing file is recorded as a failure and yields an empty array, so the comparison that
// follows fails as well. FAIL() could not be used here because it returns without a value.
QByteArray expectedFile(const char* name)
{
    QFile file(velmora::buildpaths::testDataDir() + QStringLiteral("/soap/") + QString::fromLatin1(name));
    if (!file.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "missing expected file " << name;
    return file.readAll();
}

// An empty amount leaves the member unassigned, so it is absent from the message and not written
// as nil.
std::unique_ptr<Item> item(const QString& code, const QString& amount = QString())
{
    auto i = std::make_unique<Item>();
    i->setCode(code);
    if (!amount.isEmpty()) {
        auto a = std::make_unique<TXSDecimal>();
        a->setXSText(amount);
        i->setAmount(std::move(a));
    }
    return i;
}

// The test data depends on these values: the expected document request, the replies derived from
// it, the strings replaced in the bad reply test and the instance count of nine. A change here has
// to be carried through to all of them.
std::unique_ptr<Choices> filledChoices()
{
    auto c = std::make_unique<Choices>();
    // code travels as an attribute, which is why its error path further down ends in @code.
    c->setCode(7);
    c->setLang(QStringLiteral("tr"));
    // Contains characters that must be escaped in XML as well as one outside ASCII.
    c->setPlain(QStringLiteral("düz & <metin>"));
    c->setUnqualified(QStringLiteral("u"));
    auto ref = std::make_unique<RefItem>();
    ref->setId(5);
    c->setRefItem(std::move(ref));
    c->setRefText(QStringLiteral("r"));
    // Assigning an empty string still marks the member as specified, which sets it apart from
    // unset, a member never assigned here.
    c->setEmptySet(QString());
    c->itemsAppend(item(QStringLiteral("a"), QStringLiteral("1.50")));
    c->itemsAppend(item(QStringLiteral("b")));
    c->setWrapped({QStringLiteral("x"), QStringLiteral("y")});
    c->defaultWrappedAppend(item(QStringLiteral("d")));
    // Written as wsu:Closed, since the wire name has a colon that a C++ identifier cannot contain.
    c->setStatus(tStatus::wsu_Closed);
    // The explicit length keeps the leading zero byte. Bytes 00 01 FE become AAH+ in base64, the
    // text that the bad reply test looks for.
    c->setData(QByteArray("\x00\x01\xfe", 3));
    auto when = std::make_unique<TXSDateTime>();
    when->setXSText(QStringLiteral("2024-03-05T14:07:09Z"));
    c->setWhen(std::move(when));
    auto price = std::make_unique<Money>();
    price->setText(QStringLiteral("12.30"));
    price->setCurrencyID(QStringLiteral("TRY"));
    c->setPrice(std::move(price));
    c->setFlag(true);
    auto xml = std::make_unique<TXMLData>();
    xml->setXml(QStringLiteral("<Invoice xmlns=\"urn:inv\"><ID>F1</ID></Invoice>"));
    c->setXml(std::move(xml));
    // The trailing underscore exists only in C++; on the wire the element is Type.
    c->setType_(QStringLiteral("T"));
    return c;
}

struct SoapModesTest : ::testing::Test {
    // GoogleTest builds a new fixture for each test, so every test starts with freshly filled
    // registries.
    SoapModesTest() { velmora::einvoice::registerSoapModes(r); }
    Registries r;
};

TEST_F(SoapModesTest, RequestsOfEachStyle)
{
    struct Case {
        const char* name;
        const char* expectedFile;
        const char* action;
        const char* contentType;
        // Takes the registries as a parameter because the table is built apart from the call. Each
        // function also keeps the objects it lends alive until the message has been written.
        std::function<SoapRequest(const Registries&)> build;
    };
    const Case cases[] = {
        {"rpc/encoded", "rpc_request.xml", "urn:modes#echo", "text/xml; charset=utf-8",
         [](const Registries& r) {
             // i stays the owner while the argument list carries a raw pointer. Arguments are
             // matched by position: a number, a text, an object and a list of strings.
             auto i = item(QStringLiteral("c"));
             return SoapMessage::buildRequest(
                 r, IRpcInfo(), QStringLiteral("echo"),
                 {{3}, {QStringLiteral("ad")}, {{}, i.get()}, {QStringList{QStringLiteral("t1"), QStringLiteral("t2")}}});
         }},
        {"wrapped document", "document_request.xml", "urn:modes/put", "text/xml; charset=utf-8",
         [](const Registries& r) {
             auto c = filledChoices();
             return SoapMessage::buildRequest(r, IDocumentInfo(), QStringLiteral("put"), {{{}, c.get()}});
         }},
        {"document with an array of objects", "document_array_request.xml", "urn:modes/list", "text/xml; charset=utf-8",
         [](const Registries& r) {
             auto a = item(QStringLiteral("a"));
             auto b = item(QStringLiteral("b"), QStringLiteral("2"));
             // An array of objects goes in the items field as borrowed pointers, so a and b have
             // to live until buildRequest returns.
             SoapArgument items;
             items.items = {a.get(), b.get()};
             return SoapMessage::buildRequest(r, IDocumentInfo(), QStringLiteral("list"), {items});
         }},
        {"literal message object", "literal_request.xml", "", "text/xml; charset=utf-8",
         [](const Registries& r) {
             // In this style the request object is itself the message, so its members are filled
             // in directly. It takes ownership of the inlined part and of the name moved into it.
             submitRequest request;
             auto inlined = std::make_unique<Inline>();
             inlined->setNames({QStringLiteral("a"), QStringLiteral("b")});
             request.setInlined(std::move(inlined));
             auto name = std::make_unique<Name_>();
             name->setValue(QStringLiteral("n1"));
             request.namesAppend(std::move(name));
             request.setCodes({1, -2});
             return SoapMessage::buildRequest(r, ILiteralInfo(), QStringLiteral("submit"), {{{}, &request}});
         }},
        {"literal parameters", "literal_params_request.xml", "", "text/xml; charset=utf-8",
         [](const Registries& r) {
             return SoapMessage::buildRequest(r, ILiteralInfo(), QStringLiteral("ping"), {{QStringLiteral("hi")}, {2}});
         }},
        {"soap 1.2 with a header", "soap12_request.xml", "urn:modes/check",
         "application/soap+xml; charset=utf-8; action=\"urn:modes/check\"",
         [](const Registries& r) {
             // Headers are passed in a separate last argument, and the ticket is only borrowed for
             // the call.
             Ticket ticket;
             ticket.setUser(QStringLiteral("u"));
             ticket.setMustUnderstand(true);
             ticket.setActor(QStringLiteral("urn:actor"));
             return SoapMessage::buildRequest(r, ISoap12Info(), QStringLiteral("check"), {{QStringLiteral("X")}},
                                              {&ticket});
         }},
    };
    for (const Case& c : cases) {
        const SoapRequest request = c.build(r);
        EXPECT_TRUE(velmora::test::xmlEqual(expectedFile(c.expectedFile), request.body)) << c.name;
        EXPECT_EQ(request.action, QString::fromLatin1(c.action)) << c.name;
        // SOAP 1.2 carries the action inside the content type as well, so that row expects it in
        // both places. The SOAP 1.1 rows have a plain text/xml type.
        EXPECT_EQ(request.contentType, QByteArray(c.contentType)) << c.name;
    }
}

TEST_F(SoapModesTest, DocumentReplyReadsBackEveryChoice)
{
    const int before = Remotable::liveInstances();
    {
        QByteArray reply = expectedFile("document_request.xml");
        // Renaming turns the stored request into a reply. "m:put>" matches the opening and the
        // closing tag alike, and "m:choices" has no closing bracket so that it also matches a tag
        // with attributes. This relies on the stored file using the prefix m.
        reply.replace("m:put>", "m:fetchResponse>").replace("m:choices", "m:fetchResult");
        const SoapResponse response = SoapMessage::readResponse(r, IDocumentInfo(), QStringLiteral("fetch"), reply);
        const auto* c = dynamic_cast<const Choices*>(response.object.get());
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->code(), 7);
        EXPECT_EQ(c->status(), tStatus::wsu_Closed);
        // filledChoices() never assigns this member, so it must read back as null.
        EXPECT_EQ(c->nilItem(), nullptr);
        EXPECT_TRUE(c->emptySet_Specified());
        EXPECT_FALSE(c->unset_Specified());
        EXPECT_EQ(c->itemsCount(), 2);
        EXPECT_EQ(c->data(), QByteArray("\x00\x01\xfe", 3));
        EXPECT_EQ(c->price()->Text(), QStringLiteral("12.30"));

        // written again, it is the same message
        const SoapRequest again = SoapMessage::buildRequest(r, IDocumentInfo(), QStringLiteral("put"), {{{}, c}});
        EXPECT_TRUE(velmora::test::xmlEqual(expectedFile("document_request.xml"), again.body));
    }
    EXPECT_EQ(Remotable::liveInstances(), before);
}

TEST_F(SoapModesTest, RepliesOfEachStyle)
{
    // Both prefixes are declared here, so each reply below only has to supply the content of the
    // body.
    const QByteArray open = "<e:Envelope xmlns:e=\"http://schemas.xmlsoap.org/soap/envelope/\" xmlns:m=\"urn:modes\"><e:Body>";
    const QByteArray close = "</e:Body></e:Envelope>";

    // RPC: the result is the reply element's first child, whatever its name
    auto rpc = SoapMessage::readResponse(r, IRpcInfo(), QStringLiteral("echo"),
                                         open + "<m:echoResponse><return><code>r</code></return><x/></m:echoResponse>" + close);
    // The item comes from an element called return, and the extra x after it is ignored.
    EXPECT_EQ(static_cast<Item*>(rpc.object.get())->code(), QStringLiteral("r"));

    // literal: the message object is the body element
    auto literal = SoapMessage::readResponse(
        r, ILiteralInfo(), QStringLiteral("submit"),
        open + "<m:submitResponse><m:accepted>true</m:accepted></m:submitResponse>" + close);
    const auto* submitted = static_cast<submitResponse*>(literal.object.get());
    EXPECT_TRUE(submitted->accepted());
    // The reply has no reference element at all, so the member is not specified.
    EXPECT_FALSE(submitted->reference_Specified());

    // literal parameters: the result element by its ReturnName
    auto ping = SoapMessage::readResponse(r, ILiteralInfo(), QStringLiteral("ping"),
                                          open + "<m:other>no</m:other><m:pingResult>pong</m:pingResult>" + close);
    // The unrelated element placed before the result shows that matching goes by name and not by
    // position.
    EXPECT_EQ(ping.value, QVariant(QStringLiteral("pong")));

    // an array of objects as the result
    auto listed = SoapMessage::readResponse(
        r, IDocumentInfo(), QStringLiteral("list"),
        open + "<m:listResponse><m:listResult><m:Item><m:code>x</m:code></m:Item><m:Item/></m:listResult></m:listResponse>"
            + close);
    // Fatal, because the next two lines index into the items.
    ASSERT_EQ(listed.items.size(), 2u);
    EXPECT_EQ(static_cast<Item*>(listed.items[0].get())->code(), QStringLiteral("x"));
    // An empty Item element still produces an object; only its code stays unspecified.
    EXPECT_FALSE(static_cast<Item*>(listed.items[1].get())->code_Specified());

    // a reply without the optional result element, and an operation without a result
    auto missing = SoapMessage::readResponse(r, IDocumentInfo(), QStringLiteral("fetch"),
                                             open + "<m:fetchResponse/>" + close);
    EXPECT_EQ(missing.object, nullptr);
    auto none = SoapMessage::readResponse(r, IDocumentInfo(), QStringLiteral("remove"), open + close);
    // An empty body is accepted here because remove declares no result. For an operation that
    // returns something, the same body raises a ConversionError.
    EXPECT_FALSE(none.value.isValid());

    // nil values: an object member stays empty, a scalar keeps its empty value
    auto nils = SoapMessage::readResponse(
        r, IDocumentInfo(), QStringLiteral("fetch"),
        open + "<m:fetchResponse xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\"><m:fetchResult>"
               "<m:flag i:nil=\"true\"/><m:count64 i:nil=\"1\"/><m:price i:nil=\"true\"/></m:fetchResult></m:fetchResponse>"
            + close);
    const auto* withNils = static_cast<const Choices*>(nils.object.get());
    // Both "true" and "1" are valid spellings for the nil attribute. A nil flag reads as false, a
    // nil count64 stays unspecified and a nil price is a null pointer.
    EXPECT_FALSE(withNils->flag());
    EXPECT_FALSE(withNils->count64_Specified());
    EXPECT_EQ(withNils->price(), nullptr);

    // SOAP 1.2 with a registered header, an unknown one skipped
    auto checked = SoapMessage::readResponse(r, ISoap12Info(), QStringLiteral("check"), expectedFile("soap12_reply.xml"));
    EXPECT_EQ(checked.value, QVariant(true));
    // The count of one shows that the unknown header left no entry, not even a null one.
    ASSERT_EQ(checked.headers.size(), 1u);
    const auto* ticket = dynamic_cast<const Ticket*>(checked.headers[0].get());
    ASSERT_NE(ticket, nullptr);
    EXPECT_EQ(ticket->user(), QStringLiteral("srv"));
    EXPECT_TRUE(ticket->mustUnderstand());
    EXPECT_EQ(ticket->actor(), QStringLiteral("urn:back"));
}

TEST_F(SoapModesTest, ReaderTakesArraysRepeatedAndWrapped)
{
    // Members arrive in the opposite form to their declaration: items in two wrappers holding two
    // and one, defaultWrapped as bare repeated elements, and wrapped as plain texts without an
    // inner element.
    const QByteArray reply =
        "<e:Envelope xmlns:e=\"http://schemas.xmlsoap.org/soap/envelope/\" xmlns:m=\"urn:modes\"><e:Body>"
        "<m:fetchResponse><m:fetchResult>"
        "<m:items><m:Item><m:code>a</m:code></m:Item><m:Item><m:code>b</m:code></m:Item></m:items>"
        "<m:items><m:Item><m:code>c</m:code></m:Item></m:items>"
        "<m:defaultWrapped><m:code>d1</m:code></m:defaultWrapped><m:defaultWrapped><m:code>d2</m:code></m:defaultWrapped>"
        "<m:wrapped>x</m:wrapped><m:wrapped>y</m:wrapped>"
        "</m:fetchResult></m:fetchResponse></e:Body></e:Envelope>";
    const SoapResponse response = SoapMessage::readResponse(r, IDocumentInfo(), QStringLiteral("fetch"), reply);
    const auto* c = static_cast<const Choices*>(response.object.get());
    ASSERT_EQ(c->itemsCount(), 3); // declared repeated, sent wrapped
    // Index 2 comes from the second wrapper, so the contents of several wrappers are joined in
    // message order.
    EXPECT_EQ(c->items(2)->code(), QStringLiteral("c"));
    ASSERT_EQ(c->defaultWrappedCount(), 2); // declared wrapped, sent repeated
    EXPECT_EQ(c->defaultWrapped(1)->code(), QStringLiteral("d2"));
    // Each bare element counts as one entry of the list.
    EXPECT_EQ(c->wrapped(), (QStringList{QStringLiteral("x"), QStringLiteral("y")}));

    const QByteArray literal =
        "<e:Envelope xmlns:e=\"http://schemas.xmlsoap.org/soap/envelope/\" xmlns:m=\"urn:modes\"><e:Body>"
        "<m:submitResponse><m:accepted>1</m:accepted><m:reference/></m:submitResponse></e:Body></e:Envelope>";
    const SoapResponse submitted = SoapMessage::readResponse(r, ILiteralInfo(), QStringLiteral("submit"), literal);
    // An empty element is enough to mark the member as specified, in contrast to the reply without
    // one in the test of reply styles.
    EXPECT_TRUE(static_cast<const submitResponse*>(submitted.object.get())->reference_Specified());
}

TEST_F(SoapModesTest, Soap12FaultComesAsItsRegisteredClass)
{
    try {
        SoapMessage::readResponse(r, ISoap12Info(), QStringLiteral("check"), expectedFile("soap12_fault.xml"));
        FAIL() << "no fault raised";
    } catch (const SoapFault& f) {
        // SOAP 1.2 structures its faults differently from 1.1, yet the parts end up in the same
        // fields, so callers can handle both versions alike.
        EXPECT_EQ(f.message(), QStringLiteral("Geçersiz kod"));
        EXPECT_EQ(f.fault().faultCode, QStringLiteral("env:Sender"));
        EXPECT_EQ(f.fault().faultActor, QStringLiteral("urn:checker"));
        const auto* typed = dynamic_cast<const ModesFault*>(&f.fault());
        ASSERT_NE(typed, nullptr);
        EXPECT_EQ(typed->reason(), QStringLiteral("kod boş"));
    }
}

TEST_F(SoapModesTest, BadRepliesRaiseAndLeaveNothingBehind)
{
    const int before = Remotable::liveInstances();
    // The lambda returns by value, so the reference that replace() gives back is copied before the
    // local array is destroyed.
    const QByteArray good = [] {
        QByteArray reply = expectedFile("document_request.xml");
        return reply.replace("m:put>", "m:fetchResponse>").replace("m:choices", "m:fetchResult");
    }();
    struct Case {
        const char* from;
        const char* to;
        const char* path;
    };
    // Every row damages one spot of a valid reply. AAH is one character short of a full base64
    // group, and an attribute is marked with @ in the path. The last row mismatches a closing tag,
    // so the XML itself is broken and the empty path means that no path is compared.
    const Case cases[] = {
        {"<m:status>wsu:Closed</m:status>", "<m:status>Closed</m:status>", "Envelope/Body/fetchResponse/fetchResult/status"},
        {"<m:flag>true</m:flag>", "<m:flag>evet</m:flag>", "Envelope/Body/fetchResponse/fetchResult/flag"},
        {"<m:data>AAH+</m:data>", "<m:data>AAH</m:data>", "Envelope/Body/fetchResponse/fetchResult/data"},
        {"<m:when>2024-03-05T14:07:09Z</m:when>", "<m:when>05.03.2024</m:when>",
         "Envelope/Body/fetchResponse/fetchResult/when"},
        {"code=\"7\"", "code=\"7x\"", "Envelope/Body/fetchResponse/fetchResult/@code"},
        {"<m:amount>1.50</m:amount>", "<m:amount>1,50</m:amount>",
         "Envelope/Body/fetchResponse/fetchResult/items/amount"},
        {"<m:Type>T</m:Type>", "<m:Type>T</m:Typ>", ""},
    };
    for (const Case& c : cases) {
        QByteArray reply = good;
        reply.replace(c.from, c.to);
        // Makes sure the replacement found its text. If the stored file changed, the reply would
        // otherwise stay valid and the row would no longer test what it names.
        ASSERT_NE(reply, good) << c.from;
        try {
            SoapMessage::readResponse(r, IDocumentInfo(), QStringLiteral("fetch"), reply);
            ADD_FAILURE() << "accepted " << c.to;
        } catch (const ConversionError& e) {
            if (*c.path) {
                EXPECT_EQ(e.path(), QString::fromLatin1(c.path)) << c.to;
            }
        }
        // The instance count has to be back at its start after every row, however much of the tree
        // existed when the error was raised.
        EXPECT_EQ(Remotable::liveInstances(), before) << c.to;
    }
}

TEST_F(SoapModesTest, ClassWithExtNameIsFoundByIt)
{
    const auto entry = r.types().findByWireName(QStringLiteral("urn:other"), QStringLiteral("Name"));
    ASSERT_TRUE(entry);
    // Compares addresses, so the entry must refer to the very TypeInfo of the class and not to an
    // equal one.
    EXPECT_EQ(entry->type, &Name_::staticClassInfo().type());
    // The C++ name with its underscore is not a wire name and finds nothing.
    EXPECT_FALSE(r.types().findByWireName(QStringLiteral("urn:other"), QStringLiteral("Name_")));
}

TEST_F(SoapModesTest, FilledTreeIsFreedWholeAndAReplacedMemberStaysAlive)
{
    // The counts in this test are absolute and not relative to a starting value, so an object
    // leaked by an earlier test in the same process stops it at once.
    ASSERT_EQ(Remotable::liveInstances(), 0);
    // Declared outside the inner scope so that the replaced item can outlive the tree it came
    // from.
    std::unique_ptr<Item> kept;
    {
        auto c = filledChoices();
        // Choices, RefItem, two items with one amount, the wrapped item, when, price, xml
        EXPECT_EQ(Remotable::liveInstances(), 9);
        c->setRequiredItem(item(QStringLiteral("old")));
        // The second call displaces the item set just before and passes its ownership to kept.
        kept = c->setRequiredItem(item(QStringLiteral("new")));
    }
    // Only the kept item is left; the new one was freed together with c.
    EXPECT_EQ(Remotable::liveInstances(), 1);
    EXPECT_EQ(kept->code(), QStringLiteral("old"));
    kept.reset();
    EXPECT_EQ(Remotable::liveInstances(), 0);
}

TEST_F(SoapModesTest, ClassOnAHandWrittenBaseKeepsTheBaseMembersFirst)
{
    Entry entry;
    entry.setCode(QStringLiteral("c")); // the base's own accessor
    EXPECT_FALSE(entry.note_Specified());
    entry.setNote(QStringLiteral("n"));
    // Slots count from 0, so slot 2 means that two slots come before note. Inserting a member in
    // the base would shift this number.
    EXPECT_EQ(Entry::staticClassInfo().slotOf(QStringLiteral("note")), 2);
    EXPECT_TRUE(entry.note_Specified());
    // The stream writer appends straight to this array, so it has to outlive the writer and can be
    // compared without closing anything.
    QByteArray out;
    QXmlStreamWriter xml(&out);
    ObjectWriter writer(r, xml, false, false);
    // The object is written on its own, without an envelope. The base member code is expected
    // ahead of note, in slot order.
    writer.writeObject(entry, QStringLiteral("urn:modes"), QStringLiteral("Entry"), QStringLiteral("Entry"));
    EXPECT_TRUE(velmora::test::xmlEqual(
        "<m:Entry xmlns:m=\"urn:modes\"><m:code>c</m:code><m:note>n</m:note></m:Entry>", out));
}

TEST_F(SoapModesTest, BorrowedMemberStaysWithTheCallerAndAlwaysStoredOneIsWritten)
{
    const int before = Remotable::liveInstances();
    // Created outside the scope of the holder, since it has to outlive it.
    auto shared = item(QStringLiteral("s"));
    {
        Holder holder;
        EXPECT_TRUE(holder.isStored(0)); // optional without a presence flag
        EXPECT_FALSE(holder.isStored(1));
        // This setter takes a raw pointer and leaves ownership with the caller. It returns null
        // because no object was set before.
        EXPECT_EQ(holder.setShared(shared.get()), nullptr);
        // In contrast to shared, this item is handed over and is freed with the holder.
        holder.setOwn(item(QStringLiteral("o")));
        QByteArray out;
        QXmlStreamWriter xml(&out);
        ObjectWriter writer(r, xml, false, false);
        writer.writeObject(holder, QStringLiteral("urn:modes"), QStringLiteral("Holder"), QStringLiteral("Holder"));
        // The borrowed member is written just like the owned one; ownership makes no difference to
        // the message.
        EXPECT_TRUE(velmora::test::xmlEqual("<m:Holder xmlns:m=\"urn:modes\"><m:shared><m:code>s</m:code></m:shared>"
                                            "<m:own><m:code>o</m:code></m:own></m:Holder>",
                                            out));
    }
    EXPECT_EQ(shared->code(), QStringLiteral("s")); // not freed with its holder
    shared.reset();
    // With shared released by its owner, the count is level again, which also shows that the
    // holder freed its own item.
    EXPECT_EQ(Remotable::liveInstances(), before);
}

} // namespace
