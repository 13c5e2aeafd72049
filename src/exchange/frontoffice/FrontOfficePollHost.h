#pragma once

#include <QString>
#include <QStringList>

namespace velmora {

// What the front-office poll needs of the runtime that runs it.
class FrontOfficePollHost {
public:
    virtual ~FrontOfficePollHost() = default;

    // The link counts as up from a completed handshake until the next connect or disconnect.
    virtual bool linkUp() const = 0;
    // Panel 2 of the status bar.
    virtual void setStatusText(const QString& text) = 0;

    // The operations log (tab "İşlemler").
    virtual void appendLog(const QStringList& lines) = 0;
    virtual QStringList logLines() const = 0;
    virtual void clearLog() = 0;

    // GetConfig of the program's settings: section, key, default.
    virtual QString config(const QString& section, const QString& key, const QString& defaultValue) = 0;
    // A statement failed: the message for the user. The poll has ended what it was doing.
    virtual void reportError(const QString& message) = 0;
};

} // namespace velmora
