/*
 * Writes an amount in Turkish words, as lira and kuruş. AmountInWords splits and rounds the amount
 * and has each part worded by a callback, by default SayiyiYaziyaCevir, which cuts the number into
 * groups of three digits for UcluYaziya.
 */
#include "core/util/AmountInWords.h"

#include <QLocale>

#include <cmath>

namespace velmora {

namespace {

// Each word brings its own leading space, so parts are joined without separators; a zero digit
// adds nothing.
const char* const Ones[10] = {"", " bir", " iki", " üç", " dört", " beş", " altı", " yedi", " sekiz", " dokuz"};
const char* const Tens[10] = {"", " on", " yirmi", " otuz", " kırk", " elli", " altmış", " yetmiş", " seksen", " doksan"};

int digitAt(const QString& digits, int index)
{
    const QChar c = index < digits.size() ? digits.at(index) : QLatin1Char('0');
    return c.isDigit() ? c.digitValue() : 0;
}

} // namespace

// "215" gives " ikiyüz on beş"; a single hundred is "yüz" without "bir".
QString UcluYaziya(const QString& digits)
{
    const int hundreds = digitAt(digits, 0);
    const int tens = digitAt(digits, 1);
    const int units = digitAt(digits, 2);
    QString result;
    if (hundreds >= 2)
        result = QString::fromUtf8(Ones[hundreds]) + QStringLiteral("yüz");
    else if (hundreds == 1)
        result = QStringLiteral("yüz");
    return result + QString::fromUtf8(Tens[tens]) + QString::fromUtf8(Ones[units]);
}

QString SayiyiYaziyaCevir(double amount)
{
    // Written as a negation so that NaN is turned away too; zero also gives no words.
    if (!(amount > 0) || !std::isfinite(amount))
        return QString();
    const QString whole = QString::number(std::floor(amount + 0.5), 'f', 0);
    // Padding to 15 digits fixes the groups: trilyon at 0, milyar at 3, milyon at 6, thousands at
    // 9 and units at 12.
    const QString s = (QStringLiteral("000000000000000") + whole).right(15);

    QString result = UcluYaziya(s.mid(12, 3));
    const QString thousands = s.mid(9, 3);
    const QString thousandWords = UcluYaziya(thousands);
    // One thousand is "Bin", not "bir bin"; 2345 gives " iki bin üçyüz kırk beş".
    if (!thousandWords.isEmpty())
        result = (thousands == QLatin1String("001") ? QStringLiteral("Bin") : thousandWords + QStringLiteral(" bin"))
            + result;
    const struct {
        int start;
        const char* word;
    } groups[] = {{6, " milyon"}, {3, " milyar"}, {0, " trilyon"}};
    // Goes from small to large, because each group is put in front of the result.
    for (const auto& group : groups) {
        const QString words = UcluYaziya(s.mid(group.start, 3));
        if (!words.isEmpty())
            result = words + QLatin1String(group.word) + result;
    }
    return result;
}

QString AmountInWords(double amount)
{
    return AmountInWords(amount, [](double whole) { return SayiyiYaziyaCevir(whole); });
}

QString AmountInWords(double amount, const std::function<QString(double)>& wholeWords)
{
    double lira = std::trunc(amount);
    int kurus = 0;
    if (amount > 0 && std::isfinite(amount)) {
        // The shortest text keeps the decimals as entered: 2.675 is stored slightly below that
        // value, but reads "2.675" here and rounds to 68 kuruş.
        const QString text = QString::number(amount, 'f', QLocale::FloatingPointShortest);
        const qsizetype point = text.indexOf(QLatin1Char('.'));
        const QString fraction = point < 0 ? QString() : text.mid(point + 1);
        kurus = digitAt(fraction, 0) * 10 + digitAt(fraction, 1);
        // The digits after the kuruş decide the rounding: above half up, exactly half to
        // even. The shortest text has no trailing zeros, so a digit after a 5 is above half.
        const QString rest = fraction.mid(2);
        const QChar first = rest.isEmpty() ? QLatin1Char('0') : rest.at(0);
        const bool aboveHalf = first > QLatin1Char('5') || (first == QLatin1Char('5') && rest.size() > 1);
        const bool half = first == QLatin1Char('5') && rest.size() == 1;
        // 0.125 is half with an even 12 and stays; 0.135 is half with an odd 13 and becomes 14.
        if (aboveHalf || (half && kurus % 2 == 1))
            ++kurus;
        // 1.999 gives 99 kuruş, rounded up to 100, and so becomes 2 lira.
        if (kurus == 100) {
            lira += 1;
            kurus = 0;
        }
    }
    QString result = wholeWords(lira) + QStringLiteral(" TL");
    if (kurus > 0)
        result += QLatin1Char('-') + wholeWords(kurus) + QStringLiteral(" KR");
    // The leading space must go first, or left(1) would pick it; Turkish rules then turn "iki"
    // into "İki".
    result = result.trimmed();
    if (!result.isEmpty())
        result = QLocale(QLocale::Turkish).toUpper(result.left(1)) + result.mid(1);
    return result;
}

} // namespace velmora
