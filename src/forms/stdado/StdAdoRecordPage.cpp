/*
 * Carries out the data side of the record actions on the list and on a grid dataset the caller
 * hands in. Deleting, saving and dropping list rows depend on whether a dataset holds its changes
 * (cachedUpdates) or writes row by row, because held changes need applyUpdates or cancelUpdates as
 * a second step. A refused save comes back as text, while a refused list delete is raised once the
 * list is refreshed. The detail helpers change only the dataset they are given and leave applying
 * to the caller.
 */
#include "forms/stdado/StdAdoRecordPage.h"

#include "core/data/AtomicWork.h"
#include "core/data/DeleteRefusal.h"
#include "core/data/TDDSet.h"
#include "core/data/TVelmoraDB.h"
#include "core/i18n/Translate.h"
#include "platform/Errors.h"

#include <QVariantMap>
#include <vector>

namespace velmora {

namespace {

// With held changes, the row under edit is cancelled first and then the rows already posted to the
// cache are discarded. Otherwise only the row under edit can be undone.
void cancelChanges(DataSet& data)
{
    if (data.cachedUpdates()) {
        if (data.isEditingOrInserting())
            data.cancel();
        data.cancelUpdates();
    } else {
        data.cancel();
    }
}

QVariantMap rowValues(const DataSet& data)
{
    QVariantMap values;
    for (int i = 0; i < data.fieldCount(); ++i)
        if (data.field(i).isData())
            values.insert(data.field(i).fieldName(), data.field(i).value());
    return values;
}

} // namespace

bool StdAdoRecordPage::listReadOnly() const
{
    return !(m_list.eAllowedUpdateKinds & (ukModify | ukInsert | ukDelete));
}

bool StdAdoRecordPage::listInBatch() const
{
    return m_list.cachedUpdates();
}

void StdAdoRecordPage::deleteRows(const std::set<int>& positions)
{
    QList<QVariantMap> deleted;
    TVelmoraDB* db = m_list.db();
    const auto deleteRows = [&] {
        // From the last to the first, so the positions still to visit stay where they were.
        for (auto row = positions.rbegin(); row != positions.rend(); ++row) {
            // Positions count from 0 and record numbers from 1: {2, 5} visits record 6, then
            // record 3.
            m_list.setRecNo(*row + 1);
            // Copied before the delete, since the refusal message needs the values when the row is
            // no longer current.
            deleted.append(rowValues(m_list));
            m_list.deleteRecord();
        }
        // Applied inside the lambda so that, with a database, the batch is written within the same
        // transaction.
        if (listInBatch())
            m_list.applyUpdates();
    };
    try {
        if (db)
            runAtomically(*db, QStringLiteral("KAYITSIL"), deleteRows);
        else
            deleteRows();
    } catch (const AppError& error) {
        // Nothing was deleted: the list shows every row again.
        if (listInBatch())
            m_list.cancelUpdates();
        m_list.refresh();
        DeleteRefusal::of(error, db, m_list.TableNameFind(), deleted).raise(TranslateMessage);
    } catch (const SilentAbort&) {
        if (listInBatch())
            m_list.cancelUpdates();
        m_list.refresh();
        throw;
    }
}

std::optional<QString> StdAdoRecordPage::emptyRequiredField(const QStringList& fields) const
{
    for (const QString& name : fields) {
        // Empty text is stored as NULL: it fills nothing either.
        const DataField* field = m_list.findField(name);
        // A name the list has no field for is skipped, not reported as empty.
        if (field && (field->isNull() || field->asString().isEmpty()))
            return name;
    }
    return std::nullopt;
}

std::optional<QString> StdAdoRecordPage::save(DataSet* recordGrid)
{
    if (m_list.isEditingOrInserting()) {
        try {
            if (listInBatch()) {
                // In a batch the grid's rows go first; if they are refused, the list's own row is
                // not applied.
                if (recordGrid && recordGrid->cachedUpdates()) {
                    recordGrid->checkBrowseMode();
                    recordGrid->applyUpdates();
                }
                m_list.checkBrowseMode();
                m_list.applyUpdates();
            } else {
                m_list.post();
            }
        } catch (const AppError& error) {
            return QStringLiteral("Kayıt yapılamadı : ") + error.message();
        }
    }
    // Reached even when the list's row was not being edited, so held grid rows are still written.
    if (!listInBatch() && recordGrid && recordGrid->cachedUpdates()) {
        try {
            recordGrid->checkBrowseMode();
            recordGrid->applyUpdates();
        } catch (const AppError& error) {
            return QStringLiteral("Detay kaydı yapılamadı : ") + error.message();
        }
    }
    return std::nullopt;
}

void StdAdoRecordPage::drop(DataSet* recordGrid, bool closeRecordGrid)
{
    if (recordGrid) {
        if (recordGrid->isActive())
            cancelChanges(*recordGrid);
        if (closeRecordGrid)
            recordGrid->close();
    }
    if (m_list.isActive())
        cancelChanges(m_list);
}

void StdAdoRecordPage::deleteDetailRows(DataSet& detail, const std::set<int>& positions)
{
    for (auto row = positions.rbegin(); row != positions.rend(); ++row) {
        detail.setRecNo(*row + 1);
        detail.deleteRecord();
    }
}

void StdAdoRecordPage::cloneDetailRow(DataSet& detail)
{
    // Read before insert(), after which the fields belong to the new row.
    std::vector<QVariant> values;
    for (int i = 0; i < detail.fieldCount(); ++i)
        values.push_back(detail.field(i).value());
    detail.insert();
    for (int i = 0; i < detail.fieldCount(); ++i) {
        DataField& field = detail.field(i);
        // Skipped fields keep what insert() gave them. The new row is left unposted.
        if (field.isData() && !field.isAutoIncrement() && !values[size_t(i)].isNull())
            field.setValue(values[size_t(i)]);
    }
}

} // namespace velmora
