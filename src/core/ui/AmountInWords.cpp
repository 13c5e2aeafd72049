/*
 * Spells an amount in Turkish words by cutting its rounded digits into five groups of three and
 * putting each group's words in front of the lower ones. UcluYaziya words one group, and an empty
 * answer from it leaves out the group's name as well.
 */
#include "core/ui/AmountInWords.h"

#include <cmath>

namespace velmora {

namespace {

const char* const Ones[10] = {"", " bir", " iki", " üç", " dört", " beş", " altı", " yedi", " sekiz", " dokuz"};
const char* const Tens[10] = {"", " on", " yirmi", " otuz", " kırk", " elli", " altmış", " yetmiş", " seksen", " doksan"};

int digitAt(const QString& digits, int index)
{
    // A missing or non-digit character counts as 0, which keeps the index inside the word tables.
    const QChar c = index < digits.size() ? digits.at(index) : QLatin1Char('0');
    return c.isDigit() ? c.digitValue() : 0;
}

} // namespace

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
    // Written as a negation so that NaN is rejected too.
    if (!(amount > 0) || !std::isfinite(amount))
        return QString();
    const QString whole = QString::number(std::floor(amount + 0.5), 'f', 0);
    // Padding to 15 digits fixes the group positions: 2025 becomes "000000000002025", with "002"
    // at 9 and "025" at 12.
    const QString s = (QStringLiteral("000000000000000") + whole).right(15);

    QString result = UcluYaziya(s.mid(12, 3));
    const QString thousands = s.mid(9, 3);
    const QString thousandWords = UcluYaziya(thousands);
    if (!thousandWords.isEmpty())
        result = (thousands == QLatin1String("001") ? QStringLiteral("Bin") : thousandWords + QStringLiteral(" bin"))
            + result;
    const struct {
        int start;
        const char* word;
    } groups[] = {{6, " milyon"}, {3, " milyar"}, {0, " trilyon"}};
    // Runs from millions upwards, because each group is put in front of the result.
    for (const auto& group : groups) {
        const QString words = UcluYaziya(s.mid(group.start, 3));
        if (!words.isEmpty())
            result = words + QLatin1String(group.word) + result;
    }
    return result;
}

} // namespace velmora
