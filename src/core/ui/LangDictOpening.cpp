#include "core/ui/LangDictOpening.h"

#include "core/feedback/Messages.h"
#include "core/settings/ConnectionSettings.h"
#include "core/i18n/Translate.h"
#include "core/ui/FormOpener.h"

namespace velmora {

void ShowLangDict(QWidget* form)
{
    // The dictionary is edited in the setup database of the server; the key or menu item that
    // asked for it says why nothing opens.
    if (!ServerConfigured()) {
        ShowMsg(QStringLiteral("Dil sözlüğü yalnız SQL Server veritabanında düzenlenir; program yerel veritabanı "
                               "dosyası ile çalışıyor."));
        return;
    }
    LangDictCaller = form;
    OpenForm(QStringLiteral("TFLangDict"), FLangDict, 0, QString(), false, nullptr);
}

} // namespace velmora
