/*
 * Builds the wait form: a picture that takes the spare height and a centred text line below it. It
 * has no logic beyond its construction; both labels are public, so the text can be set from
 * outside.
 */
#include "core/ui/TFBekle.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QVBoxLayout>

namespace velmora {

TFBekle::TFBekle(QWidget* parent)
    : TFormML(parent)
{
    setObjectName(QStringLiteral("FBekle"));
    setWindowTitle(QStringLiteral("Lütfen Bekleyiniz..."));
    resize(427, 270);
    NoShowInWindowList = true;

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(257, 161);
    Image1->setScaledContents(true);
    // The icon is asked for as a square and stretched to the label's 257 by 161 by the scaled
    // contents.
    Image1->setPixmap(QApplication::style()->standardIcon(QStyle::SP_BrowserReload).pixmap(161, 161));

    Lmsg = new QLabel(QStringLiteral("..."), this);
    Lmsg->setObjectName(QStringLiteral("Lmsg"));
    // With a fixed height, a text that wraps to more lines does not push the picture about.
    Lmsg->setFixedHeight(45);
    Lmsg->setAlignment(Qt::AlignCenter);
    Lmsg->setWordWrap(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Image1, 1, Qt::AlignCenter);
    layout->addWidget(Lmsg);
}

} // namespace velmora
