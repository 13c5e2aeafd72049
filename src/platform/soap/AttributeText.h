#pragma once

#include <QMap>
#include <QString>
#include <optional>

namespace velmora::soap {

// The attribute texts of registrations: a list in square brackets of key="value" pairs
// joined by ", " (keys ReturnName, Namespace, ArrayItemName, ExtName), or a plain name.
class AttributeText {
public:
    // True when the text is meant as an attribute list (it starts with "[").
    static bool isAttributeList(const QString& text);
    // The pairs of a well-formed list; nothing for a malformed one (missing bracket or
    // quote, a key without "=", text between pairs).
    static std::optional<QMap<QString, QString>> parse(const QString& text);
    // The value of one key; the whole text when it is a plain name and key is ExtName or
    // ReturnName (the keys a plain name stands for); empty otherwise.
    static QString value(const QString& text, const QString& key);
};

} // namespace velmora::soap
