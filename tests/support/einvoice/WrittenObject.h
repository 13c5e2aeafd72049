#pragma once

#include "platform/soap/ObjectWriter.h"
#include "platform/soap/Registries.h"

#include <QXmlStreamWriter>

namespace velmora::test {

// An object written as one element by the run time's writer (document style, SOAP 1.1).
inline QByteArray writtenObject(const soap::Registries& r, const soap::Remotable& object, const QString& ns,
                                const QString& name)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    soap::ObjectWriter writer(r, xml, false, false);
    writer.writeObject(object, ns, name, name);
    return out;
}

} // namespace velmora::test
