#include "support/load/LoadRecords.h"

#include "support/ds200/Ds200Records.h"

namespace velmora::test::LoadRecords {
namespace {

QByteArray two(int value)
{
    return QByteArray::number(value % 100).rightJustified(2, '0');
}

QByteArray extension(int n)
{
    return QByteArray::number(101 + n % 40).leftJustified(4, ' ');
}

QByteArray date(int n)
{
    return two(1 + n % 28) + "/12/07";
}

// Unique for n below 43,200.
QByteArray time(int n)
{
    return two(8 + n / 3600 % 12) + ":" + two(n / 60 % 60) + ":" + two(n % 60);
}

// The status codes 00 to 03: approved, clean, dirty, out of order; each changes the room.
QByteArray roomStatus(int n)
{
    return "O " + two(n / 4 % 4) + " " + extension(n) + " " + date(n) + " " + time(n) + "\r\n";
}

QByteArray wakeUpReport(int n)
{
    return "A " + extension(n) + " " + date(n) + " " + time(n) + "\r\n";
}

} // namespace

QByteArray call(int n)
{
    return Ds200Records::call(n);
}

char kindOf(int n)
{
    return "KBOA"[n % 4];
}

QByteArray mixed(int n)
{
    switch (kindOf(n)) {
    case 'K':
        return Ds200Records::call(n);
    case 'B':
        return Ds200Records::minibar(n);
    case 'O':
        return roomStatus(n);
    default:
        return wakeUpReport(n);
    }
}

Expected expected(int count)
{
    Expected e;
    for (int n = 0; n < count; ++n) {
        switch (kindOf(n)) {
        case 'K': ++e.calls; break;
        case 'B': ++e.minibar; break;
        case 'O': ++e.roomStatus; break;
        default: ++e.wakeUps; break;
        }
    }
    return e;
}

Ds200Stub::Fault faultOf(int n, int every)
{
    every = std::max(every, 8);
    if (n % every != every / 2)
        return Ds200Stub::Fault::None;
    static constexpr Ds200Stub::Fault Kinds[] = {Ds200Stub::Fault::WrongChecksum, Ds200Stub::Fault::CutOff,
                                                 Ds200Stub::Fault::LostAck};
    return Kinds[n / every % 3];
}

} // namespace velmora::test::LoadRecords
