// Filled messages of three bindings freed whole: every object below them once, nothing left.
// Also built under AddressSanitizer (einvoice_asan_tests), where a double free or a use
// after free fails the run.
#include "einvoice/edoksis/WSDLEdokSis1.h"
#include "einvoice/ingbank/WSDLIngBank.h"
#include "einvoice/izibiz/WSDLIziBiz.h"

#include "platform/soap/TXSDate.h"
#include "platform/soap/TXSDateTime.h"
#include "platform/soap/TXSDecimal.h"

#include <gtest/gtest.h>

namespace VELMORA_TEST_FILE {

using velmora::soap::Remotable;
using velmora::soap::TXSDate;
using velmora::soap::TXSDateTime;
using velmora::soap::TXSDecimal;

// Each child is handed over as a unique_ptr, so its parent becomes the owner, through a single
// member (set...) or a list (...Append). The total of 26 is 16 objects in the invoice, 8 in the
// filled line, the empty second line and the GidenFaturaComplex itself. A make_unique added or
// dropped here needs the same change in the table of expected counts.
std::unique_ptr<velmora::einvoice::WSDLEdokSis1::GidenFaturaComplex> filledOutgoingInvoice()
{
    using namespace velmora::einvoice::WSDLEdokSis1;
    auto invoice = std::make_unique<GidenFatura>();
    auto seller = std::make_unique<Mukellef>();
    seller->TarafKimlikleriAppend(std::make_unique<TarafKimlikleri>());
    invoice->setSatici(std::move(seller));
    invoice->setAlici(std::make_unique<Taraf>());
    auto rate = std::make_unique<Kur>();
    rate->setKurTarihi(std::make_unique<TXSDateTime>());
    rate->setDovizKuru(std::make_unique<TXSDecimal>());
    invoice->setVergiKuru(std::move(rate));
    auto period = std::make_unique<Donem>();
    period->setBaslangicTarihi(std::make_unique<TXSDateTime>());
    invoice->setFaturaDonemi(std::move(period));
    auto total = std::make_unique<VergiToplami>();
    // The entry goes in before the total is moved into the invoice, because std::move leaves the
    // local pointer empty. The same order holds for the other nested parents here.
    total->VergiAraToplamlariAppend(std::make_unique<Vergi>());
    invoice->VergiToplamlariAppend(std::move(total));
    invoice->setToplamTutar(std::make_unique<TXSDecimal>());
    auto ubl = std::make_unique<FaturaUBLTR12>();
    ubl->TevkifatlarAppend(std::make_unique<Tevkifat>());
    auto shipment = std::make_unique<Sevkiyat>();
    shipment->setIrsaliye(std::make_unique<Irsaliye>());
    ubl->SevkiyatlarAppend(std::move(shipment));
    invoice->setUBLTR12YeniAlanlar(std::move(ubl));

    auto line = std::make_unique<GidenFaturaKalemi>();
    auto tax = std::make_unique<Vergi>();
    tax->setVergiTipi(std::make_unique<VergiTipi>());
    tax->setMatrah(std::make_unique<TXSDecimal>());
    line->VergilerAppend(std::move(tax));
    line->AltKalemlerAppend(std::make_unique<AltKalem>());
    line->IskontoArtirimlarAppend(std::make_unique<IskontoArttirim>());
    line->TevkifatlarAppend(std::make_unique<Tevkifat>());
    line->setIskontoArtirim(std::make_unique<FiyatRevizyon>());

    auto complex = std::make_unique<GidenFaturaComplex>();
    complex->setFatura(std::move(invoice));
    complex->KalemlerAppend(std::move(line));
    // A second line with no members gives the list more than one entry, so freeing the message has
    // to reach past the first one.
    complex->KalemlerAppend(std::make_unique<GidenFaturaKalemi>());
    return complex;
}

// Eight objects stand outside the loop: the request, its header, the header's attribute, action
// date, change info and change date, the sender and the receiver. The two invoices bring the total
// to 20.
std::unique_ptr<velmora::einvoice::WSDLIziBiz::SendInvoiceRequest> filledSendInvoiceRequest()
{
    using namespace velmora::einvoice::WSDLIziBiz;
    auto request = std::make_unique<SendInvoiceRequest>();
    auto header = std::make_unique<REQUEST_HEADERType>();
    header->ATTRIBUTESAppend(std::make_unique<ATTRIBUTESTYPE>());
    header->setACTION_DATE(std::make_unique<TXSDateTime>());
    auto change = std::make_unique<CHANGE_INFOType>();
    change->setCDATE(std::make_unique<TXSDate>());
    header->setCHANGE_INFO(std::move(change));
    request->setREQUEST_HEADER(std::move(header));
    request->setSENDER(std::make_unique<SENDER>());
    request->setRECEIVER(std::make_unique<RECEIVER>());
    // Each pass adds six objects: invoice, header, issue date, amount, the decimal inside the
    // amount, and content. That gives 8 + 2 * 6 = 20.
    for (int i = 0; i < 2; ++i) {
        auto invoice = std::make_unique<INVOICE>();
        auto head = std::make_unique<HEADER>();
        head->setISSUE_DATE(std::make_unique<TXSDate>());
        auto amount = std::make_unique<AmountType>();
        amount->setText(std::make_unique<TXSDecimal>());
        head->setPAYABLE_AMOUNT(std::move(amount));
        invoice->setHEADER(std::move(head));
        invoice->setCONTENT(std::make_unique<base64Binary>());
        request->INVOICEAppend(std::move(invoice));
    }
    return request;
}

// The filled invoice accounts for 16 objects; the response, the empty second invoice and the last
// date make 19. The deepest chain runs from the response through invoice, supplier and contact to
// an OtherCommunication2, five levels in all.
std::unique_ptr<velmora::einvoice::WSDLIngBank::getInvoiceListResponse> filledInvoiceList()
{
    using namespace velmora::einvoice::WSDLIngBank;
    auto response = std::make_unique<getInvoiceListResponse>();
    auto invoice = std::make_unique<InvoiceType>();
    invoice->setIssueDate(std::make_unique<TXSDate>());
    auto supplier = std::make_unique<PartyType>();
    supplier->PartyIdentificationAppend(std::make_unique<PartyIdentification>());
    auto contact = std::make_unique<Contact>();
    contact->OtherCommunicationAppend(std::make_unique<OtherCommunication2>());
    supplier->setContact(std::move(contact));
    supplier->setPostalAddress(std::make_unique<PostalAddressType>());
    invoice->setAccountingSupplierParty(std::move(supplier));
    auto line = std::make_unique<InvoiceLine>();
    line->setItem(std::make_unique<Item>());
    auto price = std::make_unique<Price>();
    price->setPriceAmount(std::make_unique<AmountType>());
    line->setPrice(std::move(price));
    invoice->InvoiceLineAppend(std::move(line));
    invoice->DespatchDocumentReferenceAppend(std::make_unique<DocumentReferenceType>());
    invoice->PaymentMeansAppend(std::make_unique<PaymentMeans>());
    auto total = std::make_unique<TaxTotalType>();
    total->TaxSubTotalAppend(std::make_unique<TaxSubTotal>());
    invoice->TaxTotalAppend(std::move(total));
    invoice->setLegalMonetaryTotal(std::make_unique<LegalMonetaryTotal>());
    response->InvoiceListAppend(std::move(invoice));
    // Entries of two different classes share this list, so freeing has to work for either of them.
    response->InvoiceListAppend(std::make_unique<Invoice>());
    response->setLastDate(std::make_unique<TXSDateTime>());
    return response;
}

TEST(OwnedTreesTest, FilledMessagesFreeEveryObjectBelowThemOnce)
{
    const struct {
        const char* name;
        // The lambdas capture nothing, so they convert to a plain function pointer. Each turns its
        // typed pointer into one to Remotable, which means the whole tree is later deleted through
        // the base class.
        std::unique_ptr<Remotable> (*build)();
        // Counts the root as well as everything below it, including the date and decimal values.
        int objects;
    } cases[] = {
        {"GidenFaturaComplex", [] { return std::unique_ptr<Remotable>(filledOutgoingInvoice()); }, 26},
        {"SendInvoiceRequest", [] { return std::unique_ptr<Remotable>(filledSendInvoiceRequest()); }, 20},
        {"getInvoiceListResponse", [] { return std::unique_ptr<Remotable>(filledInvoiceList()); }, 19},
    };
    for (const auto& c : cases) {
        // Read again for each case and used only as a difference, so instances that were already
        // alive do not disturb the result.
        const int before = Remotable::liveInstances();
        std::unique_ptr<Remotable> tree = c.build();
        EXPECT_EQ(Remotable::liveInstances() - before, c.objects) << c.name;
        // Freed by hand because the pointer would otherwise live until the end of the loop body,
        // after the check below.
        tree.reset();
        // A higher number means objects were left behind; a lower one means some were counted out
        // more than once.
        EXPECT_EQ(Remotable::liveInstances(), before) << c.name;
    }
}

// The setter returns the object it displaces, so ownership of the first sender passes to the
// caller while the request keeps the second.
TEST(OwnedTreesTest, AReplacedMemberStaysWithTheCaller)
{
    using namespace velmora::einvoice::WSDLIziBiz;
    const int before = Remotable::liveInstances();
    std::unique_ptr<SENDER> previous;
    {
        // The inner scope ends the request's life before the count is taken; previous is declared
        // outside it and outlives the request.
        SendInvoiceRequest request;
        request.setSENDER(std::make_unique<SENDER>());
        previous = request.setSENDER(std::make_unique<SENDER>());
    }
    // The one instance left is the first sender. The request and the second sender are gone, which
    // shows that the request no longer owned the displaced object.
    EXPECT_EQ(Remotable::liveInstances(), before + 1);
    previous.reset();
    EXPECT_EQ(Remotable::liveInstances(), before);
}

} // namespace
