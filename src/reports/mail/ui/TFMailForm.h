#pragma once

#include "core/ui/TFSimple.h"

#include <functional>

class QLineEdit;
class QPlainTextEdit;

namespace velmora {

// The recipients dialog "Mail Form": recipients, copies, subject and text of a mail;
// "&Gönder" gives 1, "&Vazgeç" 2.
class TFMailForm : public TFSimple {
    Q_OBJECT
public:
    explicit TFMailForm(QWidget* parent = nullptr);

    QLineEdit* eKime = nullptr;
    QLineEdit* eCC = nullptr;
    QLineEdit* eKonu = nullptr;
    QPlainTextEdit* eIcerik = nullptr;
};

// Runs the dialog and returns its modal result: exec() unless a runner is installed (tests
// answer the dialog through one). An empty runner restores exec().
using MailFormRunner = std::function<int(TFMailForm&)>;
void SetMailFormRunner(MailFormRunner runner);
int RunMailForm(TFMailForm& form);

// Makes this dialog the report mail's recipients dialog (ReportMail::SetRecipientsDialog).
void InstallMailRecipientsDialog();

} // namespace velmora
