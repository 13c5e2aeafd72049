#pragma once

#include <QString>
#include <QVariant>

namespace velmora {

// One item of a check combo's list: the text shown, the short text shown for a checked item
// in the closed box, and the value it stands for.
struct CheckComboItem {
    QString description;
    QString shortDescription;
    QVariant tag;

    bool operator==(const CheckComboItem&) const = default;
};

} // namespace velmora
