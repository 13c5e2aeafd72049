/*
 * Translates script text into the items a Ds200Stub sends, one line at a time. Plain lines and the
 * fault directives become records, while stray bytes and pauses have item kinds of their own.
 * unescape() decodes the stray bytes for parse(), and escape() writes bytes in a form that
 * unescape() turns back into the same bytes.
 */
#include "support/ds200/Ds200Script.h"

namespace velmora::test::Ds200Script {
namespace {

using Item = Ds200Stub::Item;
using Fault = Ds200Stub::Fault;

} // namespace

// The output is cleared before the text is read, so out must not point at text itself. On failure
// it holds what was decoded before the bad escape.
bool unescape(const QByteArray& text, QByteArray* out)
{
    out->clear();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text.at(i);
        if (c != '\\') {
            out->append(c);
            continue;
        }
        // A lone backslash at the end of the text is an error.
        if (++i >= text.size())
            return false;
        switch (text.at(i)) {
        case 'r': out->append('\r'); break;
        case 'n': out->append('\n'); break;
        case '\\': out->append('\\'); break;
        case 'x': {
            const QByteArray hex = text.mid(i + 1, 2);
            bool ok = false;
            const int value = hex.toInt(&ok, 16);
            // The size check catches an escape cut short by the end of the text, such as "\x4",
            // which toInt() alone would accept.
            if (hex.size() != 2 || !ok)
                return false;
            out->append(static_cast<char>(value));
            i += 2;
            break;
        }
        default:
            return false;
        }
    }
    return true;
}

QByteArray escape(const QByteArray& bytes)
{
    QByteArray text;
    for (const char c : bytes) {
        // Where char is signed, bytes from 0x80 up would be negative and pass for control bytes;
        // as unsigned they are copied unchanged.
        const auto code = static_cast<unsigned char>(c);
        if (c == '\r')
            text += "\\r";
        else if (c == '\n')
            text += "\\n";
        else if (c == '\\')
            text += "\\\\";
        else if (code < 0x20 || code == 0x7F)
            text += "\\x" + QByteArray::number(code, 16).toUpper().rightJustified(2, '0');
        else
            text += c;
    }
    return text;
}

bool parse(const QByteArray& content, QList<Item>* items, QString* error)
{
    // The space is part of each directive, so a bare "!cut" matches nothing here and ends as
    // unknown.
    static const struct {
        const char* directive;
        Fault fault;
    } recordDirectives[] = {
        {"!badsum ", Fault::WrongChecksum},
        {"!lowersum ", Fault::LowerCaseChecksum},
        {"!cut ", Fault::CutOff},
        {"!oversize ", Fault::Oversize},
        {"!lostack ", Fault::LostAck},
    };

    // Cleared even if parsing then fails; in that case the list keeps the items read before the
    // bad line.
    items->clear();
    const QList<QByteArray> lines = content.split('\n');
    for (qsizetype index = 0; index < lines.size(); ++index) {
        QByteArray line = lines.at(index);
        if (line.endsWith('\r'))
            line.chop(1);
        // Only a # in the first column starts a comment; after leading blanks it is record text.
        if (line.trimmed().isEmpty() || line.startsWith('#'))
            continue;
        // Sets the message and returns false, so a caller can return its result directly. Skipped
        // lines count too, which keeps the number equal to the one an editor shows.
        const auto fail = [&](const char* reason) {
            *error = QStringLiteral("line %1: %2").arg(index + 1).arg(QLatin1String(reason));
            return false;
        };
        if (!line.startsWith('!')) {
            items->append({Item::Kind::Record, line + "\r\n", Fault::None, 0});
            continue;
        }
        bool known = false;
        for (const auto& d : recordDirectives) {
            if (line.startsWith(d.directive)) {
                // What follows the directive is taken as it stands, including further blanks,
                // since records are cut by position.
                items->append({Item::Kind::Record, line.mid(qstrlen(d.directive)) + "\r\n", d.fault, 0});
                known = true;
                break;
            }
        }
        if (known)
            continue;
        if (line.startsWith("!stray ")) {
            QByteArray bytes;
            if (!unescape(line.mid(7), &bytes))
                return fail("bad escape");
            items->append({Item::Kind::Stray, bytes, Fault::None, 0});
        } else if (line.startsWith("!wait ")) {
            bool ok = false;
            const int ms = line.mid(6).trimmed().toInt(&ok);
            // Zero is a valid pause; a negative number or other text is not.
            if (!ok || ms < 0)
                return fail("bad pause");
            items->append({Item::Kind::Pause, {}, Fault::None, ms});
        } else {
            return fail("unknown directive");
        }
    }
    return true;
}

} // namespace velmora::test::Ds200Script
