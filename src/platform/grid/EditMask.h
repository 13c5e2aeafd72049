#pragma once

#include <QString>

namespace velmora {

// An edit mask as layouts and forms write it, "mask;keep literals;blank" ("!99/99/0000;1;_"):
// 0 a digit, 9 a digit or blank, L/l a letter (or blank), A/a a letter or digit (or blank),
// C/c any character (or blank), # a digit or sign, "/" and ":" the date and time separators of
// the format settings, ">" and "<" upper and lower case after them, "\" the next character as
// it is, "!" (blanks trimmed) without effect here; other characters stand as they are.
// Returns the same mask as a line edit's input mask; empty for an empty mask.
QString inputMaskOf(const QString& editMask);

} // namespace velmora
