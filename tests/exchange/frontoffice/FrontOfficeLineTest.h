#pragma once

#include "exchange/frontoffice/CommandQueue.h"
#include "exchange/link/LinkFixture.h"
#include "exchange/link/LinkSession.h"
#include "exchange/link/TDS200.h"
#include "platform/Clock.h"
#include "platform/FormatSettings.h"
#include "support/SqliteTestDatabase.h"
#include "support/ds200/Ds200Stub.h"
#include "support/ds200/Ds200StubRunner.h"
#include "support/ds200/PtyPair.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace velmora::test {

// A SQLite file in a fresh program folder, an injected clock at 06:45 on 28.12.2007, the
// DS200 stand-in on a pseudo-terminal whose slave is COM3, the driver with its receive
// session, and the command queue on them. `linkUp` plays the main window's status label.
class FrontOfficeLineTest : public ::testing::Test {
protected:
    static constexpr quint8 Port = 3;

    void SetUp() override { FormatSettings::reset(); }

    // Starts the stand-in and connects; the receive timer then runs in the event loop.
    Ds200Stub& connectExchange(Ds200Stub::Options options = {})
    {
        startExchange(std::move(options));
        clock.setAutoAdvance(1);
        const int result = driver.tConnect(Port);
        clock.setAutoAdvance(0); // answer time-outs only when a test moves the clock
        EXPECT_EQ(result, 0);
        EXPECT_TRUE(pumpUntil([&] { return stub->linked(); }));
        return *stub;
    }

    // A new stand-in on the same line, answering commands as told; the link stays up.
    Ds200Stub& startExchange(Ds200Stub::Options options = {})
    {
        runner.reset();
        stub = std::make_unique<Ds200Stub>(pty.masterFd(), std::move(options));
        runner = std::make_unique<Ds200StubRunner>(*stub);
        return *stub;
    }

    static Ds200Stub::Options replying(Ds200Stub::CommandReply reply)
    {
        Ds200Stub::Options options;
        options.commandReply = reply;
        return options;
    }

    // The command texts the stand-in received, CR LF included.
    QStringList commands() const
    {
        QStringList texts;
        for (const QByteArray& text : stub->commands())
            texts << QString::fromLatin1(text);
        return texts;
    }

    // Runs the event loop until the queue has nothing left.
    bool drainQueue() { return pumpUntil([&] { return queue.size() == 0; }); }

    SqliteTestDatabase database;
    ManualClock clock{QDateTime(QDate(2007, 12, 28), QTime(6, 45))};
    ScopedClock scopedClock{clock};
    FixedProgramDate date{QDate(2007, 12, 28)};
    PtyPair pty;
    ScopedEnv device{"VELMORA_COM3", pty.slavePath().toLocal8Bit()};
    TDS200 driver{date};
    LinkSession session{driver};
    bool linkUp = true;
    CommandQueue queue{driver, session, [this] { return linkUp; }};
    std::unique_ptr<Ds200Stub> stub;
    std::unique_ptr<Ds200StubRunner> runner; // declared last: stops first
};

} // namespace velmora::test
