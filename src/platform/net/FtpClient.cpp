/*
 * Carries out file operations on an FTP server as libcurl requests and turns their failures into
 * NetError. A request starts with prepare(), which wipes the options and reply state of the one
 * before, then adds its own options and ends in performOrThrow(); an option set ahead of prepare()
 * would be lost. While libcurl runs, FtpClientCallbacks moves the data and hands the server's
 * lines to onServerText(), which records the last reply and the announced size. performOrThrow()
 * builds its error from that record, and retrieve() checks the length of the file against it.
 */
#include "platform/net/FtpClient.h"

#include "platform/net/FtpListing.h"
#include "platform/net/NetError.h"

#include <QFile>
#include <QStringList>
#include <QUrl>
#include <algorithm>
#include <cctype>
#include <unistd.h>

namespace velmora {

// libcurl takes plain function pointers, so these are static and get their object back through the
// user pointer. They sit in a struct so that one friend declaration opens FtpClient's private
// members to them.
struct FtpClientCallbacks {
    static int debug(CURL*, curl_infotype type, char* data, size_t size, void* client)
    {
        // Lines received from the server arrive as CURLINFO_HEADER_IN; the other kinds are
        // libcurl's own messages, sent commands and payload.
        if (type == CURLINFO_HEADER_IN)
            static_cast<FtpClient*>(client)->onServerText(data, size);
        return 0;
    }

    // Where the payload of one request goes to or comes from. A set buffer takes precedence over
    // file, so one of the two may be null. It lives on the stack of the calling method and must
    // outlast performOrThrow().
    struct Sink {
        FtpClient* client;
        QFile* file;
        QByteArray* buffer;
    };

    static size_t write(char* data, size_t size, size_t count, void* userData)
    {
        auto* sink = static_cast<Sink*>(userData);
        const qint64 bytes = qint64(size * count);
        if (sink->buffer) {
            sink->buffer->append(data, bytes);
            return size_t(bytes);
        }
        // Returning fewer bytes than were offered makes libcurl end the transfer with a general
        // write error. The file's own reason is kept in m_localError first, so that
        // performOrThrow() can report that instead.
        if (sink->file->write(data, bytes) != bytes) {
            sink->client->m_localError = sink->file->fileName() + QStringLiteral(": ") + sink->file->errorString();
            return 0;
        }
        return size_t(bytes);
    }

    // Header lines of a request without a body would otherwise go to standard output.
    static size_t discard(char*, size_t size, size_t count, void*) { return size * count; }

    static size_t read(char* data, size_t size, size_t count, void* userData)
    {
        auto* sink = static_cast<Sink*>(userData);
        // A result of 0 tells libcurl that the file has ended, so a read error (-1) needs the
        // separate abort code below; otherwise a broken read could look like a complete upload.
        const qint64 got = sink->file->read(data, qint64(size * count));
        if (got < 0) {
            sink->client->m_localError = sink->file->fileName() + QStringLiteral(": ") + sink->file->errorString();
            return CURL_READFUNC_ABORT;
        }
        return size_t(got);
    }
};

namespace {

QByteArray commandArgument(const QString& path)
{
    // A line break would end the command and start another one.
    if (path.contains(QLatin1Char('\r')) || path.contains(QLatin1Char('\n')))
        throw NetError(QStringLiteral("Geçersiz dosya adı: ") + path, CURLE_URL_MALFORMAT, 0);
    return path.toUtf8();
}

// Codes that mean the server answered with a refusal, whose reply line says why.
bool refusedByServer(CURLcode code)
{
    // performOrThrow() quotes the server's last line for these codes. For others, such as a
    // time-out, that line may belong to an earlier step that went well.
    switch (code) {
    case CURLE_QUOTE_ERROR:
    case CURLE_REMOTE_FILE_NOT_FOUND:
    case CURLE_REMOTE_ACCESS_DENIED:
    case CURLE_LOGIN_DENIED:
    case CURLE_FTP_COULDNT_RETR_FILE:
    case CURLE_UPLOAD_FAILED:
    case CURLE_REMOTE_DISK_FULL:
    case CURLE_FTP_COULDNT_USE_REST:
    case CURLE_FTP_WEIRD_SERVER_REPLY:
        return true;
    default:
        return false;
    }
}

bool isUnknownCommand(int replyCode)
{
    // FTP's replies for a command that is not recognised, has unacceptable arguments or is not
    // implemented. listFolder() falls back to LIST on these; another refusal, say 550, concerns
    // the folder and not the command.
    return replyCode == 500 || replyCode == 501 || replyCode == 502;
}

} // namespace

FtpClient::FtpClient() = default;

bool FtpClient::IsMissingFile(const NetError& error)
{
    // The text is looked at only when there is a reply code. A missing local file in store() can
    // carry the same words, but is raised with reply code 0 and so is not taken for a missing
    // remote one.
    return error.replyCode() == 550 || error.curlCode() == CURLE_REMOTE_FILE_NOT_FOUND
        || (error.replyCode() != 0 && error.message().contains(QLatin1String("No such file or directory")));
}

QString FtpClient::resolve(const QString& path) const
{
    // An absolute path starts from an empty list, a relative one from the parts of m_folder. With
    // m_folder "/a/b", "../c" gives "/a/c", and "/x/./y/" gives "/x/y".
    QStringList parts;
    if (!path.startsWith(QLatin1Char('/')))
        parts = m_folder.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            // ".." at the root is dropped, so the result cannot climb above "/".
            if (!parts.isEmpty())
                parts.removeLast();
            continue;
        }
        parts << part;
    }
    return QLatin1Char('/') + parts.join(QLatin1Char('/'));
}

