/*
 * Writes objects and values as XML elements to a stream writer, driven by the member list of each
 * class. writeObject opens the element, writes attributes first and then text and child members,
 * and writeMember picks the namespace of a child before passing it on to the array, object or
 * scalar branch. Nested objects lead back to writeObject, with a path that grows along the way to
 * name the place of a bad value. In encoded mode the elements also carry xsi:type and most
 * accessors lose their namespace.
 */
#include "platform/soap/ObjectWriter.h"

#include "platform/soap/Namespaces.h"
#include "platform/soap/Registries.h"
#include "platform/soap/Remotable.h"
#include "platform/soap/ScalarText.h"
#include "platform/soap/TXMLData.h"
#include "platform/soap/XSValue.h"

#include <QXmlStreamWriter>

namespace velmora::soap {

ObjectWriter::ObjectWriter(const Registries& registries, QXmlStreamWriter& xml, bool soap12, bool encoded)
    : m_registries(registries), m_xml(xml), m_soap12(soap12), m_encoded(encoded), m_names(registries.types())
{
}

QString ObjectWriter::envelopeNamespace() const
{
    return m_soap12 ? Soap12Envelope : Soap11Envelope;
}

void ObjectWriter::writeTypeAttribute(const TypeInfo& type)
{
    // Attributes can be added only until content follows, so callers must call this right after
    // opening the element.
    if (!m_encoded)
        return;
    if (!type.xsdName.isEmpty()) {
        m_xml.writeAttribute(XmlSchemaInstance, QStringLiteral("type"), QStringLiteral("xsd:") + type.xsdName);
        return;
    }
    // A type with neither a schema name nor a registration is written without xsi:type.
    const auto& entry = m_names.entry(type);
    if (!entry)
        return;
    // The prefix is declared by hand because it is used inside an attribute value, which the
    // stream writer does not resolve. The counter never repeats a prefix within this writer: the
    // first registered type becomes t1:Name, the next t2:Name.
    const QString prefix = QStringLiteral("t%1").arg(++m_typePrefixes);
    m_xml.writeAttribute(QStringLiteral("xmlns:") + prefix, entry->uri);
    m_xml.writeAttribute(XmlSchemaInstance, QStringLiteral("type"), prefix + QLatin1Char(':') + entry->wireName());
}

void ObjectWriter::writeObject(const Remotable& object, const QString& ns, const QString& name, const QString& path,
                               const std::vector<XmlAttribute>& extra, const QString& childNs)
{
    const ClassInfo& cls = object.classInfo();
    const RemotableTypeRegistry& types = m_registries.types();
    m_xml.writeStartElement(ns, name);
    for (const XmlAttribute& a : extra) {
        scalar::checkXmlText(a.value, path + QStringLiteral("/@") + a.name);
        m_xml.writeAttribute(a.ns, a.name, a.value);
    }
    writeTypeAttribute(cls.type());

    // Simple values and raw XML data bring their own content, so the member loops below are
    // skipped and the element is closed here.
    if (const auto* xs = dynamic_cast<const XSValue*>(&object)) {
        m_xml.writeCharacters(xs->xsText());
        m_xml.writeEndElement();
        return;
    }
    if (const auto* data = dynamic_cast<const TXMLData*>(&object)) {
        data->writeContent(m_xml);
        m_xml.writeEndElement();
        return;
    }

    // Attributes must follow the start tag, so they go first whatever their member order.
    for (int slot = 0; slot < cls.memberCount(); ++slot) {
        const MemberInfo& m = cls.member(slot);
        // Members that are not stored are left out altogether, in this loop and in the next.
        if (!m.has(IS_ATTR) || !object.isStored(slot))
            continue;
        const MemberNaming& naming = m_names.member(cls, slot);
        QString attrNs;
        // Attributes are unqualified unless flagged. A flagged one takes its registered namespace,
        // then that of its declaring class, then that of the element.
        if (m.has(IS_QUAL)) {
            const auto& owner = m_names.entry(cls.declaringClass(slot).type());
            attrNs = !naming.ns.isEmpty() ? naming.ns : owner ? owner->uri : ns;
        }
        const QString itemPath = path + QStringLiteral("/@") + naming.name;
        if (m.type().isObject()) {
            // An object that is null or not an XSValue has no text form, so its attribute is left
            // out.
            const auto* xs = dynamic_cast<const XSValue*>(object.object(slot));
            if (xs)
                m_xml.writeAttribute(attrNs, naming.name, xs->xsText());
            continue;
        }
        m_xml.writeAttribute(attrNs, naming.name, scalar::toText(types, m.type(), object.value(slot), itemPath));
    }
    for (int slot = 0; slot < cls.memberCount(); ++slot) {
        const MemberInfo& m = cls.member(slot);
        if (m.has(IS_ATTR) || !object.isStored(slot))
            continue;
        if (m.has(IS_TEXT)) {
            if (m.type().isObject()) {
                if (const auto* xs = dynamic_cast<const XSValue*>(object.object(slot)))
                    m_xml.writeCharacters(xs->xsText());
            } else {
                m_xml.writeCharacters(scalar::toText(types, m.type(), object.value(slot), path));
            }
            continue;
        }
        // childNs reaches only the direct members of this object, since writeMember does not pass
        // it on to nested ones.
        writeMember(object, slot, ns, childNs, path);
    }
    m_xml.writeEndElement();
}

void ObjectWriter::writeMember(const Remotable& object, int slot, const QString& parentNs, const QString& childNs,
                               const QString& path)
{
    const ClassInfo& cls = object.classInfo();
    const MemberInfo& m = cls.member(slot);
    const TypeInfo& type = m.type();
    const RemotableTypeRegistry& types = m_registries.types();
    const MemberNaming& naming = m_names.member(cls, slot);

    QString ns;
    // The order of these tests sets the precedence. IS_UNQL wins over IS_REF, and a reference
    // keeps its namespace even in an encoded message. For the rest a registered namespace comes
    // first, then childNs, then the declaring class, then the parent.
    if (m.has(IS_UNQL) || (m_encoded && !m.has(IS_REF))) {
        ns.clear(); // encoded accessors are unqualified
    } else if (m.has(IS_REF)) {
        // Copied and not bound by reference, because an unregistered array type is replaced by the
        // entry of its items.
        auto entry = m_names.entry(type);
        if (!entry && type.kind == TypeKind::Array)
            entry = m_names.entry(type.itemType());
        ns = !naming.ns.isEmpty() ? naming.ns : entry ? entry->uri : parentNs;
    } else if (!naming.ns.isEmpty()) {
        ns = naming.ns;
    } else if (!childNs.isEmpty()) {
        ns = childNs;
    } else {
        // The declaring class decides, so a member inherited from a class of urn:a stays in urn:a
        // inside an object of urn:b.
        const auto& owner = m_names.entry(cls.declaringClass(slot).type());
        ns = owner ? owner->uri : parentNs;
    }
    const QString memberPath = path + QLatin1Char('/') + naming.name;

    if (type.kind == TypeKind::Array) {
        const bool inlineItems = m.has(IS_UNBD) || (object.serializationOptions() & xoInlineArrays)
                                 || (types.serializeOptions(type) & xoInlineArrays);
        // Object items are collected as plain pointers that the holder still owns. Scalar items
        // travel in the value instead, and this list stays empty.
        std::vector<const Remotable*> items;
        if (type.isObjectArray())
            for (int i = 0; i < object.itemCount(slot); ++i)
                items.push_back(object.item(slot, i));
        writeArray(type, object.value(slot), items, ns, naming.name, naming.arrayItemName, inlineItems, memberPath);
        return;
    }
    if (type.isObject()) {
        // A stored member without an object still gets an element: marked nil if it is nillable,
        // otherwise just empty.
        const Remotable* child = object.object(slot);
        if (child)
            writeObject(*child, ns, naming.name, memberPath);
        else if (m.has(IS_NLBL))
            writeNil(ns, naming.name);
        else
            m_xml.writeEmptyElement(ns, naming.name);
        return;
    }
    writeScalar(type, object.value(slot), ns, naming.name, memberPath);
}

void ObjectWriter::writeArray(const TypeInfo& type, const QVariant& values, const std::vector<const Remotable*>& objects,
                              const QString& ns, const QString& name, const QString& itemName, bool inlineItems,
                              const QString& path)
{
    const TypeInfo& itemType = type.itemType();
    const QString wrappedName = itemName.isEmpty() ? itemElementName(itemType) : itemName;
    // For a member "Lines" with two items named "Line", inline writing gives two Lines elements
    // side by side, and wrapped writing gives one Lines element holding two Line elements. An
    // empty inline array therefore leaves no trace, while a wrapped one leaves its empty wrapper.
    const QString elementName = inlineItems ? name : wrappedName;
    if (!inlineItems) {
        m_xml.writeStartElement(ns, name);
        writeTypeAttribute(type);
    }
    if (itemType.isObject()) {
        for (size_t i = 0; i < objects.size(); ++i) {
            const Remotable* item = objects[i];
            // Paths count from 1, so the first item of Lines is reported as Lines[1].
            const QString itemPath = path + QStringLiteral("[%1]").arg(i + 1);
            // A null item is written as nil whatever the member's flags say, so that the items
            // after it keep their positions.
            if (item)
                writeObject(*item, ns, elementName, itemPath);
            else
                writeNil(ns, elementName);
        }
    } else {
        // toList() also accepts a QStringList, the form in which ObjectReader stores string
        // arrays.
        const QVariantList list = values.toList();
        for (int i = 0; i < list.size(); ++i)
            writeScalar(itemType, list[i], ns, elementName, path + QStringLiteral("[%1]").arg(i + 1));
    }
    if (!inlineItems)
        m_xml.writeEndElement();
}

void ObjectWriter::writeValue(const TypeInfo& type, const QVariant& value, const Remotable* object, const QString& ns,
                              const QString& name, const QString& path, bool nillable, const QString& arrayItemName,
                              const std::vector<const Remotable*>& items)
{
    if (type.kind == TypeKind::Array) {
        // A value outside a class has no member flags to ask, so its array is written wrapped in
        // every case.
        writeArray(type, value, items, ns, name, arrayItemName, false, path);
    } else if (type.isObject()) {
        if (object)
            writeObject(*object, ns, name, path);
        else if (nillable)
            writeNil(ns, name);
        else
            m_xml.writeEmptyElement(ns, name);
    } else {
        writeScalar(type, value, ns, name, path);
    }
}

void ObjectWriter::writeScalar(const TypeInfo& type, const QVariant& value, const QString& ns, const QString& name,
                               const QString& path)
{
    // The text is made before the element is opened, so a value that cannot be converted leaves no
    // half-written element of its own.
    const QString text = scalar::toText(m_registries.types(), type, value, path);
    m_xml.writeStartElement(ns, name);
    writeTypeAttribute(type);
    m_xml.writeCharacters(text);
    m_xml.writeEndElement();
}

void ObjectWriter::writeNil(const QString& ns, const QString& name)
{
    m_xml.writeEmptyElement(ns, name);
    // The stream writer still accepts attributes after an empty element, as long as nothing else
    // has been written in between.
    m_xml.writeAttribute(XmlSchemaInstance, QStringLiteral("nil"), QStringLiteral("true"));
}

QString ObjectWriter::itemElementName(const TypeInfo& itemType)
{
    // A registered wire name comes first, then the schema name, and the type's own name only when
    // both are missing.
    if (const auto& entry = m_names.entry(itemType))
        return entry->wireName();
    return itemType.xsdName.isEmpty() ? itemType.name : itemType.xsdName;
}

} // namespace velmora::soap
