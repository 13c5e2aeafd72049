/*
 * Builds the recipients dialog and hooks it up to ReportMail. The callback registered by
 * InstallMailRecipientsDialog makes a fresh form for each question, runs it through RunMailForm
 * and returns the four fields, or nothing unless the result is Ok. RunMailForm looks up the runner
 * at call time, so SetMailFormRunner also takes effect after the callback has been registered.
 */
#include "reports/mail/ui/TFMailForm.h"

#include "core/feedback/ModalResult.h"
#include "reports/mail/ReportMail.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace velmora {

namespace {

MailFormRunner& runner()
{
    static MailFormRunner installed;
    return installed;
}

} // namespace

TFMailForm::TFMailForm(QWidget* parent)
    : TFSimple(parent)
{
    setObjectName(QStringLiteral("FMailForm"));
    setWindowTitle(QStringLiteral("Mail Form"));
    Panel2->setText(QStringLiteral("Mail Form"));
    BtnPost->setText(QStringLiteral("&Gönder"));

    eKime = new QLineEdit(Panel3);
    eKime->setObjectName(QStringLiteral("eKime"));
    eCC = new QLineEdit(Panel3);
    eCC->setObjectName(QStringLiteral("eCC"));
    eKonu = new QLineEdit(Panel3);
    eKonu->setObjectName(QStringLiteral("eKonu"));
    eIcerik = new QPlainTextEdit(Panel3);
    eIcerik->setObjectName(QStringLiteral("eIcerik"));

    auto* layout = new QFormLayout(Panel3);
    layout->addRow(QStringLiteral("Kime"), eKime);
    layout->addRow(QStringLiteral("CC"), eCC);
    layout->addRow(QStringLiteral("Konu"), eKonu);
    layout->addRow(QStringLiteral("İçerik"), eIcerik);
    eKime->setFocus();
}

void SetMailFormRunner(MailFormRunner installed)
{
    runner() = std::move(installed);
}

int RunMailForm(TFMailForm& form)
{
    // An empty std::function tests false, which is how an empty runner brings exec() back.
    return runner() ? runner()(form) : form.exec();
}

void InstallMailRecipientsDialog()
{
    ReportMail::SetRecipientsDialog([]() -> std::optional<MailRecipients> {
        TFMailForm form;
        if (RunMailForm(form) != ModalResult::Ok)
            return std::nullopt;
        // The form is still alive here, so its fields can be read after the dialog closed. An
        // empty "Kime" is passed on as it is.
        return MailRecipients{form.eKime->text(), form.eCC->text(), form.eKonu->text(), form.eIcerik->toPlainText()};
    });
}

} // namespace velmora
