#pragma once

#include <QString>

namespace velmora {

// The whole part of an amount in Turkish words, as the report output writes amounts in
// words: 2025 -> " iki bin yirmi beş". Words carry a leading blank, except "yüz" and the
// lone "Bin" of 1000 to 1999 ("Binyüz" for 1100).

// Three digit characters (hundreds, tens, units) in words; empty for "000".
QString UcluYaziya(const QString& digits);

// The amount rounded to a whole number, in words; empty for 0 and below. Only the last 15
// digits count (an amount of 10^15 or more loses its leading digits).
QString SayiyiYaziyaCevir(double amount);

} // namespace velmora
