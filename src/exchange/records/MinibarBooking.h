#pragma once

#include "exchange/records/MinibarRecord.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>
#include <QVariant>

#include <functional>
#include <optional>

namespace velmora {

// A minibar product as MINIBAR joined with STOK gives it.
struct MinibarProduct {
    QString name;         // URUNADI
    QVariant stockId;     // URUNKODU (STOK.STOKID)
    QString revenueGroup; // GGRUP
    double unitPrice = 0; // MINIBAR.FIYAT
};

// One consumed product of a booking; a code not in MINIBAR has no product and adds no
// check line and no amount.
struct MinibarCheckLine {
    MinibarConsumption item;
    std::optional<MinibarProduct> product;

    QString productName() const; // "Tanımsız ürün" without a product
    double amount() const;       // TUTAR: quantity x unit price
};

// One folio row of a booking: the discounted sum of a revenue group and its discount.
struct MinibarFolioRow {
    QString revenueGroup; // GELIRGRUBU
    double charge = 0;    // BORC and DOVIZTUTAR
    double discount = 0;  // INDTUTAR
};

// The amounts of one minibar sale: the check (ADISYON), its lines (ADSSATIR) and the folio
// rows (FOLYOISL), from the consumption, the discount rate in percent and the products.
class MinibarBooking {
public:
    using ProductLookup = std::function<std::optional<MinibarProduct>(const QString& productCode)>;

    MinibarBooking(const QList<MinibarConsumption>& items, double discountRate,
                   const ProductLookup& product);

    const QList<MinibarCheckLine>& lines() const { return m_lines; }
    double discountRate() const { return m_discountRate; }

    double subtotal() const;      // STOPLAM: the sum of the line amounts
    double discountTotal() const; // INDTOPLAM: subtotal x discount / 100
    double total() const;         // TOPLAM: (100 - discount) x subtotal / 100
    // One row per revenue group of the lines with a product, in the order the groups first
    // appear.
    QList<MinibarFolioRow> folioRows() const;

    // The minibar day line (".mnb") of one line of the booking.
    QString dayLine(const QTime& now, const QString& room, const QString& guestName,
                    const MinibarCheckLine& line) const;

    static inline const QString UnknownProductName = QStringLiteral("Tanımsız ürün");
    static inline const QString DefaultFollowUpRoom = QStringLiteral("TMINIBAR");
    static inline const QString FollowUpGuestName = QStringLiteral("Kacan Oda");
    static inline const QString Staff = QStringLiteral("Otm."); // waiter, authorised person
    static inline const QString Kind = QStringLiteral("SATIS");
    static inline const QString Currency = QStringLiteral("YTL");

    static QString tableText(const QString& departmentCode);    // "Z" + department
    static QString discountId(const QString& indId);            // INDID + "#"
    static QString folioNote(const QString& room);              // room + " Otm. Aktarim"
    // MADI1 of the follow-up reservation: "Kacak Oda " and the next day's short date.
    static QString followUpReservationName(const QDate& programDate);

private:
    QList<MinibarCheckLine> m_lines;
    double m_discountRate = 0;
};

} // namespace velmora
