#include "platform/net/CurlHandle.h"

#include "platform/Errors.h"

#include <mutex>
#include <new>

namespace velmora {

namespace {

// The longest the transfer loop sleeps without a look at its sockets. libcurl does not always
// wake its loop when it moves on by itself (starting a passive data connection, for one), so
// a long wait would be a stall.
constexpr int MaxWaitMs = 10;

void initialiseCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            throw AppError(QStringLiteral("libcurl could not be initialised"));
    });
}

} // namespace

CurlHandle::CurlHandle()
{
    initialiseCurlOnce();
    open();
}

CurlHandle::~CurlHandle()
{
    curl_multi_cleanup(m_multi);
    curl_easy_cleanup(m_curl);
}

void CurlHandle::open()
{
    m_multi = curl_multi_init();
    m_curl = curl_easy_init();
    if (!m_curl || !m_multi) {
        curl_multi_cleanup(m_multi);
        curl_easy_cleanup(m_curl);
        throw std::bad_alloc();
    }
    m_error[0] = '\0';
    set(CURLOPT_ERRORBUFFER, m_error);
    // No signals: time-outs must not raise SIGALRM in a program with threads.
    set(CURLOPT_NOSIGNAL, 1L);
}

void CurlHandle::recreate()
{
    // Closing the cache ends its connections as their protocols do (QUIT for FTP).
    curl_multi_cleanup(m_multi);
    curl_easy_cleanup(m_curl);
    m_multi = nullptr;
    m_curl = nullptr;
    open();
}

void CurlHandle::resetOptions()
{
    curl_easy_reset(m_curl);
    m_error[0] = '\0';
    set(CURLOPT_ERRORBUFFER, m_error);
    set(CURLOPT_NOSIGNAL, 1L);
}

CURLcode CurlHandle::perform()
{
    m_error[0] = '\0';
    if (curl_multi_add_handle(m_multi, m_curl) != CURLM_OK)
        return CURLE_FAILED_INIT;
    CURLcode result = CURLE_FAILED_INIT;
    int running = 1;
    while (running) {
        if (curl_multi_perform(m_multi, &running) != CURLM_OK)
            break;
        if (!running)
            break;
        long wanted = -1;
        curl_multi_timeout(m_multi, &wanted);
        const int waitMs = wanted < 0 || wanted > MaxWaitMs ? MaxWaitMs : int(wanted);
        if (curl_multi_poll(m_multi, nullptr, 0, waitMs, nullptr) != CURLM_OK)
            break;
    }
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(m_multi, &queued)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == m_curl)
            result = message->data.result;
    }
    curl_multi_remove_handle(m_multi, m_curl);
    return result;
}

QString CurlHandle::errorText(CURLcode code) const
{
    if (m_error[0] != '\0')
        return QString::fromUtf8(m_error);
    return QString::fromUtf8(curl_easy_strerror(code));
}

void CurlHandle::check(CURLcode code, CURLoption option) const
{
    if (code != CURLE_OK)
        throw AppError(QStringLiteral("libcurl refused option %1: %2")
                           .arg(int(option))
                           .arg(QString::fromUtf8(curl_easy_strerror(code))));
}

void CurlStringList::append(const QByteArray& line)
{
    curl_slist* grown = curl_slist_append(m_list, line.constData());
    if (!grown)
        throw std::bad_alloc();
    m_list = grown;
}

} // namespace velmora
