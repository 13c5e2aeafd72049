#include "exchange/frontoffice/TextFolding.h"

namespace velmora {

QString TurkceKarakterCevir(const QString& text)
{
    static const struct {
        char16_t from;
        char to;
    } folds[] = {{u'ı', 'i'}, {u'İ', 'I'}, {u'ş', 's'}, {u'Ş', 'S'}, {u'ç', 'c'}, {u'Ç', 'C'},
                 {u'ü', 'u'}, {u'Ü', 'U'}, {u'ö', 'o'}, {u'Ö', 'O'}, {u'ğ', 'g'}, {u'Ğ', 'G'}};
    QString folded = text;
    for (const auto& fold : folds)
        folded.replace(QChar(fold.from), QLatin1Char(fold.to));
    return folded;
}

QString SagaDoldur(const QString& text, int length)
{
    return text.size() >= length ? text : text + QString(length - text.size(), QLatin1Char(' '));
}

QString lineSafe(const QString& text)
{
    QString safe = text;
    for (QChar& ch : safe) {
        if (ch.unicode() >= 256 || ch.category() == QChar::Other_Control)
            ch = QLatin1Char('?');
    }
    return safe;
}

} // namespace velmora
