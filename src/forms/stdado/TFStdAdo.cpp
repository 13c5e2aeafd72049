#include "forms/stdado/TFStdAdo.h"

#include "core/data/TDDSet.h"
#include "core/datamodule/DataModuleGlobals.h"
#include "core/datamodule/TFSDM.h"
#include "core/feedback/ErrorHandler.h"
#include "forms/stddev/DataSourceLink.h"
#include "platform/grid/ui/GridView.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QWheelEvent>
#include <QToolButton>
#include <QLabel>
#include <QMenu>

namespace velmora {

TFStdAdo::TFStdAdo(QWidget* parent, bool runFormCreate)
    : TFormML(parent)
    , tDBG(std::make_unique<TDDSet>(FSDM ? &FSDM->DB : nullptr))
{
    setObjectName(QStringLiteral("FStdAdo"));
    tDBG->setName(QStringLiteral("tDBG"));
    tDBG->setPaged(true);
    build(this);
    m_columns = std::make_unique<StdAdoColumns>(StdAdoColumns::Form{
        *this, *this, *tDBG, *this,
        {TarihFiltresiAktif, TarihFilitrelemeAlani, TarihFiltreAlanSaatIceriyor, ZorunluAlanlar, CTSR, CTSD,
         FilitrelemeAlani, FieldEditButton, FieldDown, tAcikRD, PMargin},
        [this] { return ownCaption(); }, [this](QWidget* control) { installKeyPreview(control); },
        [this] { dtpEFiltreCloseUp(); }});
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
        [this] { return m_records->save(); }});
    m_search = std::make_unique<StdAdoSearchBox>(StdAdoSearchBox::Form{*this, *tDBG, *this, *m_filter, AllFilter});
    m_keys = std::make_unique<StdAdoKeyTable>(StdAdoKeyTable::Form{
        *this, *this, *tDBG, *this, TarihFilitrelemeAlani, [this] { Filitrele(); }, [this] { close(); },
        [this] { SelectRecClick(); }, [this] { RecordNoShow(); }, [this] { focusNextChild(); }});
    wire();
    setWindowTitle(QStringLiteral("Formun Adı"));
    installKeyPreview(this);
    if (runFormCreate)
        FormCreate();
}

TFStdAdo::~TFStdAdo()
{
    // The children outlive this body: none may reach the form or the list dataset again.
    for (QWidget* child : findChildren<QWidget*>())
        child->removeEventFilter(this);
    for (GridView* view : {DBG, RDBD, DBD})
        if (view)
            view->setDataSet(nullptr);
    delete dsDBG;
}

void TFStdAdo::wire()
{
    using Handler = void (TFStdAdo::*)();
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
        {BitBtn1, &TFStdAdo::BitBtn1Click},     {Report, &TFStdAdo::ReportClick},
        {KYaz, &TFStdAdo::KYazClick},           {BitBtn7, &TFStdAdo::BitBtn7Click},
        {BitBtn8, &TFStdAdo::BitBtn8Click},     {BBul, &TFStdAdo::BBulClick},
        {cbTarihFiltreVar, &TFStdAdo::cbTarihFiltreVarClick}, {SBEkFilitre, &TFStdAdo::SBEkFilitreClick},
        {btnFilitrele, &TFStdAdo::Filitrele},   {SBSil, &TFStdAdo::SBSilClick},
    };
    for (const auto& [button, handler] : buttons)
        connect(button, &QAbstractButton::clicked, this, run(handler));
    connect(BtnPost, &QPushButton::clicked, this, [this] { close(); });
    connect(DBG->table(), &QAbstractItemView::doubleClicked, this, run(&TFStdAdo::EditRecClick));
    connect(DBD->table(), &QAbstractItemView::doubleClicked, this, run(&TFStdAdo::BitBtn3Click));
    connect(EAra, &QLineEdit::textChanged, this, run(&TFStdAdo::EAraChange));
    connect(TabG, &QTabBar::currentChanged, this, [this](int index) { guarded([this, index] { TabGChange(index); }); });
    connect(PC, &QTabWidget::currentChanged, this, [this] { PCChange(); });

    dsDBG = new DataSourceLink(this);
    dsDBG->setObjectName(QStringLiteral("dsDBG"));
    dsDBG->setDataSet(tDBG.get());
    connect(dsDBG, &DataSourceLink::countArrived, this, [this] { RecordNoShow(); });
    DBG->setDataSet(tDBG.get());
    QHeaderView* titles = DBG->table()->horizontalHeader();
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

QDateEdit* TFStdAdo::datePicker() const
{
    return StdAdoComponents::datePicker(TarihFilitrelemeAlani);
}

QString TFStdAdo::eFilter() const
{
    return tDBG->eFilter;
}

void TFStdAdo::setEFilter(const QString& filter)
{
    tDBG->eFilter = filter;
}

void TFStdAdo::closeData()
{
    tDBG->close();
}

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

void TFStdAdo::editRow()
{
    if (DBG->table()->editTriggers() != QAbstractItemView::NoEditTriggers)
        tDBG->edit();
}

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
        if (grid && (grid == DBG || grid == RDBD || grid == DBD)) {
            const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
            guarded([&] { DBGridMouseWheel(grid, delta); });
            return true;
        }
    } else if (event->type() == QEvent::Resize && watched == Panel8) {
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
