/*
 * Names a spreadsheet column by letters, counting Z as 26 and not as a zero digit.
 */
#include "reports/export/ExcelColumnLetter.h"

namespace velmora {

namespace {

QChar letter(int number) // 1 is 'A'
{
    return QChar(u'A' + number - 1);
}

} // namespace

QString ExcelColumnLetter(int n)
{
    if (n <= 0)
        return QStringLiteral("A");
    if (n >= 703)
        return QStringLiteral("ZZ");
    if (n <= 26)
        return QString(letter(n));
    // For 52, rest is 0 and first is 52 / 26 - 1 = 1, giving "AZ".
    const int rest = n % 26;
    const int first = rest == 0 ? n / 26 - 1 : n / 26;
    return QString(letter(first)) + (rest == 0 ? QChar(u'Z') : letter(rest));
}

} // namespace velmora
