/*
 * Checks the SOAP header classes used for UyumSoft: how they are written, read back, freed and
 * registered. Headers are written to bytes through an ObjectWriter and then parsed or compared as
 * XML, so the tests do not depend on the choice of prefix. Ownership is checked by counting live
 * Remotable objects before and after a block. The point to keep in mind is that a Created can be
 * shared: the Timestamp owns it, while the UsernameToken only points to it.
 */
#include "einvoice/common/EFaturaUyumSoft.h"

#include "einvoice/common/Namespaces.h"
#include "platform/soap/Namespaces.h"
#include "platform/soap/ObjectReader.h"
#include "platform/soap/ObjectWriter.h"
#include "platform/soap/Registries.h"
#include "platform/soap/XmlElement.h"

#include "support/XmlCompare.h"

#include <QDateTime>
#include <QXmlStreamWriter>
#include <gtest/gtest.h>

namespace VELMORA_TEST_FILE {

using namespace velmora;
using namespace velmora::einvoice::EFaturaUyumSoft;
namespace ns = velmora::einvoice::ns;

struct EFaturaUyumSoftTest : ::testing::Test {
    EFaturaUyumSoftTest() { einvoice::registerEFaturaUyumSoft(r); }

    // Hands over the class name, but the header decides on the element it writes: eFatura_Security
    // comes out as Security. The soap12 switch decides which envelope namespace the header's own
    // attributes get.
    QByteArray written(const soap::SoapHeader& header, bool soap12 = false)
    {
        QByteArray out;
        QXmlStreamWriter xml(&out);
        soap::ObjectWriter writer(r, xml, soap12, false);
        header.objectToSoap(writer, header.classInfo().name(), QString(), QString());
        return out;
    }

    // Reads into a new header, so members absent from the XML keep their defaults. The default
    // envelope matches what written gives when soap12 is false.
    template <class T>
    std::unique_ptr<T> read(const QByteArray& xml, const QString& envelope = soap::Soap11Envelope)
    {
        auto header = std::make_unique<T>();
        soap::ObjectReader reader(r, envelope);
        header->soapToObject(reader, *soap::XmlElement::parse(xml));
        return header;
    }

