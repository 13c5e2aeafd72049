/*
 * Gives dialogs their show, close and destroy steps, two keyboard shortcuts and in-place caption
 * editing. The constructor puts the form's event filter on the form and its child tree; the filter
 * sends key releases to FormKeyUp and Ctrl+Shift+presses to EtiketMouseDown, which frames the
 * control with handles and runs EtiketOku. Showing leads to FormShow, closing to done, which may
 * queue the deletion, and the destructor calls the opener a last time.
 */
#include "core/ui/TFormML.h"

#include "core/logs/ErrorLog.h"

#include "core/data/SqlDialect.h"
#include "core/settings/SettingsSeams.h"
#include "core/i18n/FoldTurkish.h"
#include "core/i18n/Translate.h"
#include "core/feedback/ErrorHandler.h"
#include "core/rights/FormGlobals.h"
#include "core/ui/FormOpener.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/FormTabBar.h"
#include "core/ui/ListForm.h"
#include "core/feedback/ModalResult.h"
#include "core/rights/PasswordGates.h"
#include "core/feedback/Prompter.h"

#include <QAbstractButton>
#include <QChildEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QShowEvent>

namespace velmora {

namespace {

// Odd, so that a handle has a middle pixel: NodeSize / 2 is 2, which leaves two pixels on either
// side of the centre.
constexpr int NodeSize = 5;

// Must accept the same three widget kinds as captionOf and setCaptionOf; another kind let through
// here would open the editor with an empty caption and ignore the answer.
bool hasCaption(const QWidget* widget)
{
    return qobject_cast<const QLabel*>(widget) || qobject_cast<const QAbstractButton*>(widget)
        || qobject_cast<const QGroupBox*>(widget);
}

QString captionOf(const QWidget* widget)
{
    if (auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    if (auto* box = qobject_cast<const QGroupBox*>(widget))
        return box->title();
    return QString();
}

void setCaptionOf(QWidget* widget, const QString& text)
{
    if (auto* label = qobject_cast<QLabel*>(widget))
        label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        button->setText(text);
    else if (auto* box = qobject_cast<QGroupBox*>(widget))
        box->setTitle(text);
}

} // namespace

TFormML::TFormML(QWidget* parent)
    : QDialog(parent)
{
    // The handles that mark the control whose caption is being edited, clockwise from the
    // top-left corner.
    static const Qt::CursorShape cursors[8] = {Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor,
                                               Qt::SizeHorCursor,   Qt::SizeFDiagCursor, Qt::SizeVerCursor,
                                               Qt::SizeBDiagCursor, Qt::SizeHorCursor};
    // The form owns the handles as their parent. Their order in FNodes must match the centres in
    // NodelariYerlestir, or the cursors end up on the wrong corners.
    for (int i = 0; i < 8; ++i) {
        auto* node = new QWidget(this);
        node->setObjectName(QStringLiteral("Node%1").arg(i));
        node->setFixedSize(NodeSize, NodeSize);
        node->setAutoFillBackground(true);
        QPalette palette = node->palette();
        palette.setColor(QPalette::Window, Qt::black);
        node->setPalette(palette);
        node->setCursor(cursors[i]);
        node->hide();
        FNodes.append(node);
    }
    // Sees the events of every control of the form first, as a form with key preview does;
    // controls added later are taken in as they come (ChildAdded).
    watchTree(this);
}

void TFormML::watchTree(QObject* object)
{
    object->installEventFilter(this);
    for (QObject* child : object->children())
        watchTree(child);
}

TFormML::~TFormML()
{
    // Destructors are noexcept, so an exception leaving the opener's callback would end the
    // program; it is logged instead.
    try {
        if (TFormML* owner = hookOwner(); owner && owner->StdFormOnDestroy)
            owner->StdFormOnDestroy(this);
    } catch (const std::exception& e) {
        WriteErrorLog(QString::fromUtf8(e.what()));
    }
    // Also covers forms that never reach the freeing branch of done, such as modal ones.
    if (!NoShowInWindowList)
        RemoveFormTab(this);
}

// Looks first at the opener itself, then at the window its parent sits in. Only a form with
// StdFormOnShow set counts, so StdFormOnDestroy is called only on an opener that has both.
TFormML* TFormML::hookOwner() const
{
    // FCSRSender is a QPointer, so it is null again once the opener has been destroyed.
    if (!FCSRSender)
        return nullptr;
    if (auto* opener = qobject_cast<TFormML*>(FCSRSender.data()); opener && opener->StdFormOnShow)
        return opener;
    // A frame or control that opened the form: the form it sits on.
    if (QWidget* parent = FCSRSender->parentWidget()) {
        if (auto* owner = qobject_cast<TFormML*>(parent->window()); owner && owner->StdFormOnShow)
            return owner;
    }
    return nullptr;
}

// The opener's callback comes before the translation, so captions it changes can still be
// translated; the window title comes last, so it takes the text the label has after that.
void TFormML::FormShow()
{
    if (TFormML* owner = hookOwner())
        owner->StdFormOnShow(this);
    TranslateForm(this);
    if (!NoShowInWindowList) {
        if (auto* caption = findChild<QLabel*>(QStringLiteral("mnuFormCaption")))
            setWindowTitle(caption->text());
    }
}

bool TFormML::freesOnClose() const
{
    // TFormML does not derive from ListForm, so this is a cross cast on the real type of the
    // object; a form that is no ListForm gives null and is freed.
    const auto* list = dynamic_cast<const ListForm*>(this);
    return !(list && list->listKind() == ListForm::Kind::StdDev);
}

void TFormML::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example on restoring a minimised
    // window, and must not run the show step again. Hiding and showing from code does run it
    // again.
    if (!event->spontaneous())
        guarded([this] { FormShow(); });
}

void TFormML::done(int result)
{
    QDialog::done(result);
    // A modal run is freed by whoever started it.
    if (!testAttribute(Qt::WA_ShowModal) && freesOnClose()) {
        if (!NoShowInWindowList)
            RemoveFormTab(this);
        // deleteLater only queues the deletion, because done may still be running inside a signal
        // of one of the form's own buttons. Until then the form exists, so it is marked for code
        // that searches for open forms, as waitForm in WaitDisplay.cpp does.
        FormRegistry::markFreed(this);
        deleteLater();
    }
}

// QDialog sends both Escape and the window's close button here; its own version would end with
// Rejected, which is 0.
void TFormML::reject()
{
    done(ModalResult::Cancel);
}

bool TFormML::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // The child may still be under construction at this point, so only its QObject part may be
    // used, as watchTree does. Children it gets later are announced by their own ChildAdded, since
    // the filter is already on it.
    if (type == QEvent::ChildAdded) {
        // Installing twice moves the filter to the front and runs it once.
        if (QObject* child = static_cast<QChildEvent*>(event)->child())
            watchTree(child);
        return QDialog::eventFilter(watched, event);
    }
    // A control moved onto another window (or a dialog parented here) is not this form's.
    if ((type == QEvent::MouseButtonPress || type == QEvent::KeyRelease) && watched->isWidgetType()
        && static_cast<QWidget*>(watched)->window() == this) {
        auto* widget = static_cast<QWidget*>(watched);
        if (type == QEvent::MouseButtonPress) {
            const auto mods = static_cast<QMouseEvent*>(event)->modifiers();
            if (mods.testFlag(Qt::ControlModifier) && mods.testFlag(Qt::ShiftModifier) && hasCaption(widget)) {
                guarded([&] { EtiketMouseDown(widget); });
                // Consumes the press, so that a button whose caption is being edited is not also
                // pressed.
                return true;
            }
        } else {
            auto* key = static_cast<QKeyEvent*>(event);
            // A held key can send repeated releases; only the real one counts, so a shortcut runs
            // once.
            if (!key->isAutoRepeat()) {
                bool handled = false;
                guarded([&] { handled = FormKeyUp(key->key(), key->modifiers()); });
                // Stops the release here; otherwise Qt could offer it to the parent controls,
                // whose filter would run the shortcut again.
                if (handled)
                    return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool TFormML::FormKeyUp(int key, Qt::KeyboardModifiers modifiers)
{
    // Exactly Ctrl+Alt is wanted: Ctrl+Alt+Shift+L fails the comparison. Other flags, such as the
    // keypad's, are masked out and do not matter.
    if ((modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier | Qt::MetaModifier))
        != (Qt::ControlModifier | Qt::AltModifier))
        return false;
    if (key == Qt::Key_L) {
        ShowLangDict(this);
        return true;
    }
    if (key == Qt::Key_Y) {
        // The key counts as handled even when the password is not given. With the title "Stok" the
        // editor is opened on the rows whose FORM is "Stok" or "Stok Menu".
        if (AskSystemPassword()) {
            const QString caption = windowTitle();
            RightsFormCaption = caption;
            QPointer<QDialog> editor;
            OpenForm(QStringLiteral("TFYetkiTDev"), editor, 0,
                     QStringLiteral("(FORM=") + SqlDialect::quoteText(caption) + QStringLiteral(" OR FORM=")
                         + SqlDialect::quoteText(caption + QStringLiteral(" Menu")) + u')',
                     true, nullptr);
        }
        return true;
    }
    return false;
}

void TFormML::EtiketMouseDown(QWidget* control)
{
    // Hides the handles on leaving the function, also when EtiketOku throws; they stay visible
    // while the prompt is open.
    struct HideNodes {
        TFormML* form;
        ~HideNodes() { form->hideNodes(); }
    } hideAfterwards{this};
    NodelariYerlestir(control);
    EtiketOku(control);
}

void TFormML::NodelariYerlestir(QWidget* control)
{
    // The handles are children of the form, while the control may sit deep inside panels, so its
    // corner is converted to form coordinates. A control at (10, 10), 100 wide and 20 high, has
    // right() 109, which puts the handle centres at x = 8, 59 and 111.
    const QRect r(control->mapTo(this, QPoint(0, 0)), control->size());
    const int left = r.left() - 2;
    const int right = r.right() + 2;
    const int top = r.top() - 2;
    const int bottom = r.bottom() + 2;
    const int midX = r.center().x();
    const int midY = r.center().y();
    const QPoint centres[8] = {{left, top},     {midX, top},     {right, top},   {right, midY},
                               {right, bottom}, {midX, bottom},  {left, bottom}, {left, midY}};
    for (int i = 0; i < 8; ++i) {
        FNodes[i]->move(centres[i] - QPoint(NodeSize / 2, NodeSize / 2));
        FNodes[i]->show();
        // Brings the handle above sibling controls that would cover it.
        FNodes[i]->raise();
    }
}

void TFormML::hideNodes()
{
    for (QWidget* node : FNodes)
        node->hide();
}

void TFormML::EtiketOku(QWidget* sender)
{
    if (!sender || UserLanguage.toUpper() == QLatin1String("TR"))
        return;
    // Any value other than "1" switches the caption editor off.
    if (settingsSeams().getConfig(QStringLiteral("Language"), QStringLiteral("Etikete DblClick Ile Translation Gir"),
                                  QStringLiteral("1"))
        != QLatin1String("1"))
        return;
    const bool isMessage = !OrgMsg.isEmpty();
    const QString current = captionOf(sender);
    // The dictionary key is the original text, not the one on screen: a message brings it along in
    // OrgMsg, a caption has to be traced back from its translation.
    const QString key = isMessage ? OrgMsg : ReverseTranslate(current);
    const std::optional<QString> answer
        = Prompter::instance().askText(Translate(QStringLiteral("Yeni Etiket")), key, current);
    // Cancelling, an empty answer or the untranslated text itself leaves the dictionary and the
    // control unchanged.
    if (!answer || answer->isEmpty() || *answer == key)
        return;
    // A message key is folded and then upper-cased, a caption key only folded; isMessage tells
    // SetDictWord which kind it gets.
    SetDictWord(isMessage ? FoldTurkish(OrgMsg).toUpper() : FoldTurkish(key), isMessage, *answer);
    setCaptionOf(sender, *answer);
}

} // namespace velmora
