#pragma once

#include "exchange/link/ReceivedFrame.h"

#include <QByteArray>
#include <QByteArrayView>

#include <array>
#include <vector>

namespace velmora {

// Turns the byte stream from the exchange into accepted frames. A plain state machine:
// it is fed the bytes that arrived and tells its caller what to write to the port, what to
// show in the raw log window and which traffic lines to log, in the order they happen.
class FrameReceiver {
public:
    // The count of a LogTraffic action for an ACK line and a NAK line.
    static constexpr int AckLine = -1;
    static constexpr int NakLine = -2;
    static constexpr int BufferSize = 1024;
    static constexpr qint64 TimeoutMs = 5000;

    struct Action {
        enum class Kind {
            WritePort,  // bytes: the ACK or NAK to write to the port
            ShowRawLog, // bytes: typed into the raw log window
            LogTraffic  // a tLog call: bytes, count, tx
        };
        Kind kind;
        QByteArray bytes;
        int count = 0; // LogTraffic: -1 ACK line, -2 NAK line, else the frame bytes in `bytes`
        bool tx = false;
        int frame = -1; // LogTraffic of an accepted frame: its index in Output::accepted
    };

    struct Output {
        QByteArray rawBytes;              // every byte fed, for the raw receive file
        std::vector<Action> actions;      // in order
        std::vector<ReceivedFrame> accepted; // each accepted frame, typed by its record letter
    };

    // Bytes that arrived on one tick, all taken through the per-byte machine.
    Output feed(QByteArrayView bytes, qint64 nowMs);
    // A tick that brought no byte: an open frame older than TimeoutMs is dropped with NAK.
    Output idle(qint64 nowMs);

    // Forgets a frame left open: a new handshake starts a new exchange of frames, and the
    // exchange sends what it was sending again, whole.
    void reset()
    {
        m_inFrame = false;
        m_length = 0;
    }

    bool inFrame() const { return m_inFrame; }
    int frameLength() const { return m_length; }

private:
    void take(char byte, qint64 nowMs, Output& out);
    void endFrame(Output& out);
    void refuse(Output& out, const char* rawLogText);

    std::array<char, BufferSize> m_buffer{};
    int m_length = 0;
    bool m_inFrame = false;
    qint64 m_frameStart = 0;
};

} // namespace velmora
