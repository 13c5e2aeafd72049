/*
 * Assembles the maintenance form and routes its events. The constructor builds the widgets,
 * creates the working parts over shared state (tDBG, listQuery, flags such as tAcikRD) and wires
 * signals to handlers that pass the work on. FormCreate then opens the design layout and takes the
 * window state and row limit from it, and FormShow reads the columns, opens the data and turns to
 * page AP. Keys reach FormKeyDown either through eventFilter or through keyPressEvent. The close
 * button and a modal result both end in endAfterCloseStep, which runs FormClose once.
 */
#include "forms/stdado/TFStdAdo.h"

#include "core/data/TDDSet.h"
#include "core/data/TVelmoraDB.h"
#include "core/datamodule/DataModuleGlobals.h"
#include "core/datamodule/TFSDM.h"
#include "core/feedback/ErrorHandler.h"
#include "core/feedback/ModalResult.h"
#include "core/i18n/Translate.h"
#include "core/rights/FormGlobals.h"
#include "core/rights/FormNameList.h"
#include "core/rights/PasswordGates.h"
#include "core/ui/FormTabBar.h"
#include "core/ui/WaitDisplay.h"
#include "core/util/Launchers.h"
#include "forms/stdado/TFKolonD.h"
#include "forms/stddev/DataSourceLink.h"
#include "platform/ProgramFolder.h"
#include "platform/grid/ui/GridView.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QWheelEvent>

