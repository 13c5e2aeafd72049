#include "forms/stdado/TFStdAdo.h"

#include "core/data/TDDSet.h"
#include "core/datamodule/DataModuleGlobals.h"
#include "core/datamodule/TFSDM.h"
#include "core/feedback/ErrorHandler.h"
#include "forms/stddev/DataSourceLink.h"
#include "platform/grid/ui/GridView.h"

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

namespace velmora {

TFStdAdo::TFStdAdo(QWidget* parent, bool runFormCreate)
    : TFormML(parent)
    , tDBG(std::make_unique<TDDSet>(FSDM ? &FSDM->DB : nullptr))
{
    setObjectName(QStringLiteral("FStdAdo"));
    tDBG->setName(QStringLiteral("tDBG"));
    tDBG->setPaged(true);
    build(this);
    m_keys = std::make_unique<StdAdoKeyTable>(StdAdoKeyTable::Form{
        *this, *this, *tDBG, *this, TarihFilitrelemeAlani, [this] { Filitrele(); }, [this] { close(); },
        [this] { SelectRecClick(); }, [this] { RecordNoShow(); }, [this] { focusNextChild(); }});
    wireComponents();
    wireRecordActions();
    wirePrinting();
    connect(PC, &QTabWidget::currentChanged, this, [this] { PCChange(); });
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

void TFStdAdo::wireComponents()
{
    connect(PupM->findChild<QAction*>(QStringLiteral("AlanlarListedenSe1")), &QAction::triggered, this,
            [this] { guarded([this] { AlanlarListedenSe1Click(); }); });
    connect(PupM->findChild<QAction*>(QStringLiteral("ListeAlanlarnKaydet1")), &QAction::triggered, this,
            [this] { guarded([this] { ListeAlanlarnKaydet1Click(); }); });
    connect(PupM->findChild<QAction*>(QStringLiteral("ListeAlanlar1")), &QAction::triggered, this,
            [this] { guarded([this] { ListeAlanlar1Click(); }); });
    connect(PupM->findChild<QAction*>(QStringLiteral("LanguageDesign1")), &QAction::triggered, this,
            [this] { guarded([this] { LanguageDesign1Click(); }); });
    connect(PupM->findChild<QAction*>(QStringLiteral("HepsiniSe1")), &QAction::triggered, this,
            [this] { guarded([this] { HepsiniSe1Click(); }); });
    dsDBG = new DataSourceLink(this);
    dsDBG->setObjectName(QStringLiteral("dsDBG"));
    dsDBG->setDataSet(tDBG.get());
    connect(dsDBG, &DataSourceLink::countArrived, this, [this] { RecordNoShow(); });
    DBG->setDataSet(tDBG.get());
    QHeaderView* titles = DBG->table()->horizontalHeader();
    connect(titles, &QHeaderView::sectionResized, this, [this] { placeFilterBoxes(); });
    connect(titles, &QHeaderView::sectionMoved, this, [this] { placeFilterBoxes(); });
    connect(titles, &QHeaderView::sectionClicked, this,
            [this](int column) { guarded([this, column] { DBGTitleClick(column); }); });
    connect(DBG->table()->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { placeFilterBoxes(); });
    connect(DBG->table()->selectionModel(), &QItemSelectionModel::currentColumnChanged, this,
            [this](const QModelIndex& current) { guarded([this, current] { DBGColEnter(current.column()); }); });
    connect(EAra, &QLineEdit::textChanged, this, [this] { guarded([this] { EAraChange(); }); });
    connect(BBul, &QPushButton::clicked, this, [this] { guarded([this] { BBulClick(); }); });
    connect(cbTarihFiltreVar, &QCheckBox::clicked, this, [this] { guarded([this] { cbTarihFiltreVarClick(); }); });
    connect(SBEkFilitre, &QToolButton::clicked, this, [this] { guarded([this] { SBEkFilitreClick(); }); });
    PFilter->installEventFilter(this);

    connect(btnFilitrele, &QPushButton::clicked, this, [this] { guarded([this] { Filitrele(); }); });
    connect(SBSil, &QToolButton::clicked, this, [this] { guarded([this] { SBSilClick(); }); });
    connect(TabG, &QTabBar::currentChanged, this, [this](int index) { guarded([this, index] { TabGChange(index); }); });
    connect(BtnPost, &QPushButton::clicked, this, [this] { close(); });
    // The form sees the grids' mouse wheel, the record page's and detail bar's resizing and
    // the filter panel's double click.
    for (GridView* view : {DBG, RDBD, DBD})
        view->table()->viewport()->installEventFilter(this);
    TSR->installEventFilter(this);
    Panel8->installEventFilter(this);
}

QDateEdit* TFStdAdo::datePicker() const
{
    return StdAdoComponents::datePicker(TarihFilitrelemeAlani);
}

DataSet* TFStdAdo::recordData() const
{
    return RDBD ? RDBD->dataSet() : nullptr;
}

DataSet* TFStdAdo::detailData() const
{
    return DBD ? DBD->dataSet() : nullptr;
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
