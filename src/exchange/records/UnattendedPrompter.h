#pragma once

#include "core/feedback/Prompter.h"

#include <QStringList>

namespace velmora {

// The prompter in force while a timer's work runs with nobody to answer: it shows nothing,
// keeps the text of every message put to it and answers every question as cancelled.
// Installed for its own life; the prompter before it comes back afterwards.
class UnattendedPrompter : public Prompter {
public:
    UnattendedPrompter();
    ~UnattendedPrompter() override;
    UnattendedPrompter(const UnattendedPrompter&) = delete;
    UnattendedPrompter& operator=(const UnattendedPrompter&) = delete;

    // The messages and questions put to it, in order.
    const QStringList& messages() const { return m_messages; }

    int messageDialog(const MessageDialogRequest& request) override;
    int questionBox(const QString& text) override;
    std::optional<QString> askPassword(const QString& caption, const QString& prompt) override;
    std::optional<QString> askText(const QString& caption, const QString& prompt,
                                   const QString& defaultText) override;
    QString askOpenFileName(const QString& caption, const QString& folder, const QString& filter) override;
    QString askSaveFileName(const QString& caption, const QString& folder, const QString& filter) override;

private:
    QStringList m_messages;
    ScopedPrompter m_installed; // last: installs this prompter once it is whole
};

} // namespace velmora
