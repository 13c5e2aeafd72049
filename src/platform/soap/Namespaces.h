#pragma once

#include <QString>

namespace velmora::soap {

// The standard namespaces the run time writes and reads.
inline const QString Soap11Envelope = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
inline const QString Soap12Envelope = QStringLiteral("http://www.w3.org/2003/05/soap-envelope");
inline const QString Soap11Encoding = QStringLiteral("http://schemas.xmlsoap.org/soap/encoding/");
inline const QString XmlSchema = QStringLiteral("http://www.w3.org/2001/XMLSchema");
inline const QString XmlSchemaInstance = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");
// The namespace of a service that names none of its own.
inline const QString DefaultServiceNamespace = QStringLiteral("http://tempuri.org/");

} // namespace velmora::soap
