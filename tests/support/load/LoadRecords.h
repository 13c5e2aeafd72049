#pragma once

#include "support/ds200/Ds200Stub.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace velmora::test {

// The records of a run under load, as the exchange sends them (each ends in CR LF), for the
// hotel of LoadHotel: K, B, O and A in turn, every one different from the others (their
// times differ), so each must be booked exactly once.
namespace LoadRecords {

// Records up to this number stay unique.
constexpr int Limit = 40000;

QByteArray call(int n);         // K
QByteArray mixed(int n);        // K, B, O, A by n % 4
char kindOf(int n);

// What a run of the records 0 .. count-1 of mixed() must leave behind.
struct Expected {
    int calls = 0;
    int minibar = 0;
    int roomStatus = 0;
    int wakeUps = 0;

    int santral() const { return calls + wakeUps; }
    int adisyon() const { return minibar; }
    int adssatir() const { return 2 * minibar; }
    int folyoisl() const { return calls + wakeUps + minibar; }
};
Expected expected(int count);

// The fault the n-th record carries in a run with faults: about one record in every
// `every` (at least 8), the kinds of fault in turn: wrong checksum, silence mid-frame (the
// frame without its ETX), lost answer.
Ds200Stub::Fault faultOf(int n, int every);

} // namespace LoadRecords
} // namespace velmora::test
