/*
 * Mails go out by one of two ways. SendMail() uses the program's own SMTP session, which
 * ConnectSmtp() sets up from the settings and which serves several mails; m_message lives as long
 * and carries the sender from the connection step to the later mails. MapiSendMail() instead
 * starts the desktop's mail program through xdg-email and returns while it is still open, with
 * m_openMailPrograms counting those running. frxMailExport1SendMail() fills in what a report
 * export left open and takes the second way.
 */
#include "reports/mail/ReportMail.h"

#include "core/feedback/ErrorHandler.h"
#include "core/util/ProgramFolders.h"
#include "platform/Errors.h"
#include "platform/mail/MailHeaders.h"
#include "reports/CoreReportServices.h"
#include "reports/ReportContext.h"
#include "reports/ReportServices.h"
#include "reports/text/ReportRowSource.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>

namespace velmora {

namespace {

const QString ServerSection = QStringLiteral("MailServer");
const QString MailSection = QStringLiteral("Rapor Mail");
const QString SslTypeKey =
    QStringLiteral("SSL Turu (0=utNoTLSSupport,1=utUseImplicitTLS,2=utUseRequireTLS,3=utUseExplicitTLS)");
const QString FailurePrefix = QStringLiteral("Mail Gönderilemedi. Nedeni:");

// The wait form of one mail, closed also when it fails.
class WaitFormScope {
public:
    // The form is shown in the constructor and closed in the destructor, so the early returns and
    // exceptions of SendMail() need no closing call of their own.
    WaitFormScope(ReportServices& services, const QString& text) : m_services(services)
    {
        m_services.ShowWaitForm(text);
    }
    ~WaitFormScope() { m_services.CloseWaitForm(); }
    WaitFormScope(const WaitFormScope&) = delete;
    WaitFormScope& operator=(const WaitFormScope&) = delete;

private:
    ReportServices& m_services;
};

// A missing source and a missing field both give an empty text; hasEmailField() tells these from a
// field that is there but empty.
QString emailOf(ReportRowSource* data)
{
    if (!data)
        return QString();
    const int field = data->fieldIndex(QStringLiteral("EMAIL"));
    return field < 0 ? QString() : data->fieldText(field);
}

// Looks for the field, not for its content: a first source whose EMAIL is empty still wins over
// the second one.
bool hasEmailField(ReportRowSource* data)
{
    return data && data->fieldIndex(QStringLiteral("EMAIL")) >= 0;
}

} // namespace

ReportMail::ReportMail(ReportServices& services, ReportContext& context)
    : m_services(services)
    , m_context(context)
    , m_mailPrograms(std::make_unique<QObject>())
{
}

// Destroying m_mailPrograms ends the finished connections that use it as their context, so a mail
// program closed later cannot call into this object. The process objects are not its children and
// live on.
ReportMail::~ReportMail() = default;

// Both objects are built at the first call. services has to be declared first: mail keeps a
// reference to it, and statics are destroyed in reverse order.
ReportMail& ReportMail::instance()
{
    static CoreReportServices services;
    static ReportMail mail(services, ReportContext::current());
    return mail;
}

bool ReportMail::UsesStandardMailProgram()
{
    return m_services.GetConfig(QStringLiteral("Fast Report Mail"), QStringLiteral("Standart Bir Mail Programi Kullaniliyor"),
                                QStringLiteral("1"))
           == QLatin1String("1");
}

// Both switches must be "1", otherwise the result is None whatever the type says. A type from 0 to
// 3 wins over the port, so type 1 on port 587 is Implicit. With any other type, such as -1, the
// port decides: 465 gives Implicit, 587 Explicit and 25, like the rest, Required.
SmtpTls ReportMail::TlsUse(int port, const QString& sslActive, const QString& useTls, int sslType)
{
    if (sslActive != QLatin1String("1") || useTls != QLatin1String("1"))
        return SmtpTls::None;
    switch (sslType) {
    case 0:
        return SmtpTls::None;
    case 1:
        return SmtpTls::Implicit;
    case 2:
        return SmtpTls::Required;
    case 3:
        return SmtpTls::Explicit;
    default:
        break;
    }
    if (port == 465)
        return SmtpTls::Implicit;
    if (port == 587)
        return SmtpTls::Explicit;
    return SmtpTls::Required;
}

// The one place where an SMTP failure becomes either an exception or a message, so both carry the
// same prefix.
void ReportMail::report(const QString& reason, bool raise)
{
    const QString text = FailurePrefix + reason;
    if (raise)
        throw AppError(text);
    m_services.ShowMsg(text);
}

// Reads the server settings afresh and opens the session. It returns false just when the host is
// empty and raise is false, after showing the message itself; with raise the same case throws
// AppError.
bool ReportMail::ConnectSmtp(bool raise)
{
    auto setting = [this](const QString& key, const QString& defaultValue) {
        return m_services.GetConfig(ServerSection, key, defaultValue);
    };
    SmtpServer server;
    server.host = setting(QStringLiteral("Mail Server Host"), QString()).trimmed();
    server.port = setting(QStringLiteral("Mail Server Port"), QStringLiteral("587")).trimmed().toInt();
    server.userName = setting(QStringLiteral("Mail Server UserName"), QString());
    server.password = setting(QStringLiteral("Mail Server Password"), QString());
    // The sender goes into the shared message, not into the server data. Mails that reuse the
    // session do not come through here, so SendMail() must change single fields of m_message and
    // never replace the whole object.
    m_message.senderAddress = setting(QStringLiteral("Standart GÖnderen Email Adresi"), QString());
    m_message.senderName = setting(QStringLiteral("Standart GÖnderen Adı"), QStringLiteral("Zivra Bilişim"));

    // The default -1 matches no case in TlsUse(), so without this entry the port decides.
    const int sslType = m_services.GetConfig(MailSection, SslTypeKey, QStringLiteral("-1")).trimmed().toInt();
    const QString sslActive = m_services.GetConfig(MailSection, QStringLiteral("Mail Server SSL Aktif"), QStringLiteral("0"));
    const QString useTls = m_services.GetConfig(MailSection, QStringLiteral("TLS Kullan"), QStringLiteral("1"));
    server.tls = TlsUse(server.port, sslActive, useTls, sslType);
    server.caInfo = m_caInfo;

    if (server.host.isEmpty()) {
        const QString text = QStringLiteral("Mail Ayarlarınızı Yapınız");
        if (raise)
            throw AppError(text);
        m_services.ShowMsg(text);
        return false;
    }
    // The connection itself is made by the first mail of the session.
    m_smtp.open(server);
    return true;
}

namespace {

// Kept in a function-local static, so a dialog can be installed before any ReportMail exists, and
// all instances share it.
ReportMail::RecipientsDialog& recipientsDialog()
{
    static ReportMail::RecipientsDialog installed;
    return installed;
}

} // namespace

// An empty function is allowed: AskMailRecipients() then acts as if the user had cancelled.
void ReportMail::SetRecipientsDialog(RecipientsDialog dialog)
{
    recipientsDialog() = std::move(dialog);
}

// Fills the message from the user's answer. Without a dialog, or when it is cancelled, the message
// stays as the caller prepared it.
void ReportMail::AskMailRecipients()
{
    const std::optional<MailRecipients> answer = recipientsDialog() ? recipientsDialog()() : std::nullopt;
    if (!answer)
        return;
    const QString to = answer->to.trimmed();
    // Checked before the message is touched. The AppError leaves SendMail() whatever ARaise says,
    // because SendMail() catches just SmtpError.
    if (to.isEmpty())
        throw AppError(QStringLiteral("Gönderilecek Kişi Bilgisi Mevcut Değil!"));
    m_message.recipients = to;
    m_message.subject = answer->subject;
    m_message.body = answer->body;
    m_message.copies = answer->copies.trimmed();
}

// Sends one mail of a series, in which AIndex counts from 1. With ARaise an SMTP failure is thrown
// as AppError, otherwise it is shown and the method returns normally, so such a caller cannot tell
// from the call whether the mail went out.
void ReportMail::SendMail(const QString& ATo, const QString& ASubject, const QString& ABody, int AHtml,
                          const QString& AAttachment, int AIndex, bool ARaise, const QStringList* ABodyLines)
{
    WaitFormScope wait(m_services, QStringLiteral("Mail Gönderimi Başlıyor."));
    // Below 1 the setting would never start a session: every mail gets its own.
    const int max = std::max(1, m_services.GetConfig(ServerSection, QStringLiteral("Mail Server Max Mail Sayısı"),
                                                     QStringLiteral("25"))
                                    .trimmed()
                                    .toInt());
    // With a maximum of 25 the mails 1, 26 and 51 start a new session, as (26 - 1) % 25 is 0; mail
    // 2 reuses the open one. The second test covers a series that begins at another number or
    // whose session is closed.
    if ((AIndex - 1) % max == 0 || !m_smtp.isOpen()) {
        m_smtp.close();
        m_services.SetWaitText(QStringLiteral("Sunucuya bağlanılıyor."));
        try {
            // False means that the user has already been told about the missing host, so nothing
            // more is shown here.
            if (!ConnectSmtp(ARaise))
                return;
        } catch (const SmtpError& error) {
            report(error.message(), ARaise);
            return;
        }
        m_services.SetWaitText(QStringLiteral("Sunucuya bağlandı."));
    }

    // Copies of an earlier mail must not reach this one's readers.
    m_message.clearRecipients();
    m_message.recipients = ATo.trimmed();
    m_message.subject = ASubject;
    // When lines are passed they win over ABody, even if the list is empty.
    m_message.body = ABodyLines ? ABodyLines->join(QStringLiteral("\r\n")) : ABody;
    // Runs after subject and body are set, because the user's answer replaces both. The format and
    // the attachment below still come from the arguments.
    if (m_message.recipients.isEmpty())
        AskMailRecipients();
    m_message.html = AHtml == 1;
    const QFileInfo attachment(AAttachment);
    // A name that is empty or does not lead to an existing file leaves the path empty. Setting it
    // in either case also drops the attachment of the mail before.
    m_message.attachmentPath = !AAttachment.isEmpty() && attachment.isFile() ? attachment.absoluteFilePath() : QString();

    m_services.SetWaitText(QStringLiteral("Mesaj Gönderiliyor."));
    try {
        m_smtp.send(m_message);
    } catch (const SmtpError& error) {
        report(error.message(), ARaise);
        return;
    }
    m_services.SetWaitText(QStringLiteral("Mesaj Gönderildi."));
}

// In info a single "." means that a value was not given. The method replaces such values, starts
// the mail program and sets the fields back to "." for the next export.
QString ReportMail::frxMailExport1SendMail(MailExportInfo& info, ReportRowSource* frDB, ReportRowSource* frDB2)
{
    const QString standardSubject =
        m_services.GetConfig(QStringLiteral("EMail Export"), QStringLiteral("Standart Konu Bilgisi"), QString());

    QString recipient = info.address;
    // The first source that has an EMAIL field supplies the address; RaporuMaileEmailAt is used
    // when neither has one.
    if (recipient == QLatin1String(".")) {
        if (hasEmailField(frDB))
            recipient = emailOf(frDB);
        else if (hasEmailField(frDB2))
            recipient = emailOf(frDB2);
        else
            recipient = RaporuMaileEmailAt;
    }
    QString subject = info.subject != QLatin1String(".")
                          ? info.subject
                          : QStringLiteral("Velmora ") + m_context.ReportFileName + QStringLiteral(" Çıktısı");
    // A standard subject from the settings wins even over a subject given in info.
    if (!standardSubject.isEmpty())
        subject = standardSubject;
    // Takes the first exported file alone, and of its entry the part before "=": "a.pdf=b.pdf"
    // gives "a.pdf", and an entry without "=" is taken whole.
    const QString file = info.exportedFiles.isEmpty() ? QString() : info.exportedFiles.first().section(QLatin1Char('='), 0, 0);

    // The result can be dropped because MapiSendMail() shows its failures itself.
    MapiSendMail(subject, info.text, file, QString(), QStringLiteral(" "), QString(), recipient);

    // Without this reset the next export would find this mail's address and subject and skip the
    // defaults above.
    info.text.clear();
    info.address = info.fromAddress = info.fromName = info.subject = QStringLiteral(".");
    return QString();
}

namespace {

// The mail program may read its attachment only when the user sends, long after it returned:
// it gets a copy in a folder of its own under "Temp", which the next mail of the same report
// (the same file name, written again) cannot replace.
QString attachmentCopy(const QString& path, QString* reason)
{
    QTemporaryDir folder(GetProgramSubFolder(QStringLiteral("Temp")) + QStringLiteral("Mail-XXXXXX"));
    // The folder object ends with this function; with automatic removal on, the copy would vanish
    // before the mail program could read it.
    folder.setAutoRemove(false);
    if (!folder.isValid()) {
        *reason = folder.errorString();
        return QString();
    }
    // The copy keeps the file's own name, since only the folder has to differ between mails.
    const QString copy = folder.filePath(QFileInfo(path).fileName());
    QFile source(path);
    if (!source.copy(copy)) {
        *reason = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), source.errorString());
        // Automatic removal is off, so the empty folder of a failed copy has to be removed by
        // hand.
        folder.remove();
        return QString();
    }
    return copy;
}

} // namespace

