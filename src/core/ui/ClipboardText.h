#pragma once

#include "platform/Replaceable.h"

#include <QString>

namespace velmora {

// Where the text of the clipboard is read. With none installed it is the system clipboard;
// tests install one that hands their own text.
class ClipboardText {
public:
    virtual ~ClipboardText() = default;
    virtual QString text() = 0;

    static Replaceable<ClipboardText>& replaceable();
};

// The clipboard's text through the reader in force; empty when it holds no text.
QString ReadClipboardText();

} // namespace velmora
