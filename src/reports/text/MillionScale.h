#pragma once

#include <QString>

namespace velmora {

// The "*M" and "/M" marks of a placeholder: the printed number is multiplied or divided by
// 1,000,000 (totals are not).
struct MillionScale {
    bool multiply = false;
    bool divide = false;

    // Reads both marks from a placeholder's text and blanks them.
    static MillionScale take(QString* placeholder);

    bool any() const { return multiply || divide; }
    // A marked value without a number counts as 0 and is printed.
    void apply(double* number, bool* present) const;
};

} // namespace velmora
