/*
 * Paints a one-line strip with centred text and turns a left click, Return, Enter, F2 or a
 * printable key into the activated signal. It keeps no state but its text.
 */
#include "platform/grid/ui/AppendRow.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

namespace velmora {

AppendRow::AppendRow(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void AppendRow::setText(const QString& text)
{
    m_text = text;
    update();
}

QSize AppendRow::sizeHint() const
{
    return {fontMetrics().horizontalAdvance(m_text) + 8, fontMetrics().height() + 6};
}

void AppendRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().alternateBase());
    painter.setPen(palette().color(hasFocus() ? QPalette::Highlight : QPalette::Mid));
    // drawRect draws its right and bottom lines one pixel beyond the rectangle, so that is shrunk
    // by one to stay visible.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setPen(palette().color(QPalette::PlaceholderText));
    painter.drawText(rect().adjusted(4, 0, -4, 0), Qt::AlignCenter, m_text);
}

void AppendRow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    emit activated(nullptr);
}

void AppendRow::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_F2) {
        event->accept();
        emit activated(nullptr);
        return;
    }
    // Ctrl and Alt combinations go to the base class, so a shortcut does not start a row; so does
    // Escape, whose text is not printable.
    const bool typed = !event->text().isEmpty() && event->text().at(0).isPrint()
        && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (typed) {
        event->accept();
        // The event lives only as long as this call, so a slot has to use it at once.
        emit activated(event);
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace velmora
