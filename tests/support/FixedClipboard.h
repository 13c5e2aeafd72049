#pragma once

#include "core/ui/ClipboardText.h"

#include <QString>

namespace velmora::test {

// A clipboard holding value, installed with ScopedReplacement<ClipboardText>.
struct FixedClipboard : ClipboardText {
    QString value;
    QString text() override { return value; }
};

} // namespace velmora::test
