/*
 * Hands a failure's text to the installed sink, or to Qt's warning output while the slot, created
 * on first use, is empty.
 */
#include "platform/ErrorLogSink.h"

#include <QtGlobal>

namespace velmora {

Replaceable<ErrorLogSink>& ErrorLogSink::replaceable()
{
    static Replaceable<ErrorLogSink> slot;
    return slot;
}

void ErrorLogSink::log(const QString& text) noexcept
{
    if (ErrorLogSink* sink = replaceable().installed()) {
        sink->write(text);
        return;
    }
    qWarning("velmora: %s", qUtf8Printable(text));
}

} // namespace velmora
