// Every class of the UyumSoft, header, KocSistem and generic modules: a new object writes
// exactly its members that are not optional; a filled one is written, read and written again
// to the same XML.
#include "einvoice/common/EFaturaUyumSoft.h"
#include "einvoice/entegrasyon/WSDLEntegrasyon.h"
#include "einvoice/kocsistem/WSDLKocSistem.h"
#include "einvoice/uyumsoft/WSDLUyumSoft.h"

#include "einvoice/common/Namespaces.h"
#include "platform/Errors.h"
#include "platform/soap/ObjectReader.h"
#include "platform/soap/ObjectWriter.h"
#include "platform/soap/TXMLData.h"
#include "platform/soap/TXSDate.h"
#include "platform/soap/TXSDateTime.h"
#include "platform/soap/TXSDecimal.h"
#include "platform/soap/TXSTime.h"
#include "platform/soap/XmlElement.h"

#include "support/XmlCompare.h"

#include <QSet>
#include <QXmlStreamWriter>
#include <gtest/gtest.h>

namespace VELMORA_TEST_FILE {

using namespace velmora;
using soap::ClassInfo;
using soap::MemberInfo;
using soap::Remotable;
using soap::TypeKind;

const QString Turkish = QString::fromUtf8("Ünvanı/ş");

// One class to test, with the namespace and element name it is written under.
struct Target {
    const ClassInfo* cls;
    QString ns;
    QString name;
};

std::vector<Target> everyClass(const soap::Registries& r)
{
    std::vector<Target> targets;
    QSet<const ClassInfo*> seen;
    for (const soap::TypeRegistration& e : r.types().entries()) {
        const ClassInfo* cls = e.type->classInfo;
        // Entries without a class, such as enumerations, are skipped. A class registered more than
        // once is tested under its first entry only.
        if (cls && cls != &soap::TXMLData::staticClassInfo() && !seen.contains(cls)) {
            seen.insert(cls);
            targets.push_back({cls, e.uri, e.wireName()});
        }
    }
    // the classes that are declared but not registered
    for (const ClassInfo* cls : {&einvoice::WSDLUyumSoft::UyumInv::staticClassInfo(),
                                 &einvoice::WSDLUyumSoft::QuantityType::staticClassInfo(),
                                 &einvoice::EFaturaUyumSoft::TMndSOAPHeader::staticClassInfo(),
                                 &einvoice::EFaturaUyumSoft::TSOAPHeaderChild::staticClassInfo()})
        targets.push_back({cls, einvoice::ns::Tempuri, cls->name()});
    return targets;
}

// The lexical text of a value class.
QString valueText(const ClassInfo& cls)
{
    // The text has to suit the class, because it is parsed by setXSText and must come out the same
    // in both writings. Value classes that are neither date nor time get the decimal text at the
    // end.
    if (cls.inheritsFrom(soap::TXSDateTime::staticClassInfo()))
        return QStringLiteral("2024-03-05T14:07:09Z");
    if (cls.inheritsFrom(soap::TXSDate::staticClassInfo()))
        return QStringLiteral("2024-03-05");
    if (cls.inheritsFrom(soap::TXSTime::staticClassInfo()))
        return QStringLiteral("14:07:09");
    return QStringLiteral("12.50");
}

// Fills an object and everything below it with fixed values by walking its member table. It keeps
// the objects that members only point to, so a Filler has to outlive the objects it made.
struct Filler {
    std::vector<std::unique_ptr<Remotable>> borrowed; // objects that members do not own

    std::unique_ptr<Remotable> make(const ClassInfo& cls, int depth)
    {
        std::unique_ptr<Remotable> object = cls.create();
        fill(*object, depth);
        return object;
    }

