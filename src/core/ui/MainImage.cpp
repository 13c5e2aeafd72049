/*
 * Puts a picture file into the first label named "MainImage" found among the top-level windows,
 * and does nothing without a widget application or the file.
 */
#include "core/ui/MainImage.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPixmap>
#include <QWidget>

namespace velmora {

void LoadMainImage(const QString& fileName)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()) || !QFileInfo::exists(fileName))
        return;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        // The label may itself be a top-level window, which findChild would miss because it
        // searches only below the object.
        auto* label = top->objectName() == QLatin1String("MainImage") ? qobject_cast<QLabel*>(top)
                                                                       : top->findChild<QLabel*>(QStringLiteral("MainImage"));
        if (label) {
            label->setPixmap(QPixmap(fileName));
            return;
        }
    }
}

} // namespace velmora
