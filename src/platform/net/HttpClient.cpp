/*
 * Sends single HTTP requests through one libcurl handle and returns the answer or raises NetError.
 * The public request methods differ in method and body and meet in perform(), which resets the
 * options, sets them anew and runs the transfer. Meanwhile onHeader() and onBody() fill the
 * response through a Received on perform()'s stack. perform() then checks size limit, transfer and
 * status in that order, so a caller gets a response only for a status below 300.
 */
#include "platform/net/HttpClient.h"

#include "platform/net/NetError.h"

namespace velmora {

namespace {

// What the two callbacks share during one transfer. It points to perform()'s response, so both
// must outlive the transfer.
struct Received {
    HttpResponse* response;
    QByteArray statusLine;
    qint64 maximumBodyBytes = 0;
    bool tooLarge = false;
};

size_t onBody(char* data, size_t size, size_t count, void* userData)
{
    auto* received = static_cast<Received*>(userData);
    const qint64 bytes = qint64(size * count);
    // Tested before appending, so body does not grow past the limit. With a limit of 100 and 90
    // bytes held, 10 more are taken and 11 end the transfer.
    if (received->response->body.size() + bytes > received->maximumBodyBytes) {
        received->tooLarge = true;
        return 0; // ends the transfer
    }
    received->response->body.append(data, qsizetype(bytes));
    return size * count;
}

size_t onHeader(char* data, size_t size, size_t count, void* userData)
{
    auto* received = static_cast<Received*>(userData);
    const QByteArray line = QByteArray(data, qsizetype(size * count)).trimmed();
    // libcurl calls this once per header line, status lines included. The blank line that closes
    // the headers has no colon and falls through.
    if (line.startsWith("HTTP/")) {
        // A new answer (after a 100 Continue, say) starts its headers afresh.
        received->statusLine = line;
        received->response->headers.clear();
    } else if (const qsizetype colon = line.indexOf(':'); colon > 0) {
        // Split at the first colon, so a value such as a URL keeps its own. Repeated headers are
        // kept as separate entries in the order they came.
        received->response->headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }
    return size * count;
}

} // namespace

HttpResponse HttpClient::get(const QString& url, const HttpHeaders& requestHeaders)
{
    return perform("GET", url, nullptr, requestHeaders);
}

HttpResponse HttpClient::post(const QString& url, const QByteArray& body, const QByteArray& contentType,
                              const HttpHeaders& requestHeaders)
{
    // Works on a copy, so the caller's list stays unchanged.
    HttpHeaders headers = requestHeaders;
    headers.prepend({"Content-Type", contentType});
    return perform("POST", url, &body, headers);
}

HttpResponse HttpClient::getWithBody(const QString& url, const QByteArray& body, const QByteArray& contentType,
                                     const HttpHeaders& requestHeaders)
{
    HttpHeaders headers = requestHeaders;
    headers.prepend({"Content-Type", contentType});
    return perform("GET", url, &body, headers);
}

QByteArray HttpClient::formUrlEncoded(const QList<QPair<QString, QString>>& fields)
{
    const auto encode = [](const QString& text) {
        // The blank is left out of the encoding and then turned into "+". A real plus is already
        // "%2B" by then, so the two stay distinct: "a b+c" becomes "a+b%2Bc".
        return text.toUtf8().toPercentEncoding(" ").replace(' ', '+');
    };
    QByteArray body;
    for (const auto& [name, value] : fields) {
        // Even a field with empty name and value adds "=", so body is empty here only before the
        // first field.
        if (!body.isEmpty())
            body += '&';
        body += encode(name) + '=' + encode(value);
    }
    return body;
}

HttpResponse HttpClient::perform(const char* method, const QString& url, const QByteArray* body,
                                 const HttpHeaders& requestHeaders)
{
    HttpResponse response;
    Received received{&response, {}, m_maximumBodyBytes};
    // Removes the body, method and header list of the previous request; their pointers are no
    // longer valid. Connections and cookies stay.
    m_curl.resetOptions();
    const QByteArray urlBytes = url.toUtf8();
    m_curl.set(CURLOPT_URL, urlBytes.constData());
    m_curl.set(CURLOPT_PROTOCOLS_STR, "http,https");
    // Null means no body; an empty array still counts as one and is sent with length 0.
    if (body) {
        // The explicit size lets the body contain zero bytes, where libcurl would otherwise
        // measure it as a C string. The bytes are not copied, so body must stay unchanged until
        // the transfer ends.
        m_curl.set(CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body->size()));
        m_curl.set(CURLOPT_POSTFIELDS, body->constData());
        // Without it libcurl would say "POST" for any request with a body.
        if (qstrcmp(method, "POST") != 0)
            m_curl.set(CURLOPT_CUSTOMREQUEST, method);
    } else {
        m_curl.set(CURLOPT_HTTPGET, 1L);
    }
    m_curl.set(CURLOPT_SSL_VERIFYPEER, 1L);
    m_curl.set(CURLOPT_SSL_VERIFYHOST, 2L);
    m_curl.set(CURLOPT_CONNECTTIMEOUT_MS, long(m_connectTimeoutMs));
    m_curl.set(CURLOPT_TIMEOUT_MS, long(m_timeoutMs));
    // An empty cookie file switches the in-memory cookie store on; the store outlives resets.
    m_curl.set(CURLOPT_COOKIEFILE, "");
    // libcurl does not copy the list, so it is declared here to outlive perform().
    CurlStringList headers;
    for (const auto& [name, value] : requestHeaders)
        headers.append(name + ": " + value);
    // No "Expect: 100-continue" wait before a body.
    if (body)
        headers.append("Expect:");
    m_curl.set(CURLOPT_HTTPHEADER, headers.get());
    m_curl.set(CURLOPT_WRITEFUNCTION, &onBody);
    m_curl.set(CURLOPT_WRITEDATA, static_cast<void*>(&received));
    m_curl.set(CURLOPT_HEADERFUNCTION, &onHeader);
    m_curl.set(CURLOPT_HEADERDATA, static_cast<void*>(&received));

