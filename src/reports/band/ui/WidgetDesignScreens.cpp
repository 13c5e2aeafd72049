/*
 * Connects the report runners to real windows: the action question, the preview, the printer and
 * the design editor. Preview and editor both run through RunDialog, so replacing that one function
 * redirects them together, while the question goes through AskAction. InstallDesignScreens
 * registers the dialog class and makes one shared instance the program's current screens.
 */
#include "reports/band/ui/WidgetDesignScreens.h"

#include "core/feedback/Prompter.h"
#include "core/ui/FormOpener.h"
#include "core/ui/FormRegistry.h"
#include "platform/report/ui/ReportDesigner.h"
#include "reports/CoreReportServices.h"
#include "reports/band/TFFastReport3.h"
#include "reports/band/ui/FastReportPreview.h"
#include "reports/band/ui/TFRSor.h"

#include <QDialog>
#include <QFileInfo>

namespace velmora {

WidgetDesignScreens::WidgetDesignScreens(ReportServices& services) : m_services(services)
{
    RunDialog = [](QDialog& dialog) { return dialog.exec(); };
    AskAction = [] {
        // Registered here too, so the question also works on an instance used without
        // InstallDesignScreens.
        registerForms();
        QPointer<QDialog> form;
        return ShowFormModal(QStringLiteral("TFRSor"), form, 0, nullptr);
    };
}

void WidgetDesignScreens::registerForms()
{
    if (!FormRegistry::isRegistered(QStringLiteral("TFRSor")))
        FormRegistry::registerClass<TFRSor>(QStringLiteral("TFRSor"));
}

int WidgetDesignScreens::askAction()
{
    return AskAction();
}

bool WidgetDesignScreens::queryFormOpen()
{
    return FormRegistry::findForm(QStringLiteral("FFilitre")) != nullptr;
}

void WidgetDesignScreens::preview(const report::PreparedReport& prepared, const QString& title)
{
    FastReportPreview window(m_services, title);
    window.RunDialog = RunDialog;
    window.setReport(prepared);
    window.exec();
}

bool WidgetDesignScreens::print(const report::PreparedReport& prepared, const QString& printerName)
{
    // A copy, so the printer name of one print does not stay in Printing for the next.
    report::PrintRequest request = Printing;
    request.printerName = printerName;
    return report::ReportPrinter::print(prepared, request).printed;
}

void WidgetDesignScreens::design(TFFastReport3& form, const QString& path)
{
    report::ReportDesigner designer(form.fr, &form.frFunctions);
    // Links with no data bound are left out; the editor sees the others under their user names.
    for (FastReportDataLink* link : form.dataLinks()) {
        if (link->isBound())
            designer.setDataSource(link->userName(), link->source());
    }
    designer.setFileName(path);
    // Each folder falls back on its own: with OpenDir empty and SaveDir set, opening starts beside
    // the design and saving in SaveDir. A design without a path has no folder to offer.
    const QString own = path.isEmpty() ? QString() : QFileInfo(path).absolutePath();
    designer.setFolders(form.frxDesigner1.OpenDir.isEmpty() ? own : form.frxDesigner1.OpenDir,
                        form.frxDesigner1.SaveDir.isEmpty() ? own : form.frxDesigner1.SaveDir);
    designer.setFileAsker([](bool save, const QString& folder, const QString& filter) {
        Prompter& prompter = Prompter::instance();
        return save ? prompter.askSaveFileName(QStringLiteral("Farklı Kaydet"), folder, filter)
                    : prompter.askOpenFileName(QStringLiteral("Aç"), folder, filter);
    });
    RunDialog(designer);
}

void InstallDesignScreens()
{
    // Static because its address is handed over below and must stay valid after this function
    // returns.
    static WidgetDesignScreens screens(CoreReportServices::program());
    WidgetDesignScreens::registerForms();
    DesignScreens::userInterface().replace(&screens);
}

} // namespace velmora
