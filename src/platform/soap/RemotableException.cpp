/*
 * Describes the exception class once, on first call, with a factory lambda that creates instances
 * on the heap.
 */
#include "platform/soap/RemotableException.h"

namespace velmora::soap {

const ClassInfo& RemotableException::staticClassInfo()
{
    static const ClassInfo info(QStringLiteral("ERemotableException"), nullptr, {},
                                [] { return static_cast<Remotable*>(new RemotableException); });
    return info;
}

} // namespace velmora::soap
