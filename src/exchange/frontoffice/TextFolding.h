#pragma once

#include <QString>

namespace velmora {

// The Turkish letters ı İ ş Ş ç Ç ü Ü ö Ö ğ Ğ replaced by i I s S c C u U o O g G.
QString TurkceKarakterCevir(const QString& text);

// The text with blanks appended until it has at least length characters; a longer text is
// left as it is.
QString SagaDoldur(const QString& text, int length);

// The text as it can go on the exchange line: a character whose code is 256 or above, and
// every control character, becomes "?". Each character stays one character.
QString lineSafe(const QString& text);

} // namespace velmora
