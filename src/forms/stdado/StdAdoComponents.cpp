/*
 * Builds the widgets of the older list form and finds some of them again: a header panel, a popup
 * menu and a tab widget with a list, a record and a detail page. build() runs the steps in a fixed
 * order, because styleGrid() hands each grid the popup menu that buildMenu() has made. Widgets
 * carry object names, and the filter boxes and date picker that are added to PFilter later are
 * found by theirs. Each grid goes through the same two helpers, one for its font and error
 * messages, the other for its row colours and context menu.
 */
#include "forms/stdado/StdAdoComponents.h"

#include "core/feedback/Messages.h"
#include "core/ui/NamedObject.h"
#include "core/ui/StripedRowDelegate.h"
#include "forms/stdado/DesignColumnLook.h"
#include "platform/grid/ui/GridView.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace velmora {

namespace {

// The parent owns the button and the layout places it, so buttons appear in a bar in the order of
// the calls.
QPushButton* button(QWidget* parent, QLayout* layout, const char* name, const QString& text)
{
    auto* b = named(new QPushButton(text, parent), name);
    layout->addWidget(b);
    return b;
}

// Settings shared by the three grids; styleGrid() adds the painting once the grid is stored in its
// member.
GridView* grid(QWidget* parent, const char* name)
{
    auto* view = named(new GridView(parent), name);
    view->sortOnClick = false; // the form sorts by its own title click
    view->ownerSorts = true;
    // Lets a column be as narrow as one pixel, so that the header does not widen small widths from
    // the design file.
    view->table()->horizontalHeader()->setMinimumSectionSize(1);
    view->table()->setFont(StdAdoComponents::gridFont());
    // The grid's errors (a refused edit or post, a page that cannot be read) are shown once,
    // after the event that caused them.
    QObject::connect(view, &GridView::errorShown, view, [](const QString& message) { ShowMsg(message); },
                     Qt::QueuedConnection);
    return view;
}

} // namespace

// Null both when there is no grid and when the grid has no dataset, so callers need a single test.
DataSet* StdAdoComponents::recordData() const
{
    return RDBD ? RDBD->dataSet() : nullptr;
}

DataSet* StdAdoComponents::detailData() const
{
    return DBD ? DBD->dataSet() : nullptr;
}

// Null when the column has no box. Case is ignored, so a field name can be given in upper case or
// as the column spells it. Only direct children count, which keeps out the line edit inside the
// date picker.
QLineEdit* StdAdoComponents::filterBox(const QString& fieldName) const
{
    for (QLineEdit* box : PFilter->findChildren<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly))
        if (box->objectName().compare(fieldName, Qt::CaseInsensitive) == 0)
            return box;
    return nullptr;
}

// Unlike filterBox() this compares case exactly, and the picker's name is made from the upper-case
// field name: "TARIH" finds "dtpTARIH", "Tarih" finds nothing. An empty field gives null without a
// search.
QDateEdit* StdAdoComponents::datePicker(const QString& field) const
{
    return field.isEmpty() ? nullptr
                           : PFilter->findChild<QDateEdit*>(QStringLiteral("dtp") + field, Qt::FindDirectChildrenOnly);
}

void StdAdoComponents::build(QWidget* form)
{
    // Stored first: the menus take it as their parent, and styleGrid() ties its context menu
    // connection to it.
    m_form = form;
    auto* layout = new QVBoxLayout(form);
    Panel1 = named(new QGroupBox(QStringLiteral("Formun Adı"), form), "Panel1");
    auto* header = new QHBoxLayout(Panel1);
    RapImg = named(new QLabel(Panel1), "RapImg");
    LogImage = named(new QLabel(Panel1), "LogImage");
    GuvenlikImage = named(new QLabel(Panel1), "GuvenlikImage");
    LOGO = named(new QLabel(Panel1), "LOGO");
    for (QLabel* image : {RapImg, LogImage, GuvenlikImage})
        header->addWidget(image);
    // The stretch takes the free width, which keeps the three images at the left and LOGO at the
    // right edge.
    header->addStretch();
    header->addWidget(LOGO);
    layout->addWidget(Panel1);
    // Must come before buildList() and buildRecordAndDetail(), as each grid's context menu
    // connection copies the PupM pointer when it is made.
    buildMenu();
    layout->setMenuBar(StdMenu);

    PC = named(new QTabWidget(form), "PC");
    // The stretch of 1 gives the pages all the height the header panel does not need.
    layout->addWidget(PC, 1);
    buildList();
    buildRecordAndDetail();
}

// Fills the popup menu only; StdMenu is made here without entries.
void StdAdoComponents::buildMenu()
{
    StdMenu = named(new QMenuBar(m_form), "StdMenu");
    PupM = named(new QMenu(m_form), "PupM");
    // The entries appear in this order, and a null name stands for a separator. The name becomes
    // the action's object name, so a caption can be reworded without changing how the action is
    // identified.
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
        // The captions hold Turkish letters and are read as UTF-8; the names are plain ASCII, for
        // which Latin-1 is enough.
        QAction* action = PupM->addAction(QString::fromUtf8(entry.caption));
        action->setObjectName(QString::fromLatin1(entry.name));
    }
}

