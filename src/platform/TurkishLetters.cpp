/*
 * Folds Turkish letters to ASCII one character at a time, keeping case: "Işık" becomes "Isik". The
 * length never changes, and a letter written with a separate combining mark passes through
 * unchanged.
 */
#include "platform/TurkishLetters.h"

namespace velmora::TurkishLetters {

QChar plain(QChar c)
{
    switch (c.unicode()) {
    case u'ç': return QLatin1Char('c');
    case u'Ç': return QLatin1Char('C');
    case u'ğ': return QLatin1Char('g');
    case u'Ğ': return QLatin1Char('G');
    case u'ı': return QLatin1Char('i');
    case u'İ': return QLatin1Char('I');
    case u'ö': return QLatin1Char('o');
    case u'Ö': return QLatin1Char('O');
    case u'ş': return QLatin1Char('s');
    case u'Ş': return QLatin1Char('S');
    case u'ü': return QLatin1Char('u');
    case u'Ü': return QLatin1Char('U');
    default: return c;
    }
}

QString toPlain(const QString& text)
{
    // Works on a copy, so the caller's text stays as it was.
    QString folded = text;
    for (QChar& c : folded)
        c = plain(c);
    return folded;
}

} // namespace velmora::TurkishLetters
