#pragma once

#include "exchange/records/TextLines.h"

#include <QMultiHash>
#include <QString>
#include <QStringList>

#include <vector>

namespace velmora {

// The frame list (mmGenel): every traffic line of the program day with the marker the
// dispatcher put in front of it. The texts are kept as the day file holds them and the
// markers beside them, so marking a line moves no text. Records handed on are found by
// their key through a hash that points into the list instead of holding a copy of each key.
class FrameList {
public:
    enum class Mark : quint8 { None, Handled, Failed };

    static inline const QString HandledMarker = QStringLiteral(">>");
    static inline const QString FailedMarker = QStringLiteral("!!");

    qsizetype size() const { return m_texts.size(); }
    bool isEmpty() const { return m_texts.isEmpty(); }
    // The line as shown and saved: its marker, then its text.
    QString at(qsizetype index) const;
    QStringList toStringList() const;
    // Every line with its marker and CR LF: the frame-list file's content.
    QByteArray fileBytes() const;

    // A line as the file holds it: a ">>" or "!!" in front becomes its marker.
    void append(const QString& line);
    Mark markAt(qsizetype index) const { return m_marks.at(size_t(index)); }
    void setMark(qsizetype index, Mark mark) { m_marks.at(size_t(index)) = mark; }
    // Handed on or failed: marked, or holding ">>" anywhere in its text.
    bool isHandled(qsizetype index) const;

    // The record text a line is known by: from "<STX>" up to the first "\r" (backslash r).
    static QString recordKey(const QString& line);

    // Records handed on (by the text recordKey gives): remember() takes the line at index.
    void remember(qsizetype index, const QString& key);
    bool remembers(const QString& key) const;
    void forget(qsizetype index, const QString& key);

private:
    static QString markerOf(Mark mark);

    TextLines m_texts;
    std::vector<Mark> m_marks;
    QMultiHash<size_t, qsizetype> m_keys; // hash of a record key -> the line holding it
};

} // namespace velmora
