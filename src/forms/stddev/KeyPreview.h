#pragma once

#include <QObject>
#include <functional>

class QKeyEvent;
class QWidget;

namespace velmora {

// Hands a form every key pressed in it before the focused control sees it, once: when the
// key reaches the focused control (or the form without one). The handler's true drops the
// key; an error it raises goes to the application's handler and the key passes.
class KeyPreview : public QObject {
public:
    KeyPreview(QWidget* form, std::function<bool(QKeyEvent*)> handler);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_form;
    std::function<bool(QKeyEvent*)> m_handler;
};

} // namespace velmora
