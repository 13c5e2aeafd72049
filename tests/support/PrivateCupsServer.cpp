/*
 * Runs a private cupsd for print tests and plays the printer behind its queues. start() writes the
 * configuration, launches the scheduler, waits until its port answers and only then points
 * CUPS_SERVER at it; the destructor stops the process and restores the variable. Queues are set up
 * afterwards through the CUPS command line tools, each told the private address. A RawPrintDevice
 * supplies the port for addRawQueue and then collects the bytes the queue sends.
 */
#include "support/PrivateCupsServer.h"

#include "platform/print/CupsRawPrinter.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTcpSocket>

namespace velmora::test {

namespace {

// Port 0 lets the system choose. The probe closes on return, which frees the number for cupsd; a
// result of 0 means failure and is checked in start().
quint16 freePort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

bool writeText(const QString& path, const QString& text)
{
    QFile file(path);
    // Compares bytes with bytes: a letter such as "ı" takes two in UTF-8, so the character count
    // would not do.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text.toUtf8()) == text.toUtf8().size();
}

} // namespace

PrivateCupsServer::~PrivateCupsServer()
{
    // Asks cupsd to end and kills it only after 10 seconds. This runs before the members are
    // destroyed, so the temporary folder still exists while the scheduler shuts down.
    if (m_cupsd.state() != QProcess::NotRunning) {
        m_cupsd.terminate();
        if (!m_cupsd.waitForFinished(10000)) {
            m_cupsd.kill();
            m_cupsd.waitForFinished(5000);
        }
    }
    // Set only at the very end of start(), so after a failed start the environment is left alone.
    if (m_serverSet) {
        if (m_hadPreviousServer)
            qputenv("CUPS_SERVER", m_previousServer);
        else
            qunsetenv("CUPS_SERVER");
        CupsRawPrinter::reloadServer();
    }
}

QString PrivateCupsServer::log() const
{
    QFile file(m_dir.filePath(QStringLiteral("log/error_log")));
    QString text = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    // Reading the error output also empties it, so a later call returns only what has come since,
    // after the whole log file again.
    return text + QString::fromUtf8(m_cupsd.readAllStandardError());
}

bool PrivateCupsServer::start(QString* error)
{
    if (!m_dir.isValid()) {
        *error = QStringLiteral("no temporary folder");
        return false;
    }
    // The backends run as the scheduler's unprivileged user and read the spool below.
    QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                            | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                            | QFileDevice::ExeOther);
    const QDir root(m_dir.path());
    for (const char* sub : {"spool", "spool/tmp", "cache", "state", "log"})
        root.mkpath(QString::fromLatin1(sub));
    m_port = freePort();
    const QString cupsdConf = QStringLiteral(
                                  "Listen 127.0.0.1:%1\n"
                                  "LogLevel info\n"
                                  "WebInterface No\n"
                                  "Browsing No\n"
                                  "DefaultAuthType None\n"
                                  "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                  "<Policy default>\n  <Limit All>\n    Order deny,allow\n    Allow all\n  </Limit>\n"
                                  "</Policy>\n")
                                  .arg(m_port);
    const QString base = m_dir.path();
    const QString filesConf = QStringLiteral("ServerRoot %1\nRequestRoot %1/spool\nTempDir %1/spool/tmp\n"
                                             "CacheDir %1/cache\nStateDir %1/state\nAccessLog %1/log/access_log\n"
                                             "ErrorLog %1/log/error_log\nPageLog %1/log/page_log\nSandboxing Relaxed\n")
                                  .arg(base);
    if (m_port == 0 || !writeText(root.filePath(QStringLiteral("cupsd.conf")), cupsdConf)
        || !writeText(root.filePath(QStringLiteral("cups-files.conf")), filesConf)) {
        *error = QStringLiteral("cannot prepare the scheduler's folder");
        return false;
    }
    // -f keeps cupsd in the foreground. As a daemon it would detach, and m_cupsd could neither
    // watch nor stop it.
    m_cupsd.start(QStringLiteral("/usr/sbin/cupsd"),
                  {QStringLiteral("-f"), QStringLiteral("-c"), root.filePath(QStringLiteral("cupsd.conf")),
                   QStringLiteral("-s"), root.filePath(QStringLiteral("cups-files.conf"))});
    if (!m_cupsd.waitForStarted(10000)) {
        *error = QStringLiteral("cupsd did not start: %1").arg(m_cupsd.errorString());
        return false;
    }
    const QDeadlineTimer guard(20000);
    // A started process does not yet listen, so the port is tried until it accepts a connection,
    // cupsd ends, or 20 seconds have passed.
    for (;;) {
        if (m_cupsd.state() == QProcess::NotRunning) {
            *error = QStringLiteral("cupsd ended at once:\n%1").arg(log());
            return false;
        }
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, m_port);
        if (probe.waitForConnected(200))
            break;
        if (guard.hasExpired()) {
            *error = QStringLiteral("cupsd does not listen on %1:\n%2").arg(address(), log());
            return false;
        }
        // Pauses between tries and also lets QProcess notice an exit; no event loop runs here, so
        // state() would otherwise stay at Running.
        m_cupsd.waitForFinished(20);
    }
    // qgetenv gives an empty value for an unset variable too, so the flag is needed to know
    // whether to restore or unset it.
    m_hadPreviousServer = qEnvironmentVariableIsSet("CUPS_SERVER");
    m_previousServer = qgetenv("CUPS_SERVER");
    qputenv("CUPS_SERVER", address().toUtf8());
    m_serverSet = true;
    CupsRawPrinter::reloadServer();
    return true;
}