    const CURLcode code = m_curl.perform();
    // Comes before the check of code: onBody() stopped the transfer, so libcurl would report just
    // a write error and not the reason.
    if (received.tooLarge) {
        response.body.clear();
        throw NetError(QStringLiteral("Sunucunun yanıtı çok büyük (en çok %1 bayt alınır)").arg(m_maximumBodyBytes), code,
                       0);
    }
    if (code != CURLE_OK)
        throw NetError(m_curl.errorText(code), code, 0);
    curl_easy_getinfo(m_curl.get(), CURLINFO_RESPONSE_CODE, &response.status);
    // libcurl counts an error status as a successful transfer, so it is checked here. The server's
    // status line, such as "HTTP/1.1 404 Not Found", becomes the message, and the body is dropped.
    if (response.status >= 400)
        throw NetError(QString::fromUtf8(received.statusLine), CURLE_HTTP_RETURNED_ERROR, int(response.status));
    // Redirects are not followed: the body of a 3xx is no answer to the request.
    if (response.status >= 300) {
        QByteArray location;
        // Header names are compared without regard to case. The target is only quoted in the
        // message; if there are several, the last one is used.
        for (const auto& [name, value] : response.headers)
            if (name.compare("Location", Qt::CaseInsensitive) == 0)
                location = value;
        throw NetError(QStringLiteral("Sunucu isteği başka bir adrese yönlendirdi: %1%2")
                           .arg(QString::fromUtf8(received.statusLine),
                                location.isEmpty() ? QString() : QStringLiteral(" (") + QString::fromUtf8(location)
                                        + QLatin1Char(')')),
                       CURLE_HTTP_RETURNED_ERROR, int(response.status));
    }
    return response;
}

} // namespace velmora
