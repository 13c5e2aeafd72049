/*
 * Builds the bytes of a SOAP call and turns the bytes of a reply into a result, headers or a
 * thrown fault. Both directions first resolve the interface and operation into one call context,
 * whose style flags then decide how parameters are laid out and where the result is looked for.
 * ObjectWriter and ObjectReader handle the values themselves, while this code owns the envelope,
 * header and body around them. No state survives a call.
 */
#include "platform/soap/SoapMessage.h"

#include "platform/soap/AttributeText.h"
#include "platform/soap/ConversionError.h"
#include "platform/soap/Namespaces.h"
#include "platform/soap/ObjectReader.h"
#include "platform/soap/ObjectWriter.h"
#include "platform/soap/Registries.h"
#include "platform/soap/SoapFault.h"
#include "platform/soap/XmlElement.h"

#include <QXmlStreamWriter>

namespace velmora::soap {

namespace {

// What the registries say about one call. The operation pointer is borrowed, so the service
// description must outlive the context.
struct CallContext {
    InterfaceRegistration registration;
    const OperationInfo* operation = nullptr;
    MethodRegistration method;
    QString ns;
    bool document = false;
    bool literal = false;
    bool soap12 = false;
};

// Resolves the names and flags of a call, and throws AppError when the interface is not registered
// or lacks the operation. Later code can therefore use the operation pointer without a null test.
CallContext context(const Registries& registries, const InterfaceInfo& service, const QString& operation)
{
    CallContext c;
    const auto registration = registries.invocation().find(service);
    if (!registration)
        throw AppError(QStringLiteral("Servis arayüzü kayıtlı değil: %1").arg(service.name()));
    c.registration = *registration;
    c.operation = service.operation(operation);
    if (!c.operation)
        throw AppError(QStringLiteral("%1 arayüzünde %2 işlemi yok").arg(service.name(), operation));
    // A method needs no registration of its own: one holding just the internal name stands in, so
    // later name lookups need no special case.
    if (const MethodRegistration* m = c.registration.method(operation))
        c.method = *m;
    else
        c.method.internalName = operation;
    c.ns = c.registration.ns.isEmpty() ? DefaultServiceNamespace : c.registration.ns;
    c.document = c.registration.invokeOptions & ioDocument;
    c.literal = c.registration.invokeOptions & ioLiteral;
    c.soap12 = c.registration.invokeOptions & ioSOAP12;
    return c;
}

// The options of the object, or of its class when there is no object yet, are joined with those
// registered for the class. Either source can switch the literal form on, and neither can switch
// it off. Replies pass a null object because the result has not been created when its place is
// sought.
bool isLiteralParam(const Registries& registries, const ClassInfo& cls, const Remotable* object)
{
    const int options = object ? object->serializationOptions() : cls.defaultOptions();
    return ((options | registries.types().serializeOptions(cls.type())) & xoLiteralParam) != 0;
}

// Writes the Header element, or nothing at all for an empty list. The name and namespace of a
// header come from the interface's header registration first, then from the type registry, and
// last from the class name and the service namespace.
void writeHeaders(ObjectWriter& writer, const CallContext& c, const std::vector<const SoapHeader*>& headers)
{
    if (headers.empty())
        return;
    const QString env = writer.envelopeNamespace();
    writer.xml().writeStartElement(env, QStringLiteral("Header"));
    for (const SoapHeader* header : headers) {
        const ClassInfo& cls = header->classInfo();
        QString name = cls.name();
        QString ns = c.ns;
        bool found = false;
        for (const HeaderRegistration& h : c.registration.headers) {
            // Classes are compared by address, so a registration for a base class does not match a
            // header of a derived class.
            if (h.headerClass == &cls) {
                name = h.headerName.isEmpty() ? name : h.headerName;
                ns = h.headerNamespace.isEmpty() ? ns : h.headerNamespace;
                found = true;
                break;
            }
        }
        if (!found) {
            if (const auto entry = writer.registries().types().entryFor(cls.type())) {
                name = entry->wireName();
                ns = entry->uri;
            }
        }
        // A virtual call, so a header class with its own objectToSoap controls its whole element.
        header->objectToSoap(writer, name, ns, QString());
    }
    writer.xml().writeEndElement();
}

// Reads a fault field by its SOAP 1.1 name, or else by walking the SOAP 1.2 path one child at a
// time: "Code/Value" goes to Code and then to Value. A missing step gives an empty string. A SOAP
// 1.1 child that exists but is empty ends the search.
QString faultText(const XmlElement& fault, const QString& soap11Name, const QString& soap12Path)
{
    const XmlElement* e = fault.child(soap11Name);
    if (e)
        return e->text().trimmed();
    e = &fault;
    for (const QString& step : soap12Path.split(QLatin1Char('/'))) {
        e = e->child(step);
        if (!e)
            return QString();
    }
    return e->text().trimmed();
}

// Never returns. The first child of the detail chooses the exception class; without a detail, a
// registered class or a readable object, a plain RemotableException is used, so the caller still
// gets a SoapFault.
[[noreturn]] void raiseFault(const Registries& registries, ObjectReader& reader, const XmlElement& fault)
{
    std::shared_ptr<RemotableException> object;
    const XmlElement* detail = fault.child(QStringLiteral("detail"));
    if (!detail)
        detail = fault.child(QStringLiteral("Detail"));
    if (detail) {
        if (const XmlElement* first = detail->firstChild()) {
            const auto entry = registries.types().findByWireName(first->ns, first->name);
            const ClassInfo* cls = entry ? entry->type->classInfo : nullptr;
            // This test is what makes the static_cast below valid, since the registry may map the
            // element to an unrelated class.
            if (cls && cls->inheritsFrom(RemotableException::staticClassInfo())) {
                std::unique_ptr<Remotable> read = reader.readObject(*first, *cls);
                if (read)
                    object.reset(static_cast<RemotableException*>(read.release()));
            }
        }
    }
    if (!object)
        object = std::make_shared<RemotableException>();
    // Set after the detail object was read, so the fault's own fields replace whatever reading put
    // there.
    object->faultCode = faultText(fault, QStringLiteral("faultcode"), QStringLiteral("Code/Value"));
    object->faultString = faultText(fault, QStringLiteral("faultstring"), QStringLiteral("Reason/Text"));
    object->faultActor = faultText(fault, QStringLiteral("faultactor"), QStringLiteral("Role"));
    if (detail) {
        QString text;
        QXmlStreamWriter writer(&text);
        detail->writeContentTo(writer);
        object->faultDetail = text;
    }
    throw SoapFault(std::move(object));
}

} // namespace

// Arguments are matched to parameters by position, so their count must agree before anything is
// written. The body is then written straight into the request as a stream, which makes the order
// of the calls below the order of the XML.
SoapRequest SoapMessage::buildRequest(const Registries& registries, const InterfaceInfo& service,
                                      const QString& operation, const std::vector<SoapArgument>& arguments,
                                      const std::vector<const SoapHeader*>& headers)
{
    const CallContext c = context(registries, service, operation);
    const auto& params = c.operation->parameters;
    if (arguments.size() != params.size())
        throw std::logic_error("argument count differs from the operation's parameters: " + operation.toStdString());
    // Encoding applies only when both flags are clear. With literal alone, the RPC layout stays
    // but the encoding attributes are left out.
    const bool encoded = !c.document && !c.literal;

    SoapRequest request;
    request.soap12 = c.soap12;
    request.action = c.registration.soapAction(operation);
    request.contentType = c.soap12 ? "application/soap+xml; charset=utf-8; action=\"" + request.action.toUtf8() + '"'
                                   : QByteArrayLiteral("text/xml; charset=utf-8");

    QXmlStreamWriter xml(&request.body);
    ObjectWriter writer(registries, xml, c.soap12, encoded);
    const QString env = writer.envelopeNamespace();
    xml.writeStartDocument();
    // Namespaces written before the first start element are declared on the Envelope, so the
    // elements inside can share the prefixes.
    xml.writeNamespace(env, QStringLiteral("SOAP-ENV"));
    xml.writeNamespace(XmlSchema, QStringLiteral("xsd"));
    xml.writeNamespace(XmlSchemaInstance, QStringLiteral("xsi"));
    if (encoded)
        xml.writeNamespace(Soap11Encoding, QStringLiteral("SOAP-ENC"));
    xml.writeStartElement(env, QStringLiteral("Envelope"));
    writeHeaders(writer, c, headers);
    xml.writeStartElement(env, QStringLiteral("Body"));
    if (encoded)
        xml.writeAttribute(env, QStringLiteral("encodingStyle"), Soap11Encoding);

    const QString opName = c.method.wireName();
    // Writes the parameters in declaration order under their external names where registered.
    // Qualified parameters use their own registered namespace, or the service's when they have
    // none; unqualified ones get an empty namespace.
    auto writeParams = [&](bool qualified) {
        for (size_t i = 0; i < params.size(); ++i) {
            const ParameterInfo& p = params[i];
            const ParamRegistration* reg = c.method.param(p.name);
            const QString name = reg && !reg->externalName.isEmpty() ? reg->externalName : p.name;
            const QString attrs = reg ? reg->ns : QString();
            const QString paramNs = AttributeText::value(attrs, QStringLiteral("Namespace"));
            const QString ns = !qualified ? QString() : paramNs.isEmpty() ? c.ns : paramNs;
            writer.writeValue(p.type(), arguments[i].value, arguments[i].object, ns, name,
                              opName + QLatin1Char('/') + name, false,
                              AttributeText::value(attrs, QStringLiteral("ArrayItemName")), arguments[i].items);
        }
    };

    // A single object marked literal replaces the wrapper and becomes the body element itself. The
    // test depends on the document flag but not on the literal flag, and it must come before the
    // other branches, which would wrap the object as a parameter. isLiteralParam accepts a null
    // object, so a missing one is reported just below.
    if (c.document && params.size() == 1 && params[0].type().isObject()
        && isLiteralParam(registries, *params[0].type().classInfo, arguments[0].object)) {
        if (!arguments[0].object)
            throw std::logic_error("the message object of a literal call is missing: " + operation.toStdString());
        // the message object is the element its class is registered as
        const auto entry = registries.types().entryFor(params[0].type());
        const QString element = entry ? entry->wireName() : opName;
        writer.writeObject(*arguments[0].object, entry ? entry->uri : c.ns, element, element);
    } else if (c.document && c.literal) {
        // No operation element here: the parameters stand directly under Body, so each needs a
        // namespace.
        writeParams(true);
    } else {
        // RPC and wrapped document calls share this wrapper, named after the operation in the
        // service namespace. Its children are qualified for document style and unqualified for
        // RPC.
        xml.writeStartElement(c.ns, opName);
        writeParams(c.document);
        xml.writeEndElement();
    }
    xml.writeEndElement(); // Body
    xml.writeEndElement(); // Envelope
    xml.writeEndDocument();
    return request;
}

// Checks the envelope, then looks for a fault, then reads headers, and last finds the result. The
// fault test has to come before the result, because the lookups below may accept the first body
// element whatever its name.
SoapResponse SoapMessage::readResponse(const Registries& registries, const InterfaceInfo& service,
                                       const QString& operation, const QByteArray& reply)
{
    const CallContext c = context(registries, service, operation);
    const std::unique_ptr<XmlElement> root = XmlElement::parse(reply);
    if (root->name != QLatin1String("Envelope") || (root->ns != Soap11Envelope && root->ns != Soap12Envelope))
        throw ConversionError(QStringLiteral("Yanıt bir SOAP zarfı değil: %1").arg(root->name), root->path(),
                              root->name);
    // Body must be in the same SOAP namespace as the root. The version is taken from the reply, so
    // it need not be the one the request used.
    const QString env = root->ns;
    const XmlElement* body = root->child(QStringLiteral("Body"));
    if (!body || body->ns != env)
        throw ConversionError(QStringLiteral("SOAP yanıtında gövde (Body) yok"), root->path(), QString());
    ObjectReader reader(registries, env);

    // A fault is a fault whichever SOAP namespace its element carries, or none: read as a
    // reply, it would pass for a call that went through.
    const XmlElement* first = body->firstChild();
    if (first && first->name == QLatin1String("Fault")
        && (first->ns == env || first->ns.isEmpty() || first->ns == Soap11Envelope || first->ns == Soap12Envelope))
        raiseFault(registries, reader, *first);

    SoapResponse response;
    if (const XmlElement* header = root->child(QStringLiteral("Header"))) {
        for (const XmlElement* e : header->children()) {
            const ClassInfo* cls = nullptr;
            // A registration without a namespace matches on the name alone. Headers not found here
            // are looked up in the type registry by namespace and name.
            for (const HeaderRegistration& h : c.registration.headers)
                if (h.headerName == e->name && (h.headerNamespace.isEmpty() || h.headerNamespace == e->ns))
                    cls = h.headerClass;
            if (!cls) {
                const auto entry = registries.types().findByWireName(e->ns, e->name);
                if (entry && entry->type->classInfo)
                    cls = entry->type->classInfo;
            }
            if (!cls || !cls->inheritsFrom(SoapHeader::staticClassInfo()))
                continue; // a header nobody registered: skipped
            // The smart pointer keeps the object until soapToObject has returned, so an exception
            // while reading frees it. Ownership moves to the response afterwards.
            std::unique_ptr<Remotable> object = cls->create();
            auto* h = static_cast<SoapHeader*>(object.get());
            h->soapToObject(reader, *e);
            object.release();
            response.headers.emplace_back(h);
        }
    }

    // A null type means the operation returns nothing, so the body content is not examined and the
    // response holds just headers.
    const TypeInfo* resultType = c.operation->result();
    if (!resultType)
        return response;
    // An operation with a result always answers with an element, if only an empty one.
    if (!first)
        throw ConversionError(QStringLiteral("SOAP yanıtı boş: %1 işleminin sonucu yok").arg(operation), body->path(),
                              QString());
    const XmlElement* resultElement = nullptr;
    // Mirrors the layouts of buildRequest. A literal object is the first body element itself, and
    // a literal result is a direct child of Body.
    if (c.document && resultType->isObject() && isLiteralParam(registries, *resultType->classInfo, nullptr)) {
        resultElement = first;
    } else if (c.document && c.literal) {
        resultElement = body->child(c.method.resultName());
        // A reply that names its result differently is still read, from the first body element.
        if (!resultElement)
            resultElement = first;
    } else if (c.document) {
        // In the wrapped style the result is searched by name inside the wrapper, with no
        // fallback.
        resultElement = first ? first->child(c.method.resultName()) : nullptr;
    } else {
        // RPC takes the wrapper's first child whatever it is called.
        resultElement = first ? first->firstChild() : nullptr;
    }
    // A missing result element is not an error: the value stays invalid and the object null.
    if (!resultElement)
        return response;
    if (resultType->isObjectArray()) {
        const ParamRegistration* result = c.method.resultParam();
        const QString itemName
            = result ? AttributeText::value(result->ns, QStringLiteral("ArrayItemName")) : QString();
        // Children with another name are skipped when an item name is registered. The remaining
        // items keep their order in the reply.
        for (const XmlElement* item : resultElement->children())
            if (itemName.isEmpty() || item->name == itemName)
                response.items.push_back(reader.readObject(*item, *resultType->itemType().classInfo));
        return response;
    }
    if (resultType->isObject())
        response.object = reader.readObject(*resultElement, *resultType->classInfo);
    else
        response.value = reader.readScalar(*resultElement, *resultType);
    return response;
}

} // namespace velmora::soap
