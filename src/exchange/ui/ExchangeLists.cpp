/*
 * Ties three list window classes to their names; the window menu opens them by the same strings,
 * so a name must change in both places.
 */
#include "exchange/ui/ExchangeLists.h"

#include "core/ui/FormRegistry.h"
#include "exchange/ui/TFGorusmeler.h"
#include "exchange/ui/TFIcHatlar.h"
#include "exchange/ui/TFMinibarYeni.h"

namespace velmora {

void InstallExchangeLists()
{
    FormRegistry::registerClass<TFGorusmeler>(QStringLiteral("TFGorusmeler"));
    FormRegistry::registerClass<TFIcHatlar>(QStringLiteral("TFIcHatlar"));
    FormRegistry::registerClass<TFMinibarYeni>(QStringLiteral("TFMinibarYeni"));
}

} // namespace velmora
