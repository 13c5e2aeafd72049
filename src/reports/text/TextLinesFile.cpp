/*
 * Converts between a text file's bytes and a list of lines without breaks. Loading decodes the
 * bytes and cuts the text with splitLines; saving runs joinLines, encodes the result and replaces
 * the file as a whole. The encoding that load reports can be handed back to save so that a file
 * keeps its own.
 */
#include "reports/text/TextLinesFile.h"

#include "platform/FileWriter.h"

#include <QFile>

#include <algorithm>

namespace velmora {

bool TextLinesFile::load(const QString& path, QStringList* lines, CodePage::TextEncoding* encoding)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QString text = CodePage::decodeFileText(file.readAll(), encoding);
    // Both outputs are optional; lines is written only after a successful read, so a failed load
    // leaves the caller's list as it was.
    if (lines)
        *lines = splitLines(text);
    return true;
}

bool TextLinesFile::save(const QString& path, const QStringList& lines, CodePage::TextEncoding encoding)
{
    // The old file stays until the new one is complete.
    QString error;
    return FileWriter::replaceFile(path, CodePage::encodeText(joinLines(lines), encoding), false, &error);
}

// "A\r\n\nB" gives "A", "" and "B": blank lines are kept. Empty text gives an empty list.
QStringList TextLinesFile::splitLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype size = text.size();
    qsizetype i = 0;
    while (i < size) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines.append(text.mid(start, i - start));
            // Steps onto the LF of a CR LF pair so that the two count as one break; otherwise each
            // pair would add an empty line.
            if (c == QLatin1Char('\r') && i + 1 < size && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            start = ++i;
        } else {
            ++i;
        }
    }
    // Takes a last line that has no break after it.
    if (start < size)
        lines.append(text.mid(start));
    return lines;
}

QString TextLinesFile::joinLines(const QStringList& lines)
{
    QString text;
    qsizetype size = 0;
    for (const QString& line : lines)
        size += line.size() + 2;
    // Two extra characters for each break: "A" and "BC" need 3 + 4 = 7.
    text.reserve(size);
    for (const QString& line : lines) {
        text += line;
        text += QLatin1String("\r\n");
    }
    return text;
}

// An empty list counts as text.
bool TextLinesFile::isText(const QStringList& lines)
{
    return std::none_of(lines.begin(), lines.end(), [](const QString& line) { return line.contains(QChar(0)); });
}

} // namespace velmora
