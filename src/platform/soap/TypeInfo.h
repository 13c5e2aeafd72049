#pragma once

#include <QString>
#include <QStringList>

namespace velmora::soap {

class ClassInfo;
struct TypeInfo;

// Types refer to each other (and to themselves) before all are built: by a function that
// returns the type when it is first needed.
using TypeRef = const TypeInfo& (*)();

// Index flags of a member; a member's index is their sum, -1 when it has none.
enum MemberFlag : int {
    IS_OPTN = 1,   // optional: written only when present; the member has a presence flag
    IS_UNBD = 2,   // array items repeat directly inside the parent, no wrapping element
    IS_NLBL = 4,   // a missing object is written as an element marked nil
    IS_UNQL = 8,   // element without a namespace
    IS_ATTR = 16,  // attribute of the parent element
    IS_TEXT = 32,  // text content of the parent element
    IS_REF = 128,  // reference to a global element: that element's namespace
    IS_QUAL = 256, // attribute written with its namespace
};
constexpr int NoIndex = -1;

enum class TypeKind {
    String,      // Unicode text (also the 8-bit and wide string types, and aliases of them)
    Integer,     // 32-bit signed
    Int64,       // 64-bit signed
    Byte,        // 8-bit unsigned
    Boolean,
    Double,
    Bytes,       // raw bytes, base64 on the wire
    Enumeration, // ordinal in the value; identifiers in enumValues
    Array,       // items of itemType
    Class,       // an object of classInfo (the XML Schema value classes and TXMLData included)
};

// The type information of one declared type: a built-in scalar, an alias, an enumeration,
// an array or a class. Identity matters: registries key their entries by the address.
struct TypeInfo {
    QString name;
    TypeKind kind = TypeKind::String;
    QString xsdName;                  // XML Schema name of a built-in type ("string", "int", ...)
    QStringList enumValues;           // Enumeration: identifiers in declaration order
    TypeRef item = nullptr;               // Array
    const ClassInfo* classInfo = nullptr; // Class

    bool isObject() const { return kind == TypeKind::Class; }
    const TypeInfo& itemType() const { return item(); }
    bool isObjectArray() const { return kind == TypeKind::Array && item && item().isObject(); }
};

// The built-in scalar types.
namespace types {
const TypeInfo& string();
const TypeInfo& integer();
const TypeInfo& int64();
const TypeInfo& byte();
const TypeInfo& boolean();
const TypeInfo& real(); // Double
const TypeInfo& bytes(); // TByteDynArray
const TypeInfo& stringArray(); // a dynamic array of strings without a registered name
} // namespace types

// One member of a class, in declaration order.
struct MemberInfo {
    QString name;
    TypeRef typeRef = nullptr;
    int index = NoIndex;   // sum of MemberFlag values
    bool owned = true;     // an object member freed with its holder
    bool alwaysStored = false; // IS_OPTN without a presence flag: written whatever was assigned

    const TypeInfo& type() const { return typeRef(); }
    bool hasPresenceFlag() const { return has(IS_OPTN) && !alwaysStored; }
    bool has(MemberFlag flag) const { return index != NoIndex && (index & flag) != 0; }
    bool optional() const { return has(IS_OPTN); }
};

} // namespace velmora::soap
