/*
 * Helpers that return a changed copy of a text.
 */
#include "exchange/frontoffice/TextFolding.h"

#include "platform/TurkishLetters.h"

namespace velmora {

QString TurkceKarakterCevir(const QString& text)
{
    return TurkishLetters::toPlain(text);
}

QString SagaDoldur(const QString& text, int length)
{
    return text.size() >= length ? text : text + QString(length - text.size(), QLatin1Char(' '));
}

QString lineSafe(const QString& text)
{
    QString safe = text;
    for (QChar& ch : safe) {
        // Other_Control includes 0x7F and 0x80 to 0x9F besides the codes below 0x20, so CR and LF
        // become "?" too.
        if (ch.unicode() >= 256 || ch.category() == QChar::Other_Control)
            ch = QLatin1Char('?');
    }
    return safe;
}

} // namespace velmora
