#pragma once

#include "platform/net/CurlHandle.h"

#include <QList>
#include <QString>

namespace velmora {

class NetError;

// One entry of a remote folder listing.
struct FtpEntry {
    QString name;
    bool isFolder = false;
    qint64 size = -1; // -1 when the listing gives none
};

// An FTP client over one libcurl handle, so one control connection serves every command:
// passive mode, binary transfers, IPv4. It keeps its own current folder (an absolute path)
// and sends every command with absolute paths, so no command depends on where an earlier one
// left the server. Relative paths are taken from the current folder. Every failure raises
// NetError with the server's reply line, or the transport's or the local file's reason.
class FtpClient {
public:
    static constexpr int DefaultTimeoutMs = 15000;

    FtpClient();

    void setConnectTimeoutMs(int ms) { m_connectTimeoutMs = ms; }
    // How long a reply or a stalled transfer is waited for.
    void setReadTimeoutMs(int ms) { m_readTimeoutMs = ms; }

    // Logs in; host may carry ":port". The current folder becomes the login folder.
    void connect(const QString& host, const QString& user, const QString& password);
    // Says goodbye (when connected) and forgets the session.
    void disconnect();
    bool connected() const { return m_connected; }

    QString currentFolder() const { return m_folder; }
    // CWD: the folder must exist on the server.
    void changeFolder(const QString& path);
    // CDUP on the kept folder; the login root stays where it is.
    void changeFolderUp();
    void makeFolder(const QString& path);
    // RNFR/RNTO.
    void rename(const QString& from, const QString& to);
    // DELE of a file.
    void remove(const QString& path);
    // Whether a file of that path exists (a missing file is the only "no").
    bool exists(const QString& path);
    // RETR into localPath (created or truncated), flushed and synced to disk before it
    // returns. The data is read to its end and must be as long as the server's SIZE says,
    // where it says one. On failure the partial local file is left to the caller.
    void retrieve(const QString& remotePath, const QString& localPath);
    // STOR of localPath.
    void store(const QString& localPath, const QString& remotePath);
    // The entries of the current folder without "." and "..": MLSD, or LIST where the server
    // does not know MLSD.
    QList<FtpEntry> listFolder();

    // The last reply line of the server to the last request.
    QString lastReply() const { return m_lastReply; }
    int lastReplyCode() const { return m_lastReplyCode; }

    // An absolute path for path, taken from the current folder ("." and ".." applied).
    QString resolve(const QString& path) const;

    // Whether error says that the remote file or folder does not exist.
    static bool IsMissingFile(const NetError& error);

private:
    friend struct FtpClientCallbacks;

    void prepare(const QString& absolutePath, bool folderUrl);
    void performOrThrow();
    void runCommands(const QStringList& commands);
    void requireConnected() const;
    void onServerText(const char* data, size_t size);

    CurlHandle m_curl;
    QString m_host;
    QString m_user;
    QString m_password;
    QString m_folder = QStringLiteral("/");
    bool m_connected = false;
    bool m_mlsdRefused = false;
    int m_connectTimeoutMs = DefaultTimeoutMs;
    int m_readTimeoutMs = DefaultTimeoutMs;

    QByteArray m_pendingReply;
    QString m_lastReply;
    int m_lastReplyCode = 0;
    QString m_localError;
    qint64 m_announcedSize = -1; // the last SIZE reply (213) of a request
};

} // namespace velmora
