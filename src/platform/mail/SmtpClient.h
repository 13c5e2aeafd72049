#pragma once

#include "platform/Errors.h"
#include "platform/mail/MailMessage.h"

#include <QString>

using CURL = void;

namespace velmora {

// How the connection to the mail server is secured.
enum class SmtpTls {
    None,     // plain text
    Implicit, // TLS from the first byte ("smtps", usually port 465)
    Required, // STARTTLS, refused when the server does not offer it
    Explicit, // STARTTLS as well: never falls back to plain text
};

// A mail that could not be sent; the message is the library's (or the client's) reason.
class SmtpError : public AppError {
public:
    using AppError::AppError;
};

struct SmtpServer {
    QString host;
    int port = 25;
    QString userName; // empty: no authentication
    QString password;
    SmtpTls tls = SmtpTls::None;
    QString caInfo; // certificate bundle of trusted authorities; empty: the system's
};

// An SMTP client over libcurl. A session is one easy handle: its first mail makes the
// connection and later mails of the session reuse it; ending the session says QUIT. TLS
// is 1.2 or later with the server's certificate and name checked, and in the STARTTLS
// modes nothing (no password) goes out before the connection is encrypted. Every call
// blocks its caller.
class SmtpClient {
public:
    SmtpClient() = default;
    ~SmtpClient();
    SmtpClient(const SmtpClient&) = delete;
    SmtpClient& operator=(const SmtpClient&) = delete;

    // Starts a session with the server, ending the one before.
    void open(const SmtpServer& server);
    // Ends the session (QUIT when connected).
    void close();
    bool isOpen() const { return m_handle != nullptr; }

    // Sends one mail: RCPT for every To and Cc address, a text or HTML part in UTF-8 and
    // the file (base64) when attachmentPath names one. Raises SmtpError with the library's
    // error text on any failure, and before anything goes out for an address that holds a
    // control character (MailHeaders::addressFault).
    void send(const MailMessage& message);

    // The URL a session connects to ("smtps://host:465").
    static QString urlOf(const SmtpServer& server);

private:
    CURL* m_handle = nullptr;
    SmtpServer m_server;
};

} // namespace velmora