    soap::Registries r;
};

// Leaves Type_ unset, so the expected XML has no Type attribute.
std::unique_ptr<Password> password(const QString& text)
{
    auto p = std::make_unique<Password>();
    p->setText(text);
    return p;
}

TEST_F(EFaturaUyumSoftTest, MustUnderstandIsWrittenByTheTwoSwitchesUnderBothEnvelopes)
{
    struct Case {
        bool mustUnderstand;
        bool always;
        const char* written; // nullptr: no attribute
    };
    // A true mustUnderstand is written as "1" whatever the other switch says. AlwaysMustUnderstand
    // matters only for false: it turns no attribute into "0".
    const Case cases[] = {{true, false, "1"}, {true, true, "1"}, {false, true, "0"}, {false, false, nullptr}};
    for (const bool soap12 : {false, true}) {
        // The attribute is looked up in the namespace of the envelope in use, so one written for
        // the other SOAP version would not be found.
        const QString envelope = soap12 ? soap::Soap12Envelope : soap::Soap11Envelope;
        for (const Case& c : cases) {
            Action action;
            action.setValue(QStringLiteral("http://tempuri.org/IIntegration/SendInvoice"));
            action.setMustUnderstand(c.mustUnderstand);
            action.AlwaysMustUnderstand = c.always;
            const auto element = soap::XmlElement::parse(written(action, soap12));
            EXPECT_EQ(element->ns, ns::Addressing);
            EXPECT_EQ(element->text(), QStringLiteral("http://tempuri.org/IIntegration/SendInvoice"));
            const soap::XmlAttribute* a = element->attribute(envelope, QStringLiteral("mustUnderstand"));
            // The total count also shows that no other attribute, such as an empty actor, is
            // written.
            EXPECT_EQ(element->attributes.size(), c.written ? 1u : 0u) << soap12 << c.mustUnderstand << c.always;
            if (c.written) {
                ASSERT_TRUE(a) << soap12 << c.mustUnderstand << c.always;
                EXPECT_EQ(a->value, QString::fromLatin1(c.written));
            }
        }
    }
}

TEST_F(EFaturaUyumSoftTest, MustUnderstandReadAsTrueOnlyForOneOrTrue)
{
    struct Case {
        const char* attribute; // nullptr: absent
        bool before;
        bool after;
    };
    // Letter case does not matter for "TRUE", and any other word, such as "yes", reads as false.
    // An absent attribute leaves the value from before, which is why both starting values are
    // tried.
    const Case cases[] = {{"TRUE", false, true}, {"1", false, true},  {"0", true, false},  {"false", true, false},
                          {"yes", true, false},  {nullptr, true, true}, {nullptr, false, false}};
    for (const Case& c : cases) {
        const QByteArray attribute = c.attribute ? QByteArray(" e:mustUnderstand=\"") + c.attribute + "\"" : QByteArray();
        // The prefix e is declared even without mustUnderstand, because actor uses it too.
        const QByteArray xml = "<a:To xmlns:a=\"http://www.w3.org/2005/08/addressing\" "
                               "xmlns:e=\"http://schemas.xmlsoap.org/soap/envelope/\"" + attribute
                               + " e:actor=\"next\">http://uyumsoft.example/Integration</a:To>";
        // The read helper does not fit here: the flag has to be set before reading, to tell "read
        // as false" from "left alone".
        auto header = std::make_unique<ToHeader>();
        header->setMustUnderstand(c.before);
        soap::ObjectReader reader(r, soap::Soap11Envelope);
        header->soapToObject(reader, *soap::XmlElement::parse(xml));
        EXPECT_EQ(header->mustUnderstand(), c.after) << (c.attribute ? c.attribute : "absent") << c.before;
        EXPECT_EQ(header->actor(), QStringLiteral("next"));
        EXPECT_EQ(header->Value(), QStringLiteral("http://uyumsoft.example/Integration"));
    }
}

TEST_F(EFaturaUyumSoftTest, ReducedSecurityHeaderIsAPrefixedSecurityElement)
{
    eFatura_Security header;
    auto token = std::make_unique<eFatura_UsernameToken>();
    token->setUsername(QStringLiteral("otel"));
    token->setPassword(password(QStringLiteral("gizli")));
    header.setUsernameToken(std::move(token));
    header.setActor(QStringLiteral("urn:uyumsoft"));
    const QByteArray xml = written(header);
    const auto element = soap::XmlElement::parse(xml);
    EXPECT_EQ(element->ns, ns::Secext);
    EXPECT_EQ(element->name, QStringLiteral("Security"));
    // The element must carry a prefix and not a default namespace. The comparison below cannot
    // show that, so it is checked on its own.
    EXPECT_FALSE(element->prefix.isEmpty()) << xml.toStdString();
    EXPECT_TRUE(test::xmlEqual(
        "<s:Security xmlns:s=\"http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd\" "
        "xmlns:e=\"http://schemas.xmlsoap.org/soap/envelope/\" e:actor=\"urn:uyumsoft\"><s:UsernameToken>"
        "<s:Username>otel</s:Username><s:Password>gizli</s:Password></s:UsernameToken></s:Security>",
        xml));
}

TEST_F(EFaturaUyumSoftTest, SecurityHeaderWritesItsTokenInOrderAndFreesASharedCreatedOnce)
{
    // The count is taken outside the block, so that every object made inside, including the copy
    // read back, is gone when it is compared at the end.
    const int before = soap::Remotable::liveInstances();
    {
        Security header;
        auto created = std::make_unique<Created>();
        created->setAsDateTime(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9), Qt::UTC));
        // The plain pointer is taken before the move empties created. The timestamp then owns the
        // object, and the token is given only this pointer.
        Created* shared = created.get();
        auto timestamp = std::make_unique<Timestamp>();
        timestamp->setCreated(std::move(created));
        auto expires = std::make_unique<Expires>();
        expires->setAsDateTime(QDateTime(QDate(2024, 3, 5), QTime(14, 12, 9), Qt::UTC));
        timestamp->setExpires(std::move(expires));
        header.setTimestamp(std::move(timestamp));
        auto token = std::make_unique<UsernameToken>();
        // The setters run in the reverse of the order in which the expected XML lists the members,
        // so the order must come from the class and not from the calls.
        token->setCreated(shared);
        token->setNonce(QStringLiteral("bm9uY2U="));
        token->setPassword(password(QStringLiteral("Şifre")));
        token->setUsername(QString::fromUtf8("Ünvanı/ş"));
        header.setUsernameToken(std::move(token));
        header.setMustUnderstand(true);

