// Standard list form: deleting the selected rows.
#include "forms/stddev/TFStdDev.h"

#include "core/data/DeleteRefusal.h"
#include "core/data/TDDSet.h"
#include "core/i18n/Translate.h"
#include "core/feedback/Messages.h"
#include "forms/stddev/ListGridView.h"
#include "platform/Errors.h"
#include "platform/grid/ui/GridView.h"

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
    // The rows go in one transaction: a refusal leaves every one of them.
    QList<QVariantMap> deleted;
    DataConnection* connection = tGrid->connection();
    const bool own = connection && !tGrid->cachedUpdates() && !connection->inTransaction();
    try {
        if (own)
            connection->beginTransaction();
        for (int row : rows) {
            tGrid->setRecNo(row + 1);
            QVariantMap values;
            for (int f = 0; f < tGrid->fieldCount(); ++f)
                if (tGrid->field(f).isData())
                    values.insert(tGrid->field(f).fieldName(), tGrid->field(f).value());
            deleted << values;
            tGrid->deleteRecord();
        }
        if (tGrid->cachedUpdates())
            tGrid->applyUpdates();
        if (own)
            connection->commitTransaction();
    } catch (const std::exception& e) {
        if (own && connection->inTransaction())
            connection->rollbackTransaction();
        if (tGrid->cachedUpdates())
            tGrid->cancelUpdates();
        else if (own)
            tGrid->refresh(); // the rows back in the list as the database kept them
        RecordNoShow();
        const auto* refused = dynamic_cast<const AppError*>(&e);
        if (!refused)
            throw;
        ShowError(DeleteRefusal::of(*refused, tGrid->db(), tGrid->TableNameFind(), deleted).text(TranslateMessage));
    }
    RecordNoShow();
}

} // namespace velmora
