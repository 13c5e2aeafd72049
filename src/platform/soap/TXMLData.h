#pragma once

#include "platform/soap/Remotable.h"

class QXmlStreamWriter;

namespace velmora::soap {

class XmlElement;

// An XML fragment carried as the content of its element. The fragment is parsed when it is
// set and copied into a message token by token, never spliced in as text: a fragment that
// is not well-formed is refused, so it cannot close or open elements of the message.
class TXMLData : public Remotable {
public:
    TXMLData() : Remotable(staticClassInfo()) {}

    const QString& xml() const { return m_xml; }
    // Throws ConversionError when the text is no well-formed fragment (elements, text,
    // at most one leading XML declaration, no document type declaration).
    void setXml(const QString& xml);

    void writeContent(QXmlStreamWriter& writer) const;
    // Takes the element's content as the fragment.
    void readContent(const XmlElement& element);

    static const ClassInfo& staticClassInfo();

private:
    QString m_xml;
};

} // namespace velmora::soap