void StdAdoComponents::buildList()
{
    // Made without a parent because addTab() gives the page to PC. The pages are added in the
    // order list, record, detail, so their indexes are 0, 1 and 2 and the list is in front at
    // first.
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
    // Without margins, the filter panel and the grid below it begin at the same left edge, which
    // StdAdoColumns::placeFilterBoxes() relies on when it sets a box by the grid's own
    // coordinates.
    lists->setContentsMargins(0, 0, 0, 0);
    PFilter = named(new QWidget(Panel2), "PFilter");
    // Room for the filter boxes, which are set at 5 from the top and 22 high and so end at 27.
    // PFilter has no layout, so its height has to be given.
    PFilter->setFixedHeight(30);
    // A child of the filter panel like the boxes, but a plain widget, so it stays when
    // applyColumns() deletes the old boxes.
    PFilitreSil = named(new QWidget(PFilter), "PFilitreSil");
    SBSil = named(new QToolButton(PFilitreSil), "SBSil");
    SBSil->setToolTip(QStringLiteral("Filitreleri Kaldırıp Tüm Kayıtları Gösterir"));
    lists->addWidget(PFilter);
    DBG = grid(Panel2, "DBG");
    styleGrid(DBG);
    lists->addWidget(DBG, 1);
    TabG = named(new QTabBar(Panel2), "TabG");
    // Stays hidden until StdAdoColumns::readTabs() has titles to show.
    TabG->hide();
    lists->addWidget(TabG);
    GBALt = named(new QGroupBox(Panel2), "GBALt");
    auto* search = new QHBoxLayout(GBALt);
    BBul = button(GBALt, search, "BBul", QStringLiteral("&Bul"));
    // Its parent is GBALt and not PFilter, so filterBox() cannot take the search box for a
    // column's box.
    EAra = named(new QLineEdit(GBALt), "EAra");
    search->addWidget(EAra);
    LCount = named(new QLabel(GBALt), "LCount");
    LCount->setToolTip(QStringLiteral("Tüm Kayıtlar İçin % Yazıp Filitreleyiniz..."));
    search->addWidget(LCount, 1);
    LBul = named(new QLabel(GBALt), "LBul");
    LBul->hide();
    cbTarihFiltreVar = named(new QCheckBox(QStringLiteral("Tari&h Filtresi Var"), GBALt), "cbTarihFiltreVar");
    // Checked from the start although hidden: a new date picker takes its visibility from this
    // box, and readDesign() shows the box only when the design has the date filter active.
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
}

void StdAdoComponents::buildRecordAndDetail()
{
    TSR = named(new QWidget, "TSR");
    PC->addTab(TSR, QStringLiteral("Kayit"));
    // Panel3 is centred on the page (PCResize); the bar stays at the bottom.
    auto* record = new QVBoxLayout(TSR);
    // Not added to the page's layout, so it needs a size of its own and keeps it until it is moved
    // or resized by hand.
    Panel3 = named(new QWidget(TSR), "Panel3");
    Panel3->resize(600, 360);
    auto* recordPanel = new QVBoxLayout(Panel3);
    RDBD = grid(Panel3, "RDBD");
    recordPanel->addWidget(RDBD);
    // The record grid, the totals panel and the scroll area all start hidden; a form that uses one
    // has to show it.
    RDBD->hide();
    styleGrid(RDBD);
    PAltToplam = named(new QWidget(Panel3), "PAltToplam");
    PAltToplam->hide();
    SCB = named(new QScrollArea(Panel3), "SCB");
    SCB->hide();
    record->addStretch(1);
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
    // The detail bar's buttons share its width (Panel8Resize).
    Panel8 = named(new QWidget(TSD), "Panel8");
    // The buttons are placed by hand, so the panel has no layout to ask for height; without this
    // minimum the page's layout could squeeze the bar away.
    Panel8->setMinimumHeight(36);
    // Sets only the height at which a button stands; its place from left to right is left to the
    // resize.
    const auto barButton = [this](const char* name, const QString& text) {
        auto* b = named(new QPushButton(text, Panel8), name);
        b->move(b->x(), 4);
        return b;
    };
    BtnAdd = barButton("BtnAdd", QStringLiteral("&Ekle"));
    BitBtn3 = barButton("BitBtn3", QStringLiteral("&Yenile"));
    BitBtn4 = barButton("BitBtn4", QStringLiteral(" &Sil  "));
    BitBtn5 = barButton("BitBtn5", QStringLiteral(" Se&ç "));
    BitBtn6 = barButton("BitBtn6", QStringLiteral("Ç&oğalt"));
    BitBtn7 = barButton("BitBtn7", QStringLiteral("Ya&zdır"));
    BitBtn9 = barButton("BitBtn9", QStringLiteral("&Yenile"));
    BitBtn8 = barButton("BitBtn8", QStringLiteral("&Excel"));
    BitBtn1 = barButton("BitBtn1", QStringLiteral("&Kapat"));
    detail->addWidget(Panel8);
    DBD = grid(TSD, "DBD");
    // Editable by double click or edit key until readDesign() finds a dataset for the detail and
    // sets the triggers by the file's read-only setting.
    DBD->table()->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    styleGrid(DBD);
    detail->addWidget(DBD, 1);
    GB1 = named(new QGroupBox(TSD), "GB1");
    auto* detailSearch = new QHBoxLayout(GB1);
    LCountD = named(new QLabel(GB1), "LCountD");
    EAraD = named(new QLineEdit(GB1), "EAraD");
    SpeedButton2 = named(new QToolButton(GB1), "SpeedButton2");
    SpeedButton2->setText(QStringLiteral("&Bul"));
    DBakiye = named(new QLabel(GB1), "DBakiye");
    // The element type is spelled out because the widgets are of different classes, from which a
    // common one cannot be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{LCountD, EAraD, SpeedButton2, DBakiye})
        detailSearch->addWidget(w);
    detail->addWidget(GB1);
}

