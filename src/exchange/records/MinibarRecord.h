#pragma once

#include <QList>
#include <QString>

namespace velmora {

// One consumed product of a B record: a two-character MINIBAR.KODU and a one-digit
// quantity.
struct MinibarConsumption {
    QString productCode;
    int quantity = 0;

    bool operator==(const MinibarConsumption&) const = default;
};

// A B record: minibar consumption entered on a room's telephone.
struct MinibarRecord {
    QString extension;   // 3, 4
    QString consumption; // 28, 7, trimmed

    static MinibarRecord cut(const QString& recordText);

    // The consumption in groups of three characters, taken while three remain: "012035"
    // gives 01 x2 and 03 x5, "0120" gives 01 x2, "01" nothing. A quantity that is not a
    // digit counts as 0.
    static QList<MinibarConsumption> parseConsumption(const QString& consumption);
    QList<MinibarConsumption> items() const { return parseConsumption(consumption); }
};

} // namespace velmora
