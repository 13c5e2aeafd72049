#pragma once

#include "platform/report/TextObject.h"

namespace velmora::report {

// A rich text object, printed as plain text in its font: the RTF it holds ("RichText", or the
// RTF stream inside the designer's property data) stripped of its formatting. Its "[...]"
// expressions work as in a text object.
class RichTextObject : public TextObject {
public:
    using TextObject::TextObject;

    QString rtf() const;
    void setRtf(const QString& rtf) { setAttribute(QStringLiteral("RichText"), rtf); }
    QString plainText() const;

    // The text of an RTF document: paragraphs and line breaks as line breaks, tabs kept,
    // "\'hh" in the document's code page (1254 unless it says otherwise), "\uN" as Unicode;
    // font, colour, style and information groups left out.
    static QString toPlainText(const QString& rtf);
};

} // namespace velmora::report
