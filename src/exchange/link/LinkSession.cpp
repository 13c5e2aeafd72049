#include "exchange/link/LinkSession.h"

#include "core/logs/ErrorLog.h"
#include "exchange/link/FrameFormat.h"
#include "exchange/link/TDS200.h"
#include "platform/Clock.h"

#include <utility>

namespace velmora {

LinkSession::LinkSession(TDS200& driver, QObject* parent)
    : QObject(parent)
    , m_driver(driver)
    , m_timer(this) // a child, so the window finds "dataTimer" by name
{
    m_timer.setObjectName(QStringLiteral("dataTimer"));
    m_timer.setInterval(TickIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &LinkSession::tick);
    // A frame the line dropped halfway before the handshake would swallow the first new one.
    connect(&driver, &TDS200::startReceiving, this, [this] { m_receiver.reset(); });
    connect(&driver, &TDS200::startReceiving, &m_timer, qOverload<>(&QTimer::start));
    connect(&driver, &TDS200::stopReceiving, &m_timer, &QTimer::stop);
}

void LinkSession::tick()
{
    QSerialPort& port = m_driver.thComPort();
    // Everything that has arrived, so a burst never waits in the input queue.
    const QByteArray bytes = port.isOpen() ? port.readAll() : QByteArray();
    const qint64 now = Clock::instance().tickMs();
    apply(bytes.isEmpty() ? m_receiver.idle(now) : m_receiver.feed(bytes, now));
}

void LinkSession::apply(const FrameReceiver::Output& out)
{
    QFile& rawFile = m_driver.thLogFile();
    if (!out.rawBytes.isEmpty() && rawFile.isOpen()) {
        rawFile.write(out.rawBytes);
        rawFile.flush();
    }
    // The answers go out in their order once every line of this read is in the frame list,
    // so the lines of a burst share one wait for the disk.
    QList<QByteArray> answers;
    bool acknowledging = false;
    int ackLines = 0;
    for (const FrameReceiver::Action& action : out.actions) {
        switch (action.kind) {
        case FrameReceiver::Action::Kind::WritePort:
            answers.append(action.bytes);
            acknowledging = acknowledging || action.bytes == QByteArray(1, FrameFormat::Ack);
            break;
        case FrameReceiver::Action::Kind::ShowRawLog:
            emit rawLogText(action.bytes);
            break;
        case FrameReceiver::Action::Kind::LogTraffic:
            // Our ACK is logged once it goes out, after the gate below.
            if (action.tx && action.count == FrameReceiver::AckLine) {
                ++ackLines;
                break;
            }
            if (action.frame >= 0)
                m_driver.tLog(out.accepted.at(size_t(action.frame)));
            else
                m_driver.tLog(action.bytes, action.count, action.tx);
            // An ACK or NAK line of the exchange's side answers the program's last frame.
            if (!action.tx && action.count < 0)
                emit commandAnswered(action.count == -1);
            break;
        }
    }
    const bool safe = !acknowledging || !m_acknowledgeGate || m_acknowledgeGate();
    if (!safe)
        WriteErrorLog(QStringLiteral("Santral kaydı diske yazılamadı; ACK gönderilmedi, santral kaydı yeniden gönderecek."));
    QSerialPort& port = m_driver.thComPort();
    for (const QByteArray& answer : std::as_const(answers)) {
        if (!port.isOpen() || (!safe && answer == QByteArray(1, FrameFormat::Ack)))
            continue;
        port.write(answer);
        port.flush();
    }
    // A withheld ACK leaves no "F: <ACK>" line: the frame list shows what the exchange got.
    for (int i = 0; safe && i < ackLines; ++i)
        m_driver.tLog({}, FrameReceiver::AckLine, true);
    for (const ReceivedFrame& frame : out.accepted)
        emit frameAccepted(frame.text);
}

} // namespace velmora
