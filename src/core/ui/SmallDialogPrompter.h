#pragma once

#include "platform/Replaceable.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace velmora {

// The small dialogs of the framework as the routines that use them see them: a request in,
// the user's answer out. The default shows the real dialogs (TFLCSecim, TFBilgiSor); tests
// install one that answers from a script, so no routine waits on a modal window.
class SmallDialogPrompter {
public:
    virtual ~SmallDialogPrompter() = default;

    // The check-list dialog "Liste" over entries, with the ticks given; the ticks on
    // "Seçili Olanları &Aktar", nullopt on "&Kapat" or the window button.
    virtual std::optional<QList<bool>> pickFromCheckList(const QStringList& entries, const QList<bool>& checked) = 0;
    // The name prompt "Bilgi Sor" with its title; the typed (not empty) text on "&Onayla",
    // nullopt on "&Vazgeç" or the window button.
    virtual std::optional<QString> askName(const QString& title) = 0;

    // The prompter installed, else the one that shows the real dialogs.
    static SmallDialogPrompter& instance();
    static Replaceable<SmallDialogPrompter>& replaceable();
};

// Installs a small-dialog prompter for the life of a scope.
using ScopedSmallDialogPrompter = ScopedReplacement<SmallDialogPrompter>;

} // namespace velmora
