#pragma once

#include <QString>

namespace velmora {

// A hint balloon over the main window for a number of seconds; a new balloon replaces the
// one shown and restarts the time. x = -1 means the main window's width - 220, y = -1 its
// height - 100. The fifth argument has no effect.
void ShowHintBalloon(int x, int y, const QString& caption, const QString& hint, const QString& unused, int seconds,
                     int maxWidth);

} // namespace velmora
