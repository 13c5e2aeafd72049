/*
 * Ties each classic report form class to its name in FormRegistry; this has to run before one of
 * these forms is asked for by that name.
 */
#include "reports/classic/ui/ClassicReportForms.h"

#include "core/ui/FormRegistry.h"
#include "reports/classic/ui/TFFilitre.h"
#include "reports/classic/ui/TFLCTuru.h"
#include "reports/classic/ui/TFRPFSec.h"
#include "reports/classic/ui/TFRaporTas.h"

namespace velmora {

void InstallClassicReportForms()
{
    FormRegistry::registerClass<TFFilitre>(QStringLiteral("TFFilitre"));
    FormRegistry::registerClass<TFRaporTas>(QStringLiteral("TFRaporTas"));
    FormRegistry::registerClass<TFLCTuru>(QStringLiteral("TFLCTuru"));
    FormRegistry::registerClass<TFRPFSec>(QStringLiteral("TFRPFSec"));
}

} // namespace velmora
