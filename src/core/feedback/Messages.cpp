/*
 * Builds the message and question functions on one path: showDialog translates and formats the
 * text, fills a request and hands it to the prompter in force. The dialog's modal result comes
 * back as an int, which confirmed() turns into a bool or a SilentAbort. The error functions ignore
 * the result and throw SilentAbort after the dialog is closed, so code after them does not run.
 * ConfirmBox bypasses this path and passes its text untranslated to the question box.
 */
#include "core/feedback/Messages.h"

#include "core/feedback/MessageFormat.h"
#include "core/feedback/MessageTranslation.h"
#include "core/feedback/ModalResult.h"
#include "core/feedback/Prompter.h"
#include "platform/Errors.h"

namespace velmora {

namespace {

// The label's text: the caller's text, or its translation, formatted when arguments are given;
// the dictionary's keys hold the placeholders.
QString labelText(const QString& text, const QVariantList* args)
{
    const QString shown = translateMessage(text);
    return args ? FormatMessage(shown, *args) : shown;
}

int showDialog(MessageKind kind, const QString& text, const QVariantList* args, bool canCancel = false,
               bool redFrame = false, bool bringToFront = false)
{
    MessageDialogRequest request;
    request.kind = kind;
    request.text = labelText(text, args);
    // The caller's text is kept untouched, with its placeholders, beside the one that is shown.
    request.originalText = text;
    request.canCancel = canCancel;
    request.redFrame = redFrame;
    request.bringToFront = bringToFront;
    return Prompter::instance().messageDialog(request);
}

bool confirmed(int result, bool canCancel)
{
    // Cancel ends the action only when it was offered. Without canCancel, a dialog closed by its
    // window also returns Cancel, and that counts as a plain "no".
    if (canCancel && result == ModalResult::Cancel)
        throw SilentAbort();
    return result == ModalResult::Ok;
}

QString errorText(const QString& text)
{
    return text.isEmpty() ? QStringLiteral("Program Akışı Durduruldu") : text;
}

} // namespace

void ShowMsg(const QString& text)
{
    showDialog(MessageKind::Information, text, nullptr);
}

void ShowMsg(const QString& text, const QVariantList& args)
{
    showDialog(MessageKind::Information, text, &args);
}

void ShowWarning(const QString& text)
{
    showDialog(MessageKind::Warning, text, nullptr);
}

void ShowWarning(const QString& text, const QVariantList& args)
{
    showDialog(MessageKind::Warning, text, &args);
}

void ShowError(const QString& text)
{
    // The replacement text is chosen before the dialog path, so it is translated like any other;
    // the throw happens in ShowErrorAsIs.
    ShowErrorAsIs(errorText(text));
}

void ShowErrorFmt(const QString& text, const QVariantList& args)
{
    showDialog(MessageKind::Error, errorText(text), &args);
    throw SilentAbort();
}

void ShowErrorAsIs(const QString& text)
{
    showDialog(MessageKind::Error, text, nullptr, false, true);
    throw SilentAbort();
}

bool Confirm(const QString& text)
{
    // The last argument is bringToFront; the other Confirm overloads leave it off.
    return confirmed(showDialog(MessageKind::Confirm, text, nullptr, false, false, true), false);
}

bool Confirm(const QString& text, const QVariantList& args)
{
    return confirmed(showDialog(MessageKind::Confirm, text, &args), false);
}

bool Confirm(const QString& text, bool canCancel)
{
    return confirmed(showDialog(MessageKind::Confirm, text, nullptr, canCancel), canCancel);
}

bool Confirm(const QString& text, bool canCancel, const QVariantList& args)
{
    return confirmed(showDialog(MessageKind::Confirm, text, &args, canCancel), canCancel);
}

bool ConfirmBox(const QString& text)
{
    // Cancel is the same as No here: both give false and neither ends the action.
    return Prompter::instance().questionBox(text) == ModalResult::Yes;
}

} // namespace velmora
