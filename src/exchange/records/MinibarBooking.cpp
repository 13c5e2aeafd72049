/*
 * Works out the amounts and texts of one minibar sale. The constructor looks up each item's
 * product once and keeps the result; sums, folio rows and day lines are then computed from those
 * kept lines on every call, without rounding.
 */
#include "exchange/records/MinibarBooking.h"

#include "platform/FormatSettings.h"

#include <algorithm>

namespace velmora {

QString MinibarCheckLine::productName() const
{
    return product ? product->name : MinibarBooking::UnknownProductName;
}

double MinibarCheckLine::amount() const
{
    return product ? item.quantity * product->unitPrice : 0.0;
}

MinibarBooking::MinibarBooking(const QList<MinibarConsumption>& items, double discountRate,
                               const ProductLookup& product)
    : m_discountRate(discountRate)
{
    // Without a lookup function each line is left without a product, since calling an empty
    // std::function would throw.
    for (const MinibarConsumption& item : items)
        m_lines.append({item, product ? product(item.productCode) : std::nullopt});
}

double MinibarBooking::subtotal() const
{
    double sum = 0;
    for (const MinibarCheckLine& line : m_lines)
        sum += line.amount();
    return sum;
}

double MinibarBooking::discountTotal() const
{
    return subtotal() * m_discountRate / 100;
}

double MinibarBooking::total() const
{
    // With a subtotal of 200 and a rate of 10 this gives 90 * 200 / 100 = 180, and discountTotal
    // gives the other 20.
    return (100 - m_discountRate) * subtotal() / 100;
}

QList<MinibarFolioRow> MinibarBooking::folioRows() const
{
    QList<MinibarFolioRow> rows;
    for (const MinibarCheckLine& line : m_lines) {
        // Such a line has no revenue group to book under, and its amount is 0 anyway.
        if (!line.product)
            continue;
        auto row = std::find_if(rows.begin(), rows.end(), [&](const MinibarFolioRow& r) {
            return r.revenueGroup == line.product->revenueGroup;
        });
        if (row == rows.end()) {
            rows.append({line.product->revenueGroup, 0, 0});
            // Appending can move the list's storage, so the iterator is taken afresh.
            row = rows.end() - 1;
        }
        // Lines of 30 and 20 in one group at 10 percent give a charge of 27 + 18 = 45 and a
        // discount of 3 + 2 = 5.
        row->charge += line.amount() * (100.0 - m_discountRate) / 100.0;
        row->discount += line.amount() * (m_discountRate / 100.0);
    }
    return rows;
}

QString MinibarBooking::dayLine(const QTime& now, const QString& room, const QString& guestName,
                                const MinibarCheckLine& line) const
{
    // Joined piece by piece, so a percent sign in a guest name stays plain text.
    return now.toString(QStringLiteral("HH:mm")) + QStringLiteral("  ") + room + QLatin1Char(' ')
        + guestName + QStringLiteral("   %") + formatGeneral(m_discountRate) + QStringLiteral(" IND. ")
        + QString::number(line.item.quantity) + QStringLiteral(" Adet   ") + line.productName();
}

QString MinibarBooking::tableText(const QString& departmentCode)
{
    return QLatin1Char('Z') + departmentCode;
}

QString MinibarBooking::discountId(const QString& indId)
{
    return indId + QLatin1Char('#');
}

QString MinibarBooking::folioNote(const QString& room)
{
    return room + QStringLiteral(" Otm. Aktarim");
}

QString MinibarBooking::followUpReservationName(const QDate& programDate)
{
    return QStringLiteral("Kacak Oda ") + formatShortDate(programDate.addDays(1));
}

} // namespace velmora
