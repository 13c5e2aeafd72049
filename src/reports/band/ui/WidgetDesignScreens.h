#pragma once

#include "platform/report/ui/ReportPrinter.h"
#include "reports/band/DesignScreens.h"

#include <functional>

class QDialog;

namespace velmora {

class ReportServices;

// The design runners' windows: the report action dialog through the form opener, the front
// end's preview, the printer (or the print dialog), and the design editor over the bound data.
class WidgetDesignScreens : public DesignScreens {
public:
    explicit WidgetDesignScreens(ReportServices& services);

    int askAction() override;
    bool queryFormOpen() override;
    void preview(const report::PreparedReport& prepared, const QString& title) override;
    bool print(const report::PreparedReport& prepared, const QString& printerName) override;
    void design(TFFastReport3& form, const QString& path) override;

    // Runs a window modally (the preview, the designer); tests answer it instead.
    std::function<int(QDialog&)> RunDialog;
    // The action dialog's result; by default TFRSor through the form opener.
    std::function<int()> AskAction;
    // The print request every print starts from (its printer name is set per print).
    report::PrintRequest Printing;

    // Registers the dialogs of the report designs with the form opener.
    static void registerForms();

private:
    ReportServices& m_services;
};

// The program's design screens, installed once at start with the report dialogs' forms.
void InstallDesignScreens();

} // namespace velmora
