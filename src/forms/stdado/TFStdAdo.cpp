#include "forms/stdado/TFStdAdo.h"

#include "forms/stdado/DesignColumnModel.h"

#include "core/data/TDDSet.h"
#include "core/datamodule/DataModuleGlobals.h"
#include "core/datamodule/TFSDM.h"
#include "forms/stddev/DataSourceLink.h"
#include "core/ui/ErrorHandler.h"
#include "platform/dataset/DataSetModel.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace velmora {

namespace {

template <typename W>
W* named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QPushButton* button(QWidget* parent, QLayout* layout, const char* name, const QString& text)
{
    auto* b = named(new QPushButton(text, parent), name);
    layout->addWidget(b);
    return b;
}

QTableView* grid(QWidget* parent, const char* name)
{
    auto* view = named(new QTableView(parent), name);
    view->setAlternatingRowColors(true); // striped rows
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->horizontalHeader()->setSectionsMovable(true);
    view->horizontalHeader()->setMinimumSectionSize(1);
    return view;
}

} // namespace

TFStdAdo::TFStdAdo(QWidget* parent, bool runFormCreate)
    : TFormML(parent)
    , tDBG(std::make_unique<TDDSet>(FSDM ? &FSDM->DB : nullptr))
{
    setObjectName(QStringLiteral("FStdAdo"));
    auto* layout = new QVBoxLayout(this);
    Panel1 = named(new QGroupBox(QStringLiteral("Formun Adı"), this), "Panel1");
    auto* header = new QHBoxLayout(Panel1);
    RapImg = named(new QLabel(Panel1), "RapImg");
    LogImage = named(new QLabel(Panel1), "LogImage");
    GuvenlikImage = named(new QLabel(Panel1), "GuvenlikImage");
    LOGO = named(new QLabel(Panel1), "LOGO");
    for (QLabel* image : {RapImg, LogImage, GuvenlikImage})
        header->addWidget(image);
    header->addStretch();
    header->addWidget(LOGO);
    layout->addWidget(Panel1);
    buildMenu();
    layout->setMenuBar(StdMenu);

    PC = named(new QTabWidget(this), "PC");
    layout->addWidget(PC, 1);
    buildList();
    buildRecordAndDetail();
    connect(PC, &QTabWidget::currentChanged, this, [this] { PCChange(); });
    setWindowTitle(QStringLiteral("Formun Adı"));
    if (runFormCreate)
        FormCreate();
}

TFStdAdo::~TFStdAdo()
{
    // The children outlive this body: none may reach the form or the list dataset again.
    for (QWidget* child : findChildren<QWidget*>())
        child->removeEventFilter(this);
    DBG->setModel(nullptr);
    delete m_columnModel;
    delete m_model;
    delete dsDBG;
}

