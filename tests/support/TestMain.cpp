#include "reports/ui/WidgetReportScreens.h"
#include "reporttool/ui/TfReportToolDMDesigner.h"

#include <QApplication>
#include <gmock/gmock.h>

// One QApplication for every test of an executable; widgets render offscreen.
int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The report services and the report tool's design editor show their windows as in the
    // program.
    velmora::InstallReportScreens();
    velmora::InstallDesignEditor();
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
