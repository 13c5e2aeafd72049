/*
 * Checks how a UBL invoice passes through the SOAP object layer in both directions: objects are
 * written to XML, that XML is read back into an InvoiceType, and registered wire names are looked
 * up by namespace. The fixture fills its registries on construction, and reader, writer and
 * lookups share them. The failure tests damage the text of a well-formed invoice and expect a
 * ConversionError that leaves no object alive.
 */
#include "einvoice/common/Namespaces.h"
#include "einvoice/uyumsoft/WSDLUyumSoft.h"

#include "platform/soap/ConversionError.h"
#include "platform/soap/ObjectReader.h"
#include "platform/soap/XmlElement.h"

#include "support/UblInvoiceSample.h"
#include "support/XmlCompare.h"

#include "platform/soap/ObjectWriter.h"
#include "BuildPaths.h"

#include <QFile>
#include <QXmlStreamWriter>
#include <gtest/gtest.h>

namespace VELMORA_TEST_FILE {

using namespace velmora;
using namespace velmora::einvoice::WSDLUyumSoft;
namespace ns = velmora::einvoice::ns;

QByteArray dataFile(const char* name)
{
    QFile f(velmora::buildpaths::testDataDir() + QStringLiteral("/einvoice/") + QString::fromLatin1(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

struct UblInvoiceTest : ::testing::Test {
    UblInvoiceTest() { einvoice::registerWSDLUyumSoft(r); }

    // The reader is told which class, namespace and root name to expect, so a document that does
    // not fit ends in a ConversionError. The downcast is unchecked and relies on the class info
    // handed over here; release and re-wrap then pass ownership to the caller.
    std::unique_ptr<InvoiceType> read(const QByteArray& xml)
    {
        soap::ObjectReader reader(r);
        std::unique_ptr<soap::Remotable> object = reader.readDocument(
            *soap::XmlElement::parse(xml), InvoiceType::staticClassInfo(), ns::Inv, QStringLiteral("Invoice"));
        return std::unique_ptr<InvoiceType>(static_cast<InvoiceType*>(object.release()));
    }

    soap::Registries r;
};

TEST_F(UblInvoiceTest, HandMadeInvoiceWrittenReadAndWrittenAgain)
{
    const QByteArray first = test::writeUblInvoice(r, *test::makeUblInvoice());
    // The stored file catches a mistake that writer and reader make alike, which the round trip at
    // the end of this test could not show.
    EXPECT_TRUE(test::xmlEqual(dataFile("ubl_invoice.xml"), first)) << first.toStdString();

    // The new variable hides the fixture's method already in its own initialiser, so the call
    // needs this->.
    const std::unique_ptr<InvoiceType> read = this->read(first);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->ID()->Text(), QStringLiteral("ABC2024000000001"));
    EXPECT_EQ(read->InvoiceLineCount(), 2);
    EXPECT_EQ(read->TaxTotal(0)->TaxSubtotal(0)->TaxCategory()->TaxScheme()->Name_()->Text(), QStringLiteral("KDV"));
    EXPECT_EQ(read->UBLExtensions(0)->UBLExtension()->ExtensionContent()->Signature()->Id(),
              QStringLiteral("Signature_ABC2024000000001"));
    EXPECT_FALSE(read->PricingCurrencyCode_Specified());
    EXPECT_TRUE(test::xmlEqual(first, test::writeUblInvoice(r, *read)));
}

TEST_F(UblInvoiceTest, WireNamesFindTheClassesOfTheirGroup)
{
    struct Case {
        const QString& ns;
        const char* wireName;
        const char* className;
    };
    // A wire name alone is ambiguous: NameType gives NameType2 under Cbc but NameType under Udt,
    // and Signature gives Signature2 under Ds but Signature under Cac. The lookup therefore has to
    // use the namespace as well.
    const Case cases[] = {
        {ns::Cbc, "NameType", "NameType2"},  {ns::Udt, "NameType", "NameType"},
        {ns::Cbc, "Name", "Name_"},          {ns::Ds, "Signature", "Signature2"},
        {ns::Cac, "Signature", "Signature"}, {ns::Cbc, "AmountType", "AmountType2"},
        {ns::Qdt, "CurrencyCodeType", "CurrencyCodeType"}, {ns::Ds, "SignatureType", "SignatureType2"},
        {ns::Inv, "InvoiceType", "InvoiceType"},
    };
    for (const Case& c : cases) {
        const auto entry = r.types().findByWireName(c.ns, QString::fromLatin1(c.wireName));
        // Stops the test here because entry is dereferenced next; a wrong class name only records
        // a failure and the loop goes on.
        ASSERT_TRUE(entry) << c.wireName;
        EXPECT_EQ(entry->type->name, QString::fromLatin1(c.className)) << c.wireName;
    }
    EXPECT_FALSE(r.types().findByWireName(ns::Udt, QStringLiteral("QuantityType")));
    EXPECT_FALSE(r.types().findByWireName(ns::Tempuri, QStringLiteral("UyumInv")));
}

TEST_F(UblInvoiceTest, CurrencyCodeWithoutTextAndNameOfItem)
{
    InvoiceLineType line;
    auto item = std::make_unique<ItemType>();
    auto name = std::make_unique<Name_>();
    name->setText(QStringLiteral("Minibar"));
    item->setName_(std::move(name));
    line.setItem(std::move(item));
    auto id = std::make_unique<ID>();
    id->setText(QStringLiteral("7"));
    id->setSchemeID(QStringLiteral("LINE"));
    line.setID(std::move(id));
    FinancialAccountType account;
    // The object is set but holds no text. It must still be written, as an empty cbc:CurrencyCode
    // element, so presence is decided by the object and not by its content.
    account.setCurrencyCode(std::make_unique<CurrencyCode>());

    QByteArray out;
    QXmlStreamWriter xml(&out);
    soap::ObjectWriter writer(r, xml, false, false);
    // An XML document has one root, so this element holds the two objects written one after the
    // other to the same stream.
    xml.writeStartElement(QStringLiteral("both"));
    writer.writeObject(line, ns::Cac, QStringLiteral("InvoiceLine"), QStringLiteral("InvoiceLine"));
    writer.writeObject(account, ns::Cac, QStringLiteral("PayeeFinancialAccount"), QStringLiteral("PayeeFinancialAccount"));
    xml.writeEndElement();
    EXPECT_TRUE(test::xmlEqual(
        "<both xmlns:cac=\"urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2\" "
        "xmlns:cbc=\"urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2\">"
        "<cac:InvoiceLine><cbc:ID schemeID=\"LINE\">7</cbc:ID><cac:Item><cbc:Name>Minibar</cbc:Name></cac:Item>"
        "</cac:InvoiceLine><cac:PayeeFinancialAccount><cbc:CurrencyCode/></cac:PayeeFinancialAccount></both>",
        out));
}

TEST_F(UblInvoiceTest, ValueThatDoesNotReadLeavesNoInvoice)
{
    QByteArray xml = test::writeUblInvoice(r, *test::makeUblInvoice(1));
    xml.replace("<cbc:IssueDate>2024-03-05<", "<cbc:IssueDate>2024-13-45<");
    // Had the pattern not matched, the invoice would still be valid and the test would prove
    // nothing about bad dates.
    ASSERT_TRUE(xml.contains("2024-13-45"));
    // The baseline for the check at the end: objects already built when the date fails must be
    // released while the exception unwinds.
    const int before = soap::Remotable::liveInstances();
    try {
        read(xml);
        FAIL() << "read an invalid date";
    } catch (const soap::ConversionError& e) {
        EXPECT_TRUE(e.path().contains(QStringLiteral("IssueDate"))) << e.path().toStdString();
    }
    EXPECT_EQ(soap::Remotable::liveInstances(), before);
}

TEST_F(UblInvoiceTest, ADocumentThatIsNoInvoiceIsRefused)
{
    const QByteArray invoice = test::writeUblInvoice(r, *test::makeUblInvoice(1));
    const QByteArray inv = ns::Inv.toUtf8();
    const QByteArray cbc = ns::Cbc.toUtf8();
    struct Case {
        const char* name;
        QByteArray xml;
        const char* message;
    };
    // The blank after the start tag's name keeps InvoiceLine elements out of the replacement. The
    // namespace changes too, so the expected message shows both the new URI and the new root name.
    const QByteArray creditNote = QByteArray(invoice)
                                      .replace("<Invoice ", "<CreditNote ")
                                      .replace("</Invoice>", "</CreditNote>")
                                      .replace("xsd:Invoice-2", "xsd:CreditNote-2");
    // Each replacement works on a copy because QByteArray::replace changes its object. In the last
    // case the root is right and the cbc prefix is kept; only its URI differs, so the refusal
    // comes from a child element.
    const Case cases[] = {
        {"another root namespace", QByteArray(invoice).replace("xmlns=\"" + inv, "xmlns=\"urn:x:fatura"),
         "Belge beklenen türde değil: kök öğe {urn:x:fatura}Invoice"},
        {"a credit note", creditNote, "kök öğe {urn:oasis:names:specification:ubl:schema:xsd:CreditNote-2}CreditNote"},
        {"another cbc namespace", QByteArray(invoice).replace("xmlns:cbc=\"" + cbc, "xmlns:cbc=\"urn:x:cbc"),
         "öğesi beklenmeyen ad alanında: \"urn:x:cbc\", beklenen \"urn:oasis:names:specification:ubl:schema:xsd:"
         "CommonBasicComponents-2\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.xml, invoice);
        const int before = soap::Remotable::liveInstances();
        try {
            read(c.xml);
            // Unlike FAIL, this does not leave the function, so the instance count is still
            // checked and the remaining cases run.
            ADD_FAILURE() << "read as an invoice";
        } catch (const soap::ConversionError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.message))) << e.what();
        }
        EXPECT_EQ(soap::Remotable::liveInstances(), before);
    }
}

} // namespace
