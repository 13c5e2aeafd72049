#pragma once

#include "platform/Replaceable.h"

#include <QString>
#include <optional>

namespace velmora {

enum class MessageKind { Confirm, Information, Warning, Error };

// One showing of the message dialog, its text already formatted and translated.
struct MessageDialogRequest {
    MessageKind kind = MessageKind::Information;
    QString text;         // what the label shows
    QString originalText; // as the caller passed it, before formatting and translation
    bool canCancel = false;    // a confirmation that also offers "&Vazgeç"
    bool redFrame = false;     // red one-pixel edges
    bool bringToFront = false;
};

// Every question or message put to the user goes through the prompter in force, so that
// tests answer it without a modal window. The user interface installs the prompter that shows
// the real dialogs at start; without one, nothing is shown and every question is cancelled.
class Prompter {
public:
    virtual ~Prompter() = default;

    // Shows the message dialog modally; returns its modal result: ModalResult::Ok for the
    // first button, No for "&Hayır", Cancel for "&Vazgeç" or a dialog closed otherwise.
    virtual int messageDialog(const MessageDialogRequest& request) = 0;
    // The operating system's question box with Yes, No and Cancel, captioned with the
    // application title; returns ModalResult::Yes, No or Cancel.
    virtual int questionBox(const QString& text) = 0;
    // Empty optional when the user cancels.
    virtual std::optional<QString> askPassword(const QString& caption, const QString& prompt) = 0;
    virtual std::optional<QString> askText(const QString& caption, const QString& prompt,
                                           const QString& defaultText) = 0;
    // Empty text when the user cancels.
    virtual QString askOpenFileName(const QString& caption, const QString& folder, const QString& filter) = 0;
    virtual QString askSaveFileName(const QString& caption, const QString& folder, const QString& filter) = 0;
    // A hint balloon over the main window for seconds (x = -1: the window's width - 220, y = -1:
    // its height - 100). It asks nothing, so a prompter without a main window shows nothing.
    virtual void hintBalloon(int x, int y, const QString& caption, const QString& hint, int seconds, int maxWidth)
    {
        (void)x, (void)y, (void)caption, (void)hint, (void)seconds, (void)maxWidth;
    }

    // The prompter installed for the scope (tests), else the user interface's, else the one
    // that shows nothing.
    static Prompter& instance();
    static Replaceable<Prompter>& replaceable();
    // The user interface's, installed once at start.
    static Replaceable<Prompter>& userInterface();
};

// Installs a prompter for the life of a scope.
using ScopedPrompter = ScopedReplacement<Prompter>;

} // namespace velmora
