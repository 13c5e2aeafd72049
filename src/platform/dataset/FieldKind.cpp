/*
 * Sorts the field kinds into groups with stateless tests and gives each kind its name. Unknown,
 * Guid and Boolean belong to no group, and a kind added to the enum stays outside them until a
 * test lists it.
 */
#include "platform/dataset/FieldKind.h"

namespace velmora::FieldKinds {

// Memos do not count as text here: a caller that means long text too must ask isMemo as well.
bool isText(FieldKind kind)
{
    return kind == FieldKind::String || kind == FieldKind::WideString;
}

bool isMemo(FieldKind kind)
{
    return kind == FieldKind::Memo || kind == FieldKind::WideMemo;
}

bool isBinary(FieldKind kind)
{
    return kind == FieldKind::Blob;
}

bool isInteger(FieldKind kind)
{
    switch (kind) {
    case FieldKind::SmallInt:
    case FieldKind::Integer:
    case FieldKind::Word:
    case FieldKind::LargeInt:
    case FieldKind::AutoInc:
        return true;
    default:
        return false;
    }
}

bool isNumeric(FieldKind kind)
{
    switch (kind) {
    case FieldKind::Float:
    case FieldKind::Currency:
    case FieldKind::Bcd:
    case FieldKind::FmtBcd:
        return true;
    default:
        // Integers are numeric too: SmallInt ends here as true, Boolean as false, and a kind added
        // to isInteger becomes numeric with it.
        return isInteger(kind);
    }
}

bool isDateTime(FieldKind kind)
{
    return kind == FieldKind::Date || kind == FieldKind::Time || kind == FieldKind::DateTime;
}

QString name(FieldKind kind)
{
    // Without a default case, a compiler that warns about unhandled enumerators can point out a
    // kind that has no name.
    switch (kind) {
    case FieldKind::Unknown: return QStringLiteral("Unknown");
    case FieldKind::String: return QStringLiteral("String");
    case FieldKind::WideString: return QStringLiteral("WideString");
    case FieldKind::Memo: return QStringLiteral("Memo");
    case FieldKind::WideMemo: return QStringLiteral("WideMemo");
    case FieldKind::Blob: return QStringLiteral("Blob");
    case FieldKind::Guid: return QStringLiteral("Guid");
    case FieldKind::SmallInt: return QStringLiteral("SmallInt");
    case FieldKind::Integer: return QStringLiteral("Integer");
    case FieldKind::Word: return QStringLiteral("Word");
    case FieldKind::LargeInt: return QStringLiteral("LargeInt");
    case FieldKind::AutoInc: return QStringLiteral("AutoInc");
    case FieldKind::Boolean: return QStringLiteral("Boolean");
    case FieldKind::Float: return QStringLiteral("Float");
    case FieldKind::Currency: return QStringLiteral("Currency");
    case FieldKind::Bcd: return QStringLiteral("Bcd");
    case FieldKind::FmtBcd: return QStringLiteral("FmtBcd");
    case FieldKind::Date: return QStringLiteral("Date");
    case FieldKind::Time: return QStringLiteral("Time");
    case FieldKind::DateTime: return QStringLiteral("DateTime");
    }
    // Reached only by a value that is no enumerator, such as one cast from an integer.
    return QString();
}

} // namespace velmora::FieldKinds
