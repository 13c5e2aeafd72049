/*
 * Maps type descriptions to their XML names, external member names and options, and answers
 * lookups in both directions. Types are recognised by the address of their TypeInfo, so each type
 * needs one description that outlives the registry. Public registration calls are logged first and
 * then change the tables under the mutex. The naming lookups build on externalPropName, which
 * returns a copy of the registered text, and parse that copy after the lock is released.
 */
#include "platform/soap/RemotableTypeRegistry.h"

#include "platform/soap/AttributeText.h"
#include "platform/soap/ClassInfo.h"
#include "platform/soap/RegistrationLog.h"

namespace velmora::soap {

QString serializeOptionsText(int options)
{
    // With both bits set the result is "[xoInlineArrays, xoLiteralParam]"; with neither it is
    // "[]". Other bits are left out.
    QStringList names;
    if (options & xoInlineArrays)
        names << QStringLiteral("xoInlineArrays");
    if (options & xoLiteralParam)
        names << QStringLiteral("xoLiteralParam");
    return QLatin1Char('[') + names.join(QStringLiteral(", ")) + QLatin1Char(']');
}

void RemotableTypeRegistry::add(const TypeInfo& info, const QString& uri, const QString& name, const QString& extName,
                                bool isScalar)
{
    const QMutexLocker lock(&m_mutex);
    // Only type and name decide what counts as a repeat: the same pair with another uri or extName
    // is dropped, and the first entry stays.
    for (const TypeRegistration& r : m_types)
        if (r.type == &info && r.name == name)
            return;
    m_types.push_back({&info, uri, name, extName, isScalar});
}

void RemotableTypeRegistry::registerXSClass(const ClassInfo& cls, const QString& uri, const QString& name,
                                            const QString& extName, bool isScalar)
{
    // Logged before add() looks for a repeat, so the log can hold more calls than the registry has
    // entries.
    m_log.append(QStringLiteral("RegisterXSClass"),
                 {cls.name(), uri, name, extName, isScalar ? QStringLiteral("True") : QStringLiteral("False")});
    add(cls.type(), uri, name, extName, isScalar);
}

void RemotableTypeRegistry::registerXSInfo(const TypeInfo& info, const QString& uri, const QString& name,
                                           const QString& extName)
{
    m_log.append(QStringLiteral("RegisterXSInfo"), {info.name, uri, name, extName});
    add(info, uri, name, extName, false);
}

void RemotableTypeRegistry::registerExternalPropName(const TypeInfo& info, const QString& internalName,
                                                     const QString& externalName)
{
    m_log.append(QStringLiteral("RegisterExternalPropName"), {info.name, internalName, externalName});
    const QMutexLocker lock(&m_mutex);
    const auto key = qMakePair(&info, internalName);
    const auto found = m_externalIndex.constFind(key);
    if (found != m_externalIndex.constEnd()) {
        // A later registration overwrites the text in place, which keeps the positions stored in
        // the index valid.
        m_externalNames[*found].externalName = externalName;
        return;
    }
    // The size before the push is the position the new entry gets: with 3 entries present, the key
    // maps to 3. The two statements must keep this order.
    m_externalIndex.insert(key, m_externalNames.size());
    m_externalNames.push_back({&info, internalName, externalName});
}

void RemotableTypeRegistry::registerSerializeOptions(const TypeInfo& info, int options)
{
    m_log.append(QStringLiteral("RegisterSerializeOptions"), {info.name, serializeOptionsText(options)});
    const QMutexLocker lock(&m_mutex);
    for (auto& [type, value] : m_options) {
        if (type == &info) {
            // A repeat replaces the whole option set; bits from the earlier call are not merged
            // in.
            value = options;
            return;
        }
    }
    m_options.emplace_back(&info, options);
}

void RemotableTypeRegistry::registerSerializeOptions(const ClassInfo& cls, int options)
{
    registerSerializeOptions(cls.type(), options);
}

std::optional<TypeRegistration> RemotableTypeRegistry::findByWireName(const QString& uri, const QString& wireName) const
{
    const QMutexLocker lock(&m_mutex);
    // The first match in registration order wins when several types share a namespace and wire
    // name.
    for (const TypeRegistration& r : m_types)
        if (r.uri == uri && r.wireName() == wireName)
            return r;
    return std::nullopt;
}

std::optional<TypeRegistration> RemotableTypeRegistry::entryFor(const TypeInfo& info) const
{
    const QMutexLocker lock(&m_mutex);
    for (const TypeRegistration& r : m_types)
        if (r.type == &info)
            return r;
    return std::nullopt;
}

std::vector<TypeRegistration> RemotableTypeRegistry::entries() const
{
    const QMutexLocker lock(&m_mutex);
    return m_types;
}

int RemotableTypeRegistry::entryCount() const
{
    const QMutexLocker lock(&m_mutex);
    return static_cast<int>(m_types.size());
}

QString RemotableTypeRegistry::externalPropName(const TypeInfo& owner, const QString& internalName) const
{
    const QMutexLocker lock(&m_mutex);
    const auto found = m_externalIndex.constFind(qMakePair(&owner, internalName));
    return found == m_externalIndex.constEnd() ? QString() : m_externalNames[*found].externalName;
}

MemberNaming RemotableTypeRegistry::memberNaming(const TypeInfo& owner, const QString& memberName) const
{
    // No lock is taken here, because externalPropName takes it and QMutex is not recursive by
    // default; holding it across this call would deadlock.
    const QString text = externalPropName(owner, memberName);
    MemberNaming naming;
    naming.name = AttributeText::value(text, QStringLiteral("ExtName"));
    // A member with no registered text, or whose text gives no ExtName, keeps its own name on the
    // wire.
    if (naming.name.isEmpty())
        naming.name = memberName;
    naming.ns = AttributeText::value(text, QStringLiteral("Namespace"));
    naming.arrayItemName = AttributeText::value(text, QStringLiteral("ArrayItemName"));
    return naming;
}

QString RemotableTypeRegistry::enumValueText(const TypeInfo& enumeration, int ordinal) const
{
    // An ordinal outside the enumeration gives a null string instead of an error, so callers that
    // need to tell must check for it.
    if (ordinal < 0 || ordinal >= enumeration.enumValues.size())
        return QString();
    const QString& identifier = enumeration.enumValues[ordinal];
    const QString external = AttributeText::value(externalPropName(enumeration, identifier), QStringLiteral("ExtName"));
    return external.isEmpty() ? identifier : external;
}

std::optional<int> RemotableTypeRegistry::enumOrdinal(const TypeInfo& enumeration, const QString& text) const
{
    // Compares with the XML values, not the identifiers. If the values are a and b, and b has the
    // ExtName "b-1", then "b-1" gives 1 while "b" gives nothing. If two values share a text, the
    // lower ordinal is returned.
    for (int i = 0; i < enumeration.enumValues.size(); ++i)
        if (enumValueText(enumeration, i) == text)
            return i;
    return std::nullopt;
}

int RemotableTypeRegistry::serializeOptions(const TypeInfo& info) const
{
    const QMutexLocker lock(&m_mutex);
    for (const auto& [type, value] : m_options)
        if (type == &info)
            return value;
    // A type without registered options reads as 0, the same as one registered with no bits set.
    return 0;
}

} // namespace velmora::soap
