/*
 * Finds or creates the report dialog through its registered class name, hands it a statement and
 * blocks until it is closed. The lookup by name keeps this code free of the dialog's own type.
 */
#include "forms/stddev/ReportWorkbench.h"

#include "core/feedback/Messages.h"
#include "core/ui/FormRegistry.h"
#include "platform/Errors.h"

#include <QApplication>
#include <QDialog>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <memory>

namespace velmora {

void OpenReportWorkbench(const QString& statement)
{
    const QString workbenchClass = QStringLiteral("TFRaporTas");
    const QString workbenchName = QStringLiteral("FRaporTas");
    if (!FormRegistry::isRegistered(workbenchClass)) {
        ShowWarning(QStringLiteral("Rapor tasarımı bu sürümde henüz kullanılamıyor."));
        return;
    }
    QDialog* workbench = nullptr;
    // The loop does not stop at the first match, so the last fitting dialog is taken. Ones already
    // marked as freed are passed over.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == workbenchName && !FormRegistry::isFreed(widget))
            if (auto* dialog = qobject_cast<QDialog*>(widget))
                workbench = dialog;
    // Owns just a dialog created here, which is freed on return and on a throw; a found one is
    // left alone.
    std::unique_ptr<QDialog> created;
    if (!workbench) {
        created.reset(FormRegistry::create(workbenchClass));
        created->setObjectName(workbenchName);
        workbench = created.get();
    }
    // Without such a child the pointer is null, both casts give null and the throw below is
    // reached.
    QWidget* memo = workbench->findChild<QWidget*>(QStringLiteral("MM"));
    if (auto* plain = qobject_cast<QPlainTextEdit*>(memo))
        plain->appendPlainText(statement);
    else if (auto* rich = qobject_cast<QTextEdit*>(memo))
        rich->append(statement);
    else
        throw AppError(QStringLiteral("Rapor tasarım formunda SQL alanı (MM) yok."));
    workbench->exec();
}

} // namespace velmora
