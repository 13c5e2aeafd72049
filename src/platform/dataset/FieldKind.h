#pragma once

#include <QString>

namespace velmora {

// The kinds of data a dataset field holds. The names follow the field classes the system's
// datasets know (text, wide text, memo, 16/32/64-bit integers, BCD, ...), since the framework's
// rules (new ids, NULL numbers, audit rows, column types) are written in terms of them.
enum class FieldKind {
    Unknown,
    String,      // 8-bit text (char, varchar)
    WideString,  // wide text (nchar, nvarchar)
    Memo,        // long 8-bit text (text)
    WideMemo,    // long wide text (ntext, nvarchar(max))
    Blob,        // binary (image, varbinary)
    Guid,        // uniqueidentifier, held as text "{...}" or without braces
    SmallInt,    // 16-bit signed
    Integer,     // 32-bit signed
    Word,        // unsigned 16-bit (tinyint arrives as this)
    LargeInt,    // 64-bit signed
    AutoInc,     // 32-bit, filled by the database
    Boolean,
    Float,
    Currency,
    Bcd,         // decimal, numeric
    FmtBcd,
    Date,
    Time,
    DateTime,
};

// Where a field's value comes from.
enum class FieldRole {
    Data,       // a column of the result
    Calculated, // filled by the dataset's calculation handler, never written
    Lookup,     // filled from another dataset, never written
};

namespace FieldKinds {

bool isText(FieldKind kind);       // String, WideString, Guid excluded
bool isMemo(FieldKind kind);       // Memo, WideMemo
bool isBinary(FieldKind kind);     // Blob
bool isInteger(FieldKind kind);    // SmallInt, Integer, Word, LargeInt, AutoInc
bool isNumeric(FieldKind kind);    // integers, Float, Currency, Bcd, FmtBcd
bool isDateTime(FieldKind kind);   // Date, Time, DateTime
QString name(FieldKind kind);      // "WideString", for messages and tests

} // namespace FieldKinds
} // namespace velmora
