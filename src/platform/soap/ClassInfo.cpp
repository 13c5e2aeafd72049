/*
 * Describes a class by linking to its base and numbering the members across the whole chain. Each
 * class stores just its own members and the slot where they begin, and a lookup by slot walks up
 * to the class that holds it.
 */
#include "platform/soap/ClassInfo.h"

#include "platform/soap/Remotable.h"

#include <stdexcept>

namespace velmora::soap {

// The parent must be built first and outlive this object. Its member count sets where the own
// slots begin: after a base with 3 members, two own members get slots 3 and 4.
ClassInfo::ClassInfo(QString name, const ClassInfo* parent, std::vector<MemberInfo> members, Factory create,
                     int defaultOptions, QString xsdName)
    : m_parent(parent),
      m_members(std::move(members)),
      m_create(create),
      m_defaultOptions(defaultOptions | (parent ? parent->defaultOptions() : 0)),
      m_firstSlot(parent ? parent->memberCount() : 0)
{
    m_type.name = std::move(name);
    m_type.kind = TypeKind::Class;
    m_type.classInfo = this;
    m_type.xsdName = std::move(xsdName);
}

const MemberInfo& ClassInfo::member(int slot) const
{
    return declaringClass(slot).m_members[static_cast<size_t>(slot - declaringClass(slot).m_firstSlot)];
}

const ClassInfo& ClassInfo::declaringClass(int slot) const
{
    if (slot < 0 || slot >= memberCount())
        throw std::out_of_range("member slot out of range");
    const ClassInfo* c = this;
    // A root class starts at slot 0, so the range check above guarantees that this walk ends.
    while (slot < c->m_firstSlot)
        c = c->m_parent;
    return *c;
}

int ClassInfo::slotOf(const QString& name) const
{
    // Base slots come first, so a name declared in both base and derived class gives the base's
    // slot.
    for (int slot = 0; slot < memberCount(); ++slot)
        if (member(slot).name == name)
            return slot;
    return -1;
}

bool ClassInfo::inheritsFrom(const ClassInfo& other) const
{
    for (const ClassInfo* c = this; c; c = c->m_parent)
        if (c == &other)
            return true;
    return false;
}

std::unique_ptr<Remotable> ClassInfo::create() const
{
    if (!m_create)
        throw std::logic_error("class without a factory: " + name().toStdString());
    return std::unique_ptr<Remotable>(m_create());
}

} // namespace velmora::soap