bool PrivateCupsServer::addRawQueue(const QString& name, quint16 devicePort, QString* error)
{
    // The place of -E matters: after -p it enables the queue and lets it accept jobs, before it
    // lpadmin would take it as a demand for encryption.
    return runLpadmin({QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                       QStringLiteral("socket://127.0.0.1:%1").arg(devicePort)},
                      error);
}

bool PrivateCupsServer::setDefault(const QString& name, QString* error)
{
    return runLpadmin({QStringLiteral("-d"), name}, error);
}

bool PrivateCupsServer::refuseJobs(const QString& name, QString* error)
{
    return runTool(QStringLiteral("cupsreject"), {name}, error);
}

bool PrivateCupsServer::runLpadmin(const QStringList& arguments, QString* error)
{
    return runTool(QStringLiteral("lpadmin"), arguments, error);
}

bool PrivateCupsServer::runTool(const QString& tool, const QStringList& arguments, QString* error)
{
    QProcess process;
    // -h goes in front of the tool's own arguments, so the command reaches this scheduler and not
    // the system's.
    process.start(tool, QStringList({QStringLiteral("-h"), address()}) + arguments);
    // waitForFinished is also false when the tool could not be started, so that case is reported
    // here too.
    if (!process.waitForFinished(20000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        *error = QStringLiteral("%1 failed: %2\n%3").arg(tool, QString::fromUtf8(process.readAllStandardError()), log());
        return false;
    }
    return true;
}

RawPrintDevice::RawPrintDevice()
{
    m_server.listen(QHostAddress::LocalHost, 0);
}

bool RawPrintDevice::receiveJob(QByteArray* bytes, int guardMs)
{
    // One deadline covers the whole job: if the connection takes 5 of 20 seconds, 15 remain for
    // reading.
    const QDeadlineTimer guard(guardMs);
    if (!m_server.waitForNewConnection(int(guard.remainingTime())))
        return false;
    QTcpSocket* socket = m_server.nextPendingConnection();
    bytes->clear();
    while (socket->state() == QAbstractSocket::ConnectedState && !guard.hasExpired()) {
        // Waits at most 200 ms at a time, so the loop keeps looking at the connection state and
        // the deadline.
        socket->waitForReadyRead(int(std::min<qint64>(guard.remainingTime(), 200)));
        *bytes += socket->readAll();
    }
    *bytes += socket->readAll();
    // The job counts as complete only when the sender has closed the connection. If the time ran
    // out first, the result is false although bytes holds what arrived.
    const bool closed = socket->state() != QAbstractSocket::ConnectedState;
    // The server owns its pending sockets and would otherwise keep this one until it goes itself.
    delete socket;
    return closed;
}

} // namespace velmora::test
