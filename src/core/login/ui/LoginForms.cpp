/*
 * Makes the login-related dialogs known by class name and opens them through the form opener.
 * InstallLoginForms also hands over two of the openers as callbacks, so that their callers need
 * not know the form classes. It has to run before one of these forms is requested by name.
 */
#include "core/login/ui/LoginForms.h"

#include "core/datamodule/ConnectionPreparation.h"
#include "core/login/LoginDialog.h"
#include "core/login/ui/TFDYSec.h"
#include "core/login/ui/TFLogin.h"
#include "core/login/ui/TFLogin2.h"
#include "core/login/ui/TFSifreD.h"
#include "core/rights/FormGlobals.h"
#include "core/ui/FormOpener.h"
#include "core/ui/FormRegistry.h"

#include <QDialog>
#include <QPointer>

namespace velmora {
namespace {

void openLoginForm()
{
    QPointer<QDialog> form;
    OpenForm(QStringLiteral("TFLogin2"), form, 0, QString(), true, nullptr);
}

} // namespace

void InstallLoginForms()
{
    FormRegistry::registerClass<TFDYSec>(QStringLiteral("TFDYSec"));
    FormRegistry::registerClass<TFLogin>(QStringLiteral("TFLogin"));
    FormRegistry::registerClass<TFLogin2>(QStringLiteral("TFLogin2"));
    FormRegistry::registerClass<TFSifreD>(QStringLiteral("TFSifreD"));
    setDatabaseChoiceDialog(OpenDatabaseChoiceDialog);
    setLoginDialogForm(openLoginForm);
}

void OpenDatabaseChoiceDialog()
{
    const bool rightsWere = RightsActive;
    RightsActive = false;
    QPointer<QDialog> form;
    // The flag is global, so it is put back on the error path too; otherwise a failed opening
    // would leave rights switched off after the dialog is gone.
    try {
        OpenForm(QStringLiteral("TFDYSec"), form, 0, QString(), true, nullptr);
    } catch (...) {
        RightsActive = rightsWere;
        throw;
    }
    // A choice switched rights on; leaving without one changes nothing.
    if (!RightsActive)
        RightsActive = rightsWere;
}

void OpenPasswordChangeDialog()
{
    QPointer<QDialog> form;
    ShowFormModal(QStringLiteral("TFSifreD"), form, 0, nullptr);
}

} // namespace velmora
