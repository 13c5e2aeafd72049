/*
 * Holds the lines as one encoded buffer with the offset of each line's start beside it. Adding a
 * line must change both together, and a line's length is worked out from the next start, so each
 * line in the buffer has to end in LineEnd.
 */
#include "exchange/records/TextLines.h"

#include "platform/CodePage.h"

namespace velmora {
namespace {

const QByteArray LineEnd = QByteArrayLiteral("\r\n");

} // namespace

TextLines TextLines::fromLines(const QStringList& lines)
{
    TextLines result;
    result.m_starts.reserve(size_t(lines.size()));
    for (const QString& line : lines)
        result.append(line);
    return result;
}

qsizetype TextLines::endOf(qsizetype index) const
{
    // "ab" and "c" are stored in 7 bytes with starts 0 and 4, so they end at 4 - 2 = 2 and 7 - 2 =
    // 5.
    const qsizetype next = index + 1 < size() ? m_starts[size_t(index + 1)] : m_bytes.size();
    return next - LineEnd.size();
}

QByteArrayView TextLines::bytesAt(qsizetype index) const
{
    const qsizetype start = m_starts.at(size_t(index));
    // The view points into m_bytes and must not be kept across a change to the list.
    return QByteArrayView(m_bytes).sliced(start, endOf(index) - start);
}

QString TextLines::at(qsizetype index) const
{
    return CodePage::toUnicode(bytesAt(index).toByteArray());
}

QStringList TextLines::toStringList() const
{
    QStringList lines;
    lines.reserve(size());
    for (qsizetype i = 0; i < size(); ++i)
        lines.append(at(i));
    return lines;
}

void TextLines::append(const QString& line)
{
    // The start is the buffer's size before the line's bytes are added.
    m_starts.push_back(m_bytes.size());
    m_bytes += CodePage::fromUnicode(line);
    m_bytes += LineEnd;
}

void TextLines::prepend(const QString& line)
{
    const QByteArray bytes = CodePage::fromUnicode(line) + LineEnd;
    m_bytes.prepend(bytes);
    for (qsizetype& start : m_starts)
        start += bytes.size();
    m_starts.insert(m_starts.begin(), 0);
}

void TextLines::clear()
{
    m_bytes.clear();
    m_starts.clear();
}

} // namespace velmora
