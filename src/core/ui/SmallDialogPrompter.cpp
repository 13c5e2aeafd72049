/*
 * Supplies the prompter for the small dialogs: the installed one, else a shared object that shows
 * the real forms. That object turns each form's modal result into an optional, so callers deal
 * with an answer or none and not with the forms.
 */
#include "core/ui/SmallDialogPrompter.h"

#include "core/feedback/ModalResult.h"
#include "core/ui/TFBilgiSor.h"
#include "core/ui/TFLCSecim.h"

namespace velmora {

namespace {

// The real dialogs, each created for the call and freed before it returns.
class WidgetSmallDialogs final : public SmallDialogPrompter {
public:
    std::optional<QList<bool>> pickFromCheckList(const QStringList& entries, const QList<bool>& checked) override
    {
        TFLCSecim dialog;
        dialog.setEntries(entries, checked);
        // Any result but Ok counts as no answer, and the ticks changed in the dialog are dropped
        // with it.
        if (dialog.exec() != ModalResult::Ok)
            return std::nullopt;
        return dialog.checkedStates();
    }

    std::optional<QString> askName(const QString& title) override
    {
        TFBilgiSor dialog;
        dialog.setTitle(title);
        if (dialog.exec() != ModalResult::Ok)
            return std::nullopt;
        return dialog.text();
    }
};

} // namespace

Replaceable<SmallDialogPrompter>& SmallDialogPrompter::replaceable()
{
    static Replaceable<SmallDialogPrompter> slot;
    return slot;
}

SmallDialogPrompter& SmallDialogPrompter::instance()
{
    // The slot is asked on each call, so installing or removing a prompter takes effect at the
    // next one.
    if (SmallDialogPrompter* installed = replaceable().installed())
        return *installed;
    static WidgetSmallDialogs widgets;
    return widgets;
}

} // namespace velmora
