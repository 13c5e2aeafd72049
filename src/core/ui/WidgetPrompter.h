/*
 * Declares the prompter that asks its questions through Qt dialogs and hands the answers back as
 * plain values.
 */
#pragma once

#include "core/feedback/Prompter.h"

namespace velmora {

// The prompter of the running program: real modal dialogs.
class WidgetPrompter final : public Prompter {
public:
    int messageDialog(const MessageDialogRequest& request) override;
    // Closing the box without a choice counts as Cancel.
    int questionBox(const QString& text) override;
    // No value means the dialog was cancelled, which differs from an empty text.
    std::optional<QString> askPassword(const QString& caption, const QString& prompt) override;
    std::optional<QString> askText(const QString& caption, const QString& prompt,
                                   const QString& defaultText) override;
    // Empty when the user cancels, as for askSaveFileName.
    QString askOpenFileName(const QString& caption, const QString& folder, const QString& filter) override;
    QString askSaveFileName(const QString& caption, const QString& folder, const QString& filter) override;
    void hintBalloon(int x, int y, const QString& caption, const QString& hint, int seconds, int maxWidth) override;
};

} // namespace velmora
