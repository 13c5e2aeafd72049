#include "core/ui/LangDictOpening.h"

#include "core/settings/ConnectionSettings.h"
#include "core/i18n/Translate.h"
#include "core/ui/FormOpener.h"

namespace velmora {

void ShowLangDict(QWidget* form)
{
    // The dictionary is edited in the setup database of the server.
    if (!ServerConfigured())
        return;
    LangDictCaller = form;
    OpenForm(QStringLiteral("TFLangDict"), FLangDict, 0, QString(), false, nullptr);
}

} // namespace velmora
