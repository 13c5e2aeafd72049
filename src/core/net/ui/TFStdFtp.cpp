/*
 * Builds the transfer window in code and ties its widgets to the transfer it owns. The transfer
 * reports each line and status through callbacks, which pass the text on to the window's own
 * thread, so the same wiring serves a transfer on a worker and one on the UI thread. The text is
 * held twice, in the widgets and in the transfer's lists, and clearing has to empty both.
 */
#include "core/net/ui/TFStdFtp.h"

#include "core/net/ui/BusyAnimation.h"
#include "core/feedback/ErrorHandler.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace velmora {

namespace {

// Makes a read-only text box owned by parent; the colour goes into the palette's Base role, which
// fills the area behind the text.
QPlainTextEdit* memo(QWidget* parent, const char* name, const QColor& colour)
{
    auto* edit = new QPlainTextEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(true);
    edit->setFrameShape(QFrame::NoFrame);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(13);
    edit->setFont(font);
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, colour);
    edit->setPalette(palette);
    return edit;
}

} // namespace

TFStdFtp::TFStdFtp(QWidget* parent)
    : TFormML(parent)
{
    setObjectName(QStringLiteral("FStdFtp"));
    setWindowTitle(QStringLiteral("ftp bağlantısı"));
    resize(480, 357);

    // Green for files that arrived, red below for failures.
    mmGeldi = memo(this, "mmGeldi", QColor(215, 255, 210));
    mmGeldi->setFixedHeight(82);
    mmGelmedi = memo(this, "mmGelmedi", QColor(255, 204, 209));
    Image1 = new BusyAnimation(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedHeight(153);

    pnlStatus = new QLabel(this);
    pnlStatus->setObjectName(QStringLiteral("pnlStatus"));
    pnlStatus->setFixedHeight(41);
    pnlStatus->setAlignment(Qt::AlignCenter);
    pnlStatus->setAutoFillBackground(true);
    QFont statusFont(QStringLiteral("Tahoma"));
    statusFont.setPixelSize(13);
    pnlStatus->setFont(statusFont);
    QPalette statusPalette = pnlStatus->palette();
    statusPalette.setColor(QPalette::Window, QColor(192, 192, 192));
    pnlStatus->setPalette(statusPalette);

    // The button is a child of the status label and sits at its right end, pushed there by the
    // stretch, while the label's own text stays centred.
    btnKapat = new QPushButton(QStringLiteral("&Kapat"), pnlStatus);
    btnKapat->setObjectName(QStringLiteral("btnKapat"));
    btnKapat->hide();
    auto* statusLayout = new QHBoxLayout(pnlStatus);
    statusLayout->setContentsMargins(4, 4, 4, 4);
    statusLayout->addStretch();
    statusLayout->addWidget(btnKapat);
    connect(btnKapat, &QPushButton::clicked, this, guard([this](bool) { btnKapatClick(); }));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(mmGeldi);
    layout->addWidget(mmGelmedi, 1);
    layout->addWidget(Image1);
    layout->addWidget(pnlStatus);

    // Centres the window without counting its frame: on a free area of 1920 x 1080 from 0,0 a 480
    // x 357 window goes to 720,361.
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());

    // A transfer on a worker reaches the widgets as queued updates, in the order it made them;
    // one on this thread at once. Updates to a window already gone are dropped.
    const auto onWindow = [this](auto update) { QMetaObject::invokeMethod(this, std::move(update), Qt::AutoConnection); };
    // Each update copies its text, because a queued one runs after the callback has returned and
    // the reference it was given may be gone.
    m_ftp.setOutput(FtpTransfer::Output{
        [this, onWindow](const QString& line) { onWindow([this, line] { mmGeldi->appendPlainText(line); }); },
        [this, onWindow](const QString& line) { onWindow([this, line] { mmGelmedi->appendPlainText(line); }); },
        [this, onWindow](const QString& text) {
            onWindow([this, text] {
                pnlStatus->setText(text);
                // Paints at once: a transfer on the UI thread would otherwise hold back the new
                // status until control returns to the event loop.
                pnlStatus->repaint();
            });
        },
    });
}

TFStdFtp::~TFStdFtp()
{
    // The transfer and the label both still exist in this body; members and child widgets are
    // destroyed after it.
    if (m_ftp.connected())
        m_ftp.disconnect();
    pnlStatus->setText(QStringLiteral("İşlem Tamamlandı."));
}

void TFStdFtp::btnKapatClick()
{
    if (m_ftp.connected())
        m_ftp.disconnect();
    close();
}

void TFStdFtp::clearOutput()
{
    mmGeldi->clear();
    mmGelmedi->clear();
    pnlStatus->clear();
    // Emptying the transfer's lists calls no output, so the widgets had to be cleared on their own
    // above.
    m_ftp.clear();
}

} // namespace velmora
