#pragma once

#include "platform/soap/SoapHeader.h"

#include <QByteArray>
#include <QVariant>
#include <memory>
#include <vector>

namespace velmora::soap {

class InterfaceInfo;
class Registries;

// One argument of a call: a scalar value (an array of scalars as a list), an object, or the
// items of an array of objects; objects stay with the caller.
struct SoapArgument {
    QVariant value;
    const Remotable* object = nullptr;
    std::vector<const Remotable*> items = {};
};

struct SoapRequest {
    QByteArray body;
    QString action;       // from the interface's default action pattern
    QByteArray contentType; // SOAP 1.2 carries the action in it
    bool soap12 = false;
};

struct SoapResponse {
    QVariant value;                                   // a scalar result
    std::unique_ptr<Remotable> object;                // an object result (null when nil or absent)
    std::vector<std::unique_ptr<Remotable>> items;    // the items of an array-of-objects result
    std::vector<std::unique_ptr<SoapHeader>> headers; // the reply's registered headers
};

// Requests and replies of a registered service interface as bytes; no transport. The
// message style follows the interface's invoke options: RPC with encoded parameters (no
// option), wrapped document (ioDocument), literal parameters (ioDocument with ioLiteral;
// an object whose class carries xoLiteralParam is the body element itself), SOAP 1.2
// (ioSOAP12). A reply's result is found by the method's ReturnName (document style) or is
// the first child of the reply element (RPC); the items of an array of objects are its
// children named by the result's ArrayItemName (every child when none is registered). A fault is raised as SoapFault, carrying an
// object of the fault class registered for the detail's element.
class SoapMessage {
public:
    static SoapRequest buildRequest(const Registries& registries, const InterfaceInfo& service,
                                    const QString& operation, const std::vector<SoapArgument>& arguments,
                                    const std::vector<const SoapHeader*>& headers = {});
    static SoapResponse readResponse(const Registries& registries, const InterfaceInfo& service,
                                     const QString& operation, const QByteArray& reply);
};

} // namespace velmora::soap
