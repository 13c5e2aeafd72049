#pragma once

#include <QByteArray>
#include <QString>
#include <curl/curl.h>

namespace velmora {

// One libcurl easy handle with a connection cache of its own that lives as long as the
// handle, so requests made through it reuse the open connection. Options are set through
// set(), which raises on a refused option; perform() keeps curl's own error text for
// errorText().
class CurlHandle {
public:
    CurlHandle();
    ~CurlHandle();
    CurlHandle(const CurlHandle&) = delete;
    CurlHandle& operator=(const CurlHandle&) = delete;

    CURL* get() const { return m_curl; }

    template <class T>
    void set(CURLoption option, T value)
    {
        check(curl_easy_setopt(m_curl, option, value), option);
    }

    // Clears every option (the connection cache stays) and re-installs the error buffer.
    void resetOptions();
    CURLcode perform();
    // The detailed text of the last failure, else curl's text for code.
    QString errorText(CURLcode code) const;

    // Closes the handle with its connections and opens a fresh one.
    void recreate();

private:
    void check(CURLcode code, CURLoption option) const;
    void open();

    CURL* m_curl = nullptr;
    // Holds the connections between requests.
    CURLM* m_multi = nullptr;
    char m_error[CURL_ERROR_SIZE] = {};
};

// A curl string list that frees itself.
class CurlStringList {
public:
    CurlStringList() = default;
    ~CurlStringList() { curl_slist_free_all(m_list); }
    CurlStringList(const CurlStringList&) = delete;
    CurlStringList& operator=(const CurlStringList&) = delete;

    void append(const QByteArray& line);
    curl_slist* get() const { return m_list; }

private:
    curl_slist* m_list = nullptr;
};

} // namespace velmora
