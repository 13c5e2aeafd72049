/*
 * Shows a short hint over the main window as a rich-text tooltip. ShowHintBalloon finds its window
 * through mainWindow, turns a position inside that window into a screen position and leaves
 * display and timing to QToolTip.
 */
#include "core/ui/Notices.h"

#include "core/logs/ErrorLog.h"

#include <QApplication>
#include <QToolTip>
#include <QWidget>

namespace velmora {

namespace {

QWidget* mainWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("FMain"))
            return widget;
    }
    // Without a form of that name the active window stands in. It is null when no window of the
    // application is active, and the balloon is then skipped.
    return QApplication::activeWindow();
}

} // namespace

void ShowHintBalloon(int x, int y, const QString& caption, const QString& hint, const QString& /*unused*/,
                     int seconds, int maxWidth)
{
    try {
        QWidget* window = mainWindow();
        if (!window)
            return;
        // In a window of 1000 by 700, -1 for both gives the point (780, 600).
        const QPoint at(x == -1 ? window->width() - 220 : x, y == -1 ? window->height() - 100 : y);
        // Caption and hint go in through one arg call, so a "%3" inside the caption is not taken
        // for a placeholder.
        const QString text = QStringLiteral("<table width=\"%1\"><tr><td><b>%2</b></td></tr><tr><td>%3</td></tr></table>")
                                 .arg(maxWidth)
                                 .arg(caption.toHtmlEscaped(), hint.toHtmlEscaped());
        QToolTip::showText(window->mapToGlobal(at), text, window, QRect(), seconds * 1000);
    } catch (const std::exception& e) {
        WriteErrorLog(QString::fromUtf8(e.what()));
    }
}

} // namespace velmora
