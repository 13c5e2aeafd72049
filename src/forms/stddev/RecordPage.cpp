/*
 * Carries the changes of two datasets, the list and the record grid under it, to the database or
 * throws them away. A save goes list first and record grid second, so the upper row is stored
 * before the rows below it; a drop goes the other way round. Both treat a pending row (post or
 * cancel) apart from held changes (applyUpdates or cancelUpdates). The saving, dropping, moving
 * and deleting methods skip a null or closed dataset.
 */
#include "forms/stddev/RecordPage.h"

#include "core/data/DeleteRefusal.h"
#include "core/data/TDDSet.h"
#include "core/i18n/Translate.h"
#include "core/feedback/Messages.h"
#include "core/feedback/StatusOutput.h"
#include "core/schema/SchemaInstaller.h"
#include "platform/Errors.h"

#include <algorithm>
#include <functional>

namespace velmora {

namespace {

void sendHeldChanges(DataSet& dataSet)
{
    if (dataSet.cachedUpdates())
        dataSet.applyUpdates();
}

// The pending row is cancelled first, so that no open edit is left when the held changes are
// thrown away.
void dropChanges(DataSet& dataSet)
{
    if (dataSet.isEditingOrInserting())
        dataSet.cancel();
    if (dataSet.cachedUpdates())
        dataSet.cancelUpdates();
}

} // namespace

void RecordPage::setRecordData(TDDSet* dataSet)
{
    if (m_record == dataSet)
        return;
    // The old dataset gets its own handler back before the new one's is read. Passing null
    // therefore just unbinds.
    if (m_record)
        m_record->events.beforeInsert = m_recordOwnBeforeInsert;
    m_record = dataSet;
    m_recordOwnBeforeInsert = nullptr;
    if (m_record) {
        m_recordOwnBeforeInsert = m_record->events.beforeInsert;
        // The lambda holds this, so the page must stay alive as long as the dataset is bound;
        // setRecordData(nullptr) ends the binding.
        m_record->events.beforeInsert = [this](DataSet& ds) { beforeRecordInsert(ds); };
    }
}

void RecordPage::beforeRecordInsert(DataSet& dataSet)
{
    // The dataset's own handler runs in either case, so a descendant's never goes lost.
    if (list && list->isInserting()) {
        // An AppError from the post is shown and ends here, so the insert into the record grid
        // goes on. Another kind of exception passes through to the caller.
        try {
            list->post();
        } catch (const AppError& e) {
            ShowMsg(e.message());
        }
    }
    if (m_recordOwnBeforeInsert)
        m_recordOwnBeforeInsert(dataSet);
}

// An edit that was opened but changed nothing does not count. Held changes count even while the
// list is browsing.
bool RecordPage::hasUnsavedChanges() const
{
    return list && list->isActive()
           && ((list->isEditingOrInserting() && list->isModified()) || (list->cachedUpdates() && list->updatesPending()));
}

void RecordPage::save()
{
    if (list && list->isActive()) {
        // An exception from here leaves save() at once, with the record grid neither posted nor
        // closed.
        if (list->isEditingOrInserting())
            list->post();
        sendHeldChanges(*list);
    }
    TDDSet* rec = m_record;
    if (!rec || !rec->isActive())
        return;
    if (rec->isEditingOrInserting())
        rec->post();
    if (rec->cachedUpdates()) {
        // The filter's state is remembered and put back on both ways out, before a refusal is
        // thrown on to the caller.
        const bool filtered = rec->isFiltered();
        rec->setFiltered(false);
        try {
            rec->applyUpdates();
        } catch (const std::exception&) {
            rec->setFiltered(filtered);
            throw;
        }
        rec->setFiltered(filtered);
    }
    if (!closeAfterSave)
        rec->close();
}

void RecordPage::drop(bool withRecordGrid)
{
    if (withRecordGrid && m_record && m_record->isActive()) {
        dropChanges(*m_record);
        m_record->close();
    }
    if (list && list->isActive())
        dropChanges(*list);
}

void RecordPage::move(Move how)
{
    if (!list || !list->isActive())
        return;
    switch (how) {
    case Move::First: list->first(); break;
    case Move::Prior: list->prior(); break;
    case Move::Next: list->next(); break;
    case Move::Last: list->last(); break;
    }
}

void RecordPage::deleteRecordRows(QList<int> rows)
{
    if (!m_record || !m_record->isActive())
        return;
    // Deleting from the end keeps the remaining numbers right: for rows 2 and 5, record 6 goes
    // first and record 3 is still the same row afterwards.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    for (int row : rows) {
        // The rows count from 0, record numbers from 1.
        m_record->setRecNo(row + 1);
        m_record->deleteRecord();
    }
}

