#pragma once

#include <QString>

namespace velmora {

// The key form of a text in the dictionary: trimmed of blanks and control characters at both
// ends, the Turkish letters çÇşŞıİğĞüÜöÖ replaced by cCsSiIgGuUoO, every "&" removed, and
// the letters a to z upper-cased (no other character changes).
QString FoldTurkish(const QString& text);

} // namespace velmora
