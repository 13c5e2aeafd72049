#include "einvoice/common/BindingRegistration.h"

#include "einvoice/link/WSDLLinkEnt.h"

namespace velmora::einvoice {

void registerAllBindings(soap::Registries& registries)
{
    // The modules' order decides which class a shared namespace and wire name finds first:
    // WSDLUyumSoft, EFaturaUyumSoft, WSDLCyberSoft, WSDLLinkEnt, WSDLIngBank, WSDLKocSistem,
    // WSDLEdokSis1, WSDLIziBiz, WSDLEntegrasyon. Each takes its place in this list.
    registerWSDLLinkEnt(registries);
}

} // namespace velmora::einvoice
