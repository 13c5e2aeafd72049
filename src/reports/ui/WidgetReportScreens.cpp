/*
 * Lets the report core reach the user interface without depending on widgets: wait displays and
 * FTP transfers are forwarded to the program's free functions, and the query condition is read
 * from an open form. InstallReportScreens must run before the core needs these screens.
 */
#include "reports/ui/WidgetReportScreens.h"

#include "core/net/ui/FtpRoutines.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/WaitDisplay.h"
#include "reports/mail/ui/TFMailForm.h"

#include <QDialog>

namespace velmora {

// The velmora:: prefix is needed in these forwarders; without it the name would resolve to the
// member, which would call itself.
void WidgetReportScreens::StartWait() { velmora::StartWait(); }

void WidgetReportScreens::StopWait() { velmora::StopWait(); }

void WidgetReportScreens::ShowWaitForm(const QString& text) { velmora::ShowWaitForm(text); }

void WidgetReportScreens::SetWaitText(const QString& text) { velmora::SetWaitText(text); }

void WidgetReportScreens::CloseWaitForm() { velmora::CloseWaitForm(); }

bool WidgetReportScreens::FtpDosyalariIndir(const QString& fileList, const QString& defaultFolder)
{
    return velmora::FtpDosyalariIndir(fileList, defaultFolder);
}

bool WidgetReportScreens::FtpDosyalariYukle(const QString& fileList, const QString& defaultFolder)
{
    return velmora::FtpDosyalariYukle(fileList, defaultFolder);
}

bool WidgetReportScreens::FtpDiziniIndir(const QString& remoteFolder, const QString& localFolder)
{
    return velmora::FtpDiziniIndir(remoteFolder, localFolder);
}

QString WidgetReportScreens::QueryFormExtraCondition()
{
    // The classic report query form publishes its condition as the property "EkSQL".
    const QDialog* form = FormRegistry::findForm(QStringLiteral("FFilitre"));
    // An empty string stands for both a form that is not found and a property that is not set.
    return form ? form->property("EkSQL").toString() : QString();
}

void InstallReportScreens()
{
    // Static because the core is handed its address and uses it after this function returns.
    static WidgetReportScreens screens;
    CoreReportScreens::userInterface().replace(&screens);
    InstallMailRecipientsDialog();
}

} // namespace velmora
