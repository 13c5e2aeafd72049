#include "einvoice/common/BindingRegistration.h"

#include "core/i18n/LanguageWebServices.h"
#include "einvoice/common/EFaturaUyumSoft.h"
#include "einvoice/cybersoft/WSDLCyberSoft.h"
#include "einvoice/edoksis/WSDLEdokSis1.h"
#include "einvoice/entegrasyon/WSDLEntegrasyon.h"
#include "einvoice/ingbank/WSDLIngBank.h"
#include "einvoice/izibiz/WSDLIziBiz.h"
#include "einvoice/kocsistem/WSDLKocSistem.h"
#include "einvoice/link/WSDLLinkEnt.h"
#include "einvoice/uyumsoft/WSDLUyumSoft.h"

namespace velmora::einvoice {

void registerAllBindings(soap::Registries& registries)
{
    // The core's own services first. The modules' order decides which class a shared
    // namespace and wire name finds first: WSDLUyumSoft, EFaturaUyumSoft, WSDLCyberSoft,
    // WSDLLinkEnt, WSDLIngBank, WSDLKocSistem, WSDLEdokSis1, WSDLIziBiz, WSDLEntegrasyon.
    RegisterLanguageWebServices(registries);
    registerWSDLUyumSoft(registries);
    registerEFaturaUyumSoft(registries);
    registerWSDLCyberSoft(registries);
    registerWSDLLinkEnt(registries);
    registerWSDLIngBank(registries);
    registerWSDLKocSistem(registries);
    registerWSDLEdokSis1(registries);
    registerWSDLIziBiz(registries);
    registerWSDLEntegrasyon(registries);
}

} // namespace velmora::einvoice
