#pragma once

#include "platform/soap/TypeInfo.h"

#include <QUuid>
#include <vector>

namespace velmora::soap {

struct ParameterInfo {
    QString name;
    TypeRef typeRef = nullptr;
    const TypeInfo& type() const { return typeRef(); }
};

struct OperationInfo {
    QString name;
    std::vector<ParameterInfo> parameters; // every one a constant input
    TypeRef resultRef = nullptr;           // nullptr: no result
    const TypeInfo* result() const { return resultRef ? &resultRef() : nullptr; }
};

// The type information of a service interface: its operations in declaration order and an
// identifier derived from its name, so that it is the same in every run.
class InterfaceInfo {
public:
    InterfaceInfo(QString name, std::vector<OperationInfo> operations);
    InterfaceInfo(const InterfaceInfo&) = delete;
    InterfaceInfo& operator=(const InterfaceInfo&) = delete;

    const QString& name() const { return m_name; }
    const QUuid& guid() const { return m_guid; }
    const std::vector<OperationInfo>& operations() const { return m_operations; }
    const OperationInfo* operation(const QString& name) const;

private:
    QString m_name;
    QUuid m_guid;
    std::vector<OperationInfo> m_operations;
};

} // namespace velmora::soap
