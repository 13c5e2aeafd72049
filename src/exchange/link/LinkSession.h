#pragma once

#include "exchange/link/FrameReceiver.h"

#include <QByteArray>
#include <QObject>
#include <QTimer>

#include <functional>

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

    // Asked before ACKs go out: whether the frames' lines are safe on the disk. An ACK tells
    // the exchange it may forget the record, so on false the ACKs of this read are withheld
    // and the exchange sends the frames again.
    void setAcknowledgeGate(std::function<bool()> gate) { m_acknowledgeGate = std::move(gate); }

    // Carries out what the receiver returned for one read: the tick's second half.
    void apply(const FrameReceiver::Output& out);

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
    TDS200& m_driver;
    std::function<bool()> m_acknowledgeGate;
    FrameReceiver m_receiver;
    QTimer m_timer;
};

} // namespace velmora
