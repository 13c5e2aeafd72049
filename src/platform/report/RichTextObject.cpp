/*
 * Gets the RTF of a report object and reduces it to plain text. The RTF comes from one of two
 * attributes, and a single pass over its characters then builds the text. A stack of groups
 * carries the state that braces open and close, while bytes written as hexadecimal escapes collect
 * in a buffer until some other output or a brace forces them to be decoded.
 */
#include "platform/report/RichTextObject.h"

#include "platform/CodePage.h"

#include <vector>

namespace velmora::report {

QString RichTextObject::rtf() const
{
    // The attribute wins by being present, even when its text is empty, so the property data is
    // read only when it is missing.
    if (hasAttribute(QStringLiteral("RichText")))
        return attribute(QStringLiteral("RichText"));
    // The designer keeps the RTF stream, with a length before it, as hexadecimal property data.
    const QByteArray data = QByteArray::fromHex(attribute(QStringLiteral("PropData")).toLatin1());
    // Searching for the RTF signature passes over whatever stands before it; data without the
    // signature gives an empty string.
    const qsizetype start = data.indexOf("{\\rtf");
    if (start < 0)
        return QString();
    // The last brace closes the document and cuts off any bytes behind it. When no brace follows
    // the start, the length -1 makes mid() take all the rest.
    const qsizetype end = data.lastIndexOf('}');
    return QString::fromLatin1(data.mid(start, end < start ? -1 : end - start + 1));
}

QString RichTextObject::plainText() const
{
    return toPlainText(rtf());
}

QString RichTextObject::toPlainText(const QString& rtf)
{
    static const QStringList kSkipped = {QStringLiteral("fonttbl"), QStringLiteral("colortbl"), QStringLiteral("stylesheet"),
                                         QStringLiteral("info"),    QStringLiteral("pict"),     QStringLiteral("header"),
                                         QStringLiteral("footer"),  QStringLiteral("generator")};
    QString out;
    QByteArray pending; // "\'hh" bytes waiting to be decoded together
    int codePage = CodePage::Ansi;
    struct Group {
        bool skip;
        int unicodeSkip;
    };
    // The bottom entry stands for the text outside all braces and is never popped, so
    // groups.back() stays valid even with surplus closing braces.
    std::vector<Group> groups{{false, 1}};
    int skipChars = 0; // characters after "\uN" that stand in for it
    // Bytes are decoded as a run because one character may take several of them in some code
    // pages. No skip check is needed here: bytes are collected only outside skipped groups.
    auto flush = [&] {
        if (!pending.isEmpty()) {
            out += CodePage::toUnicode(pending, codePage);
            pending.clear();
        }
    };
    auto put = [&](const QString& text) {
        flush();
        if (!groups.back().skip)
            out += text;
    };
    const qsizetype n = rtf.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = rtf.at(i);
        if (c == QLatin1Char('{')) {
            flush();
            groups.push_back(groups.back());
            if (i + 2 < n && rtf.at(i + 1) == QLatin1Char('\\') && rtf.at(i + 2) == QLatin1Char('*'))
                groups.back().skip = true;
        } else if (c == QLatin1Char('}')) {
            flush();
            if (groups.size() > 1)
                groups.pop_back();
        } else if (c == QLatin1Char('\\') && i + 1 < n) {
            const QChar next = rtf.at(i + 1);
            if (next == QLatin1Char('\\') || next == QLatin1Char('{') || next == QLatin1Char('}')) {
                put(QString(next));
                ++i;
            } else if (next == QLatin1Char('\'') && i + 3 < n) {
                bool ok = false;
                const int byte = rtf.mid(i + 2, 2).toInt(&ok, 16);
                i += 3;
                if (skipChars > 0) {
                    --skipChars;
                } else if (ok && !groups.back().skip) {
                    pending.append(char(byte));
                }
            } else if (next.isLetter()) {
                qsizetype j = i + 1;
                while (j < n && rtf.at(j).isLetter())
                    ++j;
                const QString word = rtf.mid(i + 1, j - i - 1);
                qsizetype k = j;
                if (k < n && (rtf.at(k) == QLatin1Char('-') || rtf.at(k).isDigit()))
                    ++k;
                while (k < n && rtf.at(k).isDigit())
                    ++k;
                const QString number = rtf.mid(j, k - j);
                // One space after a control word only ends it and is not text; a second space
                // would print.
                if (k < n && rtf.at(k) == QLatin1Char(' '))
                    ++k;
                // The loop's own ++i steps onto the next character. In "\fs20 Text" the backslash
                // is at 0, k ends at 6, i becomes 5 and the scan goes on at "T".
                i = k - 1;
                if (kSkipped.contains(word)) {
                    groups.back().skip = true;
                } else if (word == QLatin1String("par") || word == QLatin1String("line")) {
                    put(QStringLiteral("\n"));
                } else if (word == QLatin1String("tab")) {
                    put(QStringLiteral("\t"));
                } else if (word == QLatin1String("ansicpg")) {
                    codePage = number.toInt();
                } else if (word == QLatin1String("uc")) {
                    groups.back().unicodeSkip = number.toInt();
                } else if (word == QLatin1String("u")) {
                    int code = number.toInt();
                    // RTF writes the number as signed 16-bit, so -10179 means 55357. A character
                    // beyond 16 bits arrives as two such words, whose halves join up in the
                    // output.
                    if (code < 0)
                        code += 65536;
                    put(QString(QChar(char16_t(code))));
                    skipChars = groups.back().unicodeSkip;
                }
            } else {
                ++i; // a control symbol ("\~", "\-"): nothing of it prints
            }
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            continue;
        } else if (skipChars > 0) {
            --skipChars;
        } else {
            put(QString(c));
        }
    }
    flush();
    while (out.endsWith(QLatin1Char('\n')))
        out.chop(1);
    return out;
}

} // namespace velmora::report
