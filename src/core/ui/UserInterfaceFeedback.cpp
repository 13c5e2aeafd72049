/*
 * Plugs the widget implementations of prompting, waiting, status output and looks into the
 * interfaces that lower layers call.
 */
#include "core/ui/UserInterfaceFeedback.h"

#include "core/feedback/Prompter.h"
#include "core/feedback/StatusOutput.h"
#include "core/feedback/WaitStatus.h"
#include "core/ui/MainWindowStatusOutput.h"
#include "core/ui/WaitDisplay.h"
#include "core/ui/WidgetProgramLook.h"
#include "core/ui/WidgetPrompter.h"

namespace velmora {
namespace {

// The wait form behind the wait status.
class WaitFormStatus : public WaitStatus {
public:
    // ShowWaitForm translates its text and SetWaitText does not, so the two calls expect different
    // input.
    void show(const QString& text) override { ShowWaitForm(text); }
    void setText(const QString& text) override { SetWaitText(text); }
    void close() override { CloseWaitForm(); }
};

} // namespace

void InstallUserInterfaceFeedback()
{
    // Static, because the interfaces are handed pointers to these objects and use them after this
    // function has returned.
    static WidgetPrompter dialogs;
    static WaitFormStatus waitForm;
    Prompter::userInterface().replace(&dialogs);
    WaitStatus::userInterface().replace(&waitForm);
    StatusOutput::userInterface().replace(&MainWindowStatusOutput::shared());
    ProgramLook::userInterface().replace(&WidgetProgramLook::shared());
}

} // namespace velmora
