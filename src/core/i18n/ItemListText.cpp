/*
 * Writes item lists as comma-separated text and reads them back. split reverses delimited, in its
 * strict and its looser form. partsToApply splits a translation and writes the parts out again in
 * the three forms, to see whether it only repeats the key.
 */
#include "core/i18n/ItemListText.h"

namespace velmora::ItemListText {

namespace {

bool needsQuotes(const QString& item, bool strict)
{
    for (const QChar c : item) {
        if (c == u'"' || c == u',' || (!strict && c.unicode() >= 1 && c.unicode() <= 0x20))
            return true;
    }
    return false;
}

} // namespace

QString delimited(const QStringList& items, bool strict)
{
    // Without this a single empty item would be written as empty text, which split reads as no
    // items.
    if (items.size() == 1 && items.first().isEmpty())
        return QStringLiteral("\"\"");
    QStringList written;
    written.reserve(items.size());
    for (const QString& item : items) {
        if (needsQuotes(item, strict))
            written << u'"' + QString(item).replace(u'"', QStringLiteral("\"\"")) + u'"';
        else
            written << item;
    }
    return written.join(u',');
}

QString joined(const QStringList& items)
{
    return items.join(u',');
}

QStringList split(const QString& text)
{
    QStringList parts;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        QString item;
        if (text.at(i) == u'"') {
            ++i;
            // Inside quotes a comma is plain text and a doubled quote stands for one: "a,""b""",c
            // gives the items a,"b" and c.
            while (i < n) {
                if (text.at(i) == u'"') {
                    if (i + 1 < n && text.at(i + 1) == u'"') {
                        item += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text.at(i++);
            }
        }
        // This reads an unquoted item, and also adds whatever follows a closing quote up to the
        // comma.
        while (i < n && text.at(i) != u',')
            item += text.at(i++);
        parts << item;
        if (i < n) {
            ++i;
            // A comma at the very end leaves the loop nothing to read, so the empty item after it
            // is added here.
            if (i == n)
                parts << QString();
        }
    }
    return parts;
}

QStringList partsToApply(const QString& key, const QString& translation)
{
    const QStringList parts = split(translation);
    if (parts.join(u'\n').trimmed().isEmpty() || joined(parts) == key || delimited(parts, true) == key
        || delimited(parts, false) == key)
        return {};
    return parts;
}

} // namespace velmora::ItemListText
