#pragma once

#include <QString>
#include <memory>
#include <utility>
#include <vector>

class QXmlStreamWriter;

namespace velmora::soap {

struct XmlAttribute {
    QString ns;
    QString name; // local name
    QString value;
    QString prefix = QString(); // as the source spelled it; empty for attributes made here
};

// One element of a parsed message: names, attributes, namespace declarations and its
// content (elements and text in document order). Built by parse() from bytes with
// QXmlStreamReader: a document type declaration is refused, so no entity is ever read from
// outside the message.
class XmlElement {
public:
    struct Node {
        std::unique_ptr<XmlElement> element; // null for a text node
        QString text;
    };

    // Throws ConversionError naming the line, the column, the path so far and the parser's
    // message when the bytes are no well-formed XML document.
    static std::unique_ptr<XmlElement> parse(const QByteArray& bytes);

    QString ns;
    QString name;
    QString prefix;
    std::vector<XmlAttribute> attributes;
    std::vector<std::pair<QString, QString>> namespaceDeclarations; // prefix, URI
    std::vector<Node> content;
    const XmlElement* parent = nullptr;

    QString text() const; // the element's own text nodes joined
    std::vector<const XmlElement*> children() const;
    const XmlElement* firstChild() const;
    const XmlElement* child(const QString& localName) const; // the first of that name
    const XmlAttribute* attribute(const QString& ns, const QString& localName) const;
    const XmlAttribute* attribute(const QString& localName) const; // in any namespace
    bool isNil() const; // xsi:nil="true" or "1"
    QString path() const; // local names from the root, joined with "/"

    // The namespaces in scope here (nearest declaration of each prefix wins).
    std::vector<std::pair<QString, QString>> namespacesInScope() const;

    // The element, or only its content, as tokens into a writer, with the prefixes of the
    // source: each top-level element declares every namespace in scope at its source, so
    // the copy means the same wherever it is put.
    void writeTo(QXmlStreamWriter& writer) const;
    void writeContentTo(QXmlStreamWriter& writer) const;

private:
    void writeCopy(QXmlStreamWriter& writer, bool declareScope) const;
};

} // namespace velmora::soap
