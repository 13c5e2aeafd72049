/*
 * Turns typed address lists into name and address pairs, and turns such pairs and free text back
 * into header bytes. Reading splits the text into entries first and then takes each entry apart;
 * writing picks plain, quoted or encoded form by the characters found. The fault checks use the
 * same splitting as the reading, so what they examine are the entries that are parsed later. All
 * functions are stateless.
 */
#include "platform/mail/MailHeaders.h"

namespace velmora::MailHeaders {

namespace {

// Accepts 0x20 to 0x7E, and also an empty text. Tabs and line breaks fail the test, so
// encodeText() puts them inside base64 and they cannot end a header line.
bool isPlainAscii(const QString& text)
{
    for (QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return false;
    }
    return true;
}

MailAddress parseEntry(QString entry)
{
    entry = entry.trimmed();
    MailAddress result;
    const int open = entry.lastIndexOf(QLatin1Char('<'));
    const int close = entry.lastIndexOf(QLatin1Char('>'));
    if (open >= 0 && close > open) {
        result.address = entry.mid(open + 1, close - open - 1).trimmed();
        QString name = entry.left(open).trimmed();
        if (name.size() >= 2 && name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"')))
            name = name.mid(1, name.size() - 2).replace(QStringLiteral("\\\""), QStringLiteral("\""));
        result.name = name;
    } else {
        result.address = entry;
    }
    return result;
}

// The entries of an address list, split at commas and semicolons outside quotes and angle
// brackets.
QStringList entriesOf(const QString& text)
{
    QStringList entries;
    QString entry;
    bool quoted = false;
    bool angled = false;
    for (QChar c : text) {
        if (c == QLatin1Char('"') && !angled)
            quoted = !quoted;
        else if (c == QLatin1Char('<') && !quoted)
            angled = true;
        else if (c == QLatin1Char('>') && !quoted)
            angled = false;
        if (!quoted && !angled && (c == QLatin1Char(',') || c == QLatin1Char(';'))) {
            entries.append(entry);
            entry.clear();
            continue;
        }
        entry.append(c);
    }
    // The last entry has no separator after it. It may be empty, as for an empty text, and
    // parseAddressList() drops it then.
    entries.append(entry);
    return entries;
}

} // namespace

QList<MailAddress> parseAddressList(const QString& text)
{
    QList<MailAddress> result;
    for (const QString& entry : entriesOf(text)) {
        MailAddress address = parseEntry(entry);
        if (!address.address.isEmpty())
            result.append(address);
    }
    return result;
}

QByteArray encodeText(const QString& text)
{
    if (isPlainAscii(text))
        return text.toLatin1();
    // 75 characters a word: "=?UTF-8?B?" and "?=" leave 63 for base64, so 45 bytes of text.
    const int maxBytes = 45;
    QByteArray result;
    QByteArray chunk;
    auto flushWord = [&] {
        if (chunk.isEmpty())
            return;
        if (!result.isEmpty())
            result += ' ';
        result += "=?UTF-8?B?" + chunk.toBase64() + "?=";
        chunk.clear();
    };
    for (int i = 0; i < text.size(); ++i) {
        // A surrogate pair is taken as one character, because its halves cannot be converted to
        // UTF-8 separately.
        int length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QByteArray character = text.mid(i, length).toUtf8();
        i += length - 1;
        // The word is closed before a character that would overfill it. With two-byte letters, 22
        // of them make 44 bytes and the 23rd would make 46, so it starts the next word.
        if (chunk.size() + character.size() > maxBytes)
            flushWord();
        chunk += character;
    }
    flushWord();
    return result;
}

QByteArray mailbox(const MailAddress& address)
{
    const QByteArray angle = '<' + address.address.toUtf8() + '>';
    if (address.name.isEmpty())
        return angle;
    // A non-ASCII name is not quoted, since encoded words are not decoded inside a quoted string.
    if (!isPlainAscii(address.name))
        return encodeText(address.name) + ' ' + angle;
    static const QString specials = QStringLiteral("()<>[]:;@\\,.\"");
    for (QChar c : address.name) {
        if (specials.contains(c)) {
            QString quoted = address.name;
            // Backslashes are doubled first; the other way round, those added before the quotes
            // would be doubled as well.
            quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
            return '"' + quoted.toLatin1() + "\" " + angle;
        }
    }
    return address.name.toLatin1() + ' ' + angle;
}

QByteArray addressListHeader(const QList<MailAddress>& addresses)
{
    QByteArray result;
    for (const MailAddress& address : addresses) {
        if (!result.isEmpty())
            result += ", ";
        result += mailbox(address);
    }
    return result;
}

QString addressFault(const QString& address)
{
    bool control = false;
    QString shown;
    for (QChar c : address) {
        // Covers 0x00 to 0x1F and 0x7F to 0x9F. The loop goes on after a hit so that the message
        // shows the whole address; 0x1B, for instance, appears as \x1b.
        if (c.category() != QChar::Other_Control) {
            shown += c;
            continue;
        }
        control = true;
        switch (c.unicode()) {
        case '\r': shown += QStringLiteral("\\r"); break;
        case '\n': shown += QStringLiteral("\\n"); break;
        case '\t': shown += QStringLiteral("\\t"); break;
        case 0: shown += QStringLiteral("\\0"); break;
        default: shown += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0')); break;
        }
    }
    if (!control)
        return QString();
    return QStringLiteral("Adreste kontrol karakteri var: \"%1\"").arg(shown);
}

QString addressListFault(const QString& text)
{
    // Blanks and line ends around an entry are dropped by the reading, as a field's value
    // may end in a line break; inside it they are refused, the display name included.
    for (const QString& entry : entriesOf(text)) {
        const QString fault = addressFault(entry.trimmed());
        if (!fault.isEmpty())
            return fault;
    }
    return QString();
}

} // namespace velmora::MailHeaders
