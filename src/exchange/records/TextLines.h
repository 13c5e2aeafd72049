#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <vector>

namespace velmora {

// A list of text lines held the way a day file holds them: code page 1254 with CR LF after
// each line. A long program day then costs about a byte a character, the file's bytes are
// ready to be written, and a line is decoded only when it is asked for.
class TextLines {
public:
    TextLines() = default;
    static TextLines fromLines(const QStringList& lines);

    qsizetype size() const { return qsizetype(m_starts.size()); }
    bool isEmpty() const { return m_starts.empty(); }
    QString at(qsizetype index) const;
    // The line's bytes without its CR LF.
    QByteArrayView bytesAt(qsizetype index) const;
    QStringList toStringList() const;

    void append(const QString& line);
    void prepend(const QString& line);
    void clear();

    // Every line followed by CR LF: the day file's content.
    const QByteArray& fileBytes() const { return m_bytes; }

    friend bool operator==(const TextLines& a, const TextLines& b) { return a.m_bytes == b.m_bytes; }

private:
    qsizetype endOf(qsizetype index) const;

    QByteArray m_bytes;
    std::vector<qsizetype> m_starts; // where each line starts in m_bytes
};

} // namespace velmora
