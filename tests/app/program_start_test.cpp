// The program as an operator starts it: the `velmora` executable on a fresh program folder
// (a first start: no "Database.Ini" yet), and COM2 led to the DS200 stand-in.
#include "support/LinkFixture.h"
#include "support/TempProgramFolder.h"
#include "support/ds200/Ds200Records.h"
#include "support/ds200/Ds200Stub.h"
#include "support/ds200/Ds200StubRunner.h"
#include "support/ds200/PtyPair.h"
#include "BuildPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>

namespace velmora {
namespace VELMORA_TEST_FILE {

using test::pumpUntil;

// The program of this build tree, which the test target depends on.
QString programPath()
{
    return velmora::buildpaths::program();
}

TEST(ProgramStartTest, StartsCreatesItsDatabaseConnectsAndKeepsWhatItReceives)
{
    ASSERT_TRUE(QFileInfo(programPath()).isExecutable()) << "build the velmora target first";
    // A first start: no settings file, so the default local file is made.
    test::TempProgramFolder folder;
    test::PtyPair pty;
    test::Ds200Stub exchange(pty.masterFd(), {});
    test::Ds200StubRunner runner(exchange);

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("VELMORA_HOME"), folder.path());
    environment.insert(QStringLiteral("VELMORA_COM2"), pty.slavePath());
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(folder.path());
    program.start(programPath(), {});
    ASSERT_TRUE(program.waitForStarted());

    // The handshake ends with the program's ACK, written once it connected at its first show.
    EXPECT_TRUE(pumpUntil([&] { return exchange.linked() || program.state() == QProcess::NotRunning; }));
    EXPECT_TRUE(exchange.linked()) << program.readAllStandardError().toStdString();
    EXPECT_TRUE(QFileInfo::exists(folder.filePath(QStringLiteral("DB/VELMORA.MDB"))));
    // Linked without the libraries the program opens at their first call.
    QFile maps(QStringLiteral("/proc/%1/maps").arg(program.processId()));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    EXPECT_TRUE(mapped.contains("/libQt6SerialPort.so"));
    for (const char* library : {"libcurl", "libcups", "libsane", "libodbc", "libxlsxwriter", "libzint"})
        EXPECT_FALSE(mapped.contains(QByteArray("/") + library)) << library;

    const QByteArray call = test::Ds200Records::call(4);
    exchange.sendRecord(call);
    EXPECT_TRUE(pumpUntil([&] { return exchange.replies().size() >= 1; }));
    EXPECT_EQ(exchange.replies(), QByteArray("\x06"));
    const QStringList frameLists =
        QDir(folder.filePath(QStringLiteral("Actions"))).entryList({QStringLiteral("*.snt")}, QDir::Files);
    ASSERT_EQ(frameLists.size(), 1);
    EXPECT_TRUE(folder.readFile(QStringLiteral("Actions/") + frameLists.first()).contains("S: <STX>" + call.chopped(2)));

    // A second start on the same folder says so and ends, touching no file.
    const auto folderState = [&] {
        QStringList state;
        for (const QFileInfo& info : QDir(folder.path()).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot))
            state << info.fileName() + QLatin1Char(' ') + QString::number(info.size()) + QLatin1Char(' ')
                    + info.lastModified().toString(Qt::ISODateWithMs);
        return state;
    };
    // The first program is held still meanwhile: its own later writes are not the second's.
    ASSERT_EQ(::kill(static_cast<pid_t>(program.processId()), SIGSTOP), 0);
    const QStringList before = folderState();
    QProcess second;
    second.setProcessEnvironment(environment);
    second.setWorkingDirectory(folder.path());
    second.start(programPath(), {});
    ASSERT_TRUE(second.waitForStarted());
    QByteArray said;
    // Its message box waits for the operator; the same text on its error output is enough here.
    const QByteArray message = QStringLiteral("Program bu klasörde zaten çalışıyor.\n").toUtf8();
    EXPECT_TRUE(pumpUntil([&] {
        said += second.readAllStandardError();
        return said.contains(message) || second.state() == QProcess::NotRunning;
    })) << said.toStdString();
    second.kill();
    second.waitForFinished(10000);
    EXPECT_EQ(folderState(), before);
    ::kill(static_cast<pid_t>(program.processId()), SIGCONT);
    EXPECT_TRUE(exchange.linked());

    // SIGTERM ends it as its own exit does: nothing left for the next start to take over.
    program.terminate();
    if (!program.waitForFinished(10000))
        program.kill();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("Velmora.lck"))));
}

// The program folder's disk full under a running program (no file may grow at all): the
// record is not acknowledged while nothing can be kept, the program goes on, and once there
// is room again the exchange's resend is kept and acknowledged.
TEST(ProgramStartTest, AFullDiskUnderTheRunningProgramHoldsTheRecordUntilThereIsRoom)
{
    ASSERT_TRUE(QFileInfo(programPath()).isExecutable()) << "build the velmora target first";
    test::TempProgramFolder folder;
    test::PtyPair pty;
    test::Ds200Stub::Options options;
    options.resendUnacknowledged = true;
    options.replyTimeoutMs = 300;
    test::Ds200Stub exchange(pty.masterFd(), options);
    test::Ds200StubRunner runner(exchange);

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("VELMORA_HOME"), folder.path());
    environment.insert(QStringLiteral("VELMORA_COM2"), pty.slavePath());
    program.setProcessEnvironment(environment);
    program.start(programPath(), {});
    ASSERT_TRUE(program.waitForStarted());
    ASSERT_TRUE(pumpUntil([&] { return exchange.linked() || program.state() == QProcess::NotRunning; }));

    const auto fileSizeLimit = [&](rlim_t bytes) {
        const rlimit limit{bytes, RLIM_INFINITY};
        return ::prlimit(static_cast<pid_t>(program.processId()), RLIMIT_FSIZE, &limit, nullptr) == 0;
    };
    ASSERT_TRUE(fileSizeLimit(1));
    exchange.sendRecord(test::Ds200Records::call(4));
    EXPECT_TRUE(pumpUntil([&] { return exchange.resentRecords() >= 2 || program.state() == QProcess::NotRunning; }));
    EXPECT_EQ(program.state(), QProcess::Running) << "a write past the limit ended the program";
    EXPECT_EQ(exchange.acknowledgedRecords(), 0) << "nothing kept, nothing acknowledged";

    if (program.state() == QProcess::Running) {
        ASSERT_TRUE(fileSizeLimit(RLIM_INFINITY));
    }
    EXPECT_TRUE(pumpUntil([&] { return exchange.acknowledgedRecords() >= 1 || program.state() == QProcess::NotRunning; }));
    EXPECT_GE(exchange.acknowledgedRecords(), 1);

    program.terminate();
    if (!program.waitForFinished(10000))
        program.kill();
    const QStringList frameLists =
        QDir(folder.filePath(QStringLiteral("Actions"))).entryList({QStringLiteral("*.snt")}, QDir::Files);
    ASSERT_EQ(frameLists.size(), 1);
    // A slow answer makes the exchange send again, and every copy is acknowledged; the record
    // is kept once, the copies only as resends.
    const QByteArray kept = "S: <STX>" + test::Ds200Records::call(4).chopped(2);
    int received = 0;
    for (const QByteArray& line : folder.readFile(QStringLiteral("Actions/") + frameLists.first()).split('\n'))
        received += line.startsWith(kept) ? 1 : 0;
    EXPECT_EQ(received, 1);
}

} // namespace
} // namespace velmora
