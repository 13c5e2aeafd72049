#include "core/ui/WidgetPrompter.h"
#include "core/ui/Notices.h"

#include "core/feedback/FileDialogFilter.h"
#include "core/feedback/ModalResult.h"
#include "core/ui/TFConfirmMsgForm.h"
#include "core/ui/TFSifreGir.h"

#include <QApplication>
#include <QDir>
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

namespace {

// Qt's own file dialog, alike on every desktop: the filter in Qt's form whichever form the
// caller wrote it in, and extensions matched without regard to case, as the system's files
// (GORUSME.RPR, Rapor.rpr) are named either way. folder may name a file to offer.
QString askFileName(QFileDialog::AcceptMode mode, const QString& caption, const QString& folder, const QString& filter)
{
    QFileDialog dialog(QApplication::activeWindow(), caption, folder, qtFileDialogFilter(filter));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

} // namespace

QString WidgetPrompter::askOpenFileName(const QString& caption, const QString& folder, const QString& filter)
{
    return askFileName(QFileDialog::AcceptOpen, caption, folder, filter);
}

QString WidgetPrompter::askSaveFileName(const QString& caption, const QString& folder, const QString& filter)
{
    return askFileName(QFileDialog::AcceptSave, caption, folder, filter);
}

void WidgetPrompter::hintBalloon(int x, int y, const QString& caption, const QString& hint, int seconds, int maxWidth)
{
    ShowHintBalloon(x, y, caption, hint, QString(), seconds, maxWidth);
}

} // namespace velmora
