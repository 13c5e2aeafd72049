#pragma once

#include "platform/net/CurlHandle.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace velmora {

using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;

struct HttpResponse {
    long status = 0;
    HttpHeaders headers;
    QByteArray body;
};

// An HTTP(S) client over one libcurl handle: connections and cookies are kept between
// requests, certificates and host names are verified, redirects are not followed. A request
// that cannot connect, is not answered within the time-out, is answered with an error or a
// redirect status, is cut short or is answered with a body past the size limit raises NetError.
class HttpClient {
public:
    static constexpr int DefaultTimeoutMs = 15000;
    // Far more than any answer the program asks for; a server that sends more is not heard
    // out to the end of the memory.
    static constexpr qint64 DefaultMaximumBodyBytes = 64 * 1024 * 1024;

    void setConnectTimeoutMs(int ms) { m_connectTimeoutMs = ms; }
    // The whole request, from connecting to the last byte of the answer.
    void setTimeoutMs(int ms) { m_timeoutMs = ms; }
    void setMaximumBodyBytes(qint64 bytes) { m_maximumBodyBytes = bytes; }

    HttpResponse get(const QString& url, const HttpHeaders& requestHeaders = {});
    // body goes as it is, under the Content-Type of contentType.
    HttpResponse post(const QString& url, const QByteArray& body, const QByteArray& contentType,
                      const HttpHeaders& requestHeaders = {});
    // A GET that carries a body, as some gateways read their request from it.
    HttpResponse getWithBody(const QString& url, const QByteArray& body, const QByteArray& contentType,
                             const HttpHeaders& requestHeaders = {});

    // Fields as an HTML form sends them: "name=value" joined by "&", each name and value
    // percent-encoded as UTF-8 (a blank as "+").
    static QByteArray formUrlEncoded(const QList<QPair<QString, QString>>& fields);

private:
    HttpResponse perform(const char* method, const QString& url, const QByteArray* body,
                         const HttpHeaders& requestHeaders);

    CurlHandle m_curl;
    int m_connectTimeoutMs = DefaultTimeoutMs;
    int m_timeoutMs = DefaultTimeoutMs;
    qint64 m_maximumBodyBytes = DefaultMaximumBodyBytes;
};

} // namespace velmora
