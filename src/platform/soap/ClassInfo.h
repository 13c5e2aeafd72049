#pragma once

#include "platform/soap/TypeInfo.h"

#include <memory>
#include <vector>

namespace velmora::soap {

class Remotable;

// Serialization options of a class or an array type.
enum SerializationOption : int {
    xoInlineArrays = 4, // array members: items repeat inside the parent, no wrapping element
    xoLiteralParam = 8, // the object is the message's body element itself
};

// The type information of a remotable class: its base, its own members in declaration
// order and how to create an instance. Members of the bases come first in the slot order.
// Built once per class and never moved (its TypeInfo points back to it).
class ClassInfo {
public:
    using Factory = Remotable* (*)();

    ClassInfo(QString name, const ClassInfo* parent, std::vector<MemberInfo> members, Factory create,
              int defaultOptions = 0, QString xsdName = QString());
    ClassInfo(const ClassInfo&) = delete;
    ClassInfo& operator=(const ClassInfo&) = delete;

    const QString& name() const { return m_type.name; }
    const ClassInfo* parent() const { return m_parent; }
    const TypeInfo& type() const { return m_type; }
    const std::vector<MemberInfo>& ownMembers() const { return m_members; }
    // Options the constructor of the class sets on each new object; a derived class inherits
    // its base's constructor, and so its options.
    int defaultOptions() const { return m_defaultOptions; }

    int firstSlot() const { return m_firstSlot; }
    int memberCount() const { return m_firstSlot + static_cast<int>(m_members.size()); }
    const MemberInfo& member(int slot) const;
    // The class whose declaration holds the member of that slot.
    const ClassInfo& declaringClass(int slot) const;
    int slotOf(const QString& name) const; // -1 when there is no such member

    bool inheritsFrom(const ClassInfo& other) const;
    std::unique_ptr<Remotable> create() const;

private:
    TypeInfo m_type;
    const ClassInfo* m_parent;
    std::vector<MemberInfo> m_members;
    Factory m_create;
    int m_defaultOptions;
    int m_firstSlot;
};

// The type of a class with a static staticClassInfo(), as a TypeRef: &classType<Line>.
template <class T>
const TypeInfo& classType()
{
    return T::staticClassInfo().type();
}

} // namespace velmora::soap
