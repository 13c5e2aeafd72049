#pragma once

#include "core/feedback/Prompter.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <optional>
#include <vector>

namespace velmora::test {

// A prompter for tests: records every prompt and answers from scripted queues, so no test
// ever waits on a modal window. Message dialogs other than confirmations answer
// ModalResult::Ok without taking an answer. A prompt with no scripted answer left fails
// the test and answers Cancel (or nothing).
class ScriptedPrompter : public Prompter {
public:
    struct Asked {
        QString what; // "questionBox", "password", "text", "openFile", "saveFile"
        QString caption;
        QString prompt;
        QString filter; // file choices only
    };

    // Answers for confirmations and question boxes, in order (ModalResult values).
    std::deque<int> results;
    // Answers for password and text prompts, in order; nullopt is a cancel.
    std::deque<std::optional<QString>> texts;
    // Answers for file choices, in order; empty is a cancel.
    std::deque<QString> fileNames;

    // Every message dialog shown, and every other prompt, in order.
    std::vector<MessageDialogRequest> dialogs;
    std::vector<Asked> asked;

    // The texts of the message dialogs shown, in order; with a kind, of that kind only.
    QStringList shownTexts() const;
    QStringList shownTexts(MessageKind kind) const;

    int messageDialog(const MessageDialogRequest& request) override;
    int questionBox(const QString& text) override;
    std::optional<QString> askPassword(const QString& caption, const QString& prompt) override;
    std::optional<QString> askText(const QString& caption, const QString& prompt,
                                   const QString& defaultText) override;
    QString askOpenFileName(const QString& caption, const QString& folder, const QString& filter) override;
    QString askSaveFileName(const QString& caption, const QString& folder, const QString& filter) override;
};

} // namespace velmora::test
