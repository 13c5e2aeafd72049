/*
 * Builds a small invoice as an object tree and writes such a tree as XML. The helpers wrap a
 * string in the element type a setter wants; larger ones join these into a party or a tax
 * subtotal, and makeUblInvoice() hangs them on the root. Each part is filled first and then moved
 * into its parent, so a local pointer must not be used after its move. The values are constants or
 * come from the line count, so equal counts give equal invoices. writeUblInvoice() does not depend
 * on the builder and takes any InvoiceType.
 */
#include "support/UblInvoiceSample.h"

#include "einvoice/common/Namespaces.h"
#include "platform/soap/ObjectWriter.h"
#include "platform/soap/TXMLData.h"

#include <QXmlStreamWriter>

namespace velmora::test {

using namespace einvoice::WSDLUyumSoft;

namespace {

// Makes an element whose content is plain text. T cannot be deduced from the argument, so the
// caller names it, as in text<Note>(...).
template <class T>
std::unique_ptr<T> text(const QString& value)
{
    auto e = std::make_unique<T>();
    e->setText(value);
    return e;
}

// Makes an element whose content is a typed schema value: V takes the text in its XML form, such
// as "2024-03-05" for a date, and T then takes over V. The caller names both types.
template <class T, class V>
std::unique_ptr<T> xs(const QString& value)
{
    auto v = std::make_unique<V>();
    v->setXSText(value);
    auto e = std::make_unique<T>();
    e->setText(std::move(v));
    return e;
}

// A decimal element with its currency, which is TRY for each amount here, matching the
// DocumentCurrencyCode that makeUblInvoice() sets.
template <class T>
std::unique_ptr<T> amount(const QString& value)
{
    auto e = xs<T, soap::TXSDecimal>(value);
    e->setCurrencyID(QStringLiteral("TRY"));
    return e;
}

// With no scheme the attribute is not set at all, rather than set to an empty string. The invoice
// number and the line numbers are made that way; party() passes "VKN".
std::unique_ptr<ID> id(const QString& value, const QString& scheme = QString())
{
    auto e = text<ID>(value);
    if (!scheme.isEmpty())
        e->setSchemeID(scheme);
    return e;
}

std::unique_ptr<Name_> name(const QString& value)
{
    return text<Name_>(value);
}

// Supplier and customer differ in number, title and city; the street and the country are the same
// for both.
std::unique_ptr<PartyType> party(const QString& vkn, const QString& title, const QString& city)
{
    auto p = std::make_unique<PartyType>();
    auto identification = std::make_unique<PartyIdentificationType>();
    identification->setID(id(vkn, QStringLiteral("VKN")));
    p->PartyIdentificationAppend(std::move(identification));
    auto partyName = std::make_unique<PartyNameType>();
    partyName->setName_(name(title));
    p->setPartyName(std::move(partyName));
    auto address = std::make_unique<AddressType>();
    address->setStreetName(text<StreetName>(QStringLiteral("Atatürk Caddesi")));
    address->setCityName(text<CityName>(city));
    auto country = std::make_unique<CountryType>();
    country->setName_(name(QStringLiteral("Türkiye")));
    address->setCountry(std::move(country));
    p->setPostalAddress(std::move(address));
    return p;
}

// One tax subtotal at a fixed 20 percent. The tax is not worked out from the base, so the caller
// must pass a matching pair, such as "100.00" and "20.00". It serves both the invoice total and
// the single lines.
std::unique_ptr<TaxSubtotalType> vat(const QString& base, const QString& tax)
{
    auto subtotal = std::make_unique<TaxSubtotalType>();
    subtotal->setTaxableAmount(amount<TaxableAmount>(base));
    subtotal->setTaxAmount(amount<TaxAmount>(tax));
    subtotal->setPercent(xs<Percent, soap::TXSDecimal>(QStringLiteral("20")));
    auto category = std::make_unique<TaxCategoryType>();
    auto scheme = std::make_unique<TaxSchemeType>();
    scheme->setName_(name(QStringLiteral("KDV")));
    scheme->setTaxTypeCode(text<TaxTypeCode>(QStringLiteral("0015")));
    category->setTaxScheme(std::move(scheme));
    subtotal->setTaxCategory(std::move(category));
    return subtotal;
}

} // namespace

// The count drives LineCountNumeric, the totals and the loop at the end, which keeps the three in
// agreement. With 0 the totals read "0.00" and no line is added.
std::unique_ptr<UyumInv> makeUblInvoice(int lines)
{
    auto inv = std::make_unique<UyumInv>();

    // The signature block consists of constants, and nothing in it is computed from the invoice,
    // so changing other fields does not affect it. Its Id does repeat the invoice number set
    // further down, so change the two together.
    auto signature = std::make_unique<Signature2>();
    signature->setId(QStringLiteral("Signature_ABC2024000000001"));
    auto value = std::make_unique<SignatureValueType>();
    value->setText(QByteArrayLiteral("signed"));
    signature->setSignatureValue(std::move(value));
    auto keyInfo = std::make_unique<soap::TXMLData>();
    // The fragment declares the ds prefix itself, so it is well-formed XML on its own, whatever
    // prefixes the surrounding document uses.
    keyInfo->setXml(QStringLiteral("<ds:X509Data xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\">"
                                   "<ds:X509SubjectName>CN=Velmora</ds:X509SubjectName></ds:X509Data>"));
    signature->setKeyInfo(std::move(keyInfo));
    // The nesting is built from the inside out: signature, content, extension, extension list,
    // invoice.
    auto content = std::make_unique<ExtensionContentType>();
    content->setSignature(std::move(signature));
    auto extension = std::make_unique<UBLExtensionType>();
    extension->setExtensionContent(std::move(content));
    auto extensions = std::make_unique<UBLExtensions>();
    extensions->setUBLExtension(std::move(extension));
    inv->UBLExtensionsAppend(std::move(extensions));

    inv->setUBLVersionID(text<UBLVersionID>(QStringLiteral("2.1")));
    inv->setCustomizationID(text<CustomizationID>(QStringLiteral("TR1.2")));
    inv->setProfileID(text<ProfileID>(QStringLiteral("TEMELFATURA")));
    inv->setID(id(QStringLiteral("ABC2024000000001")));
    auto copy = std::make_unique<CopyIndicator>();
    copy->setText(false);
    inv->setCopyIndicator(std::move(copy));
    inv->setUUID(text<UUID>(QStringLiteral("3f2b8c1e-5a4d-4e6f-9b7a-1c2d3e4f5a6b")));
    inv->setIssueDate(xs<IssueDate, soap::TXSDate>(QStringLiteral("2024-03-05")));
    inv->setIssueTime(xs<IssueTime, soap::TXSTime>(QStringLiteral("14:07:09")));
    inv->setInvoiceTypeCode(text<InvoiceTypeCode>(QStringLiteral("SATIS")));
    // The note has Turkish letters outside Latin-1 and a slash, so a wrong text encoding shows up
    // in the written XML.
    inv->NoteAppend(text<Note>(QStringLiteral("Oda 204, konaklama: Ünvanı/ş")));
    inv->setDocumentCurrencyCode(text<DocumentCurrencyCode>(QStringLiteral("TRY")));
    inv->setLineCountNumeric(xs<LineCountNumeric, soap::TXSDecimal>(QString::number(lines)));

    auto supplier = std::make_unique<AccountingSupplierParty>();
    supplier->setParty(party(QStringLiteral("1234567890"), QStringLiteral("Velmora Otelcilik A.Ş."), QStringLiteral("Antalya")));
    inv->setAccountingSupplierParty(std::move(supplier));
    auto customer = std::make_unique<AccountingCustomerParty>();
    customer->setParty(party(QStringLiteral("9876543210"), QStringLiteral("Güneş Turizm Ltd. Şti."), QStringLiteral("İzmir")));
    inv->setAccountingCustomerParty(std::move(customer));

    // The totals follow from the fixed line below, 100.00 plus 20.00 tax. Two lines give 200.00,
    // 40.00 and 240.00. A change to the price or tax of a line has to be made here as well.
    const QString base = QStringLiteral("%1.00").arg(100 * lines);
    const QString tax = QStringLiteral("%1.00").arg(20 * lines);
    const QString total = QStringLiteral("%1.00").arg(120 * lines);
    // The same tax figure goes into the total and into its one subtotal, so the two agree.
    auto taxTotal = std::make_unique<TaxTotal>();
    taxTotal->setTaxAmount(amount<TaxAmount>(tax));
    taxTotal->TaxSubtotalAppend(vat(base, tax));
    inv->TaxTotalAppend(std::move(taxTotal));

    // There is no discount or charge, so the line sum equals the amount before tax, and the
    // payable amount equals the amount with tax.
    auto monetary = std::make_unique<LegalMonetaryTotal>();
    monetary->setLineExtensionAmount(amount<LineExtensionAmount>(base));
    monetary->setTaxExclusiveAmount(amount<TaxExclusiveAmount>(base));
    monetary->setTaxInclusiveAmount(amount<TaxInclusiveAmount>(total));
    monetary->setPayableAmount(amount<PayableAmount>(total));
    inv->setLegalMonetaryTotal(std::move(monetary));

    // Lines count from 1, and the number appears both as the line's ID and in the item name, so a
    // test can tell the lines apart and check their order.
    for (int i = 1; i <= lines; ++i) {
        auto line = std::make_unique<InvoiceLine>();
        line->setID(id(QString::number(i)));
        // Quantity 1 at a price of 100.00 gives the line amount of 100.00; raising the quantity
        // alone would break that.
        auto quantity = xs<InvoicedQuantity, soap::TXSDecimal>(QStringLiteral("1"));
        quantity->setUnitCode(QStringLiteral("C62"));
        line->setInvoicedQuantity(std::move(quantity));
        line->setLineExtensionAmount(amount<LineExtensionAmount>(QStringLiteral("100.00")));
        auto lineTax = std::make_unique<TaxTotalType>();
        lineTax->setTaxAmount(amount<TaxAmount>(QStringLiteral("20.00")));
        lineTax->TaxSubtotalAppend(vat(QStringLiteral("100.00"), QStringLiteral("20.00")));
        // A line holds a single tax total that is set, while the invoice appends its own to a
        // list.
        line->setTaxTotal(std::move(lineTax));
        auto item = std::make_unique<ItemType>();
        item->setName_(name(QStringLiteral("Konaklama gece %1").arg(i)));
        line->setItem(std::move(item));
        auto price = std::make_unique<PriceType>();
        price->setPriceAmount(amount<PriceAmount>(QStringLiteral("100.00")));
        line->setPrice(std::move(price));
        inv->InvoiceLineAppend(std::move(line));
    }
    return inv;
}

// Writes into a byte array through a stream writer. The registries and the invoice are only read,
// so one invoice can be written several times.
QByteArray writeUblInvoice(const soap::Registries& registries, const InvoiceType& invoice)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    soap::ObjectWriter writer(registries, xml, false, false);
    // the prefixes of the standard, declared once on the root
    xml.writeNamespace(einvoice::ns::Cac, QStringLiteral("cac"));
    xml.writeNamespace(einvoice::ns::Cbc, QStringLiteral("cbc"));
    xml.writeNamespace(einvoice::ns::Ext, QStringLiteral("ext"));
    xml.writeNamespace(einvoice::ns::Ds, QStringLiteral("ds"));
    // QXmlStreamWriter keeps namespace declarations made before a start element for the next one
    // it writes. All five must therefore come before writeObject(), or they would not land on the
    // root.
    xml.writeDefaultNamespace(einvoice::ns::Inv);
    writer.writeObject(invoice, einvoice::ns::Inv, QStringLiteral("Invoice"), QStringLiteral("Invoice"));
    return out;
}

} // namespace velmora::test
