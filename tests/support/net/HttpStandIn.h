#pragma once

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QString>
#include <QThread>
#include <QWaitCondition>

namespace velmora::test {

// An HTTP server on 127.0.0.1 and a free port, on a thread of its own (the clients under test
// block the thread that calls them). Every request is recorded and answered with the answer
// set last; a silent stand-in reads requests and never answers. With TLS it presents a
// self-signed certificate for 127.0.0.1 (tests/data/net), which no system trusts.
class HttpStandIn {
public:
    struct Request {
        QByteArray method;
        QByteArray target; // path and query as sent
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body; // as many bytes as Content-Length announced
        QByteArray header(const QByteArray& name) const;
    };

    enum class Security { Plain, Tls };
    explicit HttpStandIn(Security security = Security::Plain);
    ~HttpStandIn();
    HttpStandIn(const HttpStandIn&) = delete;
    HttpStandIn& operator=(const HttpStandIn&) = delete;

    quint16 port() const { return m_port; }
    // "http://127.0.0.1:<port>" ("https://" with TLS)
    QString baseUrl() const;

    // extraHeaders: whole header lines ("Set-Cookie: a=1").
    void answer(int status, const QByteArray& body,
                const QByteArray& contentType = "application/json; charset=UTF-8",
                const QList<QByteArray>& extraHeaders = {});
    void answerNothing();
    // The answers of the next requests, one each in order, before the answer set last serves
    // again; a status of 0 leaves that request unanswered.
    void answerNext(int status, const QByteArray& body, const QByteArray& contentType = "text/plain; charset=UTF-8");
    // Every answer waits this long before it is sent.
    void setDelayMs(int ms);
    // Announces the whole body but sends only its first sentBytes, then closes.
    void answerCut(int status, const QByteArray& body, qsizetype sentBytes);

    QList<Request> requests() const;

private:
    class Worker;
    friend class Worker;

    mutable QMutex m_mutex;
    QWaitCondition m_ready;
    QList<Request> m_requests;
    int m_status = 200;
    QByteArray m_body;
    QByteArray m_contentType;
    QList<QByteArray> m_extraHeaders;
    bool m_silent = false;
    struct Queued {
        int status;
        QByteArray body;
        QByteArray contentType;
    };
    QList<Queued> m_next;
    int m_delayMs = 0;
    qsizetype m_cutAt = -1;
    quint16 m_port = 0;
    bool m_started = false;
    bool m_listening = false;
    Security m_security;
    QThread* m_thread = nullptr;
};

} // namespace velmora::test
