#pragma once

#include <QString>
#include <QStringList>

namespace velmora {

// One mail as the SMTP client sends it. Address lists are written as users type them:
// "a@x.test, Ali Veli <b@x.test>".
struct MailMessage {
    QString senderAddress;
    QString senderName;
    QString recipients; // To
    QString copies;     // CC
    QString subject;
    QString body;
    bool html = false;
    QString attachmentPath; // empty: no file part

    void clearRecipients()
    {
        recipients.clear();
        copies.clear();
    }
};

} // namespace velmora