void FtpClient::prepare(const QString& absolutePath, bool folderUrl)
{
    // Must come first: it clears what the previous request set, including its pointers to a sink
    // or a command list that no longer exists.
    m_curl.resetOptions();
    QByteArray url = "ftp://" + m_host.toUtf8() + "/%2F";
    const QStringList parts = absolutePath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QByteArrayList encoded;
    for (const QString& part : parts)
        encoded << QUrl::toPercentEncoding(part);
    url += encoded.join('/');
    // A closing slash marks the URL as a folder to list rather than a file to fetch. The root
    // needs none, as its "%2F" already decodes to one.
    if (folderUrl && !parts.isEmpty())
        url += '/';
    m_curl.set(CURLOPT_URL, url.constData());
    m_curl.set(CURLOPT_PROTOCOLS_STR, "ftp");
    m_curl.set(CURLOPT_USERNAME, m_user.toUtf8().constData());
    m_curl.set(CURLOPT_PASSWORD, m_password.toUtf8().constData());
    m_curl.set(CURLOPT_IPRESOLVE, long(CURL_IPRESOLVE_V4));
    m_curl.set(CURLOPT_CONNECTTIMEOUT_MS, long(m_connectTimeoutMs));
    // These two limits take whole seconds, so the time is rounded up: 1500 ms gives 2. At least 1
    // is kept, because 0 would mean libcurl's default for the reply and no limit for a stalled
    // transfer.
    const long readSeconds = std::max(1L, long((m_readTimeoutMs + 999) / 1000));
    m_curl.set(CURLOPT_SERVER_RESPONSE_TIMEOUT, readSeconds);
    m_curl.set(CURLOPT_LOW_SPEED_LIMIT, 1L);
    m_curl.set(CURLOPT_LOW_SPEED_TIME, readSeconds);
    // Paths go whole into the file commands, with no CWD ahead of them.
    m_curl.set(CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_NOCWD));
    m_curl.set(CURLOPT_TRANSFERTEXT, 0L);
    // The debug callback is called only in verbose mode, and onServerText() gets its lines from
    // there.
    m_curl.set(CURLOPT_VERBOSE, 1L);
    m_curl.set(CURLOPT_DEBUGFUNCTION, &FtpClientCallbacks::debug);
    m_curl.set(CURLOPT_DEBUGDATA, static_cast<void*>(this));
    // The default for requests that want no payload; retrieve() and listFolder() replace it after
    // prepare().
    m_curl.set(CURLOPT_WRITEFUNCTION, &FtpClientCallbacks::discard);
    m_pendingReply.clear();
    m_lastReply.clear();
    m_lastReplyCode = 0;
    m_localError.clear();
    m_announcedSize = -1;
}

