#pragma once

#include <QString>
#include <functional>

namespace velmora {

// The whole part of an amount in Turkish words, as the report output writes amounts in
// words: 2025 -> " iki bin yirmi beş". Words carry a leading blank, except "yüz" and the
// lone "Bin" of 1000 to 1999 ("Binyüz" for 1100).

// Three digit characters (hundreds, tens, units) in words; empty for "000".
QString UcluYaziya(const QString& digits);

// The amount rounded to a whole number, in words; empty for 0 and below. Only the last 15
// digits count (an amount of 10^15 or more loses its leading digits).
QString SayiyiYaziyaCevir(double amount);

// An amount of money in words: lira, " TL", and "-", kuruş and " KR" when there are kuruş,
// first letter upper case ("İki TL- iki KR"). The kuruş are the amount's decimal digits
// (as the shortest text that reads back as the amount) rounded half to even, so 2.015 has
// 2 kuruş though its binary value lies below it; 100 kuruş make one more lira.
QString AmountInWords(double amount);
// The same with the whole-number words from the given routine.
QString AmountInWords(double amount, const std::function<QString(double)>& wholeWords);

} // namespace velmora
