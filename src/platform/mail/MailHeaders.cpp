#include "platform/mail/MailHeaders.h"

namespace velmora::MailHeaders {

namespace {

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

} // namespace

QList<MailAddress> parseAddressList(const QString& text)
{
    QList<MailAddress> result;
    QString entry;
    bool quoted = false;
    bool angled = false;
    auto flush = [&] {
        MailAddress address = parseEntry(entry);
        if (!address.address.isEmpty())
            result.append(address);
        entry.clear();
    };
    for (QChar c : text) {
        if (c == QLatin1Char('"') && !angled)
            quoted = !quoted;
        else if (c == QLatin1Char('<') && !quoted)
            angled = true;
        else if (c == QLatin1Char('>') && !quoted)
            angled = false;
        if (!quoted && !angled && (c == QLatin1Char(',') || c == QLatin1Char(';'))) {
            flush();
            continue;
        }
        entry.append(c);
    }
    flush();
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
        int length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QByteArray character = text.mid(i, length).toUtf8();
        i += length - 1;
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
    if (!isPlainAscii(address.name))
        return encodeText(address.name) + ' ' + angle;
    static const QString specials = QStringLiteral("()<>[]:;@\\,.\"");
    for (QChar c : address.name) {
        if (specials.contains(c)) {
            QString quoted = address.name;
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

} // namespace velmora::MailHeaders
