#pragma once

#include <QString>

namespace velmora {

// The three weights of "please wait": the wait cursor, the wait overlay (TFLoadingForm)
// and the wait form (TFBekle). None of these raises: a wait display never interrupts the
// work it accompanies.

// The SQL-wait cursor; text is not shown.
void StartWait(const QString& text = QString());
// The arrow cursor again, and the wait overlay one level down (closed at zero).
void StopWait();

// Creates the wait form when there is none, shows it with the translation of text.
void ShowWaitForm(const QString& text);
// The wait form's text, as given (the caller translates), when the form is shown.
void SetWaitText(const QString& text);
// Frees the wait form when there is one, then StopWait.
void CloseWaitForm();

// The wait overlay for the life of a scope, one nesting level: closed again also when the
// scope ends by an exception.
class WaitOverlayScope {
public:
    explicit WaitOverlayScope(const QString& text);
    ~WaitOverlayScope();
    WaitOverlayScope(const WaitOverlayScope&) = delete;
    WaitOverlayScope& operator=(const WaitOverlayScope&) = delete;
};

// The wait cursor for the life of a scope (StartWait, then StopWait).
class WaitCursorScope {
public:
    explicit WaitCursorScope(const QString& text = QString()) { StartWait(text); }
    ~WaitCursorScope() { StopWait(); }
    WaitCursorScope(const WaitCursorScope&) = delete;
    WaitCursorScope& operator=(const WaitCursorScope&) = delete;
};

// The wait form for the life of a scope (ShowWaitForm, then CloseWaitForm).
class WaitFormScope {
public:
    explicit WaitFormScope(const QString& text) { ShowWaitForm(text); }
    ~WaitFormScope() { CloseWaitForm(); }
    WaitFormScope(const WaitFormScope&) = delete;
    WaitFormScope& operator=(const WaitFormScope&) = delete;
};

} // namespace velmora
