#include "reports/ui/WidgetReportScreens.h"
#include "reporttool/ui/TfReportToolDMDesigner.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <gmock/gmock.h>

namespace {

// Every test begins with no key held. The application keeps the modifiers of the last key press a
// widget received, so a test that sends Ctrl+Insert with no release would leave Ctrl down, and a
// later test's current-row move would toggle the selection.
class NoKeyHeld : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override
    {
        QWidget receiver;
        QKeyEvent none(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier);
        QCoreApplication::sendEvent(&receiver, &none);
    }
};

} // namespace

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
    ::testing::UnitTest::GetInstance()->listeners().Append(new NoKeyHeld);
    return RUN_ALL_TESTS();
}
