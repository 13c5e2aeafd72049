#pragma once

#include "platform/soap/Remotable.h"

namespace velmora::soap {

// A fault of a service as an object: the fault's code, text and actor, and the members of
// the registered fault class that the fault's detail carries. SoapFault raises it.
class RemotableException : public Remotable {
public:
    RemotableException() : Remotable(staticClassInfo()) {}

    QString faultCode;
    QString faultString;
    QString faultActor;
    QString faultDetail; // the detail's content as XML text

    static const ClassInfo& staticClassInfo();

protected:
    explicit RemotableException(const ClassInfo& info) : Remotable(info) {}
};

} // namespace velmora::soap
