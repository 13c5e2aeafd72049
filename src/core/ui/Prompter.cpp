#include "core/ui/Prompter.h"

#include "core/ui/WidgetPrompter.h"

namespace velmora {

namespace {
Prompter* installed = nullptr;
}

Prompter& Prompter::instance()
{
    if (installed)
        return *installed;
    static WidgetPrompter widgets;
    return widgets;
}

void Prompter::setInstance(Prompter* prompter)
{
    installed = prompter;
}

} // namespace velmora
