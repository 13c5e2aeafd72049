#pragma once

#include "platform/soap/InterfaceInfo.h"

#include <QMutex>
#include <optional>

namespace velmora::soap {

class ClassInfo;
class RegistrationLog;

enum InvokeOption : int {
    ioDocument = 1, // document style (else RPC)
    ioLiteral = 2,  // literal parameters (else encoded, or wrapped in document style)
    ioSOAP12 = 4,   // SOAP 1.2 envelope (else 1.1)
};

struct ParamRegistration {
    QString internalName;
    QString externalName; // empty: the parameter's own name
    QString ns;           // attribute text (Namespace, ArrayItemName) or empty
    int xmlOptions = 0;
};

struct MethodRegistration {
    QString internalName;
    QString externalName; // empty: the operation's own name
    QString returnName;   // attribute text or plain name
    int xmlOptions = 0;
    std::vector<ParamRegistration> params;

    QString wireName() const { return externalName.isEmpty() ? internalName : externalName; }
    // The result element's name: ReturnName, else "return".
    QString resultName() const;
    // The first parameter info registered under the name.
    const ParamRegistration* param(const QString& internalName) const;
    // The parameter info of the result: the one under the result's name, else the last.
    const ParamRegistration* resultParam() const;
};

struct HeaderRegistration {
    const ClassInfo* headerClass = nullptr;
    QString headerName;
    QString headerNamespace;
    int methodType = 0;
    bool required = false;
};

struct InterfaceRegistration {
    const InterfaceInfo* info = nullptr;
    QString ns;
    QString wsdlEncoding;
    QString doc;
    QString extName;
    QString defaultSoapAction;
    int invokeOptions = 0;
    std::vector<MethodRegistration> methods;
    std::vector<HeaderRegistration> headers;

    const MethodRegistration* method(const QString& internalName) const;
    // The action of an operation: the default pattern with the operation's wire name in place
    // of "%operationName%".
    QString soapAction(const QString& operation) const;
};

// The service interfaces, their operations, parameters and header classes. Lookups hand
// out copies, so readers on any thread see a consistent state.
class InvocationRegistry {
public:
    explicit InvocationRegistry(RegistrationLog& log) : m_log(log) {}

    void registerInterface(const InterfaceInfo& info, const QString& ns, const QString& wsdlEncoding,
                           const QString& doc = QString(), const QString& extName = QString());
    void registerDefaultSOAPAction(const InterfaceInfo& info, const QString& defSoapAction);
    void registerInvokeOptions(const InterfaceInfo& info, InvokeOption option);
    void registerMethodInfo(const InterfaceInfo& info, const QString& internalName, const QString& externalName,
                            const QString& returnName, int xmlOptions);
    void registerParamInfo(const InterfaceInfo& info, const QString& methodName, const QString& internalParamName,
                           const QString& externalParamName, const QString& ns, int xmlOptions);
    void registerHeaderClass(const InterfaceInfo& info, const ClassInfo& headerClass, const QString& headerName,
                             const QString& headerNamespace, int defaultMethodType = 0, bool required = false);

    std::optional<InterfaceRegistration> find(const InterfaceInfo& info) const;
    std::optional<InterfaceRegistration> findByName(const QString& name) const;
    std::optional<InterfaceRegistration> findByGuid(const QUuid& guid) const;
    // The first header registration of the class with any interface.
    std::optional<HeaderRegistration> firstHeaderRegistration(const ClassInfo& headerClass) const;
    int interfaceCount() const;

private:
    InterfaceRegistration* entry(const InterfaceInfo& info);

    RegistrationLog& m_log;
    mutable QMutex m_mutex;
    std::vector<InterfaceRegistration> m_interfaces;
};

QString invokeOptionName(InvokeOption option);

} // namespace velmora::soap
