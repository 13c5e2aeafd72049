/*
 * Sends mails through one libcurl easy handle that lives from open() to close(). open() only
 * creates the handle and stores the server; the connection is made by the first send(). Each
 * send() checks the addresses, sets the options, builds recipients, headers and MIME parts, runs
 * the transfer and then detaches what it built. The handle itself stays, which lets the next mail
 * reuse the connection.
 */
#include "platform/mail/SmtpClient.h"

#include "platform/Clock.h"
#include "platform/Errors.h"
#include "platform/mail/MailHeaders.h"

#include <QFile>
#include <QFileInfo>

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace velmora {

namespace {

void initialiseCurl()
{
    // The global set-up must run once per process before any handle exists; call_once also makes a
    // second thread wait until it is done.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct SlistDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using Slist = std::unique_ptr<curl_slist, SlistDeleter>;

struct MimeDeleter {
    void operator()(curl_mime* mime) const { curl_mime_free(mime); }
};
using Mime = std::unique_ptr<curl_mime, MimeDeleter>;

void append(Slist& list, const QByteArray& line)
{
    // libcurl copies the line and returns the head of the list. On failure it returns null and the
    // old list still belongs to the caller's pointer.
    curl_slist* grown = curl_slist_append(list.get(), line.constData());
    if (!grown)
        throw SmtpError(QStringLiteral("Bellek yetersiz."));
    (void)list.release();
    // For a list that already has entries, grown is the same pointer as before. Without the
    // release above, reset() would free the list it is about to hold.
    list.reset(grown);
}

QByteArray withCrLf(const QString& text)
{
    QString lines = text;
    // Existing CRLF pairs are first reduced to LF, otherwise the second pass would turn them into
    // CR CR LF.
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return lines.toUtf8();
}

} // namespace

SmtpClient::~SmtpClient()
{
    close();
}

QString SmtpClient::urlOf(const SmtpServer& server)
{
    const QString host = server.host.contains(QLatin1Char(':')) ? QLatin1Char('[') + server.host + QLatin1Char(']')
                                                                 : server.host;
    const QString scheme = server.tls == SmtpTls::Implicit ? QStringLiteral("smtps") : QStringLiteral("smtp");
    return QStringLiteral("%1://%2:%3").arg(scheme, host).arg(server.port);
}

void SmtpClient::open(const SmtpServer& server)
{
    close();
    initialiseCurl();
    m_handle = curl_easy_init();
    if (!m_handle)
        throw SmtpError(QStringLiteral("SMTP oturumu açılamadı."));
    m_server = server;
}

void SmtpClient::close()
{
    if (m_handle) {
        curl_easy_cleanup(m_handle); // says QUIT on the open connection
        // Makes a second close(), such as the destructor's, do nothing.
        m_handle = nullptr;
    }
}

void SmtpClient::send(const MailMessage& message)
{
    if (!m_handle)
        throw SmtpError(QStringLiteral("SMTP oturumu açık değil."));
    for (const QString& fault : {MailHeaders::addressFault(message.senderAddress),
                                 MailHeaders::addressListFault(message.recipients),
                                 MailHeaders::addressListFault(message.copies)}) {
        if (!fault.isEmpty())
            throw SmtpError(fault);
    }
    const QList<MailAddress> to = MailHeaders::parseAddressList(message.recipients);
    const QList<MailAddress> cc = MailHeaders::parseAddressList(message.copies);
    // A mail with only Cc recipients is accepted.
    if (to.isEmpty() && cc.isEmpty())
        throw SmtpError(QStringLiteral("Alıcı adresi yok."));

    CURL* h = m_handle;
    // Starts empty, so that a first character after the transfer means libcurl wrote a reason.
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorText);
    // Keeps libcurl from using signals for timeouts, which would disturb a program with several
    // threads.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    // libcurl copies string options, so the temporaries here and below may go at the end of their
    // statement.
    curl_easy_setopt(h, CURLOPT_URL, urlOf(m_server).toUtf8().constData());
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, 30L);
    // Limits the wait for a server reply, not the whole transfer, so a large attachment may take
    // longer than 60 seconds.
    curl_easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, 60L);
    curl_easy_setopt(h, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!m_server.caInfo.isEmpty())
        curl_easy_setopt(h, CURLOPT_CAINFO, QFile::encodeName(m_server.caInfo).constData());
    const bool startTls = m_server.tls == SmtpTls::Required || m_server.tls == SmtpTls::Explicit;
    // CURLUSESSL_ALL fails the transfer when encryption cannot be started. Implicit needs no
    // upgrade because the smtps scheme is encrypted from the start.
    curl_easy_setopt(h, CURLOPT_USE_SSL, long(startTls ? CURLUSESSL_ALL : CURLUSESSL_NONE));
    // Options skipped when empty cannot be left over from another server, because open() is the
    // only place that changes m_server and it makes a new handle.
    if (!m_server.userName.isEmpty()) {
        curl_easy_setopt(h, CURLOPT_USERNAME, m_server.userName.toUtf8().constData());
        curl_easy_setopt(h, CURLOPT_PASSWORD, m_server.password.toUtf8().constData());
    }

    curl_easy_setopt(h, CURLOPT_MAIL_FROM, ('<' + message.senderAddress.toUtf8() + '>').constData());
    // The envelope takes To and Cc together as bare addresses; the headers below list them
    // separately with their names.
    Slist rcpt;
    for (const MailAddress& address : to + cc)
        append(rcpt, '<' + address.address.toUtf8() + '>');
    curl_easy_setopt(h, CURLOPT_MAIL_RCPT, rcpt.get());

    Slist headers;
    append(headers, "Date: " + Clock::instance().now().toString(Qt::RFC2822Date).toLatin1());
    append(headers, "From: " + MailHeaders::mailbox({message.senderName, message.senderAddress}));
    if (!to.isEmpty())
        append(headers, "To: " + MailHeaders::addressListHeader(to));
    if (!cc.isEmpty())
        append(headers, "Cc: " + MailHeaders::addressListHeader(cc));
    append(headers, "Subject: " + MailHeaders::encodeText(message.subject));
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());

    Mime mime(curl_mime_init(h));
    curl_mimepart* text = curl_mime_addpart(mime.get());
    const QByteArray body = withCrLf(message.body);
    curl_mime_data(text, body.constData(), size_t(body.size()));
    curl_mime_type(text, message.html ? "text/html; charset=UTF-8" : "text/plain; charset=UTF-8");
    // Base64 keeps UTF-8 bytes and long body lines within what a mail server has to accept.
    curl_mime_encoder(text, "base64");
    if (!message.attachmentPath.isEmpty()) {
        curl_mimepart* file = curl_mime_addpart(mime.get());
        if (curl_mime_filedata(file, QFile::encodeName(message.attachmentPath).constData()) != CURLE_OK)
            throw SmtpError(QStringLiteral("Ek dosya okunamadı: ") + message.attachmentPath);
        // Comes after curl_mime_filedata(), which sets a file name of its own from the path; this
        // one replaces it with the header-encoded form.
        curl_mime_filename(file, MailHeaders::encodeText(QFileInfo(message.attachmentPath).fileName()).constData());
        curl_mime_type(file, "application/octet-stream");
        curl_mime_encoder(file, "base64");
    }
    curl_easy_setopt(h, CURLOPT_MIMEPOST, mime.get());

    const CURLcode result = curl_easy_perform(h);
    // The lists and the message belong to this call only.
    curl_easy_setopt(h, CURLOPT_MIMEPOST, nullptr);
    // libcurl keeps only pointers to these lists and to errorText. They end with this call while
    // the handle lives on, so they are detached before any return or throw below.
    curl_easy_setopt(h, CURLOPT_MAIL_RCPT, nullptr);
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, nullptr);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, nullptr);
    if (result != CURLE_OK) {
        const QString reason = errorText[0] ? QString::fromUtf8(errorText) : QString::fromUtf8(curl_easy_strerror(result));
        throw SmtpError(reason);
    }
}

} // namespace velmora
