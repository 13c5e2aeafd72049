#pragma once

#include <QString>
#include <QVariantList>

namespace velmora {

// Fills the placeholders of a message the way the framework's format routine does:
// %[-][width][.precision]type with d, u (whole number), x (upper-case hex), s (text),
// f (fixed, 2 decimals unless given), n (with thousands separators), g (general), and %%.
// Numbers use the current format settings. A placeholder without an argument, of an
// unknown type, or with a width or precision over 1000, stays as written.
QString FormatMessage(const QString& pattern, const QVariantList& args);

} // namespace velmora
