#pragma once

#include <QString>

// The namespaces of the e-invoice bindings, one constant per role. The bindings' .bind files
// name them through "namespaces" (tools/soapgen reads the QStringLiteral lines below).
namespace velmora::einvoice::ns {

// The default namespace of generated web services (the SOAP run time's DefaultServiceNamespace).
inline const QString Tempuri = QStringLiteral("http://tempuri.org/");

// The Revenue Administration's e-invoice namespace.
inline const QString EFatura = QStringLiteral("http://gib.gov.tr/vedop3/eFatura");
// The GUID type of the generated services' framework.
inline const QString Guid = QStringLiteral("http://microsoft.com/wsdl/types/");
// Media types of binary data in XML (W3C, 2005/05).
inline const QString XmlMime = QStringLiteral("http://www.w3.org/2005/05/xmlmime");

// WS-Addressing 1.0 and WS-Security 1.0.
inline const QString Addressing = QStringLiteral("http://www.w3.org/2005/08/addressing");
inline const QString Secext
    = QStringLiteral("http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd");
inline const QString Utility
    = QStringLiteral("http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-utility-1.0.xsd");

// UBL 2.1 and the UN/CEFACT data types below it.
inline const QString Inv = QStringLiteral("urn:oasis:names:specification:ubl:schema:xsd:Invoice-2");
inline const QString Cac = QStringLiteral("urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2");
inline const QString Cbc = QStringLiteral("urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2");
inline const QString Ext = QStringLiteral("urn:oasis:names:specification:ubl:schema:xsd:CommonExtensionComponents-2");
inline const QString Qdt = QStringLiteral("urn:oasis:names:specification:ubl:schema:xsd:QualifiedDatatypes-2");
inline const QString Udt = QStringLiteral("urn:un:unece:uncefact:data:specification:UnqualifiedDataTypesSchemaModule:2");
// XML Schema itself (arrays of strings registered in it).
inline const QString XmlSchema = QStringLiteral("http://www.w3.org/2001/XMLSchema");
// XML Signature (W3C, 2000/09).
inline const QString Ds = QStringLiteral("http://www.w3.org/2000/09/xmldsig#");

} // namespace velmora::einvoice::ns
