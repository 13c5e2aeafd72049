/*
 * Converts between rich text and plain text. Reading is one pass over the bytes with a stack of
 * group states: text bytes collect in a buffer, control words change the state on top or add
 * characters, and the buffer is decoded whenever a group starts or ends or a character is added
 * directly. Writing goes character by character and produces a form that the reader turns back
 * into the same lines.
 */
#include "core/util/RtfText.h"

#include "platform/CodePage.h"
#include "platform/Errors.h"

#include <QSet>

#include <cctype>
#include <utility>
#include <vector>

namespace velmora::RtfText {

namespace {

// Destinations whose content is never text.
const QSet<QByteArray>& skippedDestinations()
{
    static const QSet<QByteArray> names = {
        "fonttbl",  "colortbl", "stylesheet", "info",    "pict",      "object",  "header",   "headerl",
        "headerr",  "headerf",  "footer",     "footerl", "footerr",   "footerf", "footnote", "fldinst",
        "themedata", "colorschememapping", "latentstyles", "datastore", "xmlnstbl", "listtable",
        "listoverridetable", "rsidtbl", "generator", "mmathPr", "pgdsctbl", "filetbl", "revtbl",
        "private", "pntext", "pntxta", "pntxtb", "bkmkstart", "bkmkend"};
    return names;
}

// The settings that end with their group. An opening brace copies them, so a group nested in a
// skipped one is skipped too, and the closing brace brings back the outer values.
struct GroupState {
    bool skip = false;
    int unicodeSkip = 1; // characters that stand in for each \uN
    int codePage = CodePage::Ansi;
};

class Reader {
public:
    explicit Reader(const QByteArray& bytes) : m_in(bytes) {}

    QString read()
    {
        std::vector<GroupState> stack{GroupState()};
        qsizetype i = 0;
        bool groupStart = false;
        while (i < m_in.size()) {
            const char c = m_in.at(i);
            if (c == '{') {
                // Bytes gathered so far are decoded before the state changes, since the new group
                // may set another code page.
                flush(stack.back());
                stack.push_back(stack.back());
                groupStart = true;
                ++i;
                continue;
            }
            if (c == '}') {
                flush(stack.back());
                // The bottom entry stays even when there are more closing than opening braces, so
                // stack.back() is valid throughout.
                if (stack.size() > 1)
                    stack.pop_back();
                groupStart = false;
                ++i;
                continue;
            }
            // True just for the item directly after "{", the place where a destination name such
            // as "fonttbl" makes its group a skipped one.
            const bool atGroupStart = groupStart;
            groupStart = false;
            if (c == '\\') {
                i = controlAt(i + 1, stack.back(), atGroupStart);
                continue;
            }
            ++i;
            // Line breaks in the source merely wrap it; paragraphs come from control words or from
            // a backslash before the break.
            if (c == '\r' || c == '\n')
                continue;
            byte(stack.back(), c);
        }
        flush(stack.back());
        // One mark is removed, so "a\par\par" gives "a" and one line break.
        if (m_out.endsWith(QLatin1Char('\n')))
            m_out.chop(1); // the closing paragraph mark of the last paragraph
        return m_out;
    }

private:
    // A text byte in the group's code page (or the replacement of a \uN being passed over).
    void byte(const GroupState& state, char c)
    {
        if (state.skip)
            return;
        if (m_pendingSkip > 0) {
            --m_pendingSkip;
            return;
        }
        m_bytes += c;
    }

    void text(const GroupState& state, const QString& s)
    {
        if (state.skip)
            return;
        // Waiting bytes precede s in the document, so they must reach the output first.
        flush(state);
        m_out += s;
    }

    void flush(const GroupState& state)
    {
        if (m_bytes.isEmpty())
            return;
        try {
            m_out += CodePage::toUnicode(m_bytes, state.codePage);
        } catch (const AppError&) {
            // A page that cannot be decoded falls back to the default one, so the text is kept
            // rather than the whole read failing.
            m_out += CodePage::toUnicode(m_bytes, CodePage::Ansi);
        }
        m_bytes.clear();
    }

    // Reads the control word or symbol after a backslash at i; returns the index after it.
    qsizetype controlAt(qsizetype i, GroupState& state, bool atGroupStart)
    {
        if (i >= m_in.size())
            return i;
        const char c = m_in.at(i);
        if (!std::isalpha(static_cast<unsigned char>(c)))
            return symbolAt(i, state);

        qsizetype end = i;
        while (end < m_in.size() && std::isalpha(static_cast<unsigned char>(m_in.at(end))))
            ++end;
        const QByteArray word = m_in.mid(i, end - i);
        qsizetype numberStart = end;
        if (end < m_in.size() && m_in.at(end) == '-')
            ++end;
        while (end < m_in.size() && std::isdigit(static_cast<unsigned char>(m_in.at(end))))
            ++end;
        // A "-" without digits is no number. The end then goes back to before it, so the "-" in
        // "\par-" is read as text.
        const bool hasNumber = end > numberStart && !(end == numberStart + 1 && m_in.at(numberStart) == '-');
        if (!hasNumber)
            end = numberStart;
        const int number = hasNumber ? m_in.mid(numberStart, end - numberStart).toInt() : 0;
        // One blank after a control word belongs to the word; a second one is text.
        if (end < m_in.size() && m_in.at(end) == ' ')
            ++end;
        controlWord(word, hasNumber, number, state, atGroupStart);
        return end;
    }