    void fill(Remotable& object, int depth)
    {
        // Value classes and XML holders are leaves: they take one text and return before the
        // member loop.
        if (auto* xs = dynamic_cast<soap::XSValue*>(&object)) {
            xs->setXSText(valueText(object.classInfo()));
            return;
        }
        if (auto* data = dynamic_cast<soap::TXMLData*>(&object)) {
            data->setXml(QStringLiteral("<a b=\"1\">") + Turkish + QStringLiteral("</a>"));
            return;
        }
        const ClassInfo& cls = object.classInfo();
        for (int slot = 0; slot < cls.memberCount(); ++slot) {
            const MemberInfo& m = cls.member(slot);
            const soap::TypeInfo& t = m.type();
            if (t.isObject()) {
                // Ends the recursion for classes that contain themselves. The root has depth 0, so
                // objects are nested down to depth 3; there only value classes are still made, and
                // those return at once from fill.
                if (depth >= 3 && !t.classInfo->inheritsFrom(soap::XSValue::staticClassInfo()))
                    continue;
                // An owned member takes the new object over. Otherwise borrowed keeps it and the
                // member gets a plain pointer, which stays valid when the vector grows because
                // only the unique_ptrs move.
                if (m.owned) {
                    object.setObject(slot, make(*t.classInfo, depth + 1));
                } else {
                    borrowed.push_back(make(*t.classInfo, depth + 1));
                    object.setBorrowedObject(slot, borrowed.back().get());
                }
                continue;
            }
            if (t.isObjectArray()) {
                // Two items, so that repeated elements are written and read. At depth 3 the array
                // stays empty, even for value classes.
                if (depth < 3)
                    for (int i = 0; i < 2; ++i)
                        object.appendItem(slot, make(*t.itemType().classInfo, depth + 1));
                continue;
            }
            object.setValue(slot, scalar(t));
        }
    }

    // Gives a value in the variant type that fits the kind of member. Objects and arrays of
    // objects are handled in fill before this is called.
    static QVariant scalar(const soap::TypeInfo& t)
    {
        switch (t.kind) {
        case TypeKind::String:
            return Turkish;
        case TypeKind::Integer:
            return 7;
        case TypeKind::Int64:
            // Too large for 32 bits, so a narrowed value would show.
            return qint64(1234567890123);
        case TypeKind::Byte:
            return QVariant::fromValue<quint8>(5);
        case TypeKind::Boolean:
            return true;
        case TypeKind::Double:
            return 2.5;
        case TypeKind::Bytes:
            return Turkish.toUtf8();
        case TypeKind::Enumeration:
            // The last value of the enumeration: with three values this is 2.
            return int(t.enumValues.size() - 1);
        case TypeKind::Array:
            // Arrays of strings are passed as a QStringList; other arrays as a QVariantList with
            // the same item twice.
            if (t.itemType().kind == TypeKind::String)
                return QStringList{QStringLiteral("a"), Turkish};
            return QVariantList{scalar(t.itemType()), scalar(t.itemType())};
        case TypeKind::Class:
            break;
        }
        return {};
    }
};

// A member that its holder does not own is the caller's to attach again after reading.
void reattach(const Remotable& from, Remotable& to)
{
    // Walks both trees in step, slot by slot. Borrowed members of the read object are pointed at
    // the original's objects, and the walk goes down only where both sides have an object. Arrays
    // are walked to the shorter count, so a lost item shows up in the XML comparison instead of as
    // an index out of range.
    const ClassInfo& cls = from.classInfo();
    for (int slot = 0; slot < cls.memberCount(); ++slot) {
        const MemberInfo& m = cls.member(slot);
        if (m.type().isObject() && !m.owned)
            to.setBorrowedObject(slot, from.object(slot));
        else if (m.type().isObject() && from.object(slot) && to.object(slot))
            reattach(*from.object(slot), *to.object(slot));
        else if (m.type().isObjectArray())
            for (int i = 0; i < std::min(from.itemCount(slot), to.itemCount(slot)); ++i)
                reattach(*from.item(slot, i), *to.item(slot, i));
    }
}

// Registers the four modules in one Registries, which the writer, the reader and the list of
// classes all share.
struct BindingClassesTest : ::testing::Test {
    BindingClassesTest()
    {
        einvoice::registerWSDLUyumSoft(r);
        einvoice::registerEFaturaUyumSoft(r);
        einvoice::registerWSDLKocSistem(r);
        einvoice::registerWSDLEntegrasyon(r);
    }

