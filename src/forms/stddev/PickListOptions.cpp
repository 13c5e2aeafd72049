/*
 * Connects combos to the one shared TSABITLER dataset. Opening it comes first, then each matching
 * combo gets two handlers that filter, re-read and reload from it. Because the combos share the
 * dataset, each handler sets its own filter before it loads items.
 */
#include "forms/stddev/PickListOptions.h"

#include "core/data/TDDSet.h"
#include "core/datamodule/TFSDM.h"
#include "core/feedback/Messages.h"
#include "core/rights/FormGlobals.h"
#include "core/ui/FormOpener.h"
#include "forms/stddev/PickListCombo.h"
#include "platform/Errors.h"

#include <QDialog>
#include <QPointer>

namespace velmora {

void PickListOptions::bind(const QList<PickListCombo*>& combos, const FilterOf& filterOf)
{
    if (combos.isEmpty() || !FSDM)
        return;
    TDDSet& options = FSDM->TSABITLER;
    if (!options.isActive()) {
        options.setDB(&FSDM->DictionaryDB());
        try {
            options.open();
        } catch (const AppError& e) {
            ShowMsg(e.message());
            return;
        }
    }
    for (PickListCombo* combo : combos) {
        // A part of the name is enough, so a qualified name such as "FSDM.TSABITLER" matches too.
        if (!combo->listDataSetName().contains(QLatin1String("TSABITLER"), Qt::CaseInsensitive))
            continue;
        combo->setToolTip(QStringLiteral("Kayıt seçimi için F3 e basınız"));
        // filterOf is copied because the handler outlives bind, and it is called on each
        // drop-down, so the filter follows the current state.
        combo->onDropDown = [filterOf, combo] {
            TDDSet& rows = FSDM->TSABITLER;
            rows.eFilter = filterOf(*combo);
            rows.CloseOpen();
            combo->reloadItems(rows);
        };
        combo->onPick = [filterOf, combo] {
            const QString filter = filterOf(*combo);
            QPointer<QDialog> form;
            const int result = SelectFromForm(QStringLiteral("TFSabitler"), form, filter);
            TDDSet& rows = FSDM->TSABITLER;
            // Only result 99 takes a value over; otherwise the combo keeps its items and text.
            if (result == 99) {
                rows.eFilter = filter;
                rows.CloseOpen();
                combo->reloadItems(rows);
                // Set after the reload so that the chosen value can be found among the new items.
                combo->setValue(SelectedValue);
            } else {
                rows.CloseOpen();
            }
        };
    }
}

} // namespace velmora
