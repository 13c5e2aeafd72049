#pragma once

#include "platform/Replaceable.h"

#include <QString>

namespace velmora {

// Where platform code writes a failure it handles itself, such as a clean-up step that fails
// after the error it reports. The core installs its error log here; until then (and in
// programs without the core) the text goes to the process's warning output.
class ErrorLogSink {
public:
    virtual ~ErrorLogSink() = default;
    virtual void write(const QString& text) noexcept = 0;

    static Replaceable<ErrorLogSink>& replaceable();
    // Writes text to the sink installed, else as a warning. Never throws.
    static void log(const QString& text) noexcept;
};

} // namespace velmora
