/*
 * Builds a modal message box, fits it to its text and reports the pressed button as the modal
 * result. The static entry point makes a form, fills it from the request and runs it; the first
 * show then measures the label, enlarges the dialog and lays the children out again. Preparation
 * has to come before the show, because the fit reads the label size and button captions set there.
 * The layout step works from the current dialog size and is repeated after each change of size or
 * of visible buttons.
 */
#include "core/ui/TFConfirmMsgForm.h"

#include "core/settings/ProgramGlobals.h"
#include "core/i18n/Translate.h"
#include "core/feedback/ModalResult.h"

#include <QClipboard>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QStyle>
#include <QToolButton>
#include <algorithm>

namespace velmora {

namespace {

// Starting sizes in pixels. The fit derives its scaling ratios from the dialog's size at that
// time, so changing the design size also changes how buttons, icons and the copy panel scale.
constexpr int DesignWidth = 424;
constexpr int DesignHeight = 120;
constexpr int MessageBoxLeft = 48;
constexpr int BottomStrip = 41;
constexpr int Margin = 8;
constexpr int WidthLimit = 450;

QFont pixelFont(const QString& family, int pixels)
{
    // A pixel size, unlike a point size, does not vary with the screen's logical DPI, which suits
    // the fixed pixel layout.
    QFont font(family);
    font.setPixelSize(pixels);
    return font;
}

int lineCount(const QString& text)
{
    // The two-character break comes first in the pattern so that it counts once: "a\r\nb" gives 2
    // lines. Empty text gives 1.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    return int(text.split(breaks).size());
}

} // namespace

// The window hints ask for a title bar without naming a close button, so the answer normally comes
// from the buttons or Escape.
TFConfirmMsgForm::TFConfirmMsgForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FConfirmMsgForm"));
    setWindowTitle(QStringLiteral("Message"));
    setFont(pixelFont(QStringLiteral("Tahoma"), 12));
    setFixedSize(DesignWidth, DesignHeight);

    m_outerBox = new QScrollArea(this);
    m_outerBox->setObjectName(QStringLiteral("cxScrollBox1"));
    m_outerBox->setFrameShape(QFrame::NoFrame);
    m_outerBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_content = new QWidget;
    // The scroll area takes ownership of the content widget; its size is not managed
    // automatically, so arrange() sets it.
    m_outerBox->setWidget(m_content);

    m_messageBox = new QScrollArea(m_content);
    m_messageBox->setObjectName(QStringLiteral("cxScrollBox2"));
    m_messageBox->setFrameShape(QFrame::NoFrame);
    m_messageHost = new QWidget;
    m_lblmsg = new QLabel(m_messageHost);
    m_lblmsg->setObjectName(QStringLiteral("lblmsg"));
    m_lblmsg->setTextFormat(Qt::PlainText);
    m_lblmsg->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_lblmsg->setFont(pixelFont(QStringLiteral("MS Sans Serif"), 13));
    m_lblmsg->move(Margin, 16);
    m_messageBox->setWidget(m_messageHost);

    const QStyle::StandardPixmap icons[4] = {QStyle::SP_MessageBoxQuestion, QStyle::SP_MessageBoxInformation,
                                             QStyle::SP_MessageBoxCritical, QStyle::SP_MessageBoxWarning};
    for (int i = 0; i < 4; ++i) {
        m_images[i] = new QLabel(m_content);
        m_images[i]->setObjectName(QStringLiteral("Image%1").arg(i + 1));
        m_images[i]->setAlignment(Qt::AlignCenter);
        m_images[i]->setPixmap(style()->standardIcon(icons[i]).pixmap(32, 32));
        m_images[i]->setGeometry(Margin, 16, 32, 32);
        m_images[i]->hide();
    }

    // Each button ends the dialog with its own result, which exec() returns. They are children of
    // the content widget, so they scroll with it when the content is wider than the dialog.
    auto makeButton = [this](const char* name, const QString& caption, int result) {
        auto* button = new QPushButton(caption, m_content);
        button->setObjectName(QLatin1String(name));
        button->resize(75, 25);
        connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
        return button;
    };
    m_btnPost = makeButton("BtnPost", QStringLiteral("&Evet"), ModalResult::Ok);
    m_btnNo = makeButton("btnNo", QStringLiteral("&Hayır"), ModalResult::No);
    m_btnCancel = makeButton("btnCancel", QStringLiteral("&Vazgeç"), ModalResult::Cancel);
    m_btnPost->setDefault(true);
    m_btnCancel->hide();

