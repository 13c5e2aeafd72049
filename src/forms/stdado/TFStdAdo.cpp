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
    return TarihFilitrelemeAlani.isEmpty()
               ? nullptr
               : PFilter->findChild<QDateEdit*>(QStringLiteral("dtp") + TarihFilitrelemeAlani,
                                                Qt::FindDirectChildrenOnly);
}

DataSet* TFStdAdo::recordData() const
{
    return RDBD ? RDBD->dataSet() : nullptr;
}

DataSet* TFStdAdo::detailData() const
{
    return DBD ? DBD->dataSet() : nullptr;
}

QLineEdit* TFStdAdo::filterBox(const QString& fieldName) const
{
    for (QLineEdit* box : PFilter->findChildren<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly))
        if (box->objectName().compare(fieldName, Qt::CaseInsensitive) == 0)
            return box;
    return nullptr;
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

} // namespace velmora