void TFStdAdo::buildList()
{
    TSG = named(new QWidget, "TSG");
    PC->addTab(TSG, QStringLiteral("Liste"));
    auto* page = new QVBoxLayout(TSG);
    Panel4 = named(new QWidget(TSG), "Panel4");
    auto* bar = new QHBoxLayout(Panel4);
    NewRec = button(Panel4, bar, "NewRec", QStringLiteral("&Ekle"));
    EditRec = button(Panel4, bar, "EditRec", QStringLiteral("&Yenile"));
    DeleteRec = button(Panel4, bar, "DeleteRec", QStringLiteral(" &Sil"));
    SelectRec = button(Panel4, bar, "SelectRec", QStringLiteral(" Se&ç"));
    CloneRec = button(Panel4, bar, "CloneRec", QStringLiteral("Ç&oğalt"));
    BtnDetay = button(Panel4, bar, "BtnDetay", QStringLiteral("&Detay"));
    PrintRec = button(Panel4, bar, "PrintRec", QStringLiteral("Ya&z"));
    Report = button(Panel4, bar, "Report", QStringLiteral("&Listele"));
    btnFilitrele = button(Panel4, bar, "btnFilitrele", QStringLiteral("&Filtrele"));
    BtnPost = button(Panel4, bar, "BtnPost", QStringLiteral("Kapa&t"));
    SelectRecBYKCHE = button(Panel4, bar, "SelectRecBYKCHE", QStringLiteral(" Se&Ç "));
    page->addWidget(Panel4);

    Panel2 = named(new QWidget(TSG), "Panel2");
    auto* lists = new QVBoxLayout(Panel2);
    lists->setContentsMargins(0, 0, 0, 0);
    PFilter = named(new QWidget(Panel2), "PFilter");
    PFilter->setFixedHeight(30);
    PFilitreSil = named(new QWidget(PFilter), "PFilitreSil");
    SBSil = named(new QToolButton(PFilitreSil), "SBSil");
    SBSil->setToolTip(QStringLiteral("Filitreleri Kaldırıp Tüm Kayıtları Gösterir"));
    lists->addWidget(PFilter);
    DBG = grid(Panel2, "DBG");
    DBG->installEventFilter(this);
    lists->addWidget(DBG, 1);
    TabG = named(new QTabBar(Panel2), "TabG");
    TabG->hide();
    lists->addWidget(TabG);
    GBALt = named(new QGroupBox(Panel2), "GBALt");
    auto* search = new QHBoxLayout(GBALt);
    BBul = button(GBALt, search, "BBul", QStringLiteral("&Bul"));
    EAra = named(new QLineEdit(GBALt), "EAra");
    search->addWidget(EAra);
    LCount = named(new QLabel(GBALt), "LCount");
    LCount->setToolTip(QStringLiteral("Tüm Kayıtlar İçin % Yazıp Filitreleyiniz..."));
    search->addWidget(LCount, 1);
    LBul = named(new QLabel(GBALt), "LBul");
    LBul->hide();
    cbTarihFiltreVar = named(new QCheckBox(QStringLiteral("Tari&h Filtresi Var"), GBALt), "cbTarihFiltreVar");
    cbTarihFiltreVar->setChecked(true);
    cbTarihFiltreVar->hide();
    search->addWidget(cbTarihFiltreVar);
    EkFilitre = named(new QLabel(GBALt), "EkFilitre");
    EkFilitre->setStyleSheet(QStringLiteral("color: white; background: #800000"));
    EkFilitre->hide();
    search->addWidget(EkFilitre);
    SBEkFilitre = named(new QToolButton(GBALt), "SBEkFilitre");
    SBEkFilitre->setToolTip(QStringLiteral("Ek Filitreler Girmenizi Sağlar"));
    search->addWidget(SBEkFilitre);
    lists->addWidget(GBALt);
    page->addWidget(Panel2, 1);

    dsDBG = new DataSourceLink(this);
    dsDBG->setObjectName(QStringLiteral("dsDBG"));
    dsDBG->setDataSet(tDBG.get());
    m_model = new DataSetModel(*tDBG, this);
    m_columnModel = new DesignColumnModel(this);
    m_columnModel->setSourceModel(m_model);
    DBG->setModel(m_columnModel);
    QHeaderView* titles = DBG->horizontalHeader();
    connect(titles, &QHeaderView::sectionResized, this, [this] { placeFilterBoxes(); });
    connect(titles, &QHeaderView::sectionMoved, this, [this] { placeFilterBoxes(); });
    connect(DBG->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { placeFilterBoxes(); });

    connect(btnFilitrele, &QPushButton::clicked, this, [this] { guarded([this] { Filitrele(); }); });
    connect(SBSil, &QToolButton::clicked, this, [this] { guarded([this] { SBSilClick(); }); });
    connect(TabG, &QTabBar::currentChanged, this, [this](int index) { guarded([this, index] { TabGChange(index); }); });
    connect(BtnPost, &QPushButton::clicked, this, [this] { close(); });
}

