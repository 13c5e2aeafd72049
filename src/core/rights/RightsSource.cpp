/*
 * Holds the slot for the rights source and reads a form's rights through it. A failed read becomes
 * an empty string, which callers can tell from the nullopt of a missing row or source.
 */
#include "core/rights/RightsSource.h"

#include "core/feedback/Messages.h"
#include "platform/Errors.h"

namespace velmora {

Replaceable<RightsSource>& RightsSource::replaceable()
{
    static Replaceable<RightsSource> slot;
    return slot;
}

std::optional<QString> ReadFormRights(const QString& code, const QString& form)
{
    RightsSource* source = RightsSource::instance();
    if (!source)
        return std::nullopt;
    try {
        return source->readRights(code, form);
    } catch (const SilentAbort&) {
        return QString(); // shown already
    } catch (const AppError& e) {
        ShowMsg(e.message());
        return QString();
    }
}

} // namespace velmora