        const QByteArray xml = written(header);
        // Id was never set, yet it is expected as an empty attribute on both elements. The one
        // Created appears twice, under the Timestamp and under the UsernameToken.
        EXPECT_TRUE(test::xmlEqual(
            QString::fromUtf8(
                "<s:Security xmlns:s=\"http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd\" "
                "xmlns:u=\"http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-utility-1.0.xsd\" "
                "xmlns:e=\"http://schemas.xmlsoap.org/soap/envelope/\" e:mustUnderstand=\"1\">"
                "<u:Timestamp Id=\"\"><u:Created>2024-03-05T14:07:09Z</u:Created><u:Expires>2024-03-05T14:12:09Z</u:Expires></u:Timestamp>"
                "<s:UsernameToken Id=\"\"><s:Username>Ünvanı/ş</s:Username><s:Password>Şifre</s:Password>"
                "<s:Nonce>bm9uY2U=</s:Nonce><u:Created>2024-03-05T14:07:09Z</u:Created></s:UsernameToken></s:Security>")
                .toUtf8(),
            xml));
        const auto back = read<Security>(xml);
        EXPECT_EQ(back->UsernameToken()->Username(), QString::fromUtf8("Ünvanı/ş"));
        EXPECT_EQ(back->UsernameToken()->Password()->Text(), QString::fromUtf8("Şifre"));
        EXPECT_EQ(back->Timestamp()->Created()->asXmlDateTime(), QStringLiteral("2024-03-05T14:07:09Z"));
        EXPECT_TRUE(back->mustUnderstand());
    }
    // A Created freed by neither owner nor token would leave the count too high; one freed by both
    // would be deleted twice.
    EXPECT_EQ(soap::Remotable::liveInstances(), before);
}

TEST_F(EFaturaUyumSoftTest, UsernameTokenLeavesItsCreatedAliveTimestampFreesIt)
{
    const int before = soap::Remotable::liveInstances();
    // On the stack, so a token that tried to delete it would break the program. It counts as one
    // live object until the test ends.
    Created created;
    {
        UsernameToken token;
        token.setCreated(&created);
    }
    EXPECT_EQ(soap::Remotable::liveInstances(), before + 1);
    created.setAsDateTime(QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC)); // still usable
    {
        Timestamp timestamp;
        timestamp.setCreated(std::make_unique<Created>());
        timestamp.setExpires(std::make_unique<Expires>());
        // Four more than at the start: created, the timestamp, and the Created and Expires it took
        // over. After the block only created is left.
        EXPECT_EQ(soap::Remotable::liveInstances(), before + 4);
    }
    EXPECT_EQ(soap::Remotable::liveInstances(), before + 1);
}