void TFStdAdo::buildRecordAndDetail()
{
    TSR = named(new QWidget, "TSR");
    PC->addTab(TSR, QStringLiteral("Kayit"));
    auto* record = new QVBoxLayout(TSR);
    Panel3 = named(new QWidget(TSR), "Panel3");
    RDBD = grid(Panel3, "RDBD");
    RDBD->hide();
    PAltToplam = named(new QWidget(Panel3), "PAltToplam");
    PAltToplam->hide();
    SCB = named(new QScrollArea(Panel3), "SCB");
    SCB->hide();
    record->addWidget(Panel3, 1);
    Panel5 = named(new QWidget(TSR), "Panel5");
    auto* recordBar = new QHBoxLayout(Panel5);
    BitBtn10 = button(Panel5, recordBar, "BitBtn10", QStringLiteral("Kaydet ve &Yeni"));
    KYaz = button(Panel5, recordBar, "KYaz", QStringLiteral("Kaydet ve Ya&zdır"));
    BitBtn22 = button(Panel5, recordBar, "BitBtn22", QStringLiteral("Satır &Sil  "));
    BtnKaydet = button(Panel5, recordBar, "BtnKaydet", QStringLiteral("&Kaydet"));
    BtnVazgec = button(Panel5, recordBar, "BtnVazgec", QStringLiteral("&Vazgeç"));
    record->addWidget(Panel5);

    TSD = named(new QWidget, "TSD");
    PC->addTab(TSD, QStringLiteral("Detay"));
    auto* detail = new QVBoxLayout(TSD);
    Panel8 = named(new QWidget(TSD), "Panel8");
    auto* detailBar = new QHBoxLayout(Panel8);
    BtnAdd = button(Panel8, detailBar, "BtnAdd", QStringLiteral("&Ekle"));
    BitBtn3 = button(Panel8, detailBar, "BitBtn3", QStringLiteral("&Yenile"));
    BitBtn4 = button(Panel8, detailBar, "BitBtn4", QStringLiteral(" &Sil  "));
    BitBtn5 = button(Panel8, detailBar, "BitBtn5", QStringLiteral(" Se&ç "));
    BitBtn6 = button(Panel8, detailBar, "BitBtn6", QStringLiteral("Ç&oğalt"));
    BitBtn7 = button(Panel8, detailBar, "BitBtn7", QStringLiteral("Ya&zdır"));
    BitBtn9 = button(Panel8, detailBar, "BitBtn9", QStringLiteral("&Yenile"));
    BitBtn8 = button(Panel8, detailBar, "BitBtn8", QStringLiteral("&Excel"));
    BitBtn1 = button(Panel8, detailBar, "BitBtn1", QStringLiteral("&Kapat"));
    detail->addWidget(Panel8);
    DBD = grid(TSD, "DBD");
    detail->addWidget(DBD, 1);
    GB1 = named(new QGroupBox(TSD), "GB1");
    auto* detailSearch = new QHBoxLayout(GB1);
    LCountD = named(new QLabel(GB1), "LCountD");
    EAraD = named(new QLineEdit(GB1), "EAraD");
    SpeedButton2 = named(new QToolButton(GB1), "SpeedButton2");
    SpeedButton2->setText(QStringLiteral("&Bul"));
    DBakiye = named(new QLabel(GB1), "DBakiye");
    for (QWidget* w : std::initializer_list<QWidget*>{LCountD, EAraD, SpeedButton2, DBakiye})
        detailSearch->addWidget(w);
    detail->addWidget(GB1);
}

void TFStdAdo::buildMenu()
{
    StdMenu = named(new QMenuBar(this), "StdMenu");
    PupM = named(new QMenu(this), "PupM");
    const struct {
        const char* name;
        const char* caption;
    } entries[] = {
        {"KaytTarihesiLog1", "Kayıt Tarihçesi (Log)"}, {nullptr, nullptr},
        {"RaporFormat1", "Liste Çıktısı Dizaynını Göster"},
        {"ListektsnOtomaikDizaynEt1", "Liste Çıktısını Otomaik Dizayn Et"},
        {"YazdrFormat1", "Kayıt Yaz Formu Dizaynı"}, {nullptr, nullptr},
        {"DetayRaporFormu1", "Detay Listesi Rapor Dizaynı"},
        {"DetayYazdrFormu1", "Detay Listesi Kayıt Yaz Formu "}, {nullptr, nullptr},
        {"AlanlarListedenSe1", "Formda Gözükecek Alanları Seç"},
        {"ListeAlanlar1", "Form Tasarım Dosyasını Aç"},
        {"ListeAlanlarnKaydet1", "Form Tasarımını Kaydet"}, {"LanguageDesign1", "Language Design"},
        {nullptr, nullptr}, {"HepsiniSe1", "Tüm Kayıtları Seçili Yap"},
        {"AktifParametreler1", "Aktif Parametreler"}, {"elefonRehberi1", "Telefon Rehberi"},
        {"HesapMakinesi1", "Hesap Makinesi"}, {nullptr, nullptr}, {"YetkiTanmlar1", "Yetki Tanımları"},
        {"RaporTasarm1", "Rapor Tasarımı"},
    };
    for (const auto& entry : entries) {
        if (!entry.name) {
            PupM->addSeparator();
            continue;
        }
        QAction* action = PupM->addAction(QString::fromUtf8(entry.caption));
        action->setObjectName(QString::fromLatin1(entry.name));
    }
    connect(PupM->findChild<QAction*>(QStringLiteral("AlanlarListedenSe1")), &QAction::triggered, this,
            [this] { guarded([this] { AlanlarListedenSe1Click(); }); });
    connect(PupM->findChild<QAction*>(QStringLiteral("ListeAlanlarnKaydet1")), &QAction::triggered, this,
            [this] { guarded([this] { ListeAlanlarnKaydet1Click(); }); });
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
    if (DBG->editTriggers() != QAbstractItemView::NoEditTriggers)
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
