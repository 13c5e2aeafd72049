#include "platform/soap/InterfaceInfo.h"

namespace velmora::soap {

namespace {
// A fixed name space for the name-based identifiers of service interfaces.
const QUuid InterfaceIdSpace(QStringLiteral("{6b1f4c52-0e1d-4c9a-9f3e-5a7d2b8c4e10}"));
} // namespace

InterfaceInfo::InterfaceInfo(QString name, std::vector<OperationInfo> operations)
    : m_name(std::move(name)), m_guid(QUuid::createUuidV5(InterfaceIdSpace, m_name)), m_operations(std::move(operations))
{
}

const OperationInfo* InterfaceInfo::operation(const QString& name) const
{
    for (const OperationInfo& op : m_operations)
        if (op.name == name)
            return &op;
    return nullptr;
}

} // namespace velmora::soap
