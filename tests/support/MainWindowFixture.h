#pragma once

#include "exchange/data/TFDM.h"
#include "support/LinkFixture.h"
#include "support/MainWindowOptions.h"
#include "exchange/records/RecordingHandlers.h"
#include "exchange/ui/TFMain.h"
#include "platform/CodePage.h"
#include "support/FsdmTestEnvironment.h"
#include "support/ds200/Ds200Stub.h"
#include "support/ds200/Ds200StubRunner.h"
#include "support/ds200/PtyPair.h"

#include <gtest/gtest.h>

#include <memory>

namespace velmora::test {

// The program as the program block leaves it: FSDM on a SQLite file in a temporary program
// folder (program date 15.03.2024), FDM, and a DS200 stand-in on a pseudo-terminal whose slave
// is COM2, the default port. The main window is opened by the test.
class MainWindowTest : public ::testing::Test {
protected:
    static inline const QString Today = QStringLiteral("15.03.2024");

    // Starts (or restarts) the stand-in.
    Ds200Stub& startExchange(Ds200Stub::Options options = {})
    {
        runner.reset();
        stub = std::make_unique<Ds200Stub>(pty.masterFd(), std::move(options));
        runner = std::make_unique<Ds200StubRunner>(*stub);
        return *stub;
    }

    // Creates the window and shows it: its first show connects. Without recording handlers
    // the records go to the exchange data module's handlers.
    // clockStep: how far every look at the clock moves it while the handshake waits.
    TFMain& openWindow(bool recordingHandlers = true, qint64 clockStep = 1)
    {
        TFMain::RecordHandlersFactory factory;
        if (recordingHandlers) {
            factory = [this](DayListStore& store) {
                auto created = std::make_unique<RecordingHandlers>(store);
                handlers = created.get();
                return created;
            };
        }
        window = std::make_unique<TFMain>(windowOptions(factory, udpPort));
        env.clock().setAutoAdvance(clockStep); // the handshake's waits end on the clock
        window->show();
        env.clock().setAutoAdvance(0);
        return *window;
    }

    QString config(const QString& section, const QString& key)
    {
        return env.text(QStringLiteral("SELECT VALUESTR FROM CONFIG WHERE PROGNAME='ZOVER' AND SECTIONSTR='%1' AND KEYNAME='%2'")
                            .arg(section, key));
    }
    void setConfig(const QString& section, const QString& key, const QString& value)
    {
        env.run({QStringLiteral("INSERT INTO CONFIG (PROGNAME, SECTIONSTR, KEYNAME, VALUESTR) VALUES ('ZOVER', '%1', '%2', '%3')")
                     .arg(section, key, value)});
    }
    QString actionsFile(const QString& extension)
    {
        return CodePage::toUnicode(env.folder().readFile(QStringLiteral("Actions/") + Today + extension));
    }

    FsdmTestEnvironment env{FsdmTestEnvironment::Options{.runStartUp = true}};
    std::unique_ptr<TFDM> fdm{createExchangeDataModule()};
    PtyPair pty;
    ScopedEnv device{"VELMORA_COM2", pty.slavePath().toLocal8Bit()};
    std::unique_ptr<Ds200Stub> stub;
    std::unique_ptr<Ds200StubRunner> runner; // stops before the stand-in goes
    std::unique_ptr<TFMain> window;          // closes before the line goes
    RecordingHandlers* handlers = nullptr;
    int udpPort = 0; // the window's UDP listener's; 0: any free one
};

} // namespace velmora::test
