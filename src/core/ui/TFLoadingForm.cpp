/*
 * Keeps one shared wait window alive across nested operations. A static holder owns the count and
 * text and points to the window; showing creates or updates it, and closing counts down and
 * finally drops both. A timer and a double-click go through the same closing path, so the window
 * may disappear while the program is still inside a nested wait. Code that lets events run must
 * therefore look the holder up again.
 */
#include "core/ui/TFLoadingForm.h"

#include "core/i18n/Translate.h"
#include "core/feedback/ErrorHandler.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <memory>

namespace velmora {

namespace {

// The holder of the overlay: its nesting count, the overlay and the text it shows.
struct TLoadingFormTh {
    int FSay = 0;
    // A guarded pointer: it turns null if the window is destroyed elsewhere, and the next
    // ShowWait() then builds a new one.
    QPointer<TFLoadingForm> FLoadingForm;
    QString FCaption;
};

std::unique_ptr<TLoadingFormTh>& holder()
{
    static std::unique_ptr<TLoadingFormTh> held;
    return held;
}

QPixmap waitPicture()
{
    QPixmap picture(50, 50);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // Draws eight dots at 45-degree steps, 16 pixels from the centre, with opacity rising from 60
    // to 228.
    for (int i = 0; i < 8; ++i) {
        painter.setBrush(QColor(40, 90, 160, 60 + i * 24));
        painter.setPen(Qt::NoPen);
        painter.save();
        painter.translate(25, 25);
        painter.rotate(i * 45.0);
        painter.drawEllipse(QPointF(0, -16), 4, 4);
        painter.restore();
    }
    return picture;
}

} // namespace

TFLoadingForm::TFLoadingForm(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FLoadingForm"));
    setFixedSize(324, 53);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    setFont(font);

    cxGroupBox1 = new QGroupBox(this);
    cxGroupBox1->setObjectName(QStringLiteral("cxGroupBox1"));
    cxGroupBox1->setGeometry(rect());
    Image1 = new QLabel(cxGroupBox1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(2, 2, 50, 50);
    Image1->setPixmap(waitPicture());
    Image1->setAttribute(Qt::WA_TranslucentBackground);
    lblMessage = new QLabel(cxGroupBox1);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->move(70, 20);
    lblMessage->resize(width() - 74, lblMessage->sizeHint().height());

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(2000);
    connect(Timer1, &QTimer::timeout, this, [] { guarded([] { CloseWait(); }); });

    // The group box covers the whole window, so double-clicks land on the children and have to be
    // caught there.
    for (QWidget* part : {static_cast<QWidget*>(cxGroupBox1), static_cast<QWidget*>(Image1),
                          static_cast<QWidget*>(lblMessage)})
        part->installEventFilter(this);

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

bool TFLoadingForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        guarded([] { CloseWait(); });
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

TFLoadingForm* TFLoadingForm::current()
{
    return holder() ? holder()->FLoadingForm.data() : nullptr;
}

void TFLoadingForm::ShowWait(const QString& text, bool inc)
{
    if (!holder())
        holder() = std::make_unique<TLoadingFormTh>();
    TLoadingFormTh& held = *holder();
    held.FCaption = Translate(text);
    if (held.FLoadingForm) {
        held.FLoadingForm->lblMessage->setText(held.FCaption);
        held.FLoadingForm->lblMessage->adjustSize();
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    if (!held.FLoadingForm) {
        held.FLoadingForm = new TFLoadingForm;
        held.FLoadingForm->lblMessage->setText(held.FCaption);
        held.FLoadingForm->lblMessage->adjustSize();
        held.FLoadingForm->show();
        // Gives the new window a chance to paint before the caller goes on with its work; mouse
        // and keyboard input is held back meanwhile.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        held.FSay = 0;
    }
    // The repaint above may have let a queued close run.
    if (!holder() || !holder()->FLoadingForm)
        return;
    // A new wait ends the countdown begun by IdleApp(), which would otherwise close a level under
    // it.
    holder()->FLoadingForm->Timer1->stop();
    if (inc)
        ++holder()->FSay;
}

void TFLoadingForm::CloseWait()
{
    if (!holder())
        return;
    TLoadingFormTh& held = *holder();
    // After two counted shows the first call goes from 2 to 1 and returns, and the second reaches
    // 0 and closes. A window shown without counting has 0 and closes at once.
    if (held.FSay > 0) {
        --held.FSay;
        if (held.FSay > 0)
            return;
    }
    if (TFLoadingForm* form = held.FLoadingForm) {
        form->Timer1->stop();
        form->close();
        // May run inside the overlay's own timer or mouse handler.
        form->deleteLater();
    }
    // Dropping the holder makes isShowing() false immediately, although the window object itself
    // is deleted later by the event loop.
    holder().reset();
}

void TFLoadingForm::IdleApp()
{
    // Starting a running timer restarts its two seconds. The timer repeats, so three levels left
    // open take about six seconds to close.
    if (TFLoadingForm* form = current())
        form->Timer1->start();
}

bool TFLoadingForm::isShowing()
{
    return holder() != nullptr;
}

void TFLoadingForm::SetOnTop(bool onTop)
{
    TFLoadingForm* form = current();
    if (!form)
        return;
    // Changing a window flag hides the window, so its visibility is noted first and restored
    // afterwards. The attribute set next keeps that second show from taking the focus.
    const bool visible = form->isVisible();
    form->setAttribute(Qt::WA_ShowWithoutActivating);
    form->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    if (visible)
        form->show();
}

} // namespace velmora
