#pragma once

#include <QString>

namespace velmora {

// The program name under which every settings row is filed; also the message dialog's caption.
inline QString ProgName = QStringLiteral("ZOVER");

} // namespace velmora