// Needs PupM, and RDBD must already be assigned when the record grid is passed, since comparing
// with it chooses the painting. The painter returns true where it has drawn the whole cell and
// false where the text is still to be drawn.
void StdAdoComponents::styleGrid(GridView* view)
{
    // Rows striped by record number; a column of its own colour keeps it.
    const bool recordGrid = view == RDBD;
    // Owned by the view, so the pointer kept in the painter stays valid as long as the view does.
    auto* plain = new QStyledItemDelegate(view);
    view->cellPainter = [view, recordGrid, plain](QPainter* painter, const QStyleOptionViewItem& option,
                                                  const QModelIndex& index) {
        // The colour named below is written blue, green, red, while QColor takes red first: F0,
        // EB, FE becomes FE, EB, F0. Rows 0, 2, 4 get the window colour and rows 1, 3, 5 this one.
        if (recordGrid) {
            // Window colour and $F0EBFE by record number, window text; the selected row is
            // painted as the others.
            painter->fillRect(option.rect, index.row() % 2 == 0 ? option.palette.color(QPalette::Base)
                                                                : QColor(0xFE, 0xEB, 0xF0));
            // The option is const, so a copy loses the selected state; the plain delegate then
            // draws the text over the stripe and no selection colour covers it.
            QStyleOptionViewItem unselected(option);
            unselected.state &= ~QStyle::State_Selected;
            unselected.palette.setColor(QPalette::Text, option.palette.color(QPalette::WindowText));
            plain->paint(painter, unselected, index);
            return true;
        }
        // No stripe under a selected row, which leaves the selection's own colour to show.
        if (option.state & QStyle::State_Selected)
            return false;
        const int column = index.column();
        // The range is tested before the column is read, so an index beyond the grid's columns
        // simply gets the stripe.
        if (column >= 0 && column < static_cast<int>(view->columns().size())
            && view->columns()[size_t(column)].color.isValid())
            return false;
        // Model rows count from 0 and record numbers from 1, so the first row is passed as 1.
        painter->fillRect(option.rect, StripedRowDelegate::rowColor(index.row() + 1, option.palette));
        return false;
    };
    // The request signal is sent only under this policy. Its point is in the coordinates of the
    // table's viewport, so the viewport and not the table turns it into a screen position.
    view->table()->setContextMenuPolicy(Qt::CustomContextMenu);
    QMenu* menu = PupM;
    QObject::connect(view->table(), &QWidget::customContextMenuRequested, m_form,
                     [menu, view](const QPoint& at) { menu->popup(view->table()->viewport()->mapToGlobal(at)); });
}

// Sized in pixels rather than points, so the text keeps its height in rows and boxes of fixed
// pixel size whatever the screen's resolution.
QFont StdAdoComponents::gridFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    return font;
}

// Draws into an image in memory, so no form has to exist yet, but the application object must, as
// Qt needs it for fonts.
void StdAdoComponents::preloadListFonts()
{
    // Fonts are found and opened at their first measure or draw; a few glyphs of each, drawn
    // once, leave every font the lists use loaded for the process.
    QImage scratch(64, 24, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&scratch);
    for (const QFont& font : {gridFont(), DesignColumnLook::titleFont(DesignColumnLook::Grid::List),
                              DesignColumnLook::titleFont(DesignColumnLook::Grid::Record)}) {
        // Both uses are covered: drawText() loads the font for drawing, and maxWidth() is called
        // only for the measuring it causes, its result being dropped.
        painter.setFont(font);
        painter.drawText(0, 16, QStringLiteral("Süre 0123456789"));
        (void)QFontMetrics(font).maxWidth();
    }
}

} // namespace velmora
