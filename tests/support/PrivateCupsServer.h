#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTcpServer>
#include <QTemporaryDir>

namespace velmora::test {

// A CUPS scheduler of the test's own: configuration, spool and logs in a temporary folder,
// listening on 127.0.0.1 at a free port, with CUPS_SERVER pointing at it while it lives.
// Stopped by its process id when the object goes.
class PrivateCupsServer {
public:
    PrivateCupsServer() = default;
    ~PrivateCupsServer();
    PrivateCupsServer(const PrivateCupsServer&) = delete;
    PrivateCupsServer& operator=(const PrivateCupsServer&) = delete;

    // False with the reason and the scheduler's log in *error.
    bool start(QString* error);
    // A raw queue (no driver, no filter) whose jobs the socket backend sends to
    // 127.0.0.1:devicePort.
    bool addRawQueue(const QString& name, quint16 devicePort, QString* error);
    // Makes the queue the server's default printer.
    bool setDefault(const QString& name, QString* error);
    // The queue refuses new jobs (cupsreject), as a printer taken out of service does.
    bool refuseJobs(const QString& name, QString* error);

    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(m_port); }
    QString log() const;

private:
    bool runLpadmin(const QStringList& arguments, QString* error);
    bool runTool(const QString& tool, const QStringList& arguments, QString* error);

    QTemporaryDir m_dir;
    mutable QProcess m_cupsd; // its error output is read for the log
    quint16 m_port = 0;
    QByteArray m_previousServer;
    bool m_hadPreviousServer = false;
    bool m_serverSet = false;
};

// The printer at the end of a socket queue: takes one connection and reads it to its end.
class RawPrintDevice {
public:
    RawPrintDevice();
    quint16 port() const { return m_server.serverPort(); }
    // The bytes of the next job; false when none arrived within the guard time.
    bool receiveJob(QByteArray* bytes, int guardMs = 20000);

private:
    QTcpServer m_server;
};

} // namespace velmora::test
