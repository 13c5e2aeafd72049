/*
 * Formats amounts and debit or credit balances, and totals two fields of a dataset. Both dataset
 * routines go through the same single pass over the rows, which borrows the caller's dataset and
 * hands it back in its earlier state. One then returns the difference as a number, the other
 * writes all three figures as text.
 */
#include "core/util/BalanceTexts.h"

#include "platform/FormatSettings.h"
#include "platform/dataset/DataSet.h"

#include <cmath>

namespace velmora {

namespace {

// The currency symbol of the Turkish regional settings, written after the amount.
const QString CurrencySymbol = QStringLiteral("TL");

struct Sums {
    double b = 0;
    double a = 0;
};

// Walks every row of t, summing b and (when given) a, and leaves t as it found it.
Sums sumRows(DataSet& t, const QString& b, const QString& a)
{
    const bool wasOpen = t.isActive();
    if (!wasOpen)
        t.open();
    const QByteArray position = t.bookmark();
    t.disableControls();
    // Undoing the changes in a destructor covers an exception from the loop as well. The row is
    // restored before the controls are enabled, so they do not follow the jump, and a dataset
    // opened here is closed last.
    struct Restore {
        DataSet& t;
        bool wasOpen;
        QByteArray position;
        ~Restore()
        {
            if (!position.isEmpty() && t.bookmarkValid(position))
                t.gotoBookmark(position);
            t.enableControls();
            if (!wasOpen)
                t.close();
        }
    } restore{t, wasOpen, position};

    Sums sums;
    for (t.first(); !t.eof(); t.next()) {
        sums.b += t.fieldByName(b).asFloat();
        if (!a.isEmpty())
            sums.a += t.fieldByName(a).asFloat();
    }
    return sums;
}

} // namespace

QString FormatBalanceBA(int digits, double value)
{
    // The side is taken from the unrounded value, so -0.001 with 2 digits still gets " (A)".
    const QString side = value > 0 ? QStringLiteral(" (B)") : value < 0 ? QStringLiteral(" (A)") : QStringLiteral(" (-)");
    return formatNumber(std::fabs(value), digits) + side;
}

QString FormatCurrencyAmount(double value)
{
    return formatNumber(value, 2) + QLatin1Char(' ') + CurrencySymbol;
}

double BakiyeHesapla(DataSet& t, const QString& b, const QString& a)
{
    const Sums sums = sumRows(t, b, a);
    return sums.b - sums.a;
}

QString BABHesapla(DataSet& t, const QString& b, const QString& a)
{
    const Sums sums = sumRows(t, b, a);
    return QStringLiteral("Borç :") + FormatCurrencyAmount(sums.b) + QStringLiteral("  Alacak :")
        + FormatCurrencyAmount(sums.a) + QStringLiteral("  Bakiye :") + FormatCurrencyAmount(sums.b - sums.a);
}

} // namespace velmora
