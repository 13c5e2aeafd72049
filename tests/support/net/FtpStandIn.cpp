/*
 * Runs a Python FTP server as a child process on a folder that the test reads and writes directly
 * through the file helpers. The constructor blocks until the server prints its port, so host() is
 * usable as soon as construction has succeeded. Start-up problems are recorded as test failures,
 * not thrown, and the constructor then returns early.
 */
#include "support/net/FtpStandIn.h"
#include "BuildPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <gtest/gtest.h>


namespace velmora::test {

FtpStandIn::FtpStandIn()
    : FtpStandIn(Options{})
{
}

FtpStandIn::FtpStandIn(const Options& options)
    : m_options(options)
{
    QStringList arguments{velmora::buildpaths::testSupportDir() + QStringLiteral("/net/ftp_stand_in.py"),
                          QStringLiteral("--root"), m_root.path(), QStringLiteral("--user"), options.user,
                          QStringLiteral("--password"), options.password};
    if (!options.knowsMlsd)
        arguments << QStringLiteral("--no-mlsd");
    // Debian's interpreter, where python3-pyftpdlib is installed.
    m_process.start(QStringLiteral("/usr/bin/python3"), arguments);
    if (!m_process.waitForStarted(10000)) {
        ADD_FAILURE() << "FTP stand-in did not start: " << m_process.errorString().toStdString();
        return;
    }
    QByteArray line;
    // The output may arrive in pieces, so it is collected up to the first line end. The 10 s apply
    // to each wait; a time-out or the end of the process leaves the loop with whatever came.
    while (!line.contains('\n') && m_process.waitForReadyRead(10000))
        line += m_process.readAllStandardOutput();
    if (!line.startsWith("PORT ")) {
        ADD_FAILURE() << "FTP stand-in did not listen: " << line.toStdString()
                      << m_process.readAllStandardError().toStdString();
        return;
    }
    // "PORT 2121" gives 2121: the five characters of the prefix are cut and the line end trimmed.
    m_port = quint16(line.mid(5).trimmed().toUInt());
}

FtpStandIn::~FtpStandIn()
{
    // The process may never have started or may have ended by itself; only a live one is killed
    // and waited for.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

QString FtpStandIn::host() const
{
    return QStringLiteral("127.0.0.1:%1").arg(m_port);
}

// Creates the parent folders as needed. The ASSERT macros require a void function and leave only
// this one, so the calling test goes on after a failure.
void FtpStandIn::writeFile(const QString& relative, const QByteArray& bytes) const
{
    const QString path = m_root.filePath(relative);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// A missing file and an empty one both give an empty array; exists() tells them apart.
QByteArray FtpStandIn::readFile(const QString& relative) const
{
    QFile file(m_root.filePath(relative));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

bool FtpStandIn::exists(const QString& relative) const
{
    return QFileInfo::exists(m_root.filePath(relative));
}

QStringList FtpStandIn::entries(const QString& relativeFolder) const
{
    return QDir(m_root.filePath(relativeFolder)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
}

// Port 0 lets the system choose a free port. The probe closes when the function returns, so
// nothing listens there unless another process takes the port in the meantime.
quint16 ClosedLocalPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

} // namespace velmora::test
