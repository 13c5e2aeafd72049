/*
 * Stores the member values of an object in slots indexed like the members of its ClassInfo, and
 * decides who frees the objects held there. Setters check the slot number, and for objects the
 * class too, before they change a slot; then they mark it present. Owned objects come in as
 * unique_ptr, rest in the slot as raw pointers and leave either through a setter's return value or
 * in the destructor. Reading from XML is handed to the ObjectReader, which gets this object to
 * fill.
 */
#include "platform/soap/Remotable.h"

#include "platform/soap/ObjectReader.h"

#include <atomic>
#include <stdexcept>

namespace velmora::soap {

namespace {
std::atomic<int> liveCount{0};
} // namespace

QVariant emptyValue(const TypeInfo& type)
{
    switch (type.kind) {
    case TypeKind::String:
        return QString();
    case TypeKind::Integer:
    case TypeKind::Enumeration:
        return 0;
    case TypeKind::Int64:
        return qint64(0);
    case TypeKind::Byte:
        return QVariant::fromValue<quint8>(0);
    case TypeKind::Boolean:
        return false;
    case TypeKind::Double:
        return 0.0;
    case TypeKind::Bytes:
        return QByteArray();
    case TypeKind::Array:
        // A string array must start as a QStringList, other arrays as a QVariantList, so that an
        // unset member reads with the same variant type as a set one.
        return type.itemType().kind == TypeKind::String ? QVariant(QStringList()) : QVariant(QVariantList());
    case TypeKind::Class:
        break;
    }
    return {};
}

Remotable::Remotable(const ClassInfo& info)
    : m_class(&info), m_options(info.defaultOptions()), m_slots(static_cast<size_t>(info.memberCount()))
{
    ++liveCount;
}

// Works in two passes, because items of object arrays must go before the single object members.
// The ClassInfo is still read here, so it has to outlive its objects.
Remotable::~Remotable()
{
    const int count = m_class->memberCount();
    for (int slot = 0; slot < count; ++slot) {
        const MemberInfo& m = m_class->member(slot);
        if (!m.type().isObjectArray() || !m.owned)
            continue;
        for (Remotable*& item : m_slots[static_cast<size_t>(slot)].items) {
            // Deleting a null item is harmless, so arrays may hold null entries.
            delete item;
            item = nullptr;
        }
        m_slots[static_cast<size_t>(slot)].items.clear();
    }
    for (int slot = 0; slot < count; ++slot) {
        Slot& s = m_slots[static_cast<size_t>(slot)];
        if (s.object && m_class->member(slot).owned)
            delete s.object;
        // A borrowed object is only forgotten here; its owner frees it.
        s.object = nullptr;
    }
    --liveCount;
}

void Remotable::soapToObject(ObjectReader& reader, const XmlElement& element)
{
    reader.readMembers(element, *this);
}

int Remotable::liveInstances()
{
    return liveCount.load();
}

int Remotable::checked(int slot) const
{
    if (slot < 0 || slot >= static_cast<int>(m_slots.size()))
        throw std::out_of_range("member slot out of range");
    return slot;
}

void Remotable::checkClass(int slot, const Remotable* object) const
{
    const TypeInfo& t = m_class->member(slot).type();
    // For an array the check applies to the item type, so one function serves single objects and
    // array items. A null object passes, which lets a setter clear a member.
    const TypeInfo& expected = t.kind == TypeKind::Array ? t.itemType() : t;
    if (!expected.isObject())
        throw std::logic_error("member holds no objects: " + m_class->member(slot).name.toStdString());
    if (object && !object->classInfo().inheritsFrom(*expected.classInfo))
        throw std::logic_error("object of the wrong class for member " + m_class->member(slot).name.toStdString());
}

void Remotable::touch(int slot)
{
    m_slots[static_cast<size_t>(slot)].present = true;
}

QVariant Remotable::value(int slot) const
{
    const Slot& s = m_slots[checked(slot)];
    // An invalid variant means never set. Reading does not store the empty value or mark the
    // member present.
    return s.value.isValid() ? s.value : emptyValue(m_class->member(slot).type());
}

void Remotable::setValue(int slot, QVariant value)
{
    m_slots[checked(slot)].value = std::move(value);
    touch(slot);
}

std::unique_ptr<Remotable> Remotable::setObject(int slot, std::unique_ptr<Remotable> object)
{
    checkClass(checked(slot), object.get());
    if (!m_class->member(slot).owned)
        throw std::logic_error("member is not owned: " + m_class->member(slot).name.toStdString());
    Slot& s = m_slots[static_cast<size_t>(slot)];
    // Takes the old pointer back into a unique_ptr before the slot is overwritten, so it has an
    // owner throughout: the caller, or the temporary if the result is ignored.
    std::unique_ptr<Remotable> previous(s.object);
    s.object = object.release();
    touch(slot);
    return previous;
}

Remotable* Remotable::setBorrowedObject(int slot, Remotable* object)
{
    checkClass(checked(slot), object);
    if (m_class->member(slot).owned)
        throw std::logic_error("member is owned: " + m_class->member(slot).name.toStdString());
    Slot& s = m_slots[static_cast<size_t>(slot)];
    Remotable* previous = s.object;
    s.object = object;
    touch(slot);
    return previous;
}

Remotable* Remotable::item(int slot, int index) const
{
    const Slot& s = m_slots[checked(slot)];
    if (index < 0 || index >= static_cast<int>(s.items.size()))
        throw std::out_of_range("array index out of range");
    return s.items[static_cast<size_t>(index)];
}

std::vector<std::unique_ptr<Remotable>> Remotable::setItems(int slot, std::vector<std::unique_ptr<Remotable>> items)
{
    checked(slot);
    // Every item is checked before the slot changes, so a wrong class throws with the old items
    // still in place and the new ones still owned by the argument.
    for (const auto& item : items)
        checkClass(slot, item.get());
    Slot& s = m_slots[static_cast<size_t>(slot)];
    std::vector<std::unique_ptr<Remotable>> previous;
    previous.reserve(s.items.size());
    // The old pointers move into previous first; clear() then drops only raw pointers and deletes
    // nothing.
    for (Remotable* old : s.items)
        previous.emplace_back(old);
    s.items.clear();
    for (auto& item : items)
        s.items.push_back(item.release());
    touch(slot);
    return previous;
}

void Remotable::appendItem(int slot, std::unique_ptr<Remotable> item)
{
    checkClass(checked(slot), item.get());
    m_slots[static_cast<size_t>(slot)].items.push_back(item.release());
    touch(slot);
}

bool Remotable::isStored(int slot) const
{
    // Without a presence flag the answer is true even if nothing was set. With one, it is false
    // until a setter or setPresent turns it on.
    return !m_class->member(checked(slot)).hasPresenceFlag() || m_slots[static_cast<size_t>(slot)].present;
}

} // namespace velmora::soap
