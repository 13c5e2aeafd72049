#pragma once

#include "platform/soap/ClassInfo.h"

#include <QVariant>
#include <memory>
#include <vector>

namespace velmora::soap {

class ObjectReader;
class XmlElement;

// Base of every remotable object: a value store with one slot per member of its class
// (bases first). Optional members carry a presence flag that their setters set, whatever the
// value. Object members and the items of object arrays belong to the holder (unless the
// member is declared not owned): the destructor frees the items of each object array in
// member order, then each object member in member order. A setter hands back the object it
// replaces, which then belongs to the caller.
class Remotable {
public:
    explicit Remotable(const ClassInfo& info);
    virtual ~Remotable();
    Remotable(const Remotable&) = delete;
    Remotable& operator=(const Remotable&) = delete;

    const ClassInfo& classInfo() const { return *m_class; }
    int serializationOptions() const { return m_options; }
    void setSerializationOptions(int options) { m_options = options; }

    // Scalars: strings, numbers, Boolean, bytes (QByteArray), enumeration ordinals (int),
    // arrays of scalars (QVariantList; QStringList for strings). A member never set reads as
    // its type's empty value.
    QVariant value(int slot) const;
    void setValue(int slot, QVariant value);

    // Object members.
    Remotable* object(int slot) const { return m_slots[checked(slot)].object; }
    std::unique_ptr<Remotable> setObject(int slot, std::unique_ptr<Remotable> object);
    // A member declared not owned: the holder never frees it.
    Remotable* setBorrowedObject(int slot, Remotable* object);

    // Array members of objects.
    int itemCount(int slot) const { return static_cast<int>(m_slots[checked(slot)].items.size()); }
    Remotable* item(int slot, int index) const;
    std::vector<std::unique_ptr<Remotable>> setItems(int slot, std::vector<std::unique_ptr<Remotable>> items);
    void appendItem(int slot, std::unique_ptr<Remotable> item);

    // The stored function: the presence flag of a member that has one, true for any other.
    bool isStored(int slot) const;
    bool isPresent(int slot) const { return m_slots[checked(slot)].present; }
    void setPresent(int slot, bool present) { m_slots[checked(slot)].present = present; }

    // Reads the object from its element: the members by their type information. A class that
    // reads more (or otherwise) replaces it.
    virtual void soapToObject(ObjectReader& reader, const XmlElement& element);

    // Remotable objects alive in the process; tests watch it for leaks and double frees.
    static int liveInstances();

protected:
    template <class T>
    T* objectAs(int slot) const { return static_cast<T*>(object(slot)); }
    template <class T>
    std::unique_ptr<T> replaceObject(int slot, std::unique_ptr<T> object)
    {
        return std::unique_ptr<T>(static_cast<T*>(setObject(slot, std::move(object)).release()));
    }
    // A template, so that the item class needs to be complete only where it is used.
    template <class T>
    void appendItemAs(int slot, std::unique_ptr<T> item)
    {
        appendItem(slot, std::unique_ptr<Remotable>(std::move(item)));
    }
    template <class T>
    T* itemAs(int slot, int index) const { return static_cast<T*>(item(slot, index)); }

private:
    struct Slot {
        QVariant value;
        Remotable* object = nullptr;
        std::vector<Remotable*> items;
        bool present = false;
    };

    int checked(int slot) const;
    void checkClass(int slot, const Remotable* object) const;
    void touch(int slot);

    const ClassInfo* m_class;
    int m_options;
    std::vector<Slot> m_slots;
};

// The empty value of a scalar type.
QVariant emptyValue(const TypeInfo& type);

} // namespace velmora::soap