void RecordPage::deleteListRows(QList<int> rows)
{
    if (!list || !list->isActive())
        return;
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    QList<QVariantMap> deleted;
    DataConnection* connection = list->connection();
    // The transaction is ours only when changes go straight to the database and none is running
    // yet. One begun by a caller is neither committed nor rolled back here.
    const bool own = connection && !list->cachedUpdates() && !connection->inTransaction();
    try {
        if (own)
            connection->beginTransaction();
        for (int row : rows) {
            list->setRecNo(row + 1);
            // The values are taken before the deletion, while the row can still be read, and the
            // refused row is among them when the refusal text is made.
            QVariantMap values;
            for (int f = 0; f < list->fieldCount(); ++f)
                if (list->field(f).isData())
                    values.insert(list->field(f).fieldName(), list->field(f).value());
            deleted << values;
            list->deleteRecord();
        }
        if (list->cachedUpdates())
            list->applyUpdates();
        if (own)
            connection->commitTransaction();
    } catch (const std::exception& e) {
        // Undoing comes before the message, so no transaction of ours stays open while the user
        // reads it.
        if (own && connection->inTransaction())
            connection->rollbackTransaction();
        if (list->cachedUpdates())
            list->cancelUpdates();
        else if (own)
            list->refresh(); // the rows back in the list as the database kept them
        // An exception that is no AppError is thrown on unchanged once the undoing is done.
        const auto* refused = dynamic_cast<const AppError*>(&e);
        if (!refused)
            throw;
        ShowError(DeleteRefusal::of(*refused, list->db(), list->TableNameFind(), deleted).text(TranslateMessage));
    }
}

void RecordPage::followPages(bool recordShown, TDDSet* detail, bool detailShown)
{
    // Each dataset has its own try, so a detail that cannot open does not by itself keep the
    // record grid from following its page.
    if (detail) {
        try {
            if (detailShown && !detail->isActive()) {
                detail->open();
                detail->last();
            } else if (!detailShown && detail->isActive()) {
                detail->close();
            }
        } catch (const AppError&) {
            AddMissingColumns(*detail);
        }
    }
    if (m_record) {
        try {
            if (recordShown && !m_record->isActive())
                m_record->open();
            else if (!recordShown && m_record->isActive())
                m_record->close();
        } catch (const AppError&) {
            AddMissingColumns(*m_record);
        }
    }
}

void RecordPage::closeData(TDDSet* detail)
{
    if (list && list->isActive() && !list->isBrowsing()
        && Confirm(QStringLiteral("Yaptığınız değişiklik kaydedilecektir emin misiniz?"))) {
        try {
            list->post();
        } catch (const AppError& e) {
            ShowMsg(e.message() + QStringLiteral(" : Form Kapanacaktır ! Kayıt Yapılamadı."));
        }
    }
    try {
        // Reached with the row still pending when the user declined or the post was refused; after
        // a successful post there is nothing to cancel.
        if (list && list->isEditingOrInserting())
            list->cancel();
        if (list)
            list->close();
        SetStatusText(QString(), 0);
        if (detail) {
            if (detail->isEditingOrInserting())
                detail->cancel();
            detail->close();
        }
    } catch (const AppError& e) {
        ShowMsg(e.message() + QStringLiteral(" : Table Kapatılamıyor"));
    }
}

RecordActionInputs RecordPage::actionInputs() const
{
    RecordActionInputs in;
    const bool active = list && list->isActive();
    in.hasRow = active && !list->isEmpty();
    in.allowsInsert = active && list->eAllowedUpdateKinds.testFlag(ukInsert);
    in.allowsModify = active && list->eAllowedUpdateKinds.testFlag(ukModify);
    in.allowsDelete = active && list->eAllowedUpdateKinds.testFlag(ukDelete);
    in.browsing = !list || !list->isEditingOrInserting();
    // An empty or closed list stands at both ends, which turns off all four moves. On record 1 of
    // 5 only the beginning is set, on record 5 only the end.
    in.atBeginning = !in.hasRow || list->recNo() <= 1;
    in.atEnd = !in.hasRow || list->recNo() >= list->recordCount();
    in.batchUpdates = list && list->cachedUpdates();
    return in;
}

QString RecordPage::positionText() const
{
    if (!list || !list->isActive())
        return QString();
    const int count = list->recordCount();
    // With 12 rows a new one shows as "13 / 13", while the third existing row shows as "3 / 12".
    const int number = list->isInserting() ? count + 1 : list->recNo();
    return QStringLiteral("%1 / %2").arg(number).arg(list->isInserting() ? count + 1 : count);
}

QString RecordPage::selectedValue() const
{
    if (!list || !list->isActive() || list->isEmpty() || list->fieldCount() == 0)
        return QString();
    return list->field(0).asString();
}

} // namespace velmora
