#pragma once

#include <QByteArray>

namespace velmora::test {

// Record texts as the exchange sends them (each ends in CR LF), laid out at the field
// positions the record handlers cut. The number n varies extension, times and amounts.
namespace Ds200Records {

QByteArray call(int n);         // K
QByteArray minibar(int n);      // B
QByteArray roomStatus(int n);   // O
QByteArray wakeUpReport(int n); // A
// The record of the given letter (K, B, O or A); an empty array for another letter.
QByteArray ofKind(char kind, int n);

} // namespace Ds200Records
} // namespace velmora::test
