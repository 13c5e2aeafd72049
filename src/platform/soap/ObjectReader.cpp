/*
 * Turns parsed XML elements into objects, driven by the member list of each class. readObject
 * creates the object and fills it from the element's text, from its raw content or through
 * soapToObject, while readMembers walks the slots of a target and calls readObject again for
 * nested objects. Arrays take a path of their own, which first decides whether the matching
 * elements are items or wrappers around items. readDocument runs the same code with m_document
 * set, which makes the member lookup compare namespaces as well.
 */
#include "platform/soap/ObjectReader.h"

#include "platform/soap/ConversionError.h"
#include "platform/soap/Registries.h"
#include "platform/soap/Remotable.h"
#include "platform/soap/ScalarText.h"
#include "platform/soap/TXMLData.h"
#include "platform/soap/XSValue.h"
#include "platform/soap/XmlElement.h"

#include <QScopeGuard>

#include <utility>

namespace velmora::soap {

ObjectReader::ObjectReader(const Registries& registries, QString envelopeNamespace)
    : m_registries(registries), m_envelopeNamespace(std::move(envelopeNamespace)), m_names(registries.types())
{
}

std::unique_ptr<Remotable> ObjectReader::readObject(const XmlElement& element, const ClassInfo& cls)
{
    // Nil is tested before anything is created, so the caller gets null and not an empty object.
    if (element.isNil())
        return nullptr;
    std::unique_ptr<Remotable> object = cls.create();
    // Simple values held as objects take the whole element text and have no members to walk. The
    // object is still owned here, so a throw destroys it.
    if (auto* xs = dynamic_cast<XSValue*>(object.get())) {
        if (!xs->assignXSText(element.text()))
            throw ConversionError::invalidValue(element.path(), xs->kindWord(), element.text());
        return object;
    }
    if (auto* data = dynamic_cast<TXMLData*>(object.get())) {
        data->readContent(element);
        return object;
    }
    object->soapToObject(*this, element);
    return object;
}

std::unique_ptr<Remotable> ObjectReader::readDocument(const XmlElement& root, const ClassInfo& cls, const QString& ns,
                                                     const QString& name)
{
    // The root is checked before any object is created. The message and the offending text give
    // the found root as {namespace}name, because the local name alone may look right.
    if (root.name != name || root.ns != ns) {
        const QString found = QStringLiteral("{%1}%2").arg(root.ns, root.name);
        throw ConversionError(QStringLiteral("Belge beklenen türde değil: kök öğe %1, beklenen {%2}%3").arg(found, ns, name),
                              root.path(), found);
    }
    // The guard puts the old value back on return and on a throw, so a failed document does not
    // leave the namespace check on for later messages read with this reader.
    const bool wasDocument = std::exchange(m_document, true);
    const auto restore = qScopeGuard([&] { m_document = wasDocument; });
    return readObject(root, cls);
}

QString ObjectReader::memberNamespace(const ClassInfo& cls, int slot, const QString& parentNs)
{
    const MemberInfo& m = cls.member(slot);
    const MemberNaming& naming = m_names.member(cls, slot);
    // An unqualified member has no namespace even if one is registered for it, so this test comes
    // first.
    if (m.has(IS_UNQL))
        return QString();
    if (m.has(IS_REF)) {
        // A reference takes the namespace of its own type, not of the class that declares it. An
        // array type without a registration falls back to that of its items. The entry is copied
        // because the fallback assigns to it.
        auto entry = m_names.entry(m.type());
        if (!entry && m.type().kind == TypeKind::Array)
            entry = m_names.entry(m.type().itemType());
        return !naming.ns.isEmpty() ? naming.ns : entry ? entry->uri : parentNs;
    }
    if (!naming.ns.isEmpty())
        return naming.ns;
    // An inherited member keeps the namespace of its base class: declared in a class of urn:a and
    // read as part of a class of urn:b, it is expected in urn:a.
    const auto& owner = m_names.entry(cls.declaringClass(slot).type());
    return owner ? owner->uri : parentNs;
}

void ObjectReader::keepDocumentMembers(std::vector<const XmlElement*>& matches, const XmlElement& element,
                                       const ClassInfo& cls, int slot)
{
    // An absent member is not an error here. Only elements that are present under the right name
    // but in the wrong namespace can raise.
    if (!m_document || matches.empty())
        return;
    const QString expected = memberNamespace(cls, slot, element.ns);
    const XmlElement* elsewhere = nullptr;
    std::erase_if(matches, [&](const XmlElement* c) {
        if (c->ns == expected)
            return false;
        // The first rejected element is remembered for the message, since the list no longer holds
        // it once the erase is done.
        if (!elsewhere)
            elsewhere = c;
        return true;
    });
    if (matches.empty())
        throw ConversionError(QStringLiteral("%1 öğesi beklenmeyen ad alanında: \"%2\", beklenen \"%3\"")
                                  .arg(elsewhere->path(), elsewhere->ns, expected),
                              elsewhere->path(), elsewhere->ns);
}

void ObjectReader::readMembers(const XmlElement& element, Remotable& target)
{
    const ClassInfo& cls = target.classInfo();
    const RemotableTypeRegistry& types = m_registries.types();
    for (int slot = 0; slot < cls.memberCount(); ++slot) {
        const MemberInfo& m = cls.member(slot);
        const TypeInfo& type = m.type();
        const MemberNaming& naming = m_names.member(cls, slot);

        if (m.has(IS_ATTR)) {
            // A missing attribute leaves the member as it was, without marking it in any way.
            const XmlAttribute* a = element.attribute(naming.name);
            if (!a)
                continue;
            const QString path = element.path() + QStringLiteral("/@") + naming.name;
            if (type.isObject()) {
                auto value = type.classInfo->create();
                // An attribute can hold only text, so an object member must be an XSValue. For
                // another class the error names the type, as there is no kind word to ask for.
                auto* xs = dynamic_cast<XSValue*>(value.get());
                if (!xs || !xs->assignXSText(a->value))
                    throw ConversionError::invalidValue(path, xs ? xs->kindWord() : type.name, a->value);
                target.setObject(slot, std::move(value));
            } else {
                target.setValue(slot, scalar::fromText(types, type, a->value, path));
            }
            continue;
        }
        // A text member takes the element's own text, so no child is looked up and an empty
        // element still sets it.
        if (m.has(IS_TEXT)) {
            if (type.isObject()) {
                auto value = type.classInfo->create();
                auto* xs = dynamic_cast<XSValue*>(value.get());
                if (!xs || !xs->assignXSText(element.text()))
                    throw ConversionError::invalidValue(element.path(), xs ? xs->kindWord() : type.name, element.text());
                target.setObject(slot, std::move(value));
            } else {
                target.setValue(slot, scalar::fromText(types, type, element.text(), element.path()));
            }
            continue;
        }
        // Arrays leave before the single-child lookup below, because they need all the elements of
        // the name and not just one.
        if (type.kind == TypeKind::Array) {
            readArrayMember(element, target, slot, naming.name, naming.arrayItemName);
            continue;
        }
        const XmlElement* child = element.child(naming.name);
        if (!child)
            continue;
        // The child found by name alone may stand in a foreign namespace while a later one of the
        // same name is right. All candidates are collected, and the first that survives the check
        // is read.
        if (m_document) {
            std::vector<const XmlElement*> matches;
            for (const XmlElement* c : element.children())
                if (c->name == naming.name)
                    matches.push_back(c);
            keepDocumentMembers(matches, element, cls, slot);
            child = matches.front();
        }
        if (type.isObject()) {
            // A nil child gives null, and an owned member is then set to null, unlike a nil
            // scalar. The child is read even when the member is not owned, so faulty content
            // raises in both cases.
            std::unique_ptr<Remotable> value = readObject(*child, *type.classInfo);
            if (m.owned) {
                target.setObject(slot, std::move(value));
            } else {
                // A member that its holder does not own cannot take a new object from a reply.
                target.setPresent(slot, true);
            }
        } else if (!child->isNil()) { // a nil value leaves the member as it was
            target.setValue(slot, readScalar(*child, type));
        }
    }
}

void ObjectReader::readArrayMember(const XmlElement& element, Remotable& target, int slot, const QString& name,
                                   const QString& arrayItemName)
{
    const ClassInfo& cls = target.classInfo();
    const MemberInfo& m = cls.member(slot);
    const TypeInfo& itemType = m.type().itemType();
    const RemotableTypeRegistry& types = m_registries.types();
    // The member's flag, the object's options or the array type's options can each declare the
    // array inline; one of them is enough.
    const bool declaredInline = m.has(IS_UNBD) || (target.serializationOptions() & xoInlineArrays)
                                || (types.serializeOptions(m.type()) & xoInlineArrays);

    std::vector<const XmlElement*> matches;
    for (const XmlElement* c : element.children())
        if (c->name == name)
            matches.push_back(c);
    keepDocumentMembers(matches, element, cls, slot);
    // Without a matching element the member is not touched, so an absent array differs from one
    // that was sent empty and wrapped.
    if (matches.empty())
        return;

    // Items repeat under the member's name, or sit inside one wrapping element of that name.
    // A scalar item has no child elements. An object is taken for a wrapper when its children
    // are all named as wrapped items and none is named like a member of the item class; an
    // array declared wrapped is taken for one unless its children look like such members.
    QStringList memberNames;
    QString itemName = arrayItemName;
    if (itemType.isObject()) {
        const ClassInfo& itemClass = *itemType.classInfo;
        for (int s = 0; s < itemClass.memberCount(); ++s)
            memberNames << m_names.member(itemClass, s).name;
        // Without a registered item name, wrapped items are expected under the wire name of their
        // class, or its type name if it has no registration.
        if (itemName.isEmpty()) {
            const auto& entry = m_names.entry(itemType);
            itemName = entry ? entry->wireName() : itemType.name;
        }
    }
    auto looksLikeItem = [&](const XmlElement* e) {
        for (const XmlElement* c : e->children())
            if (memberNames.contains(c->name))
                return true;
        // Attributes count too, since an item may carry its data in attributes alone and have no
        // child elements.
        for (const XmlAttribute& a : e->attributes)
            if (memberNames.contains(a.name))
                return true;
        return false;
    };
    auto childrenNamedAsItems = [&](const XmlElement* e) {
        const auto children = e->children();
        for (const XmlElement* c : children)
            if (c->name != itemName)
                return false;
        // An element without children is no proof of a wrapper, so it does not count as one here.
        return !children.empty();
    };
    std::vector<const XmlElement*> items;
    for (const XmlElement* match : matches) {
        // With item members ID and Name and the item name "item", <Line><ID/></Line> is one item,
        // while <Line><item/><item/></Line> is a wrapper giving two. An empty <Line/> depends on
        // the declaration: inline it is one item, wrapped it is an array without items. If the
        // item class has a member also called "item", the inline case takes the element for an
        // item and the wrapped case for a wrapper.
        bool wrapper;
        if (!itemType.isObject())
            wrapper = match->firstChild() != nullptr;
        else if (declaredInline)
            wrapper = childrenNamedAsItems(match) && !looksLikeItem(match);
        else
            wrapper = !looksLikeItem(match) || childrenNamedAsItems(match);
        // Several matches are joined in document order, and wrappers and direct items may be
        // mixed.
        if (wrapper) {
            const auto inner = match->children();
            items.insert(items.end(), inner.begin(), inner.end());
        } else {
            items.push_back(match);
        }
    }
    if (!itemType.isObject()) {
        target.setValue(slot, readScalarItems(items, itemType));
        return;
    }
    target.setItems(slot, readObjectItems(items, *itemType.classInfo));
}

std::vector<std::unique_ptr<Remotable>> ObjectReader::readObjectItems(const std::vector<const XmlElement*>& items,
                                                                      const ClassInfo& itemClass)
{
    std::vector<std::unique_ptr<Remotable>> objects;
    // A nil element adds a null pointer, so the items after it keep their positions.
    for (const XmlElement* item : items)
        objects.push_back(readObject(*item, itemClass));
    return objects;
}

QVariant ObjectReader::readScalar(const XmlElement& element, const TypeInfo& type)
{
    // Here the children are the items without any guess about wrapping. readMembers does not come
    // this way for arrays, as it handles them earlier.
    if (type.kind == TypeKind::Array)
        return readScalarItems(element.children(), type.itemType());
    return scalar::fromText(m_registries.types(), type, element.text(), element.path());
}

QVariant ObjectReader::readScalarItems(const std::vector<const XmlElement*>& items, const TypeInfo& itemType)
{
    // String items are returned as a QStringList and take their text unconverted. Other types give
    // a QVariantList, where one bad item raises with its own path and the whole list is dropped.
    if (itemType.kind == TypeKind::String) {
        QStringList list;
        for (const XmlElement* item : items)
            list << item->text();
        return list;
    }
    QVariantList list;
    for (const XmlElement* item : items)
        list << scalar::fromText(m_registries.types(), itemType, item->text(), item->path());
    return list;
}

} // namespace velmora::soap
