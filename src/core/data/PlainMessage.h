#pragma once

#include <QString>

namespace velmora {

// The data layer's own notices (a failed audit row, a refused filter): shown as they are,
// without translation or formatting. The data layer has no dialog of its own: the prompter
// above it (core/feedback) installs the sink when it is linked in; without one a notice goes
// to the process's warning output.
using PlainMessageSink = void (*)(const QString& text);

void setPlainMessageSink(PlainMessageSink sink);
void showPlainMessage(const QString& text);

} // namespace velmora
