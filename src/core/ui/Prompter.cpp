/*
 * Hands out the installed prompter or, when there is none, one shared WidgetPrompter built on
 * first use.
 */
#include "core/ui/Prompter.h"

#include "core/ui/WidgetPrompter.h"

namespace velmora {

Replaceable<Prompter>& Prompter::replaceable()
{
    static Replaceable<Prompter> slot;
    return slot;
}

Prompter& Prompter::instance()
{
    if (Prompter* installed = replaceable().installed())
        return *installed;
    static WidgetPrompter widgets;
    return widgets;
}

} // namespace velmora
