/*
 * Passes the caller's registries to two registration functions in turn, LangExport before
 * ZivraServis.
 */
#include "core/i18n/LanguageWebServices.h"

#include "core/i18n/LangExport.h"
#include "core/i18n/ZivraServis.h"

namespace velmora {

void RegisterLanguageWebServices(soap::Registries& registries)
{
    i18n::registerLangExport(registries);
    i18n::registerZivraServis(registries);
}

} // namespace velmora
