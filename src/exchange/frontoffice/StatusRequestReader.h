#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace velmora {

// Turns the bytes a status-socket client sends into answers. The protocol has no delimiter:
// the request is the exact 8-bit text "DezoroKontrol", answered "OK"; any other text is
// answered "NO"; answers carry no line end.
//
// Bytes that could still grow into the request are held until the rest arrives, so a request
// split over several reads is answered once. Requests sent back to back and read together are
// answered each. Anything else in a read ("dezorokontrol", the request followed by CR LF,
// garbage) makes that read one foreign text, answered with a single "NO". The held bytes
// never exceed the request's length.
class StatusRequestReader {
public:
    static constexpr QByteArrayView Request{"DezoroKontrol"};
    static constexpr QByteArrayView Accepted{"OK"};
    static constexpr QByteArrayView Refused{"NO"};

    // Takes the bytes of one read; returns the answers to send, in order (may be empty).
    QByteArray take(QByteArrayView piece);

    bool hasPartialRequest() const { return !m_partial.isEmpty(); }
    // The held start of a request was never completed: it is answered as any other text.
    QByteArray expirePartialRequest();

private:
    QByteArray m_partial;
};

} // namespace velmora
