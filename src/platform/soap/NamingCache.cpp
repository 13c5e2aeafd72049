/*
 * Fills two maps on demand from the type registry, keyed by address, so that a registration made
 * after the first lookup is not seen here.
 */
#include "platform/soap/NamingCache.h"

#include "platform/soap/ClassInfo.h"

namespace velmora::soap {

const MemberNaming& NamingCache::member(const ClassInfo& cls, int slot)
{
    // Inherited slots are looked up under the class that declares them. References into the map
    // stay valid while further classes are added.
    auto found = m_members.find(&cls);
    if (found == m_members.end()) {
        std::vector<MemberNaming> namings;
        namings.reserve(static_cast<size_t>(cls.memberCount()));
        for (int s = 0; s < cls.memberCount(); ++s)
            namings.push_back(m_types.memberNaming(cls.declaringClass(s).type(), cls.member(s).name));
        found = m_members.emplace(&cls, std::move(namings)).first;
    }
    return found->second.at(static_cast<size_t>(slot));
}

const std::optional<TypeRegistration>& NamingCache::entry(const TypeInfo& type)
{
    auto found = m_entries.find(&type);
    if (found == m_entries.end())
        found = m_entries.emplace(&type, m_types.entryFor(type)).first;
    return found->second;
}

} // namespace velmora::soap
