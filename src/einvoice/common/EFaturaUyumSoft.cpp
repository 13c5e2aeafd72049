/*
 * Builds the run-time descriptions of the security and addressing headers and registers them with
 * a registries instance. Each class here keeps one description in a function-local static, holding
 * its parent, its member table and a factory. The accessors in the header address members by
 * position, counted after the parent's members, so a table's order and those numbers must change
 * together. registerEFaturaUyumSoft ties the descriptions to namespaces and, where the XML name
 * differs from the C++ one, to an external name.
 */
#include "einvoice/common/EFaturaUyumSoft.h"

#include "einvoice/common/Namespaces.h"
#include "platform/soap/Registries.h"

namespace velmora::einvoice::EFaturaUyumSoft {

namespace {

// Copies the library's string description and changes only the name, so the alias stays a string
// but can be registered separately.
soap::TypeInfo stringAlias(const char* name)
{
    soap::TypeInfo alias = soap::types::string();
    alias.name = QString::fromLatin1(name);
    return alias;
}

// A plain function the ClassInfo tables can store as a factory. The object comes back as a raw
// pointer, so the caller has to take ownership.
template <class T>
soap::Remotable* make()
{
    return new T;
}

} // namespace

// Later calls return the same object, so the reference can be kept. Member tables store this
// function's address and do not call it while they are built.
const soap::TypeInfo& IdAttribute_type()
{
    static const soap::TypeInfo t = stringAlias("IdAttribute");
    return t;
}

const soap::TypeInfo& Nonce_type()
{
    static const soap::TypeInfo t = stringAlias("Nonce");
    return t;
}

// The value is listed by its C++ enumerator, because an identifier cannot contain the colon of
// "wsu:MessageExpired"; registerEFaturaUyumSoft maps one to the other.
const soap::TypeInfo& tTimestampFault_type()
{
    static const soap::TypeInfo t{QStringLiteral("tTimestampFault"), soap::TypeKind::Enumeration, QString(),
                                  {QStringLiteral("wsu_MessageExpired")}, nullptr, nullptr};
    return t;
}

const soap::ClassInfo& Timestamp::staticClassInfo()
{
    // Created and Expires: optional, but with no presence flag, so always written.
    static const soap::ClassInfo info(QStringLiteral("Timestamp"), nullptr,
                                      {{QStringLiteral("Created"), &soap::classType<EFaturaUyumSoft::Created>,
                                        soap::IS_OPTN, true, true},
                                       {QStringLiteral("Expires"), &soap::classType<EFaturaUyumSoft::Expires>,
                                        soap::IS_OPTN, true, true},
                                       {QStringLiteral("Id"), &IdAttribute_type, soap::IS_ATTR}},
                                      make<Timestamp>);
    return info;
}

const soap::ClassInfo& AttributedString::staticClassInfo()
{
    static const soap::ClassInfo info(QStringLiteral("AttributedString"), nullptr,
                                      {{QStringLiteral("Text"), &soap::types::string, soap::IS_TEXT},
                                       {QStringLiteral("Id"), &IdAttribute_type, soap::IS_OPTN | soap::IS_ATTR}},
                                      make<AttributedString>);
    return info;
}

// The members inherited from AttributedString, Text 0 and Id 1, come first, so Type_ is member 2
// although it is the first entry here. A member added to AttributedString would move it to 3, and
// the accessors of Password would have to follow.
const soap::ClassInfo& Password::staticClassInfo()
{
    static const soap::ClassInfo info(QStringLiteral("Password"), &AttributedString::staticClassInfo(),
                                      {{QStringLiteral("Type_"), &soap::types::string, soap::IS_OPTN | soap::IS_ATTR}},
                                      make<Password>);
    return info;
}

// Positions are Username 0, Password 1, Nonce 2, Created 3 and Id 4. The false in the Created
// entry goes with setBorrowedObject(3) in the header: the slot only points to the caller's object,
// which must outlive its use here. If the slot owned it, a Created shared with the Timestamp would
// be freed twice.
const soap::ClassInfo& UsernameToken::staticClassInfo()
{
    static const soap::ClassInfo info(
        QStringLiteral("UsernameToken"), nullptr,
        {{QStringLiteral("Username"), &soap::types::string},
         {QStringLiteral("Password"), &soap::classType<EFaturaUyumSoft::Password>},
         {QStringLiteral("Nonce"), &Nonce_type},
         {QStringLiteral("Created"), &soap::classType<EFaturaUyumSoft::Created>, soap::IS_REF, false},
         {QStringLiteral("Id"), &IdAttribute_type, soap::IS_ATTR}},
        make<UsernameToken>);
    return info;
}

const soap::ClassInfo& eFatura_UsernameToken::staticClassInfo()
{
    static const soap::ClassInfo info(QStringLiteral("eFatura_UsernameToken"), nullptr,
                                      {{QStringLiteral("Username"), &soap::types::string},
                                       {QStringLiteral("Password"), &soap::classType<EFaturaUyumSoft::Password>}},
                                      make<eFatura_UsernameToken>);
    return info;
}

// The positions Timestamp 0 and UsernameToken 1 hold only while TMndSOAPHeader and its base
// declare no members, since a parent's members are counted first.
const soap::ClassInfo& Security::staticClassInfo()
{
    static const soap::ClassInfo info(
        QStringLiteral("Security"), &TMndSOAPHeader::staticClassInfo(),
        {{QStringLiteral("Timestamp"), &soap::classType<EFaturaUyumSoft::Timestamp>, soap::IS_REF},
         {QStringLiteral("UsernameToken"), &soap::classType<EFaturaUyumSoft::UsernameToken>, soap::IS_REF}},
        make<Security>);
    return info;
}

// objectToSoap prefers SNodeName to the name it is given, so the element is written as "Security"
// while the class stays registered as "eFatura_Security". The plain name is already taken by the
// Security class in the same namespace.
eFatura_Security::eFatura_Security() : TMndSOAPHeader(staticClassInfo())
{
    SNodeName = QStringLiteral("Security");
}

const soap::ClassInfo& eFatura_Security::staticClassInfo()
{
    static const soap::ClassInfo info(
        QStringLiteral("eFatura_Security"), &TMndSOAPHeader::staticClassInfo(),
        {{QStringLiteral("UsernameToken"), &soap::classType<eFatura_UsernameToken>, soap::IS_REF}},
        make<eFatura_Security>);
    return info;
}

const soap::ClassInfo& ReplyTo::staticClassInfo()
{
    static const soap::ClassInfo info(QStringLiteral("ReplyTo"), &TMndSOAPHeader::staticClassInfo(),
                                      {{QStringLiteral("Address"), &soap::types::string}}, make<ReplyTo>);
    return info;
}

// Has no members of its own: the header's text is the Value member inherited from
// TSOAPHeaderChild.
const soap::ClassInfo& Action::staticClassInfo()
{
    static const soap::ClassInfo info(QStringLiteral("Action"), &TSOAPHeaderChild::staticClassInfo(), {},
                                      make<Action>);
    return info;
}

const soap::ClassInfo& ToHeader::staticClassInfo()
{
    static const soap::ClassInfo info(QStringLiteral("ToHeader"), &TSOAPHeaderChild::staticClassInfo(), {},
                                      make<ToHeader>);
    return info;
}

const soap::ClassInfo& MessageID::staticClassInfo()
{
    static const soap::ClassInfo info(QStringLiteral("MessageID"), &TSOAPHeaderChild::staticClassInfo(), {},
                                      make<MessageID>);
    return info;
}

} // namespace velmora::einvoice::EFaturaUyumSoft

