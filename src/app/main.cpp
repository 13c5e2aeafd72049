// The program block: globals, the data modules, the main window and the event loop.
#include "app/FontDatabaseWarmUp.h"
#include "app/TerminationSignals.h"
#include "core/settings/ConnectionSettings.h"
#include "core/util/FloatingPoint.h"
#include "core/settings/ProgramGlobals.h"
#include "core/datamodule/TFSDM.h"
#include "core/i18n/QtTranslation.h"
#include "core/login/ui/LoginForms.h"
#include "core/feedback/ErrorHandler.h"
#include "core/feedback/Prompter.h"
#include "core/ui/UserInterfaceFeedback.h"
#include "core/ui/TFHelp.h"
#include "einvoice/common/BindingRegistration.h"
#include "exchange/data/TFDM.h"
#include "exchange/ui/ExchangeLists.h"
#include "exchange/ui/TFMain.h"
#include "forms/admin/AdminForms.h"
#include "forms/directory/TFRehber.h"
#include "forms/langdict/TFLangDict.h"
#include "forms/stddev/TFSabitler.h"
#include "platform/LocalTimeZone.h"
#include "platform/PaintThreads.h"
#include "platform/ProgramFolderLock.h"
#include "platform/report/HeapSettings.h"
#include "platform/soap/Registries.h"
#include "reports/CoreReportServices.h"
#include "reports/classic/ui/ClassicReportForms.h"
#include "reports/ReportContext.h"
#include "reports/band/ui/WidgetDesignScreens.h"
#include "reports/ui/WidgetReportScreens.h"
#include "reporttool/ui/TFReportUserRights.h"
#include "reporttool/ui/ReportingTool.h"
#include "reporttool/ui/TFReportingToolPreview.h"
#include "reporttool/ui/TfReportToolDMDesigner.h"

#include <QApplication>
#include <QNetworkProxyFactory>

#include <csignal>
#include <cstdio>
#include <exception>
#include <memory>

int main(int argc, char* argv[])
{
    using namespace velmora;

    report::keepFreedMemoryForReuse();
    readLocalTimeZoneOnce();
    MaskFloatingPointExceptions();
    // A write past the file-size limit fails as on a full disk, which every write handles,
    // instead of ending the program on the spot.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication app(argc, argv);
    const FontDatabaseWarmUp fontDatabaseWarmUp;
    keepPaintThreads();
    // The program's Qt sockets all listen on this machine (the status socket, the UDP port),
    // which no proxy serves; the system's proxy look-up cost a thread and a library at start.
    // Mail, FTP and HTTP go through libcurl, which reads the proxy settings itself.
    QNetworkProxyFactory::setUseSystemConfiguration(false);
    const std::unique_ptr<QTranslator> qtTranslation = loadQtTranslation();
    if (qtTranslation)
        QApplication::installTranslator(qtTranslation.get());
    else
        std::fprintf(stderr, "Qt'nin Türkçe çevirisi (qtbase_tr.qm) bulunamadı.\n");
    InstallUserInterfaceFeedback();
    DbIniSection = QStringLiteral("Hotel");
    ProgName = QStringLiteral("ZOVER");
    QApplication::setApplicationName(QStringLiteral("Velmora Karel Otomasyon Sistemi"));
    QApplication::setApplicationDisplayName(QStringLiteral("Velmora Karel Otomasyon Sistemi"));

    // One program per program folder: a second one touches neither files nor database.
    ProgramFolderLock folderLock;
    if (!folderLock.tryLock()) {
        MessageDialogRequest request;
        request.kind = MessageKind::Warning;
        request.text = QStringLiteral("Program bu klasörde zaten çalışıyor.");
        request.originalText = request.text;
        std::fprintf(stderr, "%s\n", request.text.toUtf8().constData());
        Prompter::instance().messageDialog(request);
        return 1;
    }

    // Settings, the program date and every connection string come from FSDM, so it comes
    // first; FDM reads its settings when it is created; the window's driver names its files
    // after the program date.
    std::unique_ptr<TFSDM> standardModule;
    std::unique_ptr<TFDM> exchangeModule;
    std::unique_ptr<TFMain> mainWindow;
    try {
        // The web-service bindings (the core's language services first, then the e-invoice
        // ones) are registered when a service call first asks for the process registries.
        soap::Registries::setProcessFiller(&einvoice::registerAllBindings);
        // The database choice (and after it the login) opens from the connection preparation
        // when no database is known.
        InstallLoginForms();
        InstallStdDevForms();
        InstallAdminForms();
        InstallDirectoryForms();
        InstallLangDictForm();
        InstallExchangeLists();
        InstallClassicReportForms();
        InstallReportToolForms();
        InstallReportPreview();
        InstallReportingTool();
        InstallHelpWindow();
        InstallDesignScreens();
        InstallReportScreens();
        InstallDesignEditor();
        standardModule.reset(createStandardDataModule());
        // The report output's start values come from FSDM's settings; the core cannot reach
        // the report layer, so they are read here.
        CoreReportServices reportServices;
        ReportContext::current().readStartValues(reportServices);
        exchangeModule.reset(createExchangeDataModule());
        mainWindow = std::make_unique<TFMain>();
    } catch (...) {
        handleException(std::current_exception());
        return 1;
    }
    mainWindow->showMaximized();
    const TerminationSignals terminationSignals;
    const int result = QApplication::exec();
    mainWindow.reset();
    exchangeModule.reset();
    standardModule.reset();
    return result;
}