    // Writes one object as a root element under the target's namespace and name. Both tests go
    // through here, so the first and second writing differ only in the object.
    QByteArray written(const Remotable& object, const Target& target)
    {
        QByteArray out;
        QXmlStreamWriter xml(&out);
        soap::ObjectWriter writer(r, xml, false, false);
        writer.writeObject(object, target.ns, target.name, target.name);
        return out;
    }

    soap::Registries r;
};

TEST_F(BindingClassesTest, NewObjectWritesOnlyItsMembersThatAreNotOptional)
{
    const std::vector<Target> targets = everyClass(r);
    // A lower bound, so that the loop cannot pass on an empty or much shortened list.
    EXPECT_GE(targets.size(), 300u);
    for (const Target& target : targets) {
        if (target.cls->inheritsFrom(soap::XSValue::staticClassInfo()))
            continue; // a value, not members
        const std::unique_ptr<Remotable> object = target.cls->create();
        const QByteArray xml = written(*object, target);
        const auto element = soap::XmlElement::parse(xml);
        QStringList expectedElements, expectedAttributes;
        for (int slot = 0; slot < target.cls->memberCount(); ++slot) {
            const MemberInfo& m = target.cls->member(slot);
            // Optional members are expected only when marked alwaysStored. A text member is the
            // content of the element itself, so it never adds a child or attribute name.
            if ((m.optional() && !m.alwaysStored) || m.has(soap::IS_TEXT))
                continue;
            if (m.type().kind == TypeKind::Array && m.has(soap::IS_UNBD))
                continue; // no items, no elements
            // The wire name is looked up under the class that declares the member, since an
            // inherited member is named by its base class. Names are collected in slot order and
            // compared as lists, so the order of writing is checked too.
            const QString name = r.types().memberNaming(target.cls->declaringClass(slot).type(), m.name).name;
            (m.has(soap::IS_ATTR) ? expectedAttributes : expectedElements) << name;
        }
        QStringList elements, attributes;
        for (const soap::XmlElement* child : element->children())
            elements << child->name;
        for (const soap::XmlAttribute& a : element->attributes)
            attributes << a.name;
        EXPECT_EQ(elements, expectedElements) << target.cls->name().toStdString() << ": " << xml.toStdString();
        EXPECT_EQ(attributes, expectedAttributes) << target.cls->name().toStdString() << ": " << xml.toStdString();
    }
}

TEST_F(BindingClassesTest, FilledObjectWrittenReadAndWrittenAgainGivesTheSameText)
{
    for (const Target& target : everyClass(r)) {
        // Declared before the objects, so it is destroyed after them and the borrowed pointers
        // stay valid throughout.
        Filler filler;
        const std::unique_ptr<Remotable> object = filler.make(*target.cls, 0);
        const QByteArray first = written(*object, target);
        soap::ObjectReader reader(r);
        std::unique_ptr<Remotable> read;
        try {
            read = reader.readObject(*soap::XmlElement::parse(first), *target.cls);
        } catch (const AppError& e) {
            // A class that cannot be read is reported with its XML, and the loop goes on with the
            // next class.
            ADD_FAILURE() << target.cls->name().toStdString() << ": " << e.message().toStdString() << "\n"
                          << first.toStdString();
            continue;
        }
        ASSERT_TRUE(read);
        // Has to come before the second writing, or the borrowed members would be missing from it
        // and the comparison would fail.
        reattach(*object, *read);
        // equal as namespace-aware trees: an XML fragment read back declares the namespaces
        // that were in scope around it
        EXPECT_TRUE(test::xmlEqual(first, written(*read, target))) << target.cls->name().toStdString();
    }
}

} // namespace
