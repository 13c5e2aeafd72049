#pragma once

#include <QByteArray>
#include <QDate>

namespace velmora::test {

// Record texts as the exchange sends them (each ends in CR LF), laid out at the field
// positions the record handlers cut. The number n varies extension, times and amounts; the
// date is the given day ("dd/MM/yy"), or without one a day of December 2007 that n picks.
namespace Ds200Records {

QByteArray call(int n, const QDate& day = QDate());         // K
QByteArray minibar(int n, const QDate& day = QDate());      // B
QByteArray roomStatus(int n, const QDate& day = QDate());   // O
QByteArray wakeUpReport(int n, const QDate& day = QDate()); // A
// The record of the given letter (K, B, O or A); an empty array for another letter.
QByteArray ofKind(char kind, int n, const QDate& day = QDate());

} // namespace Ds200Records
} // namespace velmora::test
