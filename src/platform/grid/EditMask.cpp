/*
 * Translates an edit mask character by character into the mask language of a Qt line edit.
 * Placeholders are exchanged for their Qt counterparts, separators come from the current format
 * settings, and other characters pass through literal(), which escapes those that Qt would read as
 * instructions. The blank character is added at the end, after a semicolon.
 */
#include "platform/grid/EditMask.h"

#include "platform/FormatSettings.h"

namespace velmora {
namespace {

// A character that stands for itself in an input mask.
QString literal(QChar c)
{
    // These have a meaning of their own in a Qt mask; a plain D must therefore be written as "\D".
    static const QString special = QStringLiteral("AaNnXx90Dd#HhBb><![]{}\\;");
    return special.contains(c) ? QStringLiteral("\\") + c : QString(c);
}

} // namespace

QString inputMaskOf(const QString& editMask)
{
    const QStringList parts = editMask.split(QLatin1Char(';'));
    const QString mask = parts.value(0);
    if (mask.isEmpty())
        return QString();
    // A missing or empty third part gives an underscore; of a longer one just the first character
    // counts.
    const QString blank = parts.size() > 2 && !parts[2].isEmpty() ? parts[2].left(1) : QStringLiteral("_");
    const FormatSettings& formats = FormatSettings::current();
    QString out;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar c = mask[i];
        switch (c.unicode()) {
        // The digits trade places, since Qt's 9 demands a digit and its 0 lets it stay blank. With
        // "/" as date separator, "!99/99/0000;1;_" becomes "00/00/9999;_".
        case u'0': out += QLatin1Char('9'); break;
        case u'9': out += QLatin1Char('0'); break;
        case u'L': out += QLatin1Char('A'); break;
        case u'l': out += QLatin1Char('a'); break;
        case u'A': out += QLatin1Char('N'); break;
        case u'a': out += QLatin1Char('n'); break;
        case u'C': out += QLatin1Char('X'); break;
        case u'c': out += QLatin1Char('x'); break;
        case u'#': out += QLatin1Char('#'); break;
        case u'>':
            out += QLatin1Char('>');
            break;
        case u'<':
            // The next character is checked first, or "<>" would come out as two case switches
            // instead of one that ends them.
            if (i + 1 < mask.size() && mask[i + 1] == QLatin1Char('>')) {
                out += QLatin1Char('!'); // "<>": case as typed
                ++i;
            } else {
                out += QLatin1Char('<');
            }
            break;
        case u'!': break;
        case u'/': out += literal(formats.dateSeparator); break;
        case u':': out += literal(formats.timeSeparator); break;
        case u'\\':
            // A backslash at the very end has no character to protect and adds nothing.
            if (i + 1 < mask.size())
                out += literal(mask[++i]);
            break;
        default: out += literal(c); break;
        }
    }
    return out + QLatin1Char(';') + blank;
}

} // namespace velmora