    m_panel1 = new QFrame(m_content);
    m_panel1->setObjectName(QStringLiteral("Panel1"));
    m_panel1->resize(BottomStrip, BottomStrip);
    m_copyButton = new QToolButton(m_panel1);
    m_copyButton->setObjectName(QStringLiteral("BitBtn1"));
    m_copyButton->setAutoRaise(true);
    m_copyButton->setToolTip(QStringLiteral("Mesajı clipboarda kopyalar."));
    m_copyButton->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    m_copyButton->setGeometry(Margin, Margin, 25, 25);
    connect(m_copyButton, &QToolButton::clicked, this, &TFConfirmMsgForm::copyMessage);

    const char* edgeNames[4] = {"pTop", "pBottom", "pLeft", "pRight"};
    for (int i = 0; i < 4; ++i) {
        m_edges[i] = new QFrame(this);
        m_edges[i]->setObjectName(QLatin1String(edgeNames[i]));
        m_edges[i]->setAutoFillBackground(true);
        QPalette red = m_edges[i]->palette();
        red.setColor(QPalette::Window, Qt::red);
        m_edges[i]->setPalette(red);
        m_edges[i]->hide();
    }
    // Gives the panel and buttons real positions before any request is known.
    arrange();
}

int TFConfirmMsgForm::execute(const MessageDialogRequest& request)
{
    TFConfirmMsgForm form;
    form.prepare(request);
    return form.exec();
}

void TFConfirmMsgForm::prepare(const MessageDialogRequest& request)
{
    m_lblmsg->setText(request.text);
    // The label has to take its natural size here: both arrange() and fitToMessage() calculate
    // from its width and height.
    m_lblmsg->adjustSize();
    OrgMsg = request.originalText;
    m_bringToFront = request.bringToFront;

    int image = 0;
    switch (request.kind) {
    case MessageKind::Confirm:
        image = 0;
        break;
    case MessageKind::Information:
        image = 1;
        break;
    case MessageKind::Error:
        image = 2;
        break;
    case MessageKind::Warning:
        image = 3;
        break;
    }
    for (int i = 0; i < 4; ++i)
        m_images[i]->setVisible(i == image);

    // Only a question offers No, and Cancel only if the request allows it. The other kinds reuse
    // the same first button as a plain acknowledgement, so it still returns Ok.
    if (request.kind == MessageKind::Confirm) {
        m_btnPost->setText(QStringLiteral("&Evet"));
        m_btnNo->show();
        m_btnCancel->setVisible(request.canCancel);
    } else {
        m_btnNo->hide();
        m_btnCancel->hide();
        m_btnPost->setText(QStringLiteral("&Tamam"));
    }
    m_btnPost->setDefault(true);
    for (QFrame* edge : m_edges)
        edge->setVisible(request.redFrame);
    arrange();
}

void TFConfirmMsgForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, for example on restoring a minimized window.
    // Fitting adds to the current height, so repeating it there would make the dialog grow each
    // time.
    if (event->spontaneous())
        return;
    fitToMessage();
    if (m_bringToFront) {
        raise();
        activateWindow();
    }
}

void TFConfirmMsgForm::reject()
{
    // Escape arrives here. The base class would end with its own Rejected value, 0; callers get
    // Cancel instead, even when the Cancel button is hidden.
    done(ModalResult::Cancel);
}

