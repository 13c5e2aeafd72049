#include "reports/classic/ui/ClassicReportForms.h"

#include "core/ui/FormRegistry.h"
#include "reports/classic/ui/TFFilitre.h"

namespace velmora {

void InstallClassicReportForms()
{
    FormRegistry::registerClass<TFFilitre>(QStringLiteral("TFFilitre"));
}

} // namespace velmora
