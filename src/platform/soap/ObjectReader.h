#pragma once

#include "platform/soap/NamingCache.h"
#include "platform/soap/TypeInfo.h"

#include <QVariant>
#include <memory>

namespace velmora::soap {

class ClassInfo;
class Registries;
class Remotable;
class XmlElement;

// Reads objects and values from parsed elements by their type information. Elements are
// matched by local name (external name where one is registered); unknown elements and
// attributes and the repeats of a single member are skipped; an array is read from repeated
// elements or from one wrapping element. A failure raises ConversionError and leaves no
// half-filled object behind.
class ObjectReader {
public:
    explicit ObjectReader(const Registries& registries, QString envelopeNamespace = QString());

    const Registries& registries() const { return m_registries; }
    const QString& envelopeNamespace() const { return m_envelopeNamespace; }

    // Null for an element marked nil.
    std::unique_ptr<Remotable> readObject(const XmlElement& element, const ClassInfo& cls);
    void readMembers(const XmlElement& element, Remotable& target);
    QVariant readScalar(const XmlElement& element, const TypeInfo& type);
    // The items of an array from elements.
    QVariant readScalarItems(const std::vector<const XmlElement*>& items, const TypeInfo& itemType);
    std::vector<std::unique_ptr<Remotable>> readObjectItems(const std::vector<const XmlElement*>& items,
                                                            const ClassInfo& itemClass);

private:
    void readArrayMember(const XmlElement& element, Remotable& target, int slot, const QString& name,
                         const QString& arrayItemName);

    const Registries& m_registries;
    QString m_envelopeNamespace;
    NamingCache m_names;
};

} // namespace velmora::soap