// Grows the dialog to its text, keeps it on the screen, and scales the buttons, icons and
// the copy panel with the dialog, as the framework's dialog always has.
void TFConfirmMsgForm::fitToMessage()
{
    // The ratios must be taken before anything is resized. They are whole-number divisions: 424 /
    // 75 gives 5 and 120 / 25 gives 4, so at an unchanged width of 424 a button still becomes 424
    // / 5 = 84 wide.
    const int formWidth = width();
    const int formHeight = height();
    const int buttonWidthRatio = formWidth / m_btnPost->width();
    const int buttonHeightRatio = formHeight / m_btnPost->height();
    const int panelWidthRatio = formWidth / m_panel1->width();
    const int imageWidthRatio = formWidth / m_images[0]->width();
    const int imageHeightRatio = formHeight / m_images[0]->height();

    if (TranslationActive) {
        // The caption itself tells which role the button has, so these literals must match the
        // ones set in prepare().
        if (m_btnPost->text() == QLatin1String("&Evet"))
            m_btnPost->setText(QStringLiteral("&Yes"));
        else if (m_btnPost->text() == QLatin1String("&Tamam"))
            m_btnPost->setText(QStringLiteral("&OK"));
        m_btnNo->setText(QStringLiteral("&No"));
    }
    setWindowTitle(ProgName + QStringLiteral(" Message"));

    const QRect screenRect = screen()->geometry();
    int newWidth = formWidth;
    // With the label at x = 8 this is its width plus 106. A 300-pixel label wants 406 and leaves
    // the width at 424; a 400-pixel label wants 506 and gets it.
    const int wanted = MessageBoxLeft + m_lblmsg->width() + m_lblmsg->x() + 50;
    if (wanted > WidthLimit)
        newWidth = wanted;
    // The left edge is that of the unwidened dialog. On a 1920-pixel screen it is 748, so a wanted
    // width of 1306 would end at 2054 and is cut to 1820.
    const int left = (screenRect.width() - formWidth) / 2;
    if (left + newWidth > screenRect.width())
        newWidth = screenRect.width() - 100;

    const int lines = lineCount(m_lblmsg->text());
    const int lineHeight = QFontMetrics(font()).height();
    // The text height is added to the whole current height, not only to what the text lacks. One
    // line of height 15 turns 120 into 137.
    int newHeight = lines * lineHeight + formHeight + 2;
    if (screenRect.height() < newHeight) {
        // Text taller than the screen is reached by scrolling: the message host follows the
        // label's height while its scroll area stays within the dialog.
        newHeight = screenRect.height();
        m_lblmsg->resize(m_lblmsg->width(), lines * lineHeight);
    }
    if (m_lblmsg->y() <= 16)
        m_lblmsg->move(m_lblmsg->x(), 17);

    const QSize buttonSize(newWidth / buttonWidthRatio, newHeight / buttonHeightRatio);
    for (QPushButton* button : {m_btnPost, m_btnNo, m_btnCancel})
        button->resize(buttonSize);
    for (QLabel* image : m_images)
        image->resize(newWidth / imageWidthRatio, newHeight / imageHeightRatio);
    m_panel1->resize(newWidth / panelWidthRatio, m_panel1->height());
    // The least content width arrange() must provide; beyond the dialog's width it makes the outer
    // box scroll sideways.
    m_outerRange = m_panel1->width() + m_lblmsg->width();

    // The new size has to be in force before arrange(), which reads width() and height().
    setFixedSize(newWidth, newHeight);
    arrange();
    // Using the rectangle's centre keeps the offset of a screen that does not start at 0,0.
    move(screenRect.center() - QPoint(newWidth / 2, newHeight / 2));
}

void TFConfirmMsgForm::arrange()
{
    const int formWidth = width();
    const int formHeight = height();
    m_outerBox->setGeometry(0, 0, formWidth, formHeight);
    const int contentWidth = std::max(formWidth, m_outerRange);
    // When the content is wider than the dialog, the horizontal scroll bar takes its height from
    // the bottom, so the button row moves up by that much.
    const int contentHeight =
        contentWidth > formWidth ? formHeight - m_outerBox->horizontalScrollBar()->sizeHint().height() : formHeight;
    m_content->resize(contentWidth, contentHeight);

    // Scaled buttons may outgrow the basic strip: a height of 34 needs 34 + 16 = 50 rather than
    // 41.
    const int strip = std::max(BottomStrip, m_btnPost->height() + 2 * Margin);
    m_messageBox->setGeometry(MessageBoxLeft, 0, formWidth - MessageBoxLeft, contentHeight - strip);
    m_messageHost->resize(m_lblmsg->x() + m_lblmsg->width(), m_lblmsg->y() + m_lblmsg->height());

    // Buttons are placed from right to left, so hidden ones leave no gap. In a 424-wide form with
    // 84-wide buttons and no Cancel, No starts at 332 and the first button at 242.
    int right = formWidth - Margin;
    for (QPushButton* button : {m_btnCancel, m_btnNo, m_btnPost}) {
        // isHidden() is used because children of a dialog not yet shown are not visible either,
        // though nobody has hidden them.
        if (button->isHidden())
            continue;
        right -= button->width();
        button->move(right, contentHeight - Margin - button->height());
        right -= 6;
    }
    m_panel1->setGeometry(0, contentHeight - strip, m_panel1->width(), strip);

    // The frame lines belong to the dialog, not to the scrolled content, so they stay at its
    // border; raising them keeps the scroll area from covering them.
    m_edges[0]->setGeometry(0, 0, formWidth, 1);
    m_edges[1]->setGeometry(0, formHeight - 1, formWidth, 1);
    m_edges[2]->setGeometry(0, 0, 1, formHeight);
    m_edges[3]->setGeometry(formWidth - 1, 0, 1, formHeight);
    for (QFrame* edge : m_edges)
        edge->raise();
}

void TFConfirmMsgForm::copyMessage()
{
    // Copies the text as displayed, not OrgMsg.
    QGuiApplication::clipboard()->setText(m_lblmsg->text());
}

} // namespace velmora
