#pragma once

#include "einvoice/uyumsoft/WSDLUyumSoft.h"

#include <QByteArray>
#include <memory>

namespace velmora::test {

// A UBL-TR invoice made by hand: "2.1", "TR1.2", "TEMELFATURA", number "ABC2024000000001", a
// signature in its extension block, supplier and customer, one tax total, the legal monetary
// total and the given number of lines (two in tests/data/einvoice/ubl_invoice.xml).
std::unique_ptr<einvoice::WSDLUyumSoft::UyumInv> makeUblInvoice(int lines = 2);

// The invoice written as the element "Invoice" of the invoice namespace.
QByteArray writeUblInvoice(const soap::Registries& registries, const einvoice::WSDLUyumSoft::InvoiceType& invoice);

} // namespace velmora::test
