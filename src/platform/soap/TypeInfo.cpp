/*
 * Builds the descriptions of the built-in types. Each accessor keeps its description in a
 * function-local static, made on the first call, so every later call returns the same address and
 * that address can serve as a key.
 */
#include "platform/soap/TypeInfo.h"

namespace velmora::soap::types {

namespace {
// Leaves item and classInfo null; an array has to set item afterwards, since itemType() calls it
// unchecked.
TypeInfo scalar(const char* name, TypeKind kind, const char* xsdName)
{
    TypeInfo t;
    t.name = QString::fromLatin1(name);
    t.kind = kind;
    t.xsdName = QString::fromLatin1(xsdName);
    return t;
}
} // namespace

const TypeInfo& string()
{
    static const TypeInfo t = scalar("string", TypeKind::String, "string");
    return t;
}
const TypeInfo& integer()
{
    static const TypeInfo t = scalar("Integer", TypeKind::Integer, "int");
    return t;
}
const TypeInfo& int64()
{
    static const TypeInfo t = scalar("Int64", TypeKind::Int64, "long");
    return t;
}
const TypeInfo& byte()
{
    static const TypeInfo t = scalar("Byte", TypeKind::Byte, "unsignedByte");
    return t;
}
const TypeInfo& boolean()
{
    static const TypeInfo t = scalar("Boolean", TypeKind::Boolean, "boolean");
    return t;
}
const TypeInfo& real()
{
    static const TypeInfo t = scalar("Double", TypeKind::Double, "double");
    return t;
}
const TypeInfo& bytes()
{
    static const TypeInfo t = scalar("TByteDynArray", TypeKind::Bytes, "base64Binary");
    return t;
}
const TypeInfo& stringArray()
{
    static const TypeInfo t = [] {
        TypeInfo a = scalar("TStringDynArray", TypeKind::Array, "");
        // Stores the accessor itself, not its result, so the item type is built only when somebody
        // asks for it.
        a.item = &string;
        return a;
    }();
    return t;
}

} // namespace velmora::soap::types
