// The design editor opened on a generated design.
#include "reporttool/TfReportToolDM.h"

#include "platform/report/ui/ReportDesigner.h"

#include <QDialog>
#include <QVBoxLayout>

namespace velmora {

// Runs a modal editor on the module's report; each save loads the bytes into a fresh Report and
// passes that to the module. The handler may hold module by reference because exec() returns
// before this function ends.
void showDesignEditor(TfReportToolDM& module)
{
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Rapor Tasarımı"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* editor = new report::ReportDesigner(module.frx, nullptr, &dialog);
    editor->setSaveHandler([&module](const QByteArray& design) {
        report::Report saved;
        saved.loadFromBytes(design);
        module.frxDesigner1SaveReport(saved, false);
    });
    layout->addWidget(editor);
    dialog.resize(1100, 750);
    dialog.exec();
}

} // namespace velmora
