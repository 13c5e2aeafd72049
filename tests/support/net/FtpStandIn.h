#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace velmora::test {

// Debian's pyftpdlib serving a temporary folder on 127.0.0.1 and a free port, for the life of
// the object; one account with full rights. Stopped by its process id.
class FtpStandIn {
public:
    struct Options {
        QString user = QStringLiteral("guncelleme");
        QString password = QStringLiteral("Gizli-Parola1");
        bool knowsMlsd = true;
    };
    FtpStandIn();
    explicit FtpStandIn(const Options& options);
    ~FtpStandIn();
    FtpStandIn(const FtpStandIn&) = delete;
    FtpStandIn& operator=(const FtpStandIn&) = delete;

    quint16 port() const { return m_port; }
    // "127.0.0.1:<port>"
    QString host() const;
    const Options& options() const { return m_options; }

    // The server's folder: files placed there are served, files sent land there.
    QString root() const { return m_root.path(); }
    void writeFile(const QString& relative, const QByteArray& bytes) const;
    QByteArray readFile(const QString& relative) const;
    bool exists(const QString& relative) const;
    // Names in a folder of the server (relative to its root), sorted.
    QStringList entries(const QString& relativeFolder) const;

private:
    Options m_options;
    QTemporaryDir m_root;
    QProcess m_process;
    quint16 m_port = 0;
};

// A local port on which nothing listens (taken from the system and let go again).
quint16 ClosedLocalPort();

} // namespace velmora::test
