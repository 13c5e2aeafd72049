#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace velmora {

// The record a frame of the exchange carries, named by the first letter of its text.
enum class RecordKind : quint8 {
    None,         // not a frame of the exchange: the program's own lines, ACK and NAK lines
    RoomStatus,   // O
    Minibar,      // B
    Call,         // K
    WakeUpReport, // A
    Other,        // a frame of any other letter: kept and marked, booked by no handler
};

// A frame the receiver accepted, typed once where its bytes are read: everything after the
// receiver goes by its kind, never by searching the traffic line written from it.
struct ReceivedFrame {
    RecordKind kind = RecordKind::Other;
    QByteArray text;     // the record text with its CR LF
    QByteArray checksum; // its two checksum characters

    // The kind of a record text: its first byte.
    static RecordKind kindOf(QByteArrayView text);
    // The kind of a traffic line of the exchange ("S: ", then "<STX>" and the record) by the
    // letter after its first "<STX>"; None for any other line. Only for lines that come as
    // text: read back from a frame-list file or typed in by hand.
    static RecordKind kindOfLine(const QString& line);

    friend bool operator==(const ReceivedFrame&, const ReceivedFrame&) = default;
};

} // namespace velmora