void FtpClient::onServerText(const char* data, size_t size)
{
    // A chunk need not end at a line break, so an unfinished line waits here for the next call.
    m_pendingReply.append(data, qsizetype(size));
    qsizetype end;
    while ((end = m_pendingReply.indexOf('\n')) >= 0) {
        QByteArray line = m_pendingReply.left(end);
        m_pendingReply.remove(0, end + 1);
        if (line.endsWith('\r'))
            line.chop(1);
        // The last line of a reply is its code followed by a blank.
        if (line.size() >= 3 && std::isdigit(uchar(line[0])) && std::isdigit(uchar(line[1]))
            && std::isdigit(uchar(line[2])) && (line.size() == 3 || line[3] == ' ')) {
            // Lines such as "230-Welcome" inside a longer reply fail the test above and are passed
            // over. Later replies overwrite earlier ones, so the last one of the request remains.
            m_lastReply = QString::fromUtf8(line);
            m_lastReplyCode = line.left(3).toInt();
            // "213 1024" sets the size to 1024. A 213 without a readable number sets -1, which
            // retrieve() takes as no size announced.
            if (m_lastReplyCode == 213) {
                bool ok = false;
                const qint64 size = line.mid(4).trimmed().toLongLong(&ok);
                m_announcedSize = ok && size >= 0 ? size : -1;
            }
        }
    }
}

void FtpClient::performOrThrow()
{
    const CURLcode code = m_curl.perform();
    if (code == CURLE_OK)
        return;
    // A local file error comes first, since libcurl's code then says no more than that a callback
    // stopped the transfer. It goes out with reply code 0, so callers do not mistake it for a
    // server's refusal.
    if (!m_localError.isEmpty())
        throw NetError(m_localError, code, 0);
    // Below 400 the last line was no refusal and would not explain the failure, so libcurl's text
    // is used instead.
    if (refusedByServer(code) && m_lastReplyCode >= 400)
        throw NetError(m_lastReply, code, m_lastReplyCode);
    throw NetError(m_curl.errorText(code), code, 0);
}

void FtpClient::requireConnected() const
{
    if (!m_connected)
        throw NetError(QStringLiteral("Bağlı Değil"), CURLE_COULDNT_CONNECT, 0);
}

void FtpClient::connect(const QString& host, const QString& user, const QString& password)
{
    if (m_connected)
        disconnect();
    m_host = host.trimmed();
    m_user = user;
    m_password = password;
    m_folder = QStringLiteral("/");
    prepare(QStringLiteral("/"), true);
    // Logs in without listing the folder.
    m_curl.set(CURLOPT_NOBODY, 1L);
    performOrThrow();
    // The string belongs to libcurl and is copied at once by resolve(). If the server names no
    // absolute login folder, m_folder stays "/".
    char* entry = nullptr;
    if (curl_easy_getinfo(m_curl.get(), CURLINFO_FTP_ENTRY_PATH, &entry) == CURLE_OK && entry && *entry == '/')
        m_folder = resolve(QString::fromUtf8(entry));
    // Set last, so a failed login leaves the client unconnected.
    m_connected = true;
}

void FtpClient::disconnect()
{
    // Closing the handle closes its connection with QUIT.
    m_curl.recreate();
    m_connected = false;
    // The next server may know MLSD even if this one did not.
    m_mlsdRefused = false;
    m_folder = QStringLiteral("/");
}

void FtpClient::runCommands(const QStringList& commands)
{
    requireConnected();
    prepare(QStringLiteral("/"), true);
    // libcurl keeps the pointer to this list without copying it, so the list must live until
    // performOrThrow() returns. commandArgument() checks the whole command, and a line break
    // raises before anything is sent.
    CurlStringList quote;
    for (const QString& command : commands)
        quote.append(commandArgument(command));
    m_curl.set(CURLOPT_QUOTE, quote.get());
    m_curl.set(CURLOPT_NOBODY, 1L);
    performOrThrow();
}

void FtpClient::changeFolder(const QString& path)
{
    const QString target = resolve(path);
    // The CWD serves as a test that the folder can be entered; later requests use absolute paths
    // and do not rely on it. A refusal raises here, before m_folder changes.
    runCommands({QStringLiteral("CWD ") + target});
    m_folder = target;
}

void FtpClient::changeFolderUp()
{
    requireConnected();
    m_folder = resolve(QStringLiteral(".."));
}

void FtpClient::makeFolder(const QString& path)
{
    runCommands({QStringLiteral("MKD ") + resolve(path)});
}

void FtpClient::rename(const QString& from, const QString& to)
{
    // Both commands go in one request because RNTO must directly follow its RNFR. If RNFR is
    // refused, RNTO is not sent.
    runCommands({QStringLiteral("RNFR ") + resolve(from), QStringLiteral("RNTO ") + resolve(to)});
}

void FtpClient::remove(const QString& path)
{
    runCommands({QStringLiteral("DELE ") + resolve(path)});
}

bool FtpClient::exists(const QString& path)
{
    requireConnected();
    prepare(resolve(path), false);
    m_curl.set(CURLOPT_NOBODY, 1L);
    try {
        performOrThrow();
    } catch (const NetError& error) {
        // A time-out or a lost connection tells nothing about the file, so it is passed on rather
        // than returned as false.
        if (IsMissingFile(error))
            return false;
        throw;
    }
    return true;
}