TEST_F(EFaturaUyumSoftTest, TimeStampsAreWholeSecondsInUtc)
{
    struct Case {
        QDateTime moment;
        const char* text;
    };
    // The 250 ms are cut off. 17:07:09 at +3 hours becomes 14:07:09 in UTC, and 01:30 on 1 January
    // at +3 falls back to 22:30 on 31 December of the year before.
    const Case cases[] = {
        {QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9, 250), Qt::UTC), "2024-03-05T14:07:09Z"},
        {QDateTime(QDate(2024, 3, 5), QTime(17, 7, 9), Qt::OffsetFromUTC, 3 * 3600),
         "2024-03-05T14:07:09Z"},
        {QDateTime(QDate(2024, 1, 1), QTime(1, 30), Qt::OffsetFromUTC, 3 * 3600),
         "2023-12-31T22:30:00Z"},
    };
    for (const Case& c : cases) {
        Expires expires;
        expires.setAsDateTime(c.moment);
        EXPECT_EQ(expires.asXmlDateTime(), QString::fromLatin1(c.text));
    }
}

TEST_F(EFaturaUyumSoftTest, RegisteredNamesAndNamespaces)
{
    struct Case {
        // A reference, bound to the namespace constants, which outlive the table.
        const QString& ns;
        const char* wireName;
        const char* name;
    };
    // Wire name and type name differ for To and Id. eFatura_Security is registered under its own
    // name although it is written as a Security element, so a lookup of Security finds the full
    // class.
    const Case cases[] = {
        {ns::Addressing, "To", "ToHeader"},      {ns::Addressing, "MessageID", "MessageID"},
        {ns::Secext, "Security", "Security"},    {ns::Secext, "eFatura_Security", "eFatura_Security"},
        {ns::Utility, "Created", "Created"},      {ns::Utility, "Id", "IdAttribute"},
        {ns::Secext, "Nonce", "Nonce"},          {ns::Utility, "tTimestampFault", "tTimestampFault"},
    };
    for (const Case& c : cases) {
        const auto entry = r.types().findByWireName(c.ns, QString::fromLatin1(c.wireName));
        ASSERT_TRUE(entry) << c.wireName;
        EXPECT_EQ(entry->type->name, QString::fromLatin1(c.name));
    }
    // An exact number of logged calls: adding or dropping a registration in this module has to
    // change it.
    EXPECT_EQ(r.log().count(), 18);
    // The text holds a colon, which no C++ name can, so it shows that the registered text is used.
    EXPECT_EQ(r.types().enumValueText(tTimestampFault_type(), 0), QStringLiteral("wsu:MessageExpired"));

    // the member Type_ of Password travels as the attribute "Type"
    ReplyTo replyTo;
    replyTo.setAddress(QStringLiteral("http://www.w3.org/2005/08/addressing/anonymous"));
    // These two fields replace the namespace and element name that the header would use by
    // default; the checks below expect exactly these values.
    replyTo.SHeaderNamespace = QStringLiteral("urn:own");
    replyTo.SNodeName = QStringLiteral("Reply");
    const auto element = soap::XmlElement::parse(written(replyTo, true));
    EXPECT_EQ(element->ns, QStringLiteral("urn:own"));
    EXPECT_EQ(element->name, QStringLiteral("Reply"));
    // The written helper takes only a SoapHeader, so the Password goes straight to writeObject
    // with its namespace and name. It has no text, so an empty element with the one attribute is
    // expected.
    Password typed;
    typed.setType_(QStringLiteral("#PasswordText"));
    QByteArray out;
    QXmlStreamWriter xml(&out);
    soap::ObjectWriter writer(r, xml, false, false);
    writer.writeObject(typed, ns::Secext, QStringLiteral("Password"), QStringLiteral("Password"));
    EXPECT_TRUE(test::xmlEqual("<s:Password xmlns:s=\"http://docs.oasis-open.org/wss/2004/01/"
                               "oasis-200401-wss-wssecurity-secext-1.0.xsd\" Type=\"#PasswordText\"/>",
                               out));
}

} // namespace
