#pragma once

#include "platform/soap/RemotableException.h"

#include "platform/Errors.h"

#include <memory>

namespace velmora::soap {

// Raised when a reply is a SOAP fault: carries the fault as an object of its registered
// class (a RemotableException when the detail names none). The message is the fault text;
// a fault without one is told by its code, so it never shows as an empty message.
class SoapFault : public AppError {
public:
    explicit SoapFault(std::shared_ptr<RemotableException> fault)
        : AppError(messageOf(*fault)), m_fault(std::move(fault))
    {
    }
    const RemotableException& fault() const { return *m_fault; }
    std::shared_ptr<RemotableException> faultObject() const { return m_fault; }

private:
    static QString messageOf(const RemotableException& fault)
    {
        if (!fault.faultString.trimmed().isEmpty())
            return fault.faultString;
        if (!fault.faultCode.trimmed().isEmpty())
            return QStringLiteral("SOAP hatası: ") + fault.faultCode;
        return QStringLiteral("SOAP hatası");
    }

    std::shared_ptr<RemotableException> m_fault;
};

} // namespace velmora::soap
