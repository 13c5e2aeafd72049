#pragma once

#include "core/data/TVelmoraDB.h"
#include "exchange/frontoffice/CommandQueue.h"
#include "exchange/link/LinkSession.h"
#include "support/PtyLineTest.h"
#include "exchange/link/TDS200.h"
#include "support/SqliteTestDatabase.h"

#include <QStringList>

namespace velmora::test {

// The pseudo-terminal line with the DS200 stand-in, the clock at 06:45 on 28.12.2007, the
// local database file in the program folder, the driver with its receive session and the
// command queue on them. `linkUp` plays the main window's status label.
class FrontOfficeLineTest : public PtyLineTest {
protected:
    FrontOfficeLineTest()
    {
        clock.setNow(QDateTime(QDate(2007, 12, 28), QTime(6, 45)));
        db.createLocalFile = true;
        db.setConnectionString(SqliteTestDatabase::connectionStringFor(QStringLiteral("DB\\VELMORA.MDB")));
        db.open();
    }

    // Starts the stand-in and connects; the receive timer then runs in the event loop.
    // startExchange alone puts a new stand-in on the line while the link stays up.
    Ds200Stub& connectExchange(Ds200Stub::Options options = {}) { return PtyLineTest::connectExchange(driver, std::move(options)); }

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

    TVelmoraDB db{QStringLiteral("DB")};
    TDS200 driver{date};
    LinkSession session{driver};
    bool linkUp = true;
    CommandQueue queue{driver, session, [this] { return linkUp; }};
};

} // namespace velmora::test
