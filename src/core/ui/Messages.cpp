/*
 * Turns the program's message, error and confirm calls into requests to the Prompter. Most calls
 * pass through showDialog, which translates and formats the text; ConfirmBox goes to the Prompter
 * directly. The error functions do not return: once the dialog is closed they throw SilentAbort,
 * which ends the action without a second message. Confirm answers with a bool, but can end the
 * action in the same way when Cancel is offered.
 */
#include "core/ui/Messages.h"

#include "core/i18n/FoldTurkish.h"
#include "core/i18n/Translate.h"
#include "core/util/MessageFormat.h"
#include "core/feedback/ModalResult.h"
#include "core/feedback/Prompter.h"
#include "platform/Errors.h"

namespace velmora {

namespace {

// The label's text: formatted when arguments are given; a dictionary translation, when
// there is one, replaces the caller's text before formatting. Messages are looked up as
// messages, and a message without a translation comes back as its own folded key, so only an
// answer whose folded form differs from the key counts as a translation.
QString labelText(const QString& text, const QVariantList* args)
{
    QString shown = text;
    if (TranslationActive) {
        const QString key = FoldTurkish(text).toUpper();
        const QString translated = Translate(text, true);
        if (FoldTurkish(translated).toUpper() != key)
            shown = translated;
    }
    // A null args leaves the text unformatted, so placeholders in it stay as written; an empty
    // list still goes through FormatMessage.
    return args ? FormatMessage(shown, *args) : shown;
}

int showDialog(MessageKind kind, const QString& text, const QVariantList* args, bool canCancel = false,
               bool redFrame = false, bool bringToFront = false)
{
    MessageDialogRequest request;
    request.kind = kind;
    request.text = labelText(text, args);
    // The caller's text travels beside the shown one, before translation and formatting.
    request.originalText = text;
    request.canCancel = canCancel;
    request.redFrame = redFrame;
    request.bringToFront = bringToFront;
    return Prompter::instance().messageDialog(request);
}

bool confirmed(int result, bool canCancel)
{
    // Cancel throws only where it was offered; otherwise any result but Ok counts as no.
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
    // The default for an empty text is filled in here, as ShowErrorAsIs shows what it is given.
    ShowErrorAsIs(errorText(text));
}

void ShowErrorFmt(const QString& text, const QVariantList& args)
{
    // The default is chosen before formatting, so it too is formatted with args.
    showDialog(MessageKind::Error, errorText(text), &args);
    throw SilentAbort();
}

void ShowErrorAsIs(const QString& text)
{
    showDialog(MessageKind::Error, text, nullptr, false, true);
    // Code after a call to this function is not reached, and callers rely on that to stop.
    throw SilentAbort();
}

bool Confirm(const QString& text)
{
    // This overload alone asks for the dialog to be brought to the front.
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
    // The text skips labelText and is handed over untranslated; any answer but Yes is false, and
    // nothing is thrown here for a refusal.
    return Prompter::instance().questionBox(text) == ModalResult::Yes;
}

} // namespace velmora
