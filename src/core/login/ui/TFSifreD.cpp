/*
 * Builds the password change dialog and hands its four texts to ChangePassword, which decides
 * whether the dialog may close. FormShow puts in the current user's code, BtnPostClick acts on the
 * entries, and the event filter adds backward movement between the fields.
 */
#include "core/login/ui/TFSifreD.h"

#include "core/datamodule/TFSDM.h"
#include "core/login/PasswordChange.h"
#include "core/login/ui/UpperCaseEdit.h"
#include "core/feedback/Messages.h"
#include "core/feedback/ModalResult.h"

#include <QApplication>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace velmora {
namespace {

QLineEdit* upperCaseEdit(QWidget* parent, const char* name, bool masked)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    if (masked)
        edit->setEchoMode(QLineEdit::Password);
    MakeUpperCase(edit);
    return edit;
}

} // namespace

TFSifreD::TFSifreD(QWidget* parent)
    : TFSimple(parent)
{
    setObjectName(QStringLiteral("FSifreD"));
    setWindowTitle(QStringLiteral("Şifre Değiştirme"));
    resize(360, 260);
    BtnPost->setText(QStringLiteral("&Değiştir"));
    // Qt's default tab order follows the order of creation, so these four lines also set the path
    // that focusPreviousChild walks back.
    EUser = upperCaseEdit(Panel3, "EUser", false);
    EESifre = upperCaseEdit(Panel3, "EESifre", true);
    EYSifre = upperCaseEdit(Panel3, "EYSifre", true);
    EYSifre2 = upperCaseEdit(Panel3, "EYSifre2", true);
    auto* layout = new QFormLayout(Panel3);
    layout->addRow(QStringLiteral("Kullanıcı Kodu"), EUser);
    layout->addRow(QStringLiteral("Eski Şifre"), EESifre);
    layout->addRow(QStringLiteral("Yeni Şifre"), EYSifre);
    layout->addRow(QStringLiteral("Yeni Şifre (Tekrar)"), EYSifre2);
}

void TFSifreD::FormShow()
{
    TFSimple::FormShow();
    // Runs after the base class has shown its part and replaces whatever code an earlier showing
    // left in the field; the user can still type another one.
    EUser->setText(FSDM->User);
}

void TFSifreD::BtnPostClick()
{
    if (EUser->text().isEmpty()) {
        EUser->setFocus();
        return;
    }
    // The order matters: user code, old password, new password, repeated password. On false the
    // entries stay in place for another try.
    if (!ChangePassword({EUser->text(), EESifre->text(), EYSifre->text(), EYSifre2->text()}))
        return;
    // Closing comes first, so the success message appears after the dialog has gone.
    done(ModalResult::Ok);
    ShowMsg(QStringLiteral("Şifreniz başarı ile değiştirildi."));
}

bool TFSifreD::eventFilter(QObject* watched, QEvent* event)
{
    // Shift+Enter goes back a field; plain Enter forward is the simple dialog's own.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()
        && static_cast<QWidget*>(watched)->window() == this && watched == QApplication::focusWidget()) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && key->modifiers() == Qt::ShiftModifier) {
            focusPreviousChild();
            // Returning true consumes the key, so the base class filter does not also handle it as
            // an Enter.
            return true;
        }
    }
    return TFSimple::eventFilter(watched, event);
}

} // namespace velmora
