#pragma once

#include "platform/soap/TypeInfo.h"

#include <QVariant>

namespace velmora::soap {

class RemotableTypeRegistry;

// Scalar values to their XML text and back. Every failure is a ConversionError naming the
// element path and the text: a bad number, Boolean, base64 text or enumeration code, and
// text with a character that XML cannot carry.
namespace scalar {

QString toText(const RemotableTypeRegistry& types, const TypeInfo& type, const QVariant& value, const QString& path);
QVariant fromText(const RemotableTypeRegistry& types, const TypeInfo& type, const QString& text, const QString& path);
// Throws when the text holds a character outside XML's character range (a control
// character, a lone surrogate, U+FFFE or U+FFFF).
void checkXmlText(const QString& text, const QString& path);

} // namespace scalar
} // namespace velmora::soap
