#pragma once

#include "platform/soap/Remotable.h"

namespace velmora::soap {

// Base of the XML Schema value classes: an object that holds one lexical text, checked when
// it is set. The text is written as the element's content and read back unchanged (blanks
// around it dropped, as the schema types collapse them).
class XSValue : public Remotable {
public:
    const QString& xsText() const { return m_text; }
    // Throws ConversionError (naming the class) when the text is not a valid lexical form.
    void setXSText(const QString& text);
    // False, and the value unchanged, when the text is not a valid lexical form.
    bool assignXSText(const QString& text);
    // The word for the value in a message ("ondalık sayı", "tarih", ...).
    virtual QString kindWord() const = 0;
    virtual bool isValidLexical(const QString& text) const = 0;

    static const ClassInfo& staticClassInfo();

protected:
    explicit XSValue(const ClassInfo& info) : Remotable(info) {}

private:
    QString m_text;
};

} // namespace velmora::soap
