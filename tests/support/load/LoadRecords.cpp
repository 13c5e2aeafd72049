#include "support/load/LoadRecords.h"

#include "support/ds200/Ds200Records.h"

namespace velmora::test::LoadRecords {
namespace {

// The records of the stand-in, made unique: a room status with a status code that changes
// the room (00 to 03 in turn), a wake-up report with the time of call(n).
QByteArray roomStatus(int n)
{
    QByteArray record = Ds200Records::roomStatus(n);
    return record.replace(2, 2, QByteArray::number(n / 4 % 4).rightJustified(2, '0'));
}

QByteArray wakeUpReport(int n)
{
    QByteArray record = Ds200Records::wakeUpReport(n);
    return record.replace(16, 8, Ds200Records::call(n).mid(11, 8));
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
