/*
 * Collects the SOAP settings of service interfaces in one mutex-guarded list and looks them up
 * again. Each register call first writes itself to the log, then takes the lock and changes the
 * entry of its interface, which entry() creates on first mention, so the calls may come in any
 * order. Lookups copy an entry out under the same lock, and the methods of that copy then work out
 * wire names, actions and result parameters without locking.
 */
#include "platform/soap/InvocationRegistry.h"

#include "platform/soap/AttributeText.h"
#include "platform/soap/ClassInfo.h"
#include "platform/soap/RegistrationLog.h"

namespace velmora::soap {

QString invokeOptionName(InvokeOption option)
{
    // Only a single option has a name. A combination such as ioDocument | ioLiteral matches no
    // case and comes out as "3".
    switch (option) {
    case ioDocument:
        return QStringLiteral("ioDocument");
    case ioLiteral:
        return QStringLiteral("ioLiteral");
    case ioSOAP12:
        return QStringLiteral("ioSOAP12");
    }
    return QString::number(option);
}

QString MethodRegistration::resultName() const
{
    const QString name = AttributeText::value(returnName, QStringLiteral("ReturnName"));
    return name.isEmpty() ? QStringLiteral("return") : name;
}

const ParamRegistration* MethodRegistration::param(const QString& internalName) const
{
    for (const ParamRegistration& p : params)
        if (p.internalName == internalName)
            return &p;
    return nullptr;
}

const ParamRegistration* MethodRegistration::resultParam() const
{
    // With parameters "id" and "return" and no ReturnName, the one named "return" is taken. With
    // "id" and "items" there is no match, so "items" is taken as the last. The pointer leads into
    // this registration's own vector and must not outlive it.
    if (const ParamRegistration* named = param(resultName()))
        return named;
    return params.empty() ? nullptr : &params.back();
}

const MethodRegistration* InterfaceRegistration::method(const QString& internalName) const
{
    for (const MethodRegistration& m : methods)
        if (m.internalName == internalName)
            return &m;
    return nullptr;
}

QString InterfaceRegistration::soapAction(const QString& operation) const
{
    // An operation that was not registered stands in the action under the name it was passed. The
    // pattern is copied first because replace() changes its string in place;
    // "urn:x#%operationName%" with the external name "get" gives "urn:x#get".
    const MethodRegistration* m = method(operation);
    QString action = defaultSoapAction;
    return action.replace(QStringLiteral("%operationName%"), m ? m->wireName() : operation);
}

InterfaceRegistration* InvocationRegistry::entry(const InterfaceInfo& info)
{
    // Entries are told apart by the address of the InterfaceInfo, which must therefore outlive the
    // registry. The caller must already hold m_mutex.
    for (InterfaceRegistration& r : m_interfaces)
        if (r.info == &info)
            return &r;
    InterfaceRegistration r;
    r.info = &info;
    // Adding an entry may move the others, so a pointer from an earlier call must not be kept
    // across this one.
    m_interfaces.push_back(std::move(r));
    return &m_interfaces.back();
}

void InvocationRegistry::registerInterface(const InterfaceInfo& info, const QString& ns, const QString& wsdlEncoding,
                                           const QString& doc, const QString& extName)
{
    m_log.append(QStringLiteral("RegisterInterface"), {info.name(), ns, wsdlEncoding, doc, extName});
    const QMutexLocker lock(&m_mutex);
    // A repeated registration replaces these four values and leaves the action, options, methods
    // and headers as they are.
    InterfaceRegistration* r = entry(info);
    r->ns = ns;
    r->wsdlEncoding = wsdlEncoding;
    r->doc = doc;
    r->extName = extName;
}

void InvocationRegistry::registerDefaultSOAPAction(const InterfaceInfo& info, const QString& defSoapAction)
{
    m_log.append(QStringLiteral("RegisterDefaultSOAPAction"), {info.name(), defSoapAction});
    const QMutexLocker lock(&m_mutex);
    entry(info)->defaultSoapAction = defSoapAction;
}

void InvocationRegistry::registerInvokeOptions(const InterfaceInfo& info, InvokeOption option)
{
    m_log.append(QStringLiteral("RegisterInvokeOptions"), {info.name(), invokeOptionName(option)});
    const QMutexLocker lock(&m_mutex);
    // Options add up: ioDocument (1) followed by ioLiteral (2) leaves 3. No call takes one away
    // again.
    entry(info)->invokeOptions |= option;
}

void InvocationRegistry::registerMethodInfo(const InterfaceInfo& info, const QString& internalName,
                                            const QString& externalName, const QString& returnName, int xmlOptions)
{
    m_log.append(QStringLiteral("RegisterMethodInfo"),
                 {info.name(), internalName, externalName, returnName, QString::number(xmlOptions)});
    const QMutexLocker lock(&m_mutex);
    InterfaceRegistration* r = entry(info);
    // A method already known, perhaps only through its parameters, is updated in place so that its
    // parameter list is kept.
    for (MethodRegistration& m : r->methods) {
        if (m.internalName == internalName) {
            m.externalName = externalName;
            m.returnName = returnName;
            m.xmlOptions = xmlOptions;
            return;
        }
    }
    r->methods.push_back({internalName, externalName, returnName, xmlOptions, {}});
}

void InvocationRegistry::registerParamInfo(const InterfaceInfo& info, const QString& methodName,
                                           const QString& internalParamName, const QString& externalParamName,
                                           const QString& ns, int xmlOptions)
{
    m_log.append(QStringLiteral("RegisterParamInfo"), {info.name(), methodName, internalParamName, externalParamName,
                                                       ns, QString::number(xmlOptions)});
    const QMutexLocker lock(&m_mutex);
    InterfaceRegistration* r = entry(info);
    MethodRegistration* method = nullptr;
    for (MethodRegistration& m : r->methods)
        if (m.internalName == methodName)
            method = &m;
    // Parameters may be registered before their method. The placeholder has empty names, so the
    // method goes by its internal name until registerMethodInfo fills in the rest.
    if (!method) {
        r->methods.push_back({methodName, QString(), QString(), 0, {}});
        method = &r->methods.back();
    }
    // Kept in order even under one name: the first names a request's parameter, the last
    // may name the result's items.
    method->params.push_back({internalParamName, externalParamName, ns, xmlOptions});
}

void InvocationRegistry::registerHeaderClass(const InterfaceInfo& info, const ClassInfo& headerClass,
                                             const QString& headerName, const QString& headerNamespace,
                                             int defaultMethodType, bool required)
{
    m_log.append(QStringLiteral("RegisterHeaderClass"),
                 {info.name(), headerClass.name(), headerName, headerNamespace, QString::number(defaultMethodType),
                  required ? QStringLiteral("True") : QStringLiteral("False")});
    const QMutexLocker lock(&m_mutex);
    // Headers are appended without a check for repeats, so the same class may appear more than
    // once, also with different names.
    entry(info)->headers.push_back({&headerClass, headerName, headerNamespace, defaultMethodType, required});
}

std::optional<InterfaceRegistration> InvocationRegistry::find(const InterfaceInfo& info) const
{
    const QMutexLocker lock(&m_mutex);
    for (const InterfaceRegistration& r : m_interfaces)
        if (r.info == &info)
            return r;
    return std::nullopt;
}

std::optional<InterfaceRegistration> InvocationRegistry::findByName(const QString& name) const
{
    const QMutexLocker lock(&m_mutex);
    // Two InterfaceInfo objects of one name have separate entries, and the one registered first is
    // found. The same holds for findByGuid, since the identifier is derived from the name.
    for (const InterfaceRegistration& r : m_interfaces)
        if (r.info->name() == name)
            return r;
    return std::nullopt;
}

std::optional<InterfaceRegistration> InvocationRegistry::findByGuid(const QUuid& guid) const
{
    const QMutexLocker lock(&m_mutex);
    for (const InterfaceRegistration& r : m_interfaces)
        if (r.info->guid() == guid)
            return r;
    return std::nullopt;
}

std::optional<HeaderRegistration> InvocationRegistry::firstHeaderRegistration(const ClassInfo& headerClass) const
{
    const QMutexLocker lock(&m_mutex);
    // Interfaces are searched in the order they were first mentioned, and the headers of each in
    // the order they were registered.
    for (const InterfaceRegistration& r : m_interfaces)
        for (const HeaderRegistration& h : r.headers)
            if (h.headerClass == &headerClass)
                return h;
    return std::nullopt;
}

int InvocationRegistry::interfaceCount() const
{
    const QMutexLocker lock(&m_mutex);
    return static_cast<int>(m_interfaces.size());
}

} // namespace velmora::soap
