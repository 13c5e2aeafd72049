#pragma once

#include "platform/soap/RemotableException.h"

#include "platform/Errors.h"

#include <memory>

namespace velmora::soap {

// Raised when a reply is a SOAP fault: carries the fault as an object of its registered
// class (a RemotableException when the detail names none). The message is the fault text.
class SoapFault : public AppError {
public:
    explicit SoapFault(std::shared_ptr<RemotableException> fault)
        : AppError(fault->faultString), m_fault(std::move(fault))
    {
    }
    const RemotableException& fault() const { return *m_fault; }
    std::shared_ptr<RemotableException> faultObject() const { return m_fault; }

private:
    std::shared_ptr<RemotableException> m_fault;
};

} // namespace velmora::soap
