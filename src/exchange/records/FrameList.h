#pragma once

#include "exchange/link/ReceivedFrame.h"
#include "exchange/records/TextLines.h"

#include <QString>
#include <QStringList>

#include <set>
#include <vector>

namespace velmora {

// The frame list (mmGenel): every traffic line of the program day with the marker the
// dispatcher put in front of it and the kind of record it carries. The texts are kept as the
// day file holds them and the markers and kinds beside them, so marking a line moves no
// text. The lines not handed on yet are indexed, so a tick looks only at them.
class FrameList {
public:
    enum class Mark : quint8 { None, Handled };

    static inline const QString HandledMarker = QStringLiteral(">>");
    // What a failed line carried in files of earlier versions: read as no marker, so the
    // line is handed on again.
    static inline const QString OldFailedMarker = QStringLiteral("!!");
    // A frame the exchange sent again because our ACK was lost: handled, never handed on,
    // and no mark of an equal line (its text is no exchange line, so loading folds nothing
    // into it), so every ">>" copy in a file stands for a booked line.
    static inline const QString ResentMarker = QStringLiteral(">>=");

    qsizetype size() const { return m_texts.size(); }
    bool isEmpty() const { return m_texts.isEmpty(); }
    // The line as shown and saved: its marker, then its text.
    QString at(qsizetype index) const;
    // The line without its marker.
    QString textAt(qsizetype index) const { return m_texts.at(index); }
    QStringList toStringList() const;
    // Every line with its marker and CR LF: the frame-list file's content.
    QByteArray fileBytes() const;

    // A line as the file holds it: a ">>" in front becomes its marker, and its kind is read
    // from the text behind it.
    void append(const QString& line);
    // An unmarked line whose kind is known.
    void append(RecordKind kind, const QString& text);
    Mark markAt(qsizetype index) const { return m_marks.at(size_t(index)); }
    // The record the line carries; None for a line that is no frame of the exchange.
    RecordKind kindAt(qsizetype index) const { return m_kinds.at(size_t(index)); }
    void setMark(qsizetype index, Mark mark);
    // Handed on: the line has its marker.
    bool isHandled(qsizetype index) const;
    // The lines not handed on, in list order.
    const std::set<qsizetype>& unhandled() const { return m_unhandled; }

    // Lines newest first, with the room status records among them put back in the order they
    // came, each into one of their places: a room ends with the status it was given last when
    // several come within one tick.
    void putRoomStatusInArrivalOrder(std::vector<qsizetype>& newestFirst) const;

    // The record text a line is known by: from "<STX>" up to the first "\r" (backslash r).
    static QString recordKey(const QString& line);
    // The key a line is recorded by when it is booked: the SHA-1 of its text, in hex.
    static QString frameKey(const QString& text);

private:
    TextLines m_texts;
    std::vector<Mark> m_marks;
    std::vector<RecordKind> m_kinds;
    std::set<qsizetype> m_unhandled;
};

} // namespace velmora
