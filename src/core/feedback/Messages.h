#pragma once

#include <QString>
#include <QVariantList>

namespace velmora {

// The messages of the program, shown through the prompter in force (the message dialog in
// the running program). The variants with arguments fill the text's placeholders
// (FormatMessage); the others show the text as it is. Texts are translated while
// translation is active.

void ShowMsg(const QString& text);
void ShowMsg(const QString& text, const QVariantList& args);
void ShowWarning(const QString& text);
void ShowWarning(const QString& text, const QVariantList& args);

// Shows an error, with the red frame, and ends the current action with SilentAbort once the
// dialog is closed. An empty text becomes "Program Akışı Durduruldu".
[[noreturn]] void ShowError(const QString& text);
// The same with arguments; drawn without the red frame.
[[noreturn]] void ShowErrorFmt(const QString& text, const QVariantList& args);
// ShowError without replacing an empty text (the error reporter's form).
[[noreturn]] void ShowErrorAsIs(const QString& text);

// Yes/No question; true for "&Evet".
bool Confirm(const QString& text);
bool Confirm(const QString& text, const QVariantList& args);
// With canCancel the dialog also offers "&Vazgeç", which ends the action with SilentAbort.
bool Confirm(const QString& text, bool canCancel);
bool Confirm(const QString& text, bool canCancel, const QVariantList& args);

// The operating system's Yes/No/Cancel box captioned with the application title; true only
// for Yes.
bool ConfirmBox(const QString& text);

} // namespace velmora
