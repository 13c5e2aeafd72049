#include "core/ui/WidgetPrompter.h"
#include "core/ui/Notices.h"

#include "core/feedback/ModalResult.h"
#include "core/ui/TFConfirmMsgForm.h"
#include "core/ui/TFSifreGir.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

namespace velmora {

int WidgetPrompter::messageDialog(const MessageDialogRequest& request)
{
    return TFConfirmMsgForm::execute(request);
}

int WidgetPrompter::questionBox(const QString& text)
{
    const auto button = QMessageBox::question(QApplication::activeWindow(), QApplication::applicationDisplayName(),
                                              text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    switch (button) {
    case QMessageBox::Yes:
        return ModalResult::Yes;
    case QMessageBox::No:
        return ModalResult::No;
    default:
        return ModalResult::Cancel;
    }
}

// The password dialog TFSifreGir; its header repeats the caption, so the prompt is not shown.
std::optional<QString> WidgetPrompter::askPassword(const QString& caption, const QString& /*prompt*/)
{
    TFSifreGir dialog;
    dialog.setWindowTitle(caption);
    dialog.Modal = true;
    dialog.exec();
    if (!dialog.SifreGirildi)
        return std::nullopt;
    return dialog.Sifre;
}

std::optional<QString> WidgetPrompter::askText(const QString& caption, const QString& prompt,
                                               const QString& defaultText)
{
    bool ok = false;
    const QString text = QInputDialog::getText(QApplication::activeWindow(), caption, prompt, QLineEdit::Normal,
                                               defaultText, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

QString WidgetPrompter::askOpenFileName(const QString& caption, const QString& folder, const QString& filter)
{
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), caption, folder, filter);
}

QString WidgetPrompter::askSaveFileName(const QString& caption, const QString& folder, const QString& filter)
{
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), caption, folder, filter);
}

void WidgetPrompter::hintBalloon(int x, int y, const QString& caption, const QString& hint, int seconds, int maxWidth)
{
    ShowHintBalloon(x, y, caption, hint, QString(), seconds, maxWidth);
}

} // namespace velmora
