#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace velmora {

// Settings of one scan by option name: numbers as double, texts as QString, switches as bool.
using ScanSettings = QMap<QString, QVariant>;

// One option of a scanning device as the device describes it.
struct ScanOption {
    enum class Type { Bool, Int, Fixed, String };
    enum class Unit { None, Pixel, Bit, Millimetre, Dpi, Percent, Microsecond };

    QString name;  // "resolution", "mode", "source", "tl-x", ...
    QString title;
    Type type = Type::Int;
    Unit unit = Unit::None;
    bool active = true;
    bool settable = true;
    // Constraint: a list of texts, a list of numbers, or a range (min, max and step; step 0
    // is any value).
    QStringList textChoices;
    QList<double> numberChoices;
    bool hasRange = false;
    double minimum = 0;
    double maximum = 0;
    double step = 0;
    QVariant value;

    // The allowed value nearest to wanted (wanted itself when nothing constrains it).
    double nearestNumber(double wanted) const;
};

// The option of that name, or nullptr.
const ScanOption* findScanOption(const QList<ScanOption>& options, const QString& name);

// What a scan uses unless told otherwise: 100 dpi (the nearest the device offers) and colour
// where the device offers it.
ScanSettings defaultScanSettings(const QList<ScanOption>& options);

// Names of the options the settings dialog offers: source, mode, resolution and the area.
const QStringList& scanDialogOptionNames();

} // namespace velmora
