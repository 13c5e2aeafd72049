#pragma once

#include <QProcess>
#include <QString>

namespace velmora::test {

// The velmora executable as an operator starts it: on a program folder ($VELMORA_HOME, also
// the working folder), with COM2 led to a device and the offscreen platform. Stopped when
// destroyed.
class ProgramProcess {
public:
    // logFile: where the program's output is appended; empty: dropped.
    ProgramProcess(const QString& executable, const QString& folder, const QString& com2Device,
                   const QString& logFile = QString());
    ~ProgramProcess();
    ProgramProcess(const ProgramProcess&) = delete;
    ProgramProcess& operator=(const ProgramProcess&) = delete;

    // The environment the program is started in.
    static QProcessEnvironment environment(const QString& folder, const QString& com2Device);

    bool start();
    bool running() const { return m_process.state() == QProcess::Running; }
    // SIGKILL: the program gets no chance to shut anything down.
    void kill();
    // SIGTERM, and SIGKILL when it has not ended within 10 s.
    void stop();
    qint64 processId() const { return m_process.processId(); }
    // Resident memory in kB; 0 when not running.
    qint64 residentKb() const;

private:
    QString m_executable;
    QProcess m_process;
};

} // namespace velmora::test
