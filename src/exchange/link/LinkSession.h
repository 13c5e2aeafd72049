#pragma once

#include "exchange/link/FrameReceiver.h"

#include <QByteArray>
#include <QObject>
#include <QTimer>

namespace velmora {

class TDS200;

// Runs the receiver on the driver's port: every tick takes all bytes that have arrived,
// feeds them to the FrameReceiver and carries out what it returns (raw receive file,
// ACK/NAK on the port, traffic lines through tLog, raw log texts). The 10 ms timer is
// started and stopped by the driver's connect and disconnect.
class LinkSession : public QObject {
    Q_OBJECT
public:
    static constexpr int TickIntervalMs = 10;

    explicit LinkSession(TDS200& driver, QObject* parent = nullptr);

    QTimer& dataTimer() { return m_timer; }
    const FrameReceiver& receiver() const { return m_receiver; }

public slots:
    // One receive tick; also callable directly.
    void tick();

signals:
    // Bytes for the raw log window (TlogForm::tAppend).
    void rawLogText(const QByteArray& bytes);
    // The text (with its CR LF) of a frame that was accepted and answered ACK.
    void frameAccepted(const QByteArray& text);
    // The exchange's ACK (true) or NAK (false) outside a frame: its answer to the last frame
    // the program sent.
    void commandAnswered(bool acknowledged);

private:
    void apply(const FrameReceiver::Output& out);

    TDS200& m_driver;
    FrameReceiver m_receiver;
    QTimer m_timer;
};

} // namespace velmora
