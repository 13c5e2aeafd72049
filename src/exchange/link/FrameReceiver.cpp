/*
 * Runs a byte-by-byte state machine that is either outside or inside a frame, and records its
 * effects as an ordered action list for the caller to carry out. Outside a frame, ACK and NAK are
 * reported and STX opens a frame; inside, every byte except ETX is stored. ETX leads to endFrame,
 * which accepts or refuses by checksum, while a full buffer or an idle tick past the time limit
 * also refuses. Each way out of a frame must zero m_length, because STX does not.
 */
#include "exchange/link/FrameReceiver.h"

#include "exchange/link/FrameFormat.h"
#include "platform/CodePage.h"

#include <QString>

namespace velmora {
namespace {

using Kind = FrameReceiver::Action::Kind;


// Shortest frame that carries a CR LF and a checksum.
constexpr int MinimumFrameLength = 4;

QByteArray rawLogMessage(const char* text)
{
    return CodePage::fromUnicode(QString::fromUtf8(text) + QLatin1String("\r\n"));
}

} // namespace

FrameReceiver::Output FrameReceiver::feed(QByteArrayView bytes, qint64 nowMs)
{
    Output out;
    out.rawBytes = bytes.toByteArray();
    for (const char byte : bytes)
        take(byte, nowMs, out);
    return out;
}

FrameReceiver::Output FrameReceiver::idle(qint64 nowMs)
{
    Output out;
    // Age counts from STX, not from the last byte: at exactly 5000 ms the frame stays open, at
    // 5001 it is refused.
    if (m_inFrame && nowMs - m_frameStart > TimeoutMs)
        refuse(out, "Timeout Hatası");
    return out;
}

void FrameReceiver::take(char byte, qint64 nowMs, Output& out)
{
    if (!m_inFrame) {
        switch (byte) {
        case FrameFormat::Ack:
            out.actions.push_back({Kind::LogTraffic, {}, AckLine, false});
            out.actions.push_back({Kind::ShowRawLog, rawLogMessage("OK"), 0, false});
            break;
        case FrameFormat::Nak:
            out.actions.push_back({Kind::LogTraffic, {}, NakLine, false});
            out.actions.push_back({Kind::ShowRawLog, rawLogMessage("NOT OK"), 0, false});
            break;
        case FrameFormat::Stx:
            m_frameStart = nowMs;
            m_inFrame = true;
            break;
        default:
            break; // stray byte: kept only in the raw receive file
        }
        return;
    }

    if (byte == FrameFormat::Etx) {
        endFrame(out);
        return;
    }
    m_buffer[m_length++] = byte;
    // Refusing as soon as the 1024th byte is stored keeps the next write inside the buffer; later
    // bytes of that frame are then read as outside a frame.
    if (m_length == BufferSize)
        refuse(out, "Uzunluk Hatası");
}

void FrameReceiver::endFrame(Output& out)
{
    m_inFrame = false;
    const int n = m_length;
    const QByteArrayView stored(m_buffer.data(), n);
    // The length test must come first, since n - 2 would be negative for an empty or one-byte
    // frame.
    const bool valid = n >= MinimumFrameLength
        && FrameFormat::checksum(stored.first(n - 2)) == stored.last(2);
    if (!valid) {
        refuse(out, "Checksum Hatası");
        return;
    }
    const QByteArray text = stored.first(n - 2).toByteArray();
    // Taken before the push_back below, so it is the index this frame is about to get.
    const int frame = int(out.accepted.size());
    out.actions.push_back({Kind::WritePort, QByteArray(1, FrameFormat::Ack), 0, false});
    out.actions.push_back({Kind::ShowRawLog, text, 0, false});
    out.actions.push_back({Kind::LogTraffic, stored.toByteArray(), n, false, frame});
    out.actions.push_back({Kind::LogTraffic, {}, AckLine, true});
    out.accepted.push_back({ReceivedFrame::kindOf(text), text, stored.last(2).toByteArray()});
    m_length = 0;
}

void FrameReceiver::refuse(Output& out, const char* rawLogText)
{
    m_inFrame = false;
    m_length = 0;
    out.actions.push_back({Kind::WritePort, QByteArray(1, FrameFormat::Nak), 0, false});
    out.actions.push_back({Kind::ShowRawLog, rawLogMessage(rawLogText), 0, false});
    out.actions.push_back({Kind::LogTraffic, {}, NakLine, true});
}

} // namespace velmora
