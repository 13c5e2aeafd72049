#pragma once

#include <QSize>

class QFont;

namespace velmora {

// The average letter of font: the width of "A".."Z" and "a".."z" divided by 52 (whole
// number), and its height.
QSize AverageCharSize(const QFont& font);

} // namespace velmora
