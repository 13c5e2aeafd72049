/*
 * Keeps one process-wide translator function in an atomic pointer, null until one is installed,
 * and passes message texts through it.
 */
#include "core/feedback/MessageTranslation.h"

#include <atomic>

namespace velmora {
namespace {

std::atomic<MessageTranslator> installedTranslator{nullptr};

} // namespace

void setMessageTranslator(MessageTranslator translator)
{
    installedTranslator.store(translator, std::memory_order_release);
}

QString translateMessage(const QString& text)
{
    // Read once, so the null test and the call use the same pointer even if another thread stores
    // a new one in between.
    const MessageTranslator translator = installedTranslator.load(std::memory_order_acquire);
    return translator ? translator(text) : text;
}

} // namespace velmora
