// Standard list form: rights, the enabled state of the record actions, required fields,
// cloning and the errors of a post.
#include "forms/stddev/TFStdDev.h"

#include "core/data/TDDSet.h"
#include "core/datamodule/TFSDM.h"
#include "core/feedback/ErrorHandler.h"
#include "core/rights/FormGlobals.h"
#include "core/feedback/Messages.h"
#include "core/rights/UserRights.h"
#include "forms/stddev/DataSourceLink.h"
#include "forms/stddev/ListGridView.h"
#include "forms/stddev/ListPostError.h"
#include "forms/stddev/RecordActionRules.h"
#include "forms/stddev/RecordClone.h"
#include "forms/stddev/RequiredFields.h"
#include "platform/Errors.h"

#include <QAction>
#include <QMenuBar>
#include <QTabWidget>

namespace velmora {

// Ties the record actions to what they depend on: the list's current row and state, and the page
// shown. A change in one of these ends in UpdateRecordActions. tDBG and DBG must exist before this
// runs.
void TFStdDev::wireRecordActions()
{
    TDDSet& list = *tDBG;
    list.events.onPostError = [this](DataSet& dataSet, const AppError& error) { return tDBGPostError(dataSet, error); };
    // Wraps a handler instead of replacing it: the one set earlier runs first, then the actions
    // are worked out from the state it leaves. A second call of this method would wrap again and
    // update twice per event.
    const auto chain = [this](DataSetEvents::Handler& handler) {
        DataSetEvents::Handler previous = handler;
        handler = [this, previous](DataSet& dataSet) {
            if (previous)
                previous(dataSet);
            UpdateRecordActions();
        };
    };
    chain(list.events.afterScroll);
    chain(list.events.afterOpen);
    chain(list.events.afterClose);
    chain(list.events.afterPost);
    chain(list.events.afterCancel);
    chain(list.events.afterDelete);
    if (dsDBG)
        connect(dsDBG, &DataSourceLink::dataStateChanged, this, [this] { UpdateRecordActions(); });
    if (PC)
        connect(PC, &QTabWidget::currentChanged, this, [this] { UpdateRecordActions(); });
    // SecModu is read when the row is activated, not when the signal is connected, so it may still
    // change after wiring.
    connect(DBG, &ListGridView::rowActivated, this, guard([this](auto&&...) {
                if (SecModu)
                    ASecExecute();
                else
                    AYenileExecute();
            }));
    wireTools();
}

// Computes the rights once into m_rights, from which both the flags below and later calls of
// UpdateRecordActions draw. Each digit from 2 to 9 sets one flag, so digit 4 decides YetkiSil.
// Without a menu the item list is empty and its count is 0.
void TFStdDev::Yetkilendirme(const QString& UG, const QString& FC, QMenuBar* SMenu)
{
    const QList<QAction*> items = SMenu ? SMenu->actions() : QList<QAction*>();
    m_rights = FormRights::compute(RightsActive, FC, static_cast<int>(items.size()),
                                   [&UG](const QString& form, QChar digit) { return HasRight(UG, form, digit); });
    YetkiEkle = m_rights.granted(QChar(u'2'));
    YetkiYenile = m_rights.granted(QChar(u'3'));
    YetkiSil = m_rights.granted(QChar(u'4'));
    YetkiSec = m_rights.granted(QChar(u'5'));
    YetkiCogalt = m_rights.granted(QChar(u'6'));
    YetkiYazdir = m_rights.granted(QChar(u'7'));
    YetkiListele = m_rights.granted(QChar(u'8'));
    YetkiDetay = m_rights.granted(QChar(u'9'));
    if (m_rights.applied()) {
        applyRights(m_rights, items);
        if (!TSR && DBG) {
            // Without a record page the list grid is where rows are edited and added.
            DBG->options().editing = YetkiYenile;
            DBG->options().inserting = YetkiEkle;
            DBG->options().appending = YetkiEkle;
            DBG->applyOptions();
            if (dsDBG)
                dsDBG->setAutoEdit(YetkiYenile);
        }
    }
    UpdateRecordActions();
}

// Gathers the inputs afresh and leaves the decision to RecordActionRules, so the result doesn't
// depend on which event led here. Without tGrid or the actions it does nothing.
void TFStdDev::UpdateRecordActions()
{
    if (!tGrid || !hasActions())
        return;
    RecordActionInputs in = recordPage.actionInputs();
    in.rights = m_rights;
    QWidget* page = PC ? PC->currentWidget() : nullptr;
    // The null test comes first because TSR can be null: with no current page the two null
    // pointers would match and give the record page. A page that is neither TSR nor TSD counts as
    // the list.
    in.page = page && page == TSR ? StdDevPage::Record : page && page == TSD ? StdDevPage::Detail : StdDevPage::List;
    in.recordGridVisible = cxStdRGrid && !cxStdRGrid->isHidden();
    setRecordActionStates(RecordActionRules::compute(in));
}

void TFStdDev::AddCloneIgnore(const QString& s)
{
    FIgnoreList.append(s);
}

// ZorunluAlanlar is rebuilt from ZorunluAlan even when the form is hidden or the list closed; the
// check of the row itself needs both. The first empty field found is the one named in the message.
void TFStdDev::ZorunluAlanKontrol()
{
    ZorunluAlanlar = RequiredFields::split(ZorunluAlan);
    if (!isVisible() || !tGrid || !tGrid->isActive())
        return;
    if (const DataField* empty = RequiredFields::firstEmpty(*tGrid, ZorunluAlanlar))
        ShowErrorFmt(RequiredFields::emptyFieldMessage(), {empty->fieldName()});
}

void TFStdDev::ACogaltExecute()
{
    TDDSet* source = nullptr;
    const bool recordPage = PC && TSR && PC->currentWidget() == TSR;
    // On the record page the source is the record grid's data, and just when that grid is shown
    // and has rows; otherwise source stays null and nothing is cloned.
    if (!recordPage)
        source = tGrid;
    else if (cxStdRGrid && !cxStdRGrid->isHidden() && tRec() && tRec()->isActive() && !tRec()->isEmpty())
        source = tRec();
    if (!source || !source->isActive() || source->isEmpty())
        return;
    RecordClone::cloneCurrentRow(*source, FIgnoreList);
    if (source == tGrid)
        RecordShow();
    else if (RDBD)
        RDBD->focusFirstVisibleColumn();
}

bool TFStdDev::tDBGPostError(DataSet& dataSet, const AppError& error)
{
    return ListPostError::report(dataSet, error, FSDM ? &FSDM->DB : nullptr);
}

} // namespace velmora