    qsizetype symbolAt(qsizetype i, GroupState& state)
    {
        const char c = m_in.at(i);
        switch (c) {
        case '\'': {
            bool ok = false;
            const int value = m_in.mid(i + 1, 2).toInt(&ok, 16);
            if (ok)
                byte(state, char(value));
            // For an escape cut off at the end of the input this index lies past the end, and the
            // loop in read() stops there. Digits that are not hexadecimal are dropped.
            return i + 3;
        }
        case '*':
            // Remembered until the next control word, which then starts a skipped group whatever
            // its name.
            m_ignorable = true;
            return i + 1;
        case '\\':
        case '{':
        case '}':
            byte(state, c);
            return i + 1;
        case '~':
            text(state, QString(QChar(0x00A0)));
            return i + 1;
        case '_':
            text(state, QStringLiteral("-"));
            return i + 1;
        case '\r':
        case '\n':
            text(state, QStringLiteral("\n"));
            return i + 1;
        default: // "\-" optional hyphen, "\|" and others: nothing to show
            return i + 1;
        }
    }

    void controlWord(const QByteArray& word, bool hasNumber, int number, GroupState& state, bool atGroupStart)
    {
        // Taken and cleared at once, so the mark affects a single control word.
        const bool ignorable = m_ignorable;
        m_ignorable = false;
        if (atGroupStart || ignorable) {
            if (ignorable || skippedDestinations().contains(word)) {
                flush(state);
                state.skip = true;
                return;
            }
        }
        if (word == "par" || word == "line" || word == "sect" || word == "page")
            text(state, QStringLiteral("\n"));
        else if (word == "tab")
            text(state, QStringLiteral("\t"));
        else if (word == "u" && hasNumber) {
            // Numbers are signed 16-bit, so code units from 32768 up arrive negative: -10179 gives
            // 55357 and -8704 gives 56832, which together form one surrogate pair.
            text(state, QString(QChar(char16_t(number < 0 ? number + 65536 : number))));
            // In a skipped group byte() returns before counting down, so a count set there would
            // swallow visible text after the group.
            m_pendingSkip = state.skip ? 0 : state.unicodeSkip;
        } else if (word == "uc" && hasNumber)
            state.unicodeSkip = number;
        else if (word == "ansicpg" && hasNumber)
            state.codePage = number;
        else if (const char16_t symbol = namedSymbol(word))
            text(state, QString(QChar(symbol)));
    }

    // The character of a control word that stands for one; 0 for any other word.
    static char16_t namedSymbol(const QByteArray& word)
    {
        static const std::pair<const char*, char16_t> symbols[] = {
            {"emdash", 0x2014}, {"endash", 0x2013},    {"bullet", 0x2022},    {"lquote", 0x2018},
            {"rquote", 0x2019}, {"ldblquote", 0x201C}, {"rdblquote", 0x201D},
        };
        for (const auto& [name, symbol] : symbols) {
            if (word == name)
                return symbol;
        }
        return 0;
    }

    // A reference, so the bytes must outlive the reader; toPlainText uses it within a single
    // statement.
    const QByteArray& m_in;
    QString m_out;
    QByteArray m_bytes;
    int m_pendingSkip = 0;
    bool m_ignorable = false;
};

bool inAnsiCodePage(QChar c)
{
    // Tests by a round trip: a character the page lacks does not come back as itself.
    return CodePage::toUnicode(CodePage::fromUnicode(QString(c))) == QString(c);
}

} // namespace

bool isRtf(const QByteArray& bytes)
{
    return bytes.trimmed().startsWith("{\\rtf");
}

QString toPlainText(const QByteArray& bytes)
{
    if (!isRtf(bytes))
        return CodePage::decodeText(bytes);
    return Reader(bytes).read();
}

QByteArray fromPlainText(const QString& text)
{
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1254\\deff0\\deflang1055{\\fonttbl{\\f0\\fnil\\fcharset162 Tahoma;}}\r\n"
                     "\\viewkind4\\uc1\\pard\\f0\\fs16 ";
    // Line ends are unified first, or "\r\n" would give two paragraphs.
    QString normalised = text;
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (const QChar c : normalised) {
        const char16_t u = c.unicode();
        if (u == '\n')
            out += "\\par\r\n";
        else if (u == '\t')
            out += "\\tab ";
        else if (u == '\\' || u == '{' || u == '}')
            out += '\\' + QByteArray(1, char(u));
        else if (u >= 0x20 && u < 0x80)
            out += char(u);
        else if (u >= 0x80 && inAnsiCodePage(c))
            out += "\\'" + CodePage::fromUnicode(QString(c)).toHex();
        else if (u >= 0x20)
            out += "\\u" + QByteArray::number(qint16(u)) + '?';
    }
    // The last line gets its paragraph mark here, the one that read() removes again.
    out += "\\par\r\n}\r\n";
    return out;
}

} // namespace velmora::RtfText
