#include "core/i18n/FoldTurkish.h"

namespace velmora {

QString FoldTurkish(const QString& text)
{
    static const QString turkish = QStringLiteral("çÇşŞıİğĞüÜöÖ");
    static const QString plain = QStringLiteral("cCsSiIgGuUoO");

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
        const qsizetype at = turkish.indexOf(c);
        if (at >= 0)
            c = plain.at(at);
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 'a' + 'A');
        folded.append(c);
    }
    return folded;
}

} // namespace velmora
