#pragma once

#include "platform/soap/RemotableTypeRegistry.h"

#include <unordered_map>
#include <vector>

namespace velmora::soap {

class ClassInfo;

// The wire names of classes' members and the registrations of types, each looked up once
// for the objects of one message instead of once per object.
class NamingCache {
public:
    explicit NamingCache(const RemotableTypeRegistry& types) : m_types(types) {}

    const MemberNaming& member(const ClassInfo& cls, int slot);
    const std::optional<TypeRegistration>& entry(const TypeInfo& type);

private:
    const RemotableTypeRegistry& m_types;
    std::unordered_map<const ClassInfo*, std::vector<MemberNaming>> m_members;
    std::unordered_map<const TypeInfo*, std::optional<TypeRegistration>> m_entries;
};

} // namespace velmora::soap
