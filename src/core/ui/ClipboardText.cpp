/*
 * Reads the clipboard as text, asking an installed reader first and the system clipboard only when
 * there is none.
 */
#include "core/ui/ClipboardText.h"

#include <QClipboard>
#include <QGuiApplication>

namespace velmora {

Replaceable<ClipboardText>& ClipboardText::replaceable()
{
    // Built at first use, so static initialisation order does not matter.
    static Replaceable<ClipboardText> slot;
    return slot;
}

QString ReadClipboardText()
{
    if (ClipboardText* reader = ClipboardText::replaceable().installed())
        return reader->text();
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return QString(); // no clipboard without the graphical application
    const QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->text() : QString();
}

} // namespace velmora
