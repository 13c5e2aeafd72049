/*
 * Fits wanted numbers to what a device allows and picks the starting settings of a scan.
 * defaultScanSettings() looks the options up by name and leaves out one that is missing, inactive
 * or not settable, so the device keeps its own value there.
 */
#include "platform/scan/ScanOption.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velmora {

double ScanOption::nearestNumber(double wanted) const
{
    if (!numberChoices.isEmpty()) {
        double best = numberChoices.first();
        for (double choice : numberChoices) {
            // A tie keeps the earlier choice: with 75 and 125 on offer, 100 gives 75.
            if (std::abs(choice - wanted) < std::abs(best - wanted))
                best = choice;
        }
        return best;
    }
    if (!hasRange)
        return wanted;
    double value = std::clamp(wanted, minimum, maximum);
    if (step > 0) {
        value = minimum + std::round((value - minimum) / step) * step;
        // Rounding can step past the end: in a range from 0 to 110 with step 30, a wanted 110
        // rounds to 120 and falls back to 90.
        if (value > maximum)
            value -= step;
    }
    return value;
}

const ScanOption* findScanOption(const QList<ScanOption>& options, const QString& name)
{
    for (const ScanOption& option : options) {
        // The pointer leads into the caller's list and is good only while that list is alive and
        // unchanged.
        if (option.name == name)
            return &option;
    }
    return nullptr;
}

ScanSettings defaultScanSettings(const QList<ScanOption>& options)
{
    ScanSettings settings;
    const ScanOption* mode = findScanOption(options, QStringLiteral("mode"));
    if (mode && mode->active && mode->settable) {
        for (const QString& choice : mode->textChoices) {
            if (choice.compare(QLatin1String("Color"), Qt::CaseInsensitive) == 0
                || choice.contains(QLatin1String("colour"), Qt::CaseInsensitive)
                || choice.contains(QLatin1String("color"), Qt::CaseInsensitive)) {
                settings.insert(mode->name, choice);
                break;
            }
        }
    }
    const ScanOption* resolution = findScanOption(options, QStringLiteral("resolution"));
    if (resolution && resolution->active && resolution->settable)
        settings.insert(resolution->name, resolution->nearestNumber(100.0));
    return settings;
}

const QStringList& scanDialogOptionNames()
{
    static const QStringList names{QStringLiteral("source"), QStringLiteral("mode"), QStringLiteral("resolution"),
                                   QStringLiteral("tl-x"),   QStringLiteral("tl-y"), QStringLiteral("br-x"),
                                   QStringLiteral("br-y")};
    return names;
}

} // namespace velmora
