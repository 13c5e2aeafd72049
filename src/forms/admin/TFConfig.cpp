/*
 * Sets up a list form over the CONFIG table: the constructor names the table and its fields before
 * FormCreate runs, and closing the form drops the cached settings.
 */
#include "forms/admin/TFConfig.h"

#include "core/data/TDDSet.h"
#include "core/settings/SettingsStore.h"
#include "core/ui/FormRegistry.h"
#include "forms/admin/AdminFormParts.h"

namespace velmora {

TFConfig::TFConfig(QWidget* parent)
    : TFStdDev(parent, false)
{
    setObjectName(FormRegistry::formName(QStringLiteral("TFConfig")));
    setWindowTitle(QStringLiteral("Konfigürasyon Tablosu"));
    tDBG->eTableName = QStringLiteral("CONFIG");
    AddFields(*tDBG, {{"CONFIGID", FieldKind::AutoInc, 0, "Config ID", false},
                      {"PROGNAME", FieldKind::WideString, 50, "Program Adı", false},
                      {"SECTIONSTR", FieldKind::WideString, 200, "Bölüm"},
                      {"KEYNAME", FieldKind::WideString, 200, "Parametre Adı"},
                      {"VALUESTR", FieldKind::WideString, 200, "Değeri"}});
    FormCreate();
}

void TFConfig::done(int result)
{
    TFStdDev::done(result);
    // Runs for every result, cancel included, so values cached before the edits are not used
    // afterwards.
    ClearConfigCache();
}

} // namespace velmora
