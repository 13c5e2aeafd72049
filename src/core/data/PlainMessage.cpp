/*
 * Holds one process-wide sink in an atomic pointer, so it can be replaced while other threads show
 * notices; setting null brings back the warning output.
 */
#include "core/data/PlainMessage.h"

#include <QtGlobal>
#include <atomic>

namespace velmora {
namespace {

std::atomic<PlainMessageSink> installedSink{nullptr};

} // namespace

void setPlainMessageSink(PlainMessageSink sink)
{
    installedSink.store(sink, std::memory_order_release);
}

void showPlainMessage(const QString& text)
{
    if (const PlainMessageSink sink = installedSink.load(std::memory_order_acquire))
        sink(text);
    else
        qWarning("velmora: %s", qUtf8Printable(text));
}

} // namespace velmora
