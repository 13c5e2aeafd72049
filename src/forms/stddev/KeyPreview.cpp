/*
 * Watches the whole application's key presses and passes on those meant for one form.
 */
#include "forms/stddev/KeyPreview.h"

#include "core/feedback/ErrorHandler.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace velmora {

KeyPreview::KeyPreview(QWidget* form, std::function<bool(QKeyEvent*)> handler)
    : QObject(form), m_form(form), m_handler(std::move(handler))
{
    qApp->installEventFilter(this);
}

bool KeyPreview::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    QWidget* focused = QApplication::focusWidget();
    // Qt offers an ignored key to the parent widgets in turn, and each offer comes through here;
    // only the first target matches, so the handler runs once.
    if (widget != (focused ? focused : m_form) || widget->window() != m_form)
        return false;
    bool dropped = false;
    guarded([&] { dropped = m_handler(static_cast<QKeyEvent*>(event)); });
    return dropped;
}

} // namespace velmora
