#pragma once

#include "platform/net/FtpClient.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace velmora {

// The transfers of program files with the update FTP server, without a window: each file
// transferred gives an arrived line, each failure a failed line with its reason, and each
// step a status text. Failures are never raised. A download lands as "temp_" + name first and
// moves the old copy aside only once the new one is whole, so a failed download leaves the
// old file as it was; an upload goes up as "temp_" + name first and keeps the server's old
// copy as "SIL_" + name + "_" + time stamp in the same folder once the new one is whole.
// A transfer may run on a worker thread (one thread at a time): its prompts, settings and
// translations are then asked on the UI thread, and its output is called on the worker.
class FtpTransfer {
public:
    struct Output {
        std::function<void(const QString&)> arrived;
        std::function<void(const QString&)> failed;
        std::function<void(const QString&)> status;
    };

    FtpTransfer();

    // Where lines and status texts go besides the lists kept here; called on the thread that
    // runs the transfer.
    void setOutput(Output output) { m_output = std::move(output); }

    // Connects to the update server; an empty argument takes the configured value ([ftp
    // params]). False, with a failed line, when it cannot; false with "Internet bağlantısı
    // yok." when the workstation is offline.
    bool ftpConnect(const QString& aHost, const QString& aUsername, const QString& aPassword);
    // Changes the remote folder; a failure is a failed line. Always true.
    bool ftpChangeDir(const QString& aPath);
    // Creates a remote folder; a failure is ignored. Always true.
    bool ftpMakeDir(const QString& aPath);

    // One file up: SFName the remote path, TFName the local one.
    bool DosyaYukle(const QString& SFName, const QString& TFName);
    // One file down: SFName the remote path, TFName the local one.
    bool DosyaIndir(const QString& SFName, const QString& TFName);
    // The same with both paths below the bases: AktifDir is the folder relative to the
    // program folder ("RPR\"), which the remote base is glued to ("ZOVERRPR/").
    bool DosyaYukle_ftpSetup(const QString& SFName, const QString& TFName, const QString& AktifDir);
    bool DosyaIndir_ftpSetup(const QString& SFName, const QString& TFName, const QString& AktifDir);
    // A remote folder with its sub-folders into a local folder.
    bool DizinIndir(const QString& SDirName, const QString& TDirName);

    bool connected() const { return m_client.connected(); }
    void disconnect() { m_client.disconnect(); }

    // Set by each connection: the program folder with a trailing separator, and the program
    // name that remote paths start with.
    QString localBaseFolder() const { return m_localBase; }
    QString remoteBaseFolder() const { return m_remoteBase; }

    const QStringList& arrivedLines() const { return m_arrived; }
    const QStringList& failedLines() const { return m_failed; }
    QString statusText() const { return m_status; }
    // Empties both lists and the status.
    void clear();

    FtpClient& client() { return m_client; }

    // The time stamp of old copies moved aside: "dd_mm_yyyy__hh_mm_ss" of the clock.
    static QString TimeStamp();

private:
    void addArrived(const QString& line);
    void addFailed(const QString& line);
    void setStatus(const QString& text);
    QString localPath(const QString& aktifDir, const QString& name) const;
    void replaceLocalFile(const QString& temp, const QString& target);

    FtpClient m_client;
    Output m_output;
    QString m_localBase;
    QString m_remoteBase;
    QStringList m_arrived;
    QStringList m_failed;
    QString m_status;
};

} // namespace velmora