void FtpClient::retrieve(const QString& remotePath, const QString& localPath)
{
    // Checked before the file is opened, so that a call without a session does not truncate an
    // existing local file.
    requireConnected();
    const QString source = resolve(remotePath);
    QFile file(localPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw NetError(localPath + QStringLiteral(": ") + file.errorString(), CURLE_WRITE_ERROR, 0);
    FtpClientCallbacks::Sink sink{this, &file, nullptr};
    prepare(source, false);
    // The library stops reading at the size the server announces, so a file the server has
    // the size of wrong (or that grew meanwhile) would arrive cut and pass as whole: the data
    // is read to its end and compared with the size asked for just before.
    CurlStringList sizeQuery;
    // The leading asterisk tells libcurl to go on if the command is refused. A server without SIZE
    // thus still delivers the file, and m_announcedSize stays -1.
    sizeQuery.append("*SIZE " + commandArgument(source));
    m_curl.set(CURLOPT_PREQUOTE, sizeQuery.get());
    m_curl.set(CURLOPT_IGNORE_CONTENT_LENGTH, 1L);
    m_curl.set(CURLOPT_WRITEFUNCTION, &FtpClientCallbacks::write);
    m_curl.set(CURLOPT_WRITEDATA, static_cast<void*>(&sink));
    performOrThrow();
    // flush() hands Qt's buffer to the system and fsync() puts it on disk; fsync() alone would
    // miss bytes still held in the buffer.
    if (!file.flush() || ::fsync(file.handle()) != 0)
        throw NetError(localPath + QStringLiteral(": ") + file.errorString(), CURLE_WRITE_ERROR, 0);
    // With 1000 bytes announced and 600 received this raises CURLE_PARTIAL_FILE; with -1 there is
    // nothing to compare.
    if (m_announcedSize >= 0 && file.size() != m_announcedSize)
        throw NetError(QStringLiteral("%1: sunucunun bildirdiği %2 bayt yerine %3 bayt geldi")
                           .arg(source)
                           .arg(m_announcedSize)
                           .arg(file.size()),
                       CURLE_PARTIAL_FILE, 0);
    file.close();
    if (file.error() != QFileDevice::NoError)
        throw NetError(localPath + QStringLiteral(": ") + file.errorString(), CURLE_WRITE_ERROR, 0);
}

void FtpClient::store(const QString& localPath, const QString& remotePath)
{
    requireConnected();
    const QString target = resolve(remotePath);
    QFile file(localPath);
    if (!file.open(QIODevice::ReadOnly))
        throw NetError(localPath + QStringLiteral(": ") + file.errorString(), CURLE_READ_ERROR, 0);
    FtpClientCallbacks::Sink sink{this, &file, nullptr};
    prepare(target, false);
    m_curl.set(CURLOPT_UPLOAD, 1L);
    m_curl.set(CURLOPT_READFUNCTION, &FtpClientCallbacks::read);
    m_curl.set(CURLOPT_READDATA, static_cast<void*>(&sink));
    // Tells libcurl how many bytes to expect, so that an upload of another length does not pass as
    // complete.
    m_curl.set(CURLOPT_INFILESIZE_LARGE, curl_off_t(file.size()));
    performOrThrow();
}

QList<FtpEntry> FtpClient::listFolder()
{
    requireConnected();
    QByteArray body;
    FtpClientCallbacks::Sink sink{this, nullptr, &body};
    // One listing attempt into body. It clears body and prepares afresh, so a second attempt
    // inherits neither text nor the MLSD option from the first.
    auto list = [&](bool machineListing) {
        body.clear();
        prepare(m_folder, true);
        m_curl.set(CURLOPT_WRITEFUNCTION, &FtpClientCallbacks::write);
        m_curl.set(CURLOPT_WRITEDATA, static_cast<void*>(&sink));
        if (machineListing)
            m_curl.set(CURLOPT_CUSTOMREQUEST, "MLSD");
        performOrThrow();
    };
    if (!m_mlsdRefused) {
        try {
            list(true);
            return ParseMlsdListing(body);
        } catch (const NetError& error) {
            if (!isUnknownCommand(error.replyCode()))
                throw;
            // Remembered until disconnect(), so later listings go straight to LIST.
            m_mlsdRefused = true;
        }
    }
    list(false);
    return ParseListListing(body);
}

} // namespace velmora
