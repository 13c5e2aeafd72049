#pragma once

#include "platform/soap/TypeInfo.h"

#include <QHash>
#include <QMutex>
#include <QPair>
#include <optional>
#include <vector>

namespace velmora::soap {

class ClassInfo;
class RegistrationLog;

struct TypeRegistration {
    const TypeInfo* type = nullptr;
    QString uri;
    QString name;
    QString extName;
    bool isScalar = false;

    QString wireName() const { return extName.isEmpty() ? name : extName; }
};

// How a member is named on the wire, from its external property name: the XML name, the
// namespace an attribute text gives, and the element name of a wrapped array's items.
struct MemberNaming {
    QString name;
    QString ns;
    QString arrayItemName;
};

// The XML types: classes, arrays, enumerations and aliases with their namespaces and wire
// names, external member names and serialization options. A type registered again under
// the same name changes nothing; under another name it gets an entry of its own. Lookups
// scan in registration order and hand out copies.
class RemotableTypeRegistry {
public:
    explicit RemotableTypeRegistry(RegistrationLog& log) : m_log(log) {}

    void registerXSClass(const ClassInfo& cls, const QString& uri, const QString& name,
                         const QString& extName = QString(), bool isScalar = false);
    void registerXSInfo(const TypeInfo& info, const QString& uri, const QString& name,
                        const QString& extName = QString());
    void registerExternalPropName(const TypeInfo& info, const QString& internalName, const QString& externalName);
    void registerSerializeOptions(const TypeInfo& info, int options);
    void registerSerializeOptions(const ClassInfo& cls, int options);

    std::optional<TypeRegistration> findByWireName(const QString& uri, const QString& wireName) const;
    std::optional<TypeRegistration> entryFor(const TypeInfo& info) const; // its first entry
    std::vector<TypeRegistration> entries() const;
    int entryCount() const;
    // The external name text registered for a member or an enumeration value; empty if none.
    QString externalPropName(const TypeInfo& owner, const QString& internalName) const;
    MemberNaming memberNaming(const TypeInfo& owner, const QString& memberName) const;
    // The XML value of an enumeration identifier, and back (nothing when it is no value).
    QString enumValueText(const TypeInfo& enumeration, int ordinal) const;
    std::optional<int> enumOrdinal(const TypeInfo& enumeration, const QString& text) const;
    int serializeOptions(const TypeInfo& info) const;

private:
    void add(const TypeInfo& info, const QString& uri, const QString& name, const QString& extName, bool isScalar);

    struct ExternalName {
        const TypeInfo* owner;
        QString internalName;
        QString externalName;
    };

    RegistrationLog& m_log;
    mutable QMutex m_mutex;
    std::vector<TypeRegistration> m_types;
    std::vector<ExternalName> m_externalNames;
    // owner and internal name -> index in m_externalNames (code lists bring hundreds)
    QHash<QPair<const TypeInfo*, QString>, size_t> m_externalIndex;
    std::vector<std::pair<const TypeInfo*, int>> m_options;
};

QString serializeOptionsText(int options);

} // namespace velmora::soap
