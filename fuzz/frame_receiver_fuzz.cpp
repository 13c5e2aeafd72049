// Arbitrary line bytes into the frame receiver, once as one buffer and once byte by byte
// with time passing between the bytes, and the frames it accepts through the traffic-line
// layout and the record-text cutting that follow it.
//
// Besides the sanitizers' findings, it stops on a broken rule of the receiver: every byte
// fed is in the raw bytes, the port only ever gets one ACK or one NAK at a time, an
// accepted frame carries its right checksum and fits the buffer, and a frame built again
// from an accepted text is accepted as it was.

#include "exchange/link/FrameFormat.h"
#include "exchange/link/FrameReceiver.h"
#include "exchange/records/RecordDispatcher.h"
#include "exchange/records/RecordHandlers.h"
#include "platform/CodePage.h"
#include "support/ReceivedFrameLine.h"

#include <cstdint>
#include <cstdlib>

namespace {

using velmora::FrameFormat::Ack;
using velmora::FrameFormat::Nak;
using velmora::FrameReceiver;

void require(bool rule)
{
    if (!rule)
        std::abort();
}

// Every output of the receiver keeps its rules; returns the accepted texts.
std::vector<QByteArray> check(const FrameReceiver::Output& out, QByteArrayView fed)
{
    require(out.rawBytes == fed);
    int acks = 0;
    for (const FrameReceiver::Action& action : out.actions) {
        if (action.kind == FrameReceiver::Action::Kind::WritePort) {
            require(action.bytes.size() == 1 && (action.bytes[0] == Ack || action.bytes[0] == Nak));
            acks += action.bytes[0] == Ack;
        }
    }
    require(acks == int(out.accepted.size()));
    std::vector<QByteArray> texts;
    for (const velmora::ReceivedFrame& frame : out.accepted) {
        const QByteArray& text = frame.text;
        require(text.size() + 2 < FrameReceiver::BufferSize);
        require(frame.checksum == velmora::FrameFormat::checksum(text));
        require(frame.kind == velmora::ReceivedFrame::kindOf(text));
        texts.push_back(text);
        // The traffic line and the record text cut from it, as the dispatcher and the
        // handlers see it.
        const QString line = velmora::test::receivedFrameLine(
            velmora::CodePage::toUnicode(text), QString::fromLatin1(velmora::FrameFormat::checksum(text)));
        (void)velmora::RecordDispatcher::recordKey(line);
        for (const char letter : {'K', 'B', 'O', 'A'})
            (void)velmora::recordTextOf(line, QLatin1Char(letter));
    }
    return texts;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    FrameReceiver whole;
    const std::vector<QByteArray> wholeAccepted = check(whole.feed(bytes, 0), bytes);
    require(whole.frameLength() >= 0 && whole.frameLength() < FrameReceiver::BufferSize);

    // Byte by byte, 1 ms apart, with an empty tick after each byte: no frame is open long
    // enough to time out unless it is longer than 5,000 bytes, so both ways accept alike.
    FrameReceiver single;
    std::vector<QByteArray> singleAccepted;
    qint64 now = 0;
    for (const char byte : bytes) {
        const QByteArrayView one(&byte, 1);
        for (QByteArray& text : check(single.feed(one, ++now), one))
            singleAccepted.push_back(std::move(text));
        require(check(single.idle(now), {}).empty());
    }
    if (bytes.size() < FrameReceiver::TimeoutMs)
        require(singleAccepted == wholeAccepted);
    require(single.inFrame() == whole.inFrame() || bytes.size() >= FrameReceiver::TimeoutMs);

    // An open frame left silent past the time-out is refused.
    if (single.inFrame()) {
        const FrameReceiver::Output late = single.idle(now + FrameReceiver::TimeoutMs + 1);
        require(!single.inFrame() && late.accepted.empty() && !late.actions.empty());
    }

    // A frame built again from an accepted text is accepted unchanged.
    for (const QByteArray& text : wholeAccepted) {
        FrameReceiver again;
        const QByteArray frame = velmora::FrameFormat::frame(text);
        const std::vector<QByteArray> accepted = check(again.feed(frame, 0), frame);
        require(accepted.size() == 1 && accepted.front() == text);
    }
    return 0;
}
