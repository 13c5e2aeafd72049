/*
 * Reads registration attribute texts in one left-to-right scan that gives up at the first
 * malformed part. value() builds on that scan and returns an empty string both for a malformed
 * list and for a missing key, so a caller who must tell them apart needs parse().
 */
#include "platform/soap/AttributeText.h"

namespace velmora::soap {

bool AttributeText::isAttributeList(const QString& text)
{
    return text.trimmed().startsWith(QLatin1Char('['));
}

std::optional<QMap<QString, QString>> AttributeText::parse(const QString& text)
{
    const QString t = text.trimmed();
    if (!t.startsWith(QLatin1Char('[')) || !t.endsWith(QLatin1Char(']')))
        return std::nullopt;
    QMap<QString, QString> pairs;
    qsizetype i = 1;
    // Index of the closing bracket, where the scan stops. For "[]" the loop never runs and the
    // result is an empty map, not nullopt.
    const qsizetype end = t.size() - 1;
    auto skipBlanks = [&] {
        while (i < end && t[i].isSpace())
            ++i;
    };
    skipBlanks();
    while (i < end) {
        const qsizetype eq = t.indexOf(QLatin1Char('='), i);
        if (eq < 0 || eq >= end)
            return std::nullopt;
        const QString key = t.mid(i, eq - i).trimmed();
        if (key.isEmpty() || key.contains(QLatin1Char(' ')) || key.contains(QLatin1Char('"')))
            return std::nullopt;
        i = eq + 1;
        skipBlanks();
        if (i >= end || t[i] != QLatin1Char('"'))
            return std::nullopt;
        // Quotes cannot be escaped, so the value runs to the next one; commas, equals signs and
        // brackets inside it are plain text.
        const qsizetype close = t.indexOf(QLatin1Char('"'), i + 1);
        if (close < 0 || close >= end)
            return std::nullopt;
        // A repeated key keeps its last value.
        pairs.insert(key, t.mid(i + 1, close - i - 1));
        i = close + 1;
        skipBlanks();
        if (i < end) {
            if (t[i] != QLatin1Char(','))
                return std::nullopt;
            ++i;
            skipBlanks();
            if (i >= end) // a trailing comma
                return std::nullopt;
        }
    }
    return pairs;
}

QString AttributeText::value(const QString& text, const QString& key)
{
    if (!isAttributeList(text))
        return key == QLatin1String("ExtName") || key == QLatin1String("ReturnName") ? text.trimmed() : QString();
    const auto pairs = parse(text);
    return pairs ? pairs->value(key) : QString();
}

} // namespace velmora::soap
