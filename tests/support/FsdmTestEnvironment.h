#pragma once

#include "core/data/TVelmoraDB.h"
#include "core/datamodule/ProgramLook.h"
#include "core/datamodule/TFSDM.h"
#include "core/feedback/StatusOutput.h"
#include "platform/Clock.h"
#include "support/ScriptedPrompter.h"
#include "support/TempProgramFolder.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace velmora::test {

// A program as it stands once the standard data module exists: a fresh program folder whose
// "Database.Ini" names the local file "DB\VELMORA.MDB", that file (SQLite) with the embedded
// schema (the framework's and the front-office tables and views), and FSDM created on it. The clock is a ManualClock
// (15 March 2024, 10:00), prompts go to a ScriptedPrompter, the computer is "RESEPSIYON" and
// the Windows user "resepsiyon". Settings globals are reset on both ends.
//
// With runStartUp the module's start-up sequence runs as in the program (settings seeded,
// PTARIH, currency); without it FSDM is only constructed, and connects on first use.
class FsdmTestEnvironment {
public:
    struct Options {
        bool runStartUp = false;
        bool createFile = true;   // false: no database file, as at a first start (the start-up creates the embedded one)
        bool createTables = true; // false: the file is created empty
    };
    FsdmTestEnvironment();
    explicit FsdmTestEnvironment(const Options& options);
    ~FsdmTestEnvironment();
    FsdmTestEnvironment(const FsdmTestEnvironment&) = delete;
    FsdmTestEnvironment& operator=(const FsdmTestEnvironment&) = delete;

    TempProgramFolder& folder() { return m_folder; }
    TFSDM& fsdm() { return *m_fsdm; }
    TVelmoraDB& db() { return m_fsdm->DB; }
    ManualClock& clock() { return m_clock; }
    ScriptedPrompter& prompter() { return m_prompter; }

    // The local-file connection string of the database file.
    static QString connectionString();
    // Another connection on the same file (another workstation), connected.
    std::unique_ptr<TVelmoraDB> openSecondConnection(const QString& componentName = QStringLiteral("DB2")) const;
    // Runs each statement on FSDM->DB; a failure fails the test.
    void run(const QStringList& statements);
    // The first column of the first row as text ("" for none or NULL).
    QString text(const QString& sql);
    int count(const QString& sql) { return text(sql).toInt(); }
    // Destroys FSDM and creates it again on the same file (a second start of the program).
    void restart();

private:
    void resetGlobals();
    void createModule();

    Options m_options;
    TempProgramFolder m_folder;
    ManualClock m_clock;
    ScriptedPrompter m_prompter;
    std::unique_ptr<ScopedClock> m_clockScope;
    std::unique_ptr<ScopedPrompter> m_prompterScope;
    // The module draws into real windows, as in the program: its skins, picture and status texts.
    ScopedProgramLook m_lookScope;
    ScopedStatusOutput m_statusScope;
    std::unique_ptr<TFSDM> m_fsdm;
};

} // namespace velmora::test
