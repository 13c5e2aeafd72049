#pragma once

#include "platform/Errors.h"

namespace velmora {

// A failed network request. The message is the server's reply line when the server refused,
// else the reason the transport gave (or the local file's error).
class NetError : public AppError {
public:
    NetError(QString message, int curlCode, int replyCode)
        : AppError(std::move(message)), m_curlCode(curlCode), m_replyCode(replyCode)
    {
    }
    int curlCode() const noexcept { return m_curlCode; }
    // The FTP reply code or HTTP status that refused the request; 0 when none did.
    int replyCode() const noexcept { return m_replyCode; }

private:
    int m_curlCode;
    int m_replyCode;
};

} // namespace velmora
