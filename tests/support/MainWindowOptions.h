#pragma once

#include "exchange/runtime/ExchangeRuntime.h"

#include <utility>

namespace velmora::test {

// The main window's runtime as tests run it: the UDP listener on a port the system gives, so
// that the program, or another test holding the exchange's port 4150, changes nothing.
inline ExchangeRuntime::Options windowOptions(ExchangeRuntime::RecordHandlersFactory recordHandlers, int udpPort = 0)
{
    ExchangeRuntime::Options options;
    options.recordHandlers = std::move(recordHandlers);
    options.udpPort = udpPort;
    return options;
}

} // namespace velmora::test