namespace velmora::einvoice {

void registerEFaturaUyumSoft(soap::Registries& r)
{
    using namespace EFaturaUyumSoft;
    // A false answer ends the call before anything is registered, which keeps a second call on the
    // same registries from registering the classes again.
    if (!r.beginModule(QStringLiteral("EFaturaUyumSoft")))
        return;
    soap::RemotableTypeRegistry& t = r.types();
    t.registerXSClass(Action::staticClassInfo(), ns::Addressing, QStringLiteral("Action"));
    t.registerXSClass(ReplyTo::staticClassInfo(), ns::Addressing, QStringLiteral("ReplyTo"));
    t.registerXSClass(ToHeader::staticClassInfo(), ns::Addressing, QStringLiteral("ToHeader"), QStringLiteral("To"));
    t.registerXSClass(MessageID::staticClassInfo(), ns::Addressing, QStringLiteral("MessageID"));
    t.registerXSClass(Security::staticClassInfo(), ns::Secext, QStringLiteral("Security"));
    t.registerXSClass(eFatura_Security::staticClassInfo(), ns::Secext, QStringLiteral("eFatura_Security"));
    t.registerXSClass(Timestamp::staticClassInfo(), ns::Utility, QStringLiteral("Timestamp"));
    t.registerXSClass(Created::staticClassInfo(), ns::Utility, QStringLiteral("Created"));
    t.registerXSClass(Expires::staticClassInfo(), ns::Utility, QStringLiteral("Expires"));
    t.registerXSClass(UsernameToken::staticClassInfo(), ns::Secext, QStringLiteral("UsernameToken"));
    t.registerXSClass(eFatura_UsernameToken::staticClassInfo(), ns::Secext, QStringLiteral("eFatura_UsernameToken"));
    t.registerXSClass(Password::staticClassInfo(), ns::Secext, QStringLiteral("Password"));
    t.registerXSInfo(Nonce_type(), ns::Secext, QStringLiteral("Nonce"));
    t.registerXSInfo(tTimestampFault_type(), ns::Utility, QStringLiteral("tTimestampFault"));
    t.registerExternalPropName(tTimestampFault_type(), QStringLiteral("wsu_MessageExpired"),
                               QStringLiteral("wsu:MessageExpired"));
    t.registerXSInfo(IdAttribute_type(), ns::Utility, QStringLiteral("Id"));
    t.registerXSClass(AttributedString::staticClassInfo(), ns::Secext, QStringLiteral("AttributedString"));
    // The member is "Type_" in the table and "Type" in the XML; the first name given here must
    // match the entry in Password's table exactly.
    t.registerExternalPropName(Password::staticClassInfo().type(), QStringLiteral("Type_"), QStringLiteral("Type"));
}

} // namespace velmora::einvoice
