#pragma once

#include "platform/soap/NamingCache.h"
#include "platform/soap/RemotableTypeRegistry.h"
#include "platform/soap/XmlElement.h"

#include <QVariant>

class QXmlStreamWriter;

namespace velmora::soap {

class Registries;
class Remotable;
struct MemberInfo;

// Writes objects and values as elements by their type information and registrations.
// Fixed choices: a member element without IS_REF or IS_UNQL takes the namespace of the
// class that declares it (unless its attribute text names one; in encoded messages it is
// unqualified); a missing object that is
// not optional is written as an empty element, or marked nil when IS_NLBL; the items of an
// IS_UNBD (or inline) array repeat under the member's name, the items of a wrapped array
// take the ArrayItemName, else the wire name of the item type.
class ObjectWriter {
public:
    // soap12 picks the envelope namespace of the header attributes; encoded adds the
    // xsi:type of each value (RPC/encoded messages).
    ObjectWriter(const Registries& registries, QXmlStreamWriter& xml, bool soap12, bool encoded);

    QXmlStreamWriter& xml() { return m_xml; }
    const Registries& registries() const { return m_registries; }
    bool soap12() const { return m_soap12; }
    bool encoded() const { return m_encoded; }
    QString envelopeNamespace() const;

    // An object as one element. extra attributes come first; childNs, when given, replaces
    // the namespace of its qualified member elements (headers use it).
    void writeObject(const Remotable& object, const QString& ns, const QString& name, const QString& path,
                     const std::vector<XmlAttribute>& extra = {}, const QString& childNs = QString());
    // A value of any type as one element (an array as a wrapper with its items: scalars from
    // the value, objects from items).
    void writeValue(const TypeInfo& type, const QVariant& value, const Remotable* object, const QString& ns,
                    const QString& name, const QString& path, bool nillable = false,
                    const QString& arrayItemName = QString(), const std::vector<const Remotable*>& items = {});

private:
    void writeMember(const Remotable& object, int slot, const QString& parentNs, const QString& childNs,
                     const QString& path);
    void writeArray(const TypeInfo& type, const QVariant& values, const std::vector<const Remotable*>& objects,
                    const QString& ns, const QString& name, const QString& itemName, bool inlineItems,
                    const QString& path);
    void writeScalar(const TypeInfo& type, const QVariant& value, const QString& ns, const QString& name,
                     const QString& path);
    void writeNil(const QString& ns, const QString& name);
    void writeTypeAttribute(const TypeInfo& type);
    QString itemElementName(const TypeInfo& itemType);

    const Registries& m_registries;
    QXmlStreamWriter& m_xml;
    bool m_soap12;
    bool m_encoded;
    int m_typePrefixes = 0;
    NamingCache m_names;
};

} // namespace velmora::soap
