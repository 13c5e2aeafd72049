// Standard list form: deleting the selected rows.
#include "forms/stddev/TFStdDev.h"

#include "core/data/TDDSet.h"
#include "core/i18n/Translate.h"
#include "core/ui/Messages.h"
#include "forms/stddev/ListGridView.h"
#include "platform/Errors.h"
#include "platform/grid/GridView.h"

#include <QTabWidget>
#include <algorithm>

namespace velmora {

void TFStdDev::ASilExecute()
{
    if (onRecordPage() && cxStdRGrid && !cxStdRGrid->isHidden() && tRec() && tRec()->isActive()) {
        // The selected rows of the record grid, without a question, from the last one up.
        QList<int> rows;
        for (const auto& [first, last] : RDBD->gridView()->selectedRanges())
            for (int r = first; r <= last; ++r)
                rows << r;
        std::sort(rows.begin(), rows.end(), std::greater<int>());
        for (int row : rows) {
            tRec()->setRecNo(row + 1);
            tRec()->deleteRecord();
        }
        RecordNoShow();
        return;
    }
    if (!tGrid || !tGrid->isActive() || !tGrid->eAllowedUpdateKinds.testFlag(ukDelete) || onDetailPage())
        return;
    QList<int> rows;
    for (const auto& [first, last] : DBG->gridView()->selectedRanges())
        for (int r = first; r <= last; ++r)
            rows << r;
    if (rows.size() <= 1 && !tGrid->isEmpty()) {
        selectFocusedRow();
        const int focused = tGrid->recNo() - 1;
        if (!rows.contains(focused))
            rows << focused;
    }
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    const QString question = QString::number(rows.size()) + u' '
                             + Translate(QStringLiteral("Adet Seçili Kayıt Silinecektir. Emin misiniz ? "));
    if (rows.isEmpty() || !ConfirmBox(question)) {
        RecordNoShow();
        return;
    }
    try {
        for (int row : rows) {
            tGrid->setRecNo(row + 1);
            tGrid->deleteRecord();
        }
        if (tGrid->cachedUpdates())
            tGrid->applyUpdates();
    } catch (const AppError& e) {
        RecordNoShow();
        ShowError(e.message());
    }
    RecordNoShow();
}

} // namespace velmora
