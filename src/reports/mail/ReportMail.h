#pragma once

#include "platform/mail/MailMessage.h"
#include "platform/mail/SmtpClient.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QObject;

namespace velmora {

class ReportRowSource;
class ReportServices;
struct ReportContext;

// What the report front end's mail export hands over after exporting a report: the
// placeholders "." stand for values the report script did not set.
struct MailExportInfo {
    QString server;
    int port = 0;
    QString userName;
    QString password;
    QString fromAddress = QStringLiteral(".");
    QString fromName = QStringLiteral(".");
    QString address = QStringLiteral("."); // the "to" field
    QString subject = QStringLiteral(".");
    QString company;
    QString text;
    QStringList exportedFiles; // "path=..." entries
    int timeout = 60;
    bool confirmReading = false;
};

// What the recipients dialog gives: recipients, copies, subject and text of a mail.
struct MailRecipients {
    QString to;
    QString copies;
    QString subject;
    QString body;
};

// Reports leave the program by mail: through the SMTP server of the settings (one
// connection for every "Mail Server Max Mail Sayısı" mails of a run) or handed to the
// desktop's mail program ("xdg-email") to be looked at and sent by the user. The SMTP
// steps block the caller and the wait form shows them; the mail program is only started:
// the program goes on while the user edits the mail.
class ReportMail {
public:
    ReportMail(ReportServices& services, ReportContext& context);
    ~ReportMail();
    ReportMail(const ReportMail&) = delete;
    ReportMail& operator=(const ReportMail&) = delete;

    // Mails AAttachment (when the file exists) to ATo, mail AIndex of a run (from 1).
    // Without recipients the recipients dialog asks. Failures read "Mail Gönderilemedi.
    // Nedeni:" and the reason: raised when ARaise, else shown and the caller goes on.
    void SendMail(const QString& ATo, const QString& ASubject, const QString& ABody, int AHtml,
                  const QString& AAttachment, int AIndex, bool ARaise, const QStringList* ABodyLines = nullptr);
    // Starts a session with the server of the settings and sets the sender. Without a host
    // "Mail Ayarlarınızı Yapınız" (raised when raise) and false.
    bool ConnectSmtp(bool raise);
    // The recipients dialog; confirmed without a recipient it raises "Gönderilecek Kişi
    // Bilgisi Mevcut Değil!"; cancelled it changes nothing.
    void AskMailRecipients();
    // The recipients dialog the windows install at start: the answer, or nothing when it is
    // cancelled. Without one nothing is asked, as when it is cancelled.
    using RecipientsDialog = std::function<std::optional<MailRecipients>()>;
    static void SetRecipientsDialog(RecipientsDialog dialog);
    // The mail export's send handler: the exported file to the desktop's mail program;
    // afterwards the export's fields are placeholders again. Returns an empty error text.
    QString frxMailExport1SendMail(MailExportInfo& info, ReportRowSource* frDB, ReportRowSource* frDB2);
    // Hands the mail to "xdg-email" and returns at once: 0 when it started, else -1 and
    // "Error sending mail (-1).". Its end is heard later: a non-zero exit code shows "Error
    // sending mail (<code>).", a crash "(-1)". A recipient with a control character is not
    // handed over: "Mail Gönderilemedi. Nedeni:" and the fault, -1.
    int MapiSendMail(const QString& Subject, const QString& Body, const QString& FileName, const QString& SenderName,
                     const QString& SenderEMail, const QString& RecipientName, const QString& RecipientEMail);

    // Mail programs started here that have not ended yet.
    int openMailPrograms() const { return m_openMailPrograms; }

    // [Fast Report Mail] "Standart Bir Mail Programi Kullaniliyor" (default "1"): report
    // mails go to the desktop's mail program rather than through the SMTP server.
    bool UsesStandardMailProgram();

    // The program's mail, on the core's services: its SMTP session lasts from mail to mail
    // as the batches need.
    static ReportMail& instance();

    // The TLS use of the settings: "Mail Server SSL Aktif" sslActive, "TLS Kullan" useTls,
    // the SSL type (-1 chooses by port: 465 implicit, 587 explicit, others required).
    static SmtpTls TlsUse(int port, const QString& sslActive, const QString& useTls, int sslType);

    // Trusted authorities for the server's certificate; empty: the system's.
    void setCaInfo(const QString& path) { m_caInfo = path; }
    const MailMessage& message() const { return m_message; }
    // Default recipient of report mails; nothing in this program sets it.
    QString RaporuMaileEmailAt;

private:
    void report(const QString& reason, bool raise);

    ReportServices& m_services;
    ReportContext& m_context;
    SmtpClient m_smtp;
    MailMessage m_message;
    QString m_caInfo;
    // The ends of mail programs are heard only while this lives.
    std::unique_ptr<QObject> m_mailPrograms;
    int m_openMailPrograms = 0;
};

} // namespace velmora
