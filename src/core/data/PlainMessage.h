#pragma once

#include <QString>

namespace velmora {

// The data layer's own notices (a failed audit row, a refused filter): shown as they are,
// without translation or formatting, through the prompter in force.
void showPlainMessage(const QString& text);

} // namespace velmora
