#pragma once

#include "platform/CodePage.h"

#include <QString>
#include <QStringList>

namespace velmora {

// Reads and writes whole text files as line lists, the way layouts and report files are
// kept: code page 1254 unless the file starts with a byte-order mark or is valid UTF-8
// without one, CR LF after every line.
class TextLinesFile {
public:
    // False when the file cannot be read.
    static bool load(const QString& path, QStringList* lines, CodePage::TextEncoding* encoding = nullptr);
    // False when the file cannot be written.
    static bool save(const QString& path, const QStringList& lines,
                     CodePage::TextEncoding encoding = CodePage::TextEncoding::Cp1254);

    // CR LF, LF or CR end a line; a break at the very end does not start another line.
    static QStringList splitLines(const QString& text);
    // Every line followed by CR LF.
    static QString joinLines(const QStringList& lines);
    // Whether lines that load() read are text: a NUL, which no text file holds, marks another
    // kind of file (a picture, a PDF, a workbook) opened in the place of one.
    static bool isText(const QStringList& lines);
};

} // namespace velmora
