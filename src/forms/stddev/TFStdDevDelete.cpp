// Standard list form: deleting the selected rows.
#include "forms/stddev/TFStdDev.h"

#include "core/data/TDDSet.h"
#include "core/i18n/Translate.h"
#include "core/feedback/Messages.h"
#include "forms/stddev/ListGridView.h"
#include "platform/grid/ui/GridView.h"

#include <QTabWidget>

namespace velmora {

namespace {

// Expands the selected ranges, both ends included, into single row numbers: ranges 2 to 4 and 7 to
// 7 give 2, 3, 4, 7.
QList<int> selectedRows(const GridView& grid)
{
    QList<int> rows;
    for (const auto& [first, last] : grid.selectedRanges())
        for (int r = first; r <= last; ++r)
            rows << r;
    return rows;
}

} // namespace

void TFStdDev::ASilExecute()
{
    if (onRecordPage() && cxStdRGrid && !cxStdRGrid->isHidden() && tRec() && tRec()->isActive()) {
        // The selected rows of the record grid, without a question.
        recordPage.deleteRecordRows(selectedRows(*RDBD->gridView()));
        RecordNoShow();
        return;
    }
    if (!tGrid || !tGrid->isActive() || !tGrid->eAllowedUpdateKinds.testFlag(ukDelete) || onDetailPage())
        return;
    QList<int> rows = selectedRows(*DBG->gridView());
    // With at most one row selected, the focused row is added unless it is already there. recNo
    // counts from 1 and the list from 0, so record 6 becomes row 5; if row 3 was selected, the
    // question then speaks of 2 records.
    if (rows.size() <= 1 && !tGrid->isEmpty()) {
        selectFocusedRow();
        const int focused = tGrid->recNo() - 1;
        if (!rows.contains(focused))
            rows << focused;
    }
    const QString question = QString::number(rows.size()) + u' '
                             + Translate(QStringLiteral("Adet Seçili Kayıt Silinecektir. Emin misiniz ? "));
    if (!rows.isEmpty() && ConfirmBox(question)) {
        try {
            recordPage.deleteListRows(rows);
        } catch (...) {
            // A deletion that fails may already have changed the position, so the record number is
            // renewed before the error goes on to the caller.
            RecordNoShow();
            throw;
        }
    }
    RecordNoShow();
}

} // namespace velmora
