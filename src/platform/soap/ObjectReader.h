#pragma once

#include "platform/soap/NamingCache.h"
#include "platform/soap/TypeInfo.h"

#include <QVariant>
#include <memory>
#include <vector>

namespace velmora::soap {

class ClassInfo;
class Registries;
class Remotable;
class XmlElement;

// Reads objects and values from parsed elements by their type information. Elements are
// matched by local name (external name where one is registered; in a document also by
// namespace); unknown elements and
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
    // A document of its own (an invoice from a file): its root must be the element
    // {ns}name, and every member element must stand in the namespace the writer gives it. A
    // document that is alike by local names only (another root, a CreditNote, a wrong
    // namespace of its parts) raises ConversionError naming the element.
    std::unique_ptr<Remotable> readDocument(const XmlElement& root, const ClassInfo& cls, const QString& ns,
                                            const QString& name);
    void readMembers(const XmlElement& element, Remotable& target);
    QVariant readScalar(const XmlElement& element, const TypeInfo& type);
    // The items of an array from elements.
    QVariant readScalarItems(const std::vector<const XmlElement*>& items, const TypeInfo& itemType);
    std::vector<std::unique_ptr<Remotable>> readObjectItems(const std::vector<const XmlElement*>& items,
                                                            const ClassInfo& itemClass);

private:
    // The namespace of a member's element, as ObjectWriter writes it in a literal message.
    QString memberNamespace(const ClassInfo& cls, int slot, const QString& parentNs);
    // In a document, drops the elements of a member that stand in another namespace than the
    // member's; when that leaves none, raises naming the first.
    void keepDocumentMembers(std::vector<const XmlElement*>& matches, const XmlElement& element, const ClassInfo& cls,
                             int slot);
    void readArrayMember(const XmlElement& element, Remotable& target, int slot, const QString& name,
                         const QString& arrayItemName);

    const Registries& m_registries;
    QString m_envelopeNamespace;
    NamingCache m_names;
    bool m_document = false; // namespaces checked
};

} // namespace velmora::soap
