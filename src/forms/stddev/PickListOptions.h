#pragma once

#include <QList>
#include <QString>
#include <functional>

namespace velmora {

class PickListCombo;

// Binds the pick-list combos over the data module's TSABITLER to their values: the list is
// read again with the combo's filter as it drops down, and F3 opens the pick-list form on
// it, the chosen value taken.
class PickListOptions {
public:
    using FilterOf = std::function<QString(const PickListCombo&)>;
    // The combos whose list is TSABITLER; the others are left alone. TSABITLER is opened on
    // the dictionary connection first; a failure is told and nothing is bound.
    static void bind(const QList<PickListCombo*>& combos, const FilterOf& filterOf);
};

} // namespace velmora
