/*
 * Controls the program as a child process: the constructor fixes environment, working folder and
 * output, start() launches it, and stop() or kill() ends it. The waits are bounded at 10 s each,
 * so a hanging program cannot block a test for good.
 */
#include "support/load/ProgramProcess.h"

#include <QFile>
#include <QProcessEnvironment>

namespace velmora::test {

ProgramProcess::ProgramProcess(const QString& executable, const QString& folder, const QString& com2Device,
                               const QString& logFile)
    : m_executable(executable)
{
    m_process.setProcessEnvironment(environment(folder, com2Device));
    m_process.setWorkingDirectory(folder);
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    // Append mode keeps the output of earlier runs when several processes in turn use the same log
    // file.
    if (logFile.isEmpty())
        m_process.setStandardOutputFile(QProcess::nullDevice());
    else
        m_process.setStandardOutputFile(logFile, QIODevice::Append);
}

QProcessEnvironment ProgramProcess::environment(const QString& folder, const QString& com2Device)
{
    // Starts from the caller's own environment and overrides just these three variables.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("VELMORA_HOME"), folder);
    environment.insert(QStringLiteral("VELMORA_COM2"), com2Device);
    return environment;
}

ProgramProcess::~ProgramProcess()
{
    stop();
}

bool ProgramProcess::start()
{
    m_process.start(m_executable, {});
    return m_process.waitForStarted(10000);
}

void ProgramProcess::kill()
{
    m_process.kill();
    m_process.waitForFinished(10000);
}

// Does nothing when the process is not running, so the destructor may call it after an explicit
// stop() or kill().
void ProgramProcess::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(10000))
        kill();
}

qint64 ProgramProcess::residentKb() const
{
    if (!running())
        return 0;
    QFile status(QStringLiteral("/proc/%1/status").arg(m_process.processId()));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        // A line such as "VmRSS:   20480 kB" loses its six-character label and the padding, and
        // the first word left, 20480, is the result.
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

} // namespace velmora::test
