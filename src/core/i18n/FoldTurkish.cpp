/*
 * Builds the dictionary key of a text. Trimming comes before "&" is dropped, so a blank behind a
 * leading "&" stays: "& Aç" gives " AC".
 */
#include "core/i18n/FoldTurkish.h"

#include "platform/TurkishLetters.h"

namespace velmora {

QString FoldTurkish(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= 0x20)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 0x20)
        --end;

    QString folded;
    folded.reserve(end - begin);
    for (qsizetype i = begin; i < end; ++i) {
        QChar c = text.at(i);
        if (c == u'&')
            continue;
        // This comes before the upper-casing, which handles only a to z: ç becomes c, then C.
        c = TurkishLetters::plain(c);
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 'a' + 'A');
        folded.append(c);
    }
    return folded;
}

} // namespace velmora
