#pragma once

#include <QString>

namespace velmora {

// The text a message shows in place of the caller's: its dictionary translation while
// translation is active. The dictionary lives above this layer (core/i18n) and installs its
// translator when it is linked in; without one a message shows the caller's text.
using MessageTranslator = QString (*)(const QString& text);

void setMessageTranslator(MessageTranslator translator);
QString translateMessage(const QString& text);

} // namespace velmora
