// TFStdAdo's creation, showing sequence, pages, rights, closing and placement.
#include "forms/stdado/TFStdAdo.h"

#include "core/data/TDDSet.h"
#include "core/data/TVelmoraDB.h"
#include "core/datamodule/DataModuleGlobals.h"
#include "core/datamodule/TFSDM.h"
#include "core/i18n/FoldTurkish.h"
#include "core/i18n/Translate.h"
#include "core/schema/SchemaInstaller.h"
#include "core/feedback/ErrorHandler.h"
#include "core/rights/FormGlobals.h"
#include "core/rights/FormNameList.h"
#include "core/ui/FormTabBar.h"
#include "core/feedback/Messages.h"
#include "core/rights/PasswordGates.h"
#include "core/rights/RightsSource.h"
#include "core/feedback/StatusOutput.h"
#include "core/ui/WaitDisplay.h"
#include "core/util/BalanceTexts.h"
#include "core/util/Launchers.h"
#include "platform/Errors.h"
#include "platform/FormatSettings.h"
#include "platform/ProgramFolder.h"
#include "platform/grid/ui/GridView.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>

#include <cmath>

namespace velmora {

// The layout is opened under the form's object name before anything is read from it, so that name
// has to be set by now.
void TFStdAdo::FormCreate()
{
    m_columns->layout().open(objectName());
    if (m_columns->layout().file().readMaximised())
        setWindowState(windowState() | Qt::WindowMaximized);
    // The form's own row limit; the shared default stays as it is.
    listQuery.maxRecords = m_columns->layout().file().readMaxRecords(DefaultMaxRecords);
}

// Until the first show has stored the caption, the window title stands in for it. Afterwards the
// stored text is used, because the title may have been translated.
QString TFStdAdo::ownCaption() const
{
    return m_ownCaption.isEmpty() ? windowTitle() : m_ownCaption;
}

// The order matters: the fields are read before the list and the record grid open, empty pages go
// before a page is chosen, and rights are applied once the page stands. Translation of the title
// comes after the rights and the recorded form name, which use the form's own caption.
void TFStdAdo::FormShow()
{
    TFormML::FormShow();
    // Stored once only: at a later show the title may already be the translated one.
    if (m_ownCaption.isEmpty())
        m_ownCaption = windowTitle();
    {
        WaitCursorScope wait;
        TabFilitresi.clear();
        if (BtnVazgec) // gone with an empty record page at an earlier show
            BtnVazgec->setVisible(true);
        AlanlariOku();
        m_pages->openList();
        m_pages->openRecordGrid();
        Secildi = false;
        m_pages->removeEmptyPages();
        // Removing empty pages can leave fewer than AP expects; with two pages left, AP 2 gives
        // page 1.
        const int page = qBound(0, AP, PC->count() - 1);
        // Setting the tab widget to the index it already has emits no signal, so in that case
        // PCChange is called directly.
        if (AP == 2 && TSD)
            BtnDetayClick();
        else if (PC->currentIndex() != page)
            PC->setCurrentIndex(page); // PCChange follows
        else
            PCChange();
        if (AP == 0 && !CTSG.isEmpty())
            Panel1->setTitle(CTSG);
        else if (AP == 1 && !CTSR.isEmpty())
            Panel1->setTitle(CTSR);
        Yetkilendirme(UserG, ownCaption(), StdMenu);
        PCResize();
        m_search->followFirstColumn();
        CaptionKaydet();
        // Shrinks the tab bar to a single pixel, so the user cannot pick a page by its tab.
        PC->tabBar()->setFixedSize(1, 1);
    }
    // With translation on, the caption in the user's language.
    if (TranslationActive)
        setWindowTitle(Translate(ownCaption()));
    GuvenlikImage->setVisible(RightsActive);
    LogImage->setVisible(FSDM && !FSDM->DB.eUserCode.isEmpty());
    installKeyPreview(this);
    // The search box of the starting page gets the focus, but only when it is visible.
    if (AP == 0 && EAra->isVisible())
        EAra->setFocus();
    else if (AP == 2 && EAraD && EAraD->isVisible())
        EAraD->setFocus();
}

void TFStdAdo::CaptionKaydet()
{
    RecordFormName(ownCaption());
}

void TFStdAdo::closeEvent(QCloseEvent* event)
{
    endAfterCloseStep([this, event] { TFormML::closeEvent(event); });
}

void TFStdAdo::done(int result)
{
    endAfterCloseStep([this, result] { TFormML::done(result); });
}

// Runs FormClose and then the given ending. If that ending leads back here through closeEvent or
// done, the inner call finds m_closing set and runs its own ending only.
void TFStdAdo::endAfterCloseStep(const std::function<void()>& end)
{
    // Closing a dialog ends it with a modal result too: the close step runs once for both.
    const bool first = !m_closing;
    // The previous value returns on leaving: the inner call restores true, the outer one false, so
    // a form shown again runs its close step at the next closing.
    const QScopedValueRollback<bool> closing(m_closing, true);
    if (first)
        guarded([this] { FormClose(); });
    end();
}

bool TFStdAdo::freesOnClose() const
{
    return MdiMode;
}

// Qt sends ActivationChange both when a window gains and when it loses activation; the second test
// keeps only the loss.
void TFStdAdo::changeEvent(QEvent* event)
{
    TFormML::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        guarded([this] { FormDeactivate(); });
}

// Index -1 leaves no tab marked as current while the form is inactive.
void TFStdAdo::FormDeactivate()
{
    if (FormTabBar* tabs = FormTabs())
        tabs->setCurrentIndex(-1);
}

// The file is named after the first eight characters of the object name: "FStokKartlari" opens
// "FStokKar.Tnm". Nothing opens unless the password step succeeds.
void TFStdAdo::ListeAlanlar1Click()
{
    if (!AskSystemPassword())
        return;
    OpenInNotepad(programPath(QStringLiteral("Tnm\\") + objectName().left(8) + QStringLiteral(".Tnm")));
}

// Unlike the .Tnm file, this one takes the whole object name.
void TFStdAdo::LanguageDesign1Click()
{
    OpenInNotepad(programPath(QStringLiteral("Lng\\") + objectName() + QStringLiteral(".Lng")));
}

} // namespace velmora
