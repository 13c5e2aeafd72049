#pragma once

#include "exchange/link/TDS200.h"
#include "support/LinkFixture.h"
#include "platform/Clock.h"
#include "platform/FormatSettings.h"
#include "support/TempProgramFolder.h"
#include "support/ds200/Ds200Stub.h"
#include "support/ds200/Ds200StubRunner.h"
#include "support/ds200/PtyPair.h"

#include <gtest/gtest.h>

#include <memory>

namespace velmora::test {

// A program folder, an injected clock on the program date 28.12.2007 and a pseudo-terminal
// pair whose slave is COM port `Port`; the DS200 stand-in runs on the master.
class PtyLineTest : public ::testing::Test {
protected:
    static constexpr quint8 Port = 3;

    void SetUp() override { FormatSettings::reset(); }

    // Starts (or restarts) the stand-in with the given options.
    Ds200Stub& startExchange(Ds200Stub::Options options = {})
    {
        runner.reset();
        stub = std::make_unique<Ds200Stub>(pty.masterFd(), std::move(options));
        runner = std::make_unique<Ds200StubRunner>(*stub);
        return *stub;
    }

    // Starts the stand-in and connects driver to it on the line; the receive timer then runs in
    // the event loop. Time-outs run only when a test moves the clock.
    Ds200Stub& connectExchange(TDS200& driver, Ds200Stub::Options options = {})
    {
        startExchange(std::move(options));
        clock.setAutoAdvance(1);
        const int result = driver.tConnect(Port);
        clock.setAutoAdvance(0);
        EXPECT_EQ(result, 0);
        EXPECT_TRUE(pumpUntil([&] { return stub->linked(); }));
        return *stub;
    }

    TempProgramFolder folder;
    ManualClock clock{QDateTime(QDate(2007, 12, 28), QTime(10, 6))};
    ScopedClock scopedClock{clock};
    FixedProgramDate date{QDate(2007, 12, 28)};
    PtyPair pty;
    ScopedEnv device{"VELMORA_COM3", pty.slavePath().toLocal8Bit()};
    std::unique_ptr<Ds200Stub> stub;
    std::unique_ptr<Ds200StubRunner> runner; // declared last: stops first
};

} // namespace velmora::test