namespace velmora {

// The list dataset is made before the body because build's widgets and the parts refer to it;
// without FSDM it gets a null database.
TFStdAdo::TFStdAdo(QWidget* parent, bool runFormCreate)
    : TFormML(parent)
    , tDBG(std::make_unique<TDDSet>(FSDM ? &FSDM->DB : nullptr))
{
    setObjectName(QStringLiteral("FStdAdo"));
    tDBG->setName(QStringLiteral("tDBG"));
    tDBG->setPaged(true);
    build(this);
    // The parts keep references to this form's public fields, so a value set on the form reaches
    // them without being passed on. The last callback ends in m_filter, which is made further
    // down, so it must not run during construction.
    m_columns = std::make_unique<StdAdoColumns>(StdAdoColumns::Form{
        *this, *this, *tDBG, *this,
        {TarihFiltresiAktif, TarihFilitrelemeAlani, TarihFiltreAlanSaatIceriyor, ZorunluAlanlar, CTSR, CTSD,
         FilitrelemeAlani, FieldEditButton, FieldDown, tAcikRD, PMargin},
        [this] { return ownCaption(); }, [this](QWidget* control) { installKeyPreview(control); },
        [this] { dtpEFiltreCloseUp(); }});
    // The order of creation is a rule from here on: the filter, pages, record actions and printing
    // take *m_columns, and the search box takes *m_filter, so those two have to exist first.
    m_filter = std::make_unique<StdAdoListFilter>(
        StdAdoListFilter::Form{*this, *tDBG, *this, *m_columns, listQuery, AllFilter});
    m_pages = std::make_unique<StdAdoPages>(StdAdoPages::Form{
        *this, *this, *tDBG, *this, *m_columns, tAcik, tAcikRD, [this] { Filitrele(); }, [this] { RecordNoShow(); }});
    m_records = std::make_unique<StdAdoRecordActions>(StdAdoRecordActions::Form{
        *this, *this, *tDBG, *this, recordPage, *m_columns, tAcikRD, KaydetYeni, [this] { Filitrele(); },
        [this] { RecordNoShow(); }, [this] { PCChange(); }, [this] { NewRecClick(); }, [this](int result) { done(result); },
        [this] { close(); }, [this] { focusPreviousChild(); }});
    m_printing = std::make_unique<StdAdoPrintActions>(StdAdoPrintActions::Form{
        *this, *this, *tDBG, *this, *m_columns, {FastReportRun, TextReportRun, DataSetExcelRun, PrintDialogRun},
        [this] { return m_records->save(); }, [this] { return m_filter->wholeStatement(); }});
    m_search = std::make_unique<StdAdoSearchBox>(StdAdoSearchBox::Form{*this, *tDBG, *this, *m_filter, AllFilter});
    m_keys = std::make_unique<StdAdoKeyTable>(StdAdoKeyTable::Form{
        *this, *this, *tDBG, *this, TarihFilitrelemeAlani, [this] { Filitrele(); }, [this] { close(); },
        [this] { SelectRecClick(); }, [this] { RecordNoShow(); }, [this] { focusNextChild(); }});
    // Needs the finished parts, since it ends by letting m_records and m_printing attach
    // themselves to the widgets.
    wire();
    setWindowTitle(QStringLiteral("Formun Adı"));
    installKeyPreview(this);
    // FormCreate opens the layout under objectName(), which is still FStdAdo at this point. A
    // descendant with a name of its own has to set that name before it calls FormCreate.
    if (runFormCreate)
        FormCreate();
}

TFStdAdo::~TFStdAdo()
{
    // The children outlive this body: none may reach the form or the list dataset again.
    for (QWidget* child : findChildren<QWidget*>())
        child->removeEventFilter(this);
    // tDBG is a member and is destroyed right after this body, while the child widgets live until
    // the QWidget base deletes them, so the grids have to let go of it now.
    for (GridView* view : {DBG, RDBD, DBD})
        if (view)
            view->setDataSet(nullptr);
    // A child of the form as well: left to the base it would outlive tDBG. Deleting it here also
    // takes it off the form's list of children, so it is not deleted twice.
    delete dsDBG;
}

void TFStdAdo::wire()
{
    using Handler = void (TFStdAdo::*)();
    // Turns a member function into a slot that runs under guarded. The call through the pointer is
    // virtual, so a descendant's NewRecClick, EditRecClick, KayitSil or Filitrele is reached
    // although the connection is made in this base constructor.
    const auto run = [this](Handler handler) { return [this, handler] { guarded([this, handler] { (this->*handler)(); }); }; };
    const std::pair<const char*, Handler> entries[] = {
        {"AlanlarListedenSe1", &TFStdAdo::AlanlarListedenSe1Click},
        {"ListeAlanlarnKaydet1", &TFStdAdo::ListeAlanlarnKaydet1Click},
        {"ListeAlanlar1", &TFStdAdo::ListeAlanlar1Click},
        {"LanguageDesign1", &TFStdAdo::LanguageDesign1Click},
        {"HepsiniSe1", &TFStdAdo::HepsiniSe1Click},
        {"KaytTarihesiLog1", &TFStdAdo::KaytTarihesiLog1Click},
        {"YetkiTanmlar1", &TFStdAdo::YetkiTanmlar1Click},
        {"RaporFormat1", &TFStdAdo::RaporFormat1Click},
        {"ListektsnOtomaikDizaynEt1", &TFStdAdo::ListektsnOtomaikDizaynEt1Click},
        {"YazdrFormat1", &TFStdAdo::YazdrFormat1Click},
        {"DetayRaporFormu1", &TFStdAdo::DetayRaporFormu1Click},
        {"DetayYazdrFormu1", &TFStdAdo::DetayYazdrFormu1Click},
        {"RaporTasarm1", &TFStdAdo::RaporTasarm1Click},
        {"elefonRehberi1", &TFStdAdo::elefonRehberi1Click},
        {"HesapMakinesi1", &TFStdAdo::HesapMakinesi1Click},
        {"AktifParametreler1", &TFStdAdo::AktifParametreler1Click},
    };
    // Menu entries are found by object name; a name the menu does not have is skipped without a
    // message, so renaming an action disconnects it silently.
    for (const auto& [name, handler] : entries)
        if (QAction* entry = PupM->findChild<QAction*>(QLatin1String(name)))
            connect(entry, &QAction::triggered, this, run(handler));
    const std::pair<QAbstractButton*, Handler> buttons[] = {
        {NewRec, &TFStdAdo::NewRecClick},       {EditRec, &TFStdAdo::EditRecClick},
        {DeleteRec, &TFStdAdo::KayitSil},       {SelectRec, &TFStdAdo::SelectRecClick},
        {SelectRecBYKCHE, &TFStdAdo::SelectRecClick}, {CloneRec, &TFStdAdo::CloneRecClick},
        {BtnDetay, &TFStdAdo::BtnDetayClick},   {BtnKaydet, &TFStdAdo::BtnKaydetClick},
        {BtnVazgec, &TFStdAdo::BtnVazgecClick}, {BitBtn10, &TFStdAdo::BitBtn10Click},
        {BitBtn22, &TFStdAdo::SatirSil},        {BtnAdd, &TFStdAdo::BtnAddClick},
        {BitBtn3, &TFStdAdo::BitBtn3Click},     {BitBtn4, &TFStdAdo::BitBtn4Click},
        {BitBtn6, &TFStdAdo::BitBtn6Click},     {BitBtn9, &TFStdAdo::BitBtn9Click},
        {BitBtn1, &TFStdAdo::BitBtn1Click},     {PrintRec, &TFStdAdo::PrintRecClick},
        {Report, &TFStdAdo::ReportClick},
        {KYaz, &TFStdAdo::KYazClick},           {BitBtn7, &TFStdAdo::BitBtn7Click},
        {BitBtn8, &TFStdAdo::BitBtn8Click},     {BBul, &TFStdAdo::BBulClick},
        {cbTarihFiltreVar, &TFStdAdo::cbTarihFiltreVarClick}, {SBEkFilitre, &TFStdAdo::SBEkFilitreClick},
        {btnFilitrele, &TFStdAdo::Filitrele},   {SBSil, &TFStdAdo::SBSilClick},
    };
    // Unlike the menu entries these are used without a null test: build has to have created each
    // button of the table.
    for (const auto& [button, handler] : buttons)
        connect(button, &QAbstractButton::clicked, this, run(handler));
    connect(BtnPost, &QPushButton::clicked, this, [this] { close(); });
    connect(DBG->table(), &QAbstractItemView::doubleClicked, this, run(&TFStdAdo::EditRecClick));
    connect(DBD->table(), &QAbstractItemView::doubleClicked, this, run(&TFStdAdo::BitBtn3Click));
    connect(EAra, &QLineEdit::textChanged, this, run(&TFStdAdo::EAraChange));
    connect(TabG, &QTabBar::currentChanged, this, [this](int index) { guarded([this, index] { TabGChange(index); }); });
    // FormShow counts on this connection: when it changes the page index it leaves the call of
    // PCChange to the signal.
    connect(PC, &QTabWidget::currentChanged, this, [this] { PCChange(); });

    dsDBG = new DataSourceLink(this);
    dsDBG->setObjectName(QStringLiteral("dsDBG"));
    dsDBG->setDataSet(tDBG.get());
    connect(dsDBG, &DataSourceLink::countArrived, this, [this] { RecordNoShow(); });
    // Comes before the connection to the selection model below: a QTableView gets a new selection
    // model when its model is set, and a connection made to the old one would no longer report
    // anything.
    DBG->setDataSet(tDBG.get());
    QHeaderView* titles = DBG->table()->horizontalHeader();
    // The filter boxes are separate widgets over the grid and not part of its header, so resizing,
    // moving and scrolling the columns each have to place them again.
    connect(titles, &QHeaderView::sectionResized, this, [this] { m_columns->placeFilterBoxes(); });
    connect(titles, &QHeaderView::sectionMoved, this, [this] { m_columns->placeFilterBoxes(); });
    connect(titles, &QHeaderView::sectionClicked, this,
            [this](int column) { guarded([this, column] { DBGTitleClick(column); }); });
    connect(DBG->table()->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { m_columns->placeFilterBoxes(); });
    connect(DBG->table()->selectionModel(), &QItemSelectionModel::currentColumnChanged, this,
            [this](const QModelIndex& current) { guarded([this, current] { DBGColEnter(current.column()); }); });
    // The form sees the grids' mouse wheel, the record page's and detail bar's resizing and
    // the filter panel's double click.
    for (QObject* watched : std::initializer_list<QObject*>{DBG->table()->viewport(), RDBD->table()->viewport(),
                                                            DBD->table()->viewport(), TSR, Panel8, PFilter})
        watched->installEventFilter(this);
    m_records->followControls();
    m_printing->followHeader();
    LogImage->setToolTip(QStringLiteral("Log Tutma Aktif ; Kayıt Geçmişi İçin Tıklayınız"));
    GuvenlikImage->setToolTip(QStringLiteral("Güvenlik Sistemi Devrede, Yetkiler İçin Tıklayınız"));
    RapImg->setToolTip(QStringLiteral("Rapor Hazırlamak İçin Tıklayınız"));
}

void TFStdAdo::FormCreate()
{
    // The layout has to be open before the two settings below can be read from its file.
    m_columns->layout().open(objectName());
    // The flag is added to the present window state, so other state flags stay set.
    if (m_columns->layout().file().readMaximised())
        setWindowState(windowState() | Qt::WindowMaximized);
    // The form's own row limit; the shared default stays as it is.
    listQuery.maxRecords = m_columns->layout().file().readMaxRecords(DefaultMaxRecords);
}

// Before the first show this is the window title; from then on it is the copy FormShow took,
// whatever the title bar says.
QString TFStdAdo::ownCaption() const
{
    return m_ownCaption.isEmpty() ? windowTitle() : m_ownCaption;
}

// The steps depend on each other: design before data, data before the removal of empty pages, and
// that before the page is chosen, because the removal changes the number of pages.
void TFStdAdo::FormShow()
{
    TFormML::FormShow();
    // Taken at the first show only. By a later show the title may be the translated text, while
    // the rights, the recorded form name and the design settings go by the untranslated caption.
    if (m_ownCaption.isEmpty())
        m_ownCaption = windowTitle();
    {
        WaitCursorScope wait;
        // An alias of listQuery.tabFilter, so a form shown again does not start with the condition
        // of the tab chosen last time.
        TabFilitresi.clear();
        if (BtnVazgec) // gone with an empty record page at an earlier show
            BtnVazgec->setVisible(true);
        // Has to precede openList: it may open the list dataset with a condition that matches no
        // row, and closes it again before the real query.
        AlanlariOku();
        m_pages->openList();
        m_pages->openRecordGrid();
        Secildi = false;
        m_pages->removeEmptyPages();
        // Keeps AP within the pages that are left: with AP 2 and two pages the index becomes 1.
        const int page = qBound(0, AP, PC->count() - 1);
        // The detail page is entered through its button's handler, so that its own steps run. For
        // the others, QTabWidget signals only a real change of index; when the wanted page is
        // already current, PCChange is called by hand, or the page would never be prepared.
        if (AP == 2 && TSD)
            BtnDetayClick();
        else if (PC->currentIndex() != page)
            PC->setCurrentIndex(page); // PCChange follows
        else
            PCChange();
        // An empty caption from the design file leaves the panel's title as it is.
        if (AP == 0 && !CTSG.isEmpty())
            Panel1->setTitle(CTSG);
        else if (AP == 1 && !CTSR.isEmpty())
            Panel1->setTitle(CTSR);
        Yetkilendirme(UserG, ownCaption(), StdMenu);
        PCResize();
        m_search->followFirstColumn();
        CaptionKaydet();
        // Shrinks the tab bar to one pixel, so there is no tab to click and the pages are changed
        // by the form's own code.
        PC->tabBar()->setFixedSize(1, 1);
    }
    // With translation on, the caption in the user's language.
    if (TranslationActive)
        setWindowTitle(Translate(ownCaption()));
    GuvenlikImage->setVisible(RightsActive);
    // Shown only with a data module whose database carries a user code.
    LogImage->setVisible(FSDM && !FSDM->DB.eUserCode.isEmpty());
    // Repeated at each show to take in controls created since the constructor's call.
    installKeyPreview(this);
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

void TFStdAdo::endAfterCloseStep(const std::function<void()>& end)
{
    // Closing a dialog ends it with a modal result too: the close step runs once for both.
    const bool first = !m_closing;
    // Closing by the button enters here first; when the base then calls done, the nested call
    // finds the flag true and skips FormClose. The rollback puts the flag back to false once the
    // outer call is over, so a form that is shown again runs its close step again.
    const QScopedValueRollback<bool> closing(m_closing, true);
    if (first)
        guarded([this] { FormClose(); });
    // Runs for the outer and the nested call alike; only the close step is limited to one run.
    end();
}

bool TFStdAdo::freesOnClose() const
{
    return MdiMode;
}

void TFStdAdo::changeEvent(QEvent* event)
{
    TFormML::changeEvent(event);
    // Qt sends ActivationChange both when the window gains and when it loses activation; the
    // second test leaves only the loss.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        guarded([this] { FormDeactivate(); });
}

void TFStdAdo::FormDeactivate()
{
    if (FormTabBar* tabs = FormTabs())
        tabs->setCurrentIndex(-1);
}

void TFStdAdo::ListeAlanlar1Click()
{
    if (!AskSystemPassword())
        return;
    // The design file goes by the first 8 characters of the form's name: FStdAdo has 7 and is used
    // whole, a longer name is cut. The language file below uses the full name.
    OpenInNotepad(programPath(QStringLiteral("Tnm\\") + objectName().left(8) + QStringLiteral(".Tnm")));
}

void TFStdAdo::LanguageDesign1Click()
{
    OpenInNotepad(programPath(QStringLiteral("Lng\\") + objectName() + QStringLiteral(".Lng")));
}

// Offers the dataset's fields in two lists, the stored ones at the right in their stored order and
// the rest at the left. With fields KOD, AD, TEL and stored ad, KOD, the left list gets TEL alone,
// since names are compared without regard to case.
void TFStdAdo::AlanlarListedenSe1Click()
{
    if (!AskSystemPassword())
        return;
    TFKolonD chooser(this);
    const QStringList stored = m_columns->layout().storedListFields();
    for (int i = 0; i < tDBG->fieldCount(); ++i) {
        const QString name = tDBG->field(i).fieldName();
        if (!stored.contains(name, Qt::CaseInsensitive))
            chooser.SrcList->addItem(name);
    }
    chooser.DstList->addItems(stored);
    // Called after both lists are filled, so that the buttons can go by their contents.
    chooser.SetButtons();
    const int result = runColumnChooser ? runColumnChooser(chooser) : chooser.exec();
    // Any result but Ok leaves the columns and the design file untouched.
    if (result != ModalResult::Ok)
        return;
    // Read from top to bottom, because the order of the list becomes the order of the columns.
    QStringList chosen;
    for (int i = 0; i < chooser.DstList->count(); ++i)
        chosen << chooser.DstList->item(i)->text();
    applyChosenColumns(chosen);
}

// Looked up at each call and not kept: the picker is deleted and made anew with the filter boxes,
// and a stored pointer would dangle.
QDateEdit* TFStdAdo::datePicker() const
{
    return StdAdoComponents::datePicker(TarihFilitrelemeAlani);
}

QString TFStdAdo::eFilter() const
{
    return tDBG->eFilter;
}

// Only stores the condition; the rows already read stay until the list is queried again.
void TFStdAdo::setEFilter(const QString& filter)
{
    tDBG->eFilter = filter;
}

void TFStdAdo::closeData()
{
    tDBG->close();
}

// Empties the statement first, so that Filitrele writes a new one instead of finding the last.
// Filitrele is virtual, so a descendant's version is the one that runs.
void TFStdAdo::reopenData()
{
    tDBG->close();
    tDBG->setCommandText(QString());
    Filitrele();
}

void TFStdAdo::insertRow()
{
    tDBG->append();
}

// The grid's edit triggers serve as the read-only flag that the design file sets; on a read-only
// list the call does nothing and reports nothing.
void TFStdAdo::editRow()
{
    if (DBG->table()->editTriggers() != QAbstractItemView::NoEditTriggers)
        tDBG->edit();
}

// Tests for an open dataset first, so a closed one answers false without being asked for its
// count.
bool TFStdAdo::hasRows() const
{
    return tDBG->isActive() && tDBG->recordCount() > 0;
}

QString TFStdAdo::commandText() const
{
    return tDBG->commandText();
}

void TFStdAdo::setTableSource(const QString& tableOrSql)
{
    tDBG->eTableName = tableOrSql;
}

bool TFStdAdo::FormKeyDown(QWidget* focus, int key, Qt::KeyboardModifiers modifiers)
{
    return m_keys->keyDown(focus, key, modifiers);
}

void TFStdAdo::installKeyPreview(QWidget* control)
{
    StdAdoKeyTable::installPreview(control, this);
}

void TFStdAdo::keyPressEvent(QKeyEvent* event)
{
    // May be null when no widget has the focus; FormKeyDown is then called with null and has to
    // cope with it.
    QWidget* focus = focusWidget();
    bool taken = false;
    // A control with the preview has had the key already; it reaches the form only untaken.
    if (!focus || !StdAdoKeyTable::isPreviewed(focus))
        guarded([&] { taken = FormKeyDown(focus, event->key(), event->modifiers()); });
    // Esc and Enter never close the dialog or press a default button by themselves.
    if (taken || event->key() == Qt::Key_Escape || StdAdoKeyTable::isEnter(event->key()))
        event->accept();
    else
        TFormML::keyPressEvent(event);
}

bool TFStdAdo::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    if (event->type() == QEvent::KeyPress && StdAdoKeyTable::isPreviewed(widget)) {
        auto* key = static_cast<QKeyEvent*>(event);
        bool taken = false;
        guarded([&] { taken = FormKeyDown(widget, key->key(), key->modifiers()); });
        // True ends the event here, so the control never sees a key the form took; an untaken key
        // goes on to the control as usual.
        if (taken)
            return true;
    } else if (event->type() == QEvent::KeyRelease && watched == EAra) {
        auto* key = static_cast<QKeyEvent*>(event);
        bool taken = false;
        guarded([&] { taken = EAraKeyUp(key->key()); });
        if (taken)
            return true;
    } else if (event->type() == QEvent::Wheel && widget) {
        GridView* grid = StdAdoKeyTable::gridOf(widget);
        // The null test comes first: RDBD or DBD can be null, and a widget outside the grids would
        // otherwise match it.
        if (grid && (grid == DBG || grid == RDBD || grid == DBD)) {
            const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
            // Moves the dataset's current row in place of Qt's own scrolling, which the return
            // below keeps from happening as well.
            guarded([&] { DBGridMouseWheel(grid, delta); });
            return true;
        }
    } else if (event->type() == QEvent::Resize && watched == Panel8) {
        // Here and for TSR the event is not consumed, so the widget still gets its resize after
        // the form has arranged its contents.
        Panel8Resize();
    } else if (event->type() == QEvent::Resize && watched == TSR) {
        PCResize();
    } else if (event->type() == QEvent::MouseButtonDblClick && watched == PFilter) {
        guarded([this] { PFilterDblClick(); });
        return true;
    }
    return TFormML::eventFilter(watched, event);
}

} // namespace velmora