// Returns 0 once the mail program has started, which does not mean that a mail was sent, and -1
// when it gets no further than the checks or the start. An error exit that comes later is shown by
// the finished handler.
int ReportMail::MapiSendMail(const QString& Subject, const QString& Body, const QString& FileName,
                             const QString& /*SenderName*/, const QString& /*SenderEMail*/,
                             const QString& /*RecipientName*/, const QString& RecipientEMail)
{
    // The desktop's mail program sends from the user's own account: no sender is passed.
    // The address goes into a mailto text whose line breaks would become headers.
    const QString fault = MailHeaders::addressListFault(RecipientEMail.trimmed());
    if (!fault.isEmpty()) {
        m_services.ShowErrorBox(FailurePrefix + fault);
        return -1;
    }
    // The copy is made after the address check, so a refused address leaves no folder behind in
    // "Temp".
    QString attachment;
    if (!FileName.isEmpty()) {
        QString reason;
        attachment = attachmentCopy(FileName, &reason);
        if (attachment.isEmpty()) {
            m_services.ShowErrorBox(FailurePrefix + reason);
            return -1;
        }
    }
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (program.isEmpty()) {
        m_services.ShowErrorBox(QStringLiteral("Error sending mail (-1)."));
        return -1;
    }
    // The arguments reach the program as a list without a shell in between, so spaces and quotes
    // in the subject or body need no escaping.
    QStringList arguments{QStringLiteral("--subject"), Subject};
    if (!Body.isEmpty())
        arguments << QStringLiteral("--body") << Body;
    if (!attachment.isEmpty())
        arguments << QStringLiteral("--attach") << attachment;
    if (!RecipientEMail.trimmed().isEmpty())
        arguments << RecipientEMail.trimmed();
    // No parent: a mail program still open when the program ends is left to the user, where
    // destroying its process object would kill it.
    auto* process = new QProcess;
    // The child writes to this program's own output channels, so nothing piles up in a QProcess
    // buffer that nobody reads.
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->start(program, arguments);
    // A program that fails to start emits no finished signal, so deleteLater() would never run and
    // the object is deleted here.
    if (!process->waitForStarted()) {
        delete process;
        m_services.ShowErrorBox(QStringLiteral("Error sending mail (-1)."));
        return -1;
    }
    // The mail program shows the message for editing as long as the user likes; the
    // program, its timers and its windows go on meanwhile.
    ++m_openMailPrograms;
    QObject::connect(process, &QProcess::finished, m_mailPrograms.get(),
                     guard([this](int exitCode, QProcess::ExitStatus status) {
                         --m_openMailPrograms;
                         // After a crash the exit code has no meaning, so -1 takes its place and
                         // the user is told.
                         const int result = status == QProcess::NormalExit ? exitCode : -1;
                         if (result != 0)
                             m_services.ShowErrorBox(QStringLiteral("Error sending mail (%1).").arg(result));
                     }));
    // The process is its own context here, so it is freed at its end even if this ReportMail and
    // the handler above are gone by then.
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    return 0;
}

} // namespace velmora
