/*
 * Builds the widgets and actions of the report window and publishes them through members for other
 * code to drive. The constructor makes the ribbon, then the stacked pages, then the status bar,
 * and lays them out from top to bottom. Actions go through make(), which registers them by object
 * name; one action may sit in several places, so its enabled state and checks are shared by its
 * buttons. No action is connected to a slot here. The window is the parent of the actions and the
 * top-level widgets, so they live no longer than it does.
 */
#include "reporttool/ui/PreviewControls.h"

#include "platform/report/ui/ReportPreview.h"
#include "reporttool/ui/Ribbon.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace velmora {

PreviewControls::PreviewControls(QWidget& window)
{
    // The ribbon must come before the status bar, whose stop button looks up the AStop action that
    // buildRibbon creates.
    buildRibbon(window);
    buildPages(window);
    buildStatusBar(window);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ribbon);
    // The stretch of 1 gives the pages all the spare height; ribbon and status bar keep their own.
    layout->addWidget(pc, 1);
    layout->addWidget(statusBar);
}

QAction* PreviewControls::make(QWidget& window, const char* name, const QString& caption)
{
    auto* a = new QAction(caption, &window);
    a->setObjectName(QString::fromLatin1(name));
    // The object name is the lookup key, so it has to be unique: inserting a second action under
    // the same name would replace the first in the map.
    actions.insert(a->objectName(), a);
    return a;
}

void PreviewControls::buildRibbon(QWidget& window)
{
    ribbon = new Ribbon(&window);
    ribbon->setApplicationAction(make(window, "ADesign", QStringLiteral("Tasarla")));
    const int grid = ribbon->addTab(QStringLiteral("rTabListe"), QStringLiteral("Grid"));
    // The index is not kept because no group is added to this tab.
    ribbon->addTab(QStringLiteral("rTabCapraz"), QStringLiteral("Çapraz"));
    const int fr = ribbon->addTab(QStringLiteral("rTabRapor"), QStringLiteral("Fast-Report"));
    const int excel = ribbon->addTab(QStringLiteral("rTabExcel"), QStringLiteral("Velmora Excel"));

    // These actions are created once and reused across the tabs below: print, for example, appears
    // in the grid, Fast-Report and Excel groups, and disabling it greys out all three buttons.
    QAction* refresh = make(window, "ARefresh", QStringLiteral("Filtrele"));
    QAction* preview = make(window, "APreview", QStringLiteral("Önizle"));
    QAction* print = make(window, "APrint", QStringLiteral("Yazdır"));
    QAction* excelOut = make(window, "AExcel", QStringLiteral("Excel'e Gönder"));
    QAction* html = make(window, "AHtml", QStringLiteral("Web Sayfası"));
    QAction* pdf = make(window, "APdf", QStringLiteral("PDF"));
    QAction* page = make(window, "APageSetup", QStringLiteral("Sayfa Ayarları"));
    QAction* saveView = make(window, "ASaveView", QStringLiteral("Görünümü Kaydet"));
    QAction* close = make(window, "AClose", QStringLiteral("Kapat"));
    QList<QAction*> views{saveView};
    // Creates AView1 to AView5, each with its number as data so that a handler can tell which view
    // was chosen. They start invisible, which also hides their buttons, until other code shows
    // them. viewButtons holds just these five, while views also has the save action in front for
    // the ribbon group.
    for (int n = 1; n <= 5; ++n) {
        QAction* view = make(window, QStringLiteral("AView%1").arg(n).toLatin1().constData(),
                             QStringLiteral("Görünüm %1").arg(n));
        view->setData(n);
        view->setVisible(false);
        viewButtons.append(view);
        views.append(view);
    }
    ribbon->addGroup(grid, QStringLiteral("grpRapor"), QStringLiteral(" Rapor "), {refresh});
    ribbon->addGroup(grid, QStringLiteral("grpEylem"), QStringLiteral(" Eylem "), {preview, print, excelOut, html, pdf});
    ribbon->addGroup(grid, QStringLiteral("grpSecenekler"), QStringLiteral("Seçenekler"), {page});
    ribbon->addGroup(grid, QStringLiteral("grpGorunumler"), QStringLiteral("Görünümler"), views);
    ribbon->addGroup(grid, QStringLiteral("grpKapat"), QStringLiteral("Kapat"), {close});
    // Takes viewButtons and not views, which keeps the save action out of the check group.
    ribbon->checkGroup(viewButtons, false);

    QAction* custom = make(window, "ACustom", QStringLiteral("Özel Tasarım"));
    QAction* laser = make(window, "ALaser", QStringLiteral("Dinamik (Lazer)"));
    QAction* dot = make(window, "ADotMatrix", QStringLiteral("Dinamik (Nokta Vuruşlu)"));
    QAction* stop = make(window, "AStop", QStringLiteral("Durdur"));
    // Starts disabled. The status bar's stop button uses the same action, so enabling it once
    // serves both places.
    stop->setEnabled(false);
    QAction* mail = make(window, "AMail", QStringLiteral("Mail Gönder"));
    ribbon->checkGroup({custom, laser, dot});
    // Of the three design modes, the laser one is the initial choice.
    laser->setChecked(true);
    ribbon->addGroup(fr, QStringLiteral("grpFrRapor"), QStringLiteral("Rapor"), {refresh, custom, laser, dot, stop});
    ribbon->addGroup(fr, QStringLiteral("grpFrEylem"), QStringLiteral("Eylem"), {print, mail, excelOut, pdf});
    QAction* first = make(window, "AFirstPage", QStringLiteral("İlk Sayfa"));
    QAction* prior = make(window, "APriorPage", QStringLiteral("Önceki Sayfa"));
    QAction* next = make(window, "ANextPage", QStringLiteral("Sonraki Sayfa"));
    QAction* last = make(window, "ALastPage", QStringLiteral("Son Sayfa"));
    QAction* zoomOut = make(window, "AZoomOut", QStringLiteral("Küçült"));
    QAction* zoomIn = make(window, "AZoomIn", QStringLiteral("Büyüt"));
    // addGroup places only actions, so the rest of the group is added piece by piece in the order
    // it should read: first, prior, page number, next, last, zoom out, zoom value, zoom in.
    QWidget* pages = ribbon->addGroup(fr, QStringLiteral("grpSayfa"), QStringLiteral("Sayfa"), {first, prior});
    pageBox = new QSpinBox;
    pageBox->setObjectName(QStringLiteral("edPage"));
    pageBox->setToolTip(QStringLiteral("Görüntülenen Sayfa"));
    // With this range the box can hold nothing but 0; it has to be widened before a page number
    // can be set.
    pageBox->setRange(0, 0);
    ribbon->addWidget(pages, pageBox);
    for (QAction* a : {next, last, zoomOut}) {
        auto* button = new QToolButton;
        button->setDefaultAction(a);
        ribbon->addWidget(pages, button);
    }
    zoomBox = new QComboBox;
    zoomBox->setObjectName(QStringLiteral("cbZoom"));
    zoomBox->setEditable(true);
    // The user may type a zoom of their own, such as 130%, and it will not be added to the list.
    zoomBox->setInsertPolicy(QComboBox::NoInsert);
    // The last two entries are words, not percentages, so code that reads the zoom text must
    // handle both forms.
    zoomBox->addItems({QStringLiteral("25%"), QStringLiteral("50%"), QStringLiteral("75%"), QStringLiteral("100%"),
                       QStringLiteral("150%"), QStringLiteral("200%"), QStringLiteral("Sayfa Genişliği"),
                       QStringLiteral("Tam Sayfa")});
    ribbon->addWidget(pages, zoomBox);
    auto* zoomInButton = new QToolButton;
    zoomInButton->setDefaultAction(zoomIn);
    ribbon->addWidget(pages, zoomInButton);
    ribbon->addGroup(fr, QStringLiteral("grpFrKapat"), QStringLiteral(" Kapat "), {close});

    QAction* reload = make(window, "AReloadExcel", QStringLiteral("Yeniden Yükle"));
    QAction* saveExcel = make(window, "ASaveExcel", QStringLiteral("Kaydet"));
    ribbon->addGroup(excel, QStringLiteral("grpExcel"), QStringLiteral("Excel"), {reload, saveExcel});
    // Preview, print and PDF are the grid tab's own actions again, so a handler has to find out
    // which page is in use to know what to output.
    ribbon->addGroup(excel, QStringLiteral("grpExcelRapor"), QStringLiteral("  Rapor  "), {preview, print, pdf});
}

// Adds four pages to the stack: grid at index 0, pivot at 1, report preview at 2 and spreadsheet
// at 3. This is also the order in which buildRibbon adds the tabs, so a change to one order should
// be checked against the other.
void PreviewControls::buildPages(QWidget& window)
{
    pc = new QStackedWidget(&window);
    pc->setObjectName(QStringLiteral("PC"));

    auto* gridPage = new QWidget(pc);
    gridPage->setObjectName(QStringLiteral("tabGrid"));
    title = new QGroupBox(gridPage);
    title->setObjectName(QStringLiteral("grpReporTitle"));
    // Shared by the title boxes of the grid and spreadsheet pages. Qt passes a widget's font on to
    // its children, so contents without a font of their own take it over as well.
    const QFont titleFont(QStringLiteral("Tahoma"), 12, QFont::Bold);
    title->setFont(titleFont);
    auto* titleLayout = new QVBoxLayout(title);
    progressBar1 = new QProgressBar(title);
    progressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    // An explicitly hidden widget stays hidden when its parent appears, so the bar needs its own
    // show() call.
    progressBar1->hide();
    titleLayout->addWidget(progressBar1);
    auto* gridLayout = new QVBoxLayout(gridPage);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->addWidget(title, 1);
    pc->addWidget(gridPage);

    // The pivot page holds a pivot grid bound to no data: no choice of the program leads
    // there, its tab stays hidden.
    auto* pivot = new QWidget(pc);
    pivot->setObjectName(QStringLiteral("tabPivot"));
    pivotGrid = new QTableView(pivot);
    pivotGrid->setObjectName(QStringLiteral("PivotGrid"));
    pivotGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* pivotLayout = new QVBoxLayout(pivot);
    pivotLayout->setContentsMargins(0, 0, 0, 0);
    pivotLayout->addWidget(pivotGrid);
    pc->addWidget(pivot);

    // The ribbon carries the preview's commands and the status bar its state: its own tool
    // and status lines stay hidden.
    frxPreview = new report::ReportPreview(pc);
    frxPreview->setObjectName(QStringLiteral("frxPreview1"));
    frxPreview->setControlsVisible(false);
    pc->addWidget(frxPreview);

    auto* sheetPage = new QWidget(pc);
    sheetPage->setObjectName(QStringLiteral("tabExcel"));
    title2 = new QGroupBox(sheetPage);
    title2->setObjectName(QStringLiteral("grpReporTitle2"));
    title2->setFont(titleFont);
    sheet = new QTableWidget(title2);
    sheet->setObjectName(QStringLiteral("dxSpreadSheet1"));
    // Blocks editing by the user only; code can still fill the cells.
    sheet->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* sheetTitleLayout = new QVBoxLayout(title2);
    sheetTitleLayout->addWidget(sheet);
    auto* sheetLayout = new QVBoxLayout(sheetPage);
    sheetLayout->setContentsMargins(0, 0, 0, 0);
    sheetLayout->addWidget(title2);
    pc->addWidget(sheetPage);
}

// Lays out four panels in a row: a text of fixed width, the progress bar with its stop button, a
// text that stretches, and the column tools. Needs the AStop action to exist already and adds four
// more actions of its own to the same map.
void PreviewControls::buildStatusBar(QWidget& window)
{
    statusBar = new QWidget(&window);
    statusBar->setObjectName(QStringLiteral("SBar"));
    panel0 = new QLabel(statusBar);
    panel0->setObjectName(QStringLiteral("SBarPanel0"));
    panel0->setFixedWidth(300);
    panel1 = new QWidget(statusBar);
    panel1->setObjectName(QStringLiteral("SBarPanel1"));
    auto* progress = new QHBoxLayout(panel1);
    progress->setContentsMargins(0, 0, 0, 0);
    prgrs = new QProgressBar(panel1);
    prgrs->setObjectName(QStringLiteral("prgrs"));
    auto* stop = new QToolButton(panel1);
    // Reuses the ribbon's action, so this button follows its caption and enabled state without
    // further code.
    stop->setDefaultAction(action(QStringLiteral("AStop")));
    progress->addWidget(prgrs);
    progress->addWidget(stop);
    // Hides the bar and the stop button together; showing panel1 brings both back, as neither is
    // hidden by itself.
    panel1->hide();
    panel2 = new QLabel(statusBar);
    panel2->setObjectName(QStringLiteral("SBarPanel2"));
    panel3 = new QWidget(statusBar);
    panel3->setObjectName(QStringLiteral("SBarPanel3"));
    auto* tools = new QHBoxLayout(panel3);
    tools->setContentsMargins(0, 0, 0, 0);
    QAction* gridMode = make(window, "AGridMode", QStringLiteral("Grid Mod"));
    // Works as an on/off switch, unlike the three column commands beside it, which act once per
    // click.
    gridMode->setCheckable(true);
    QAction* hide = make(window, "AHideColumns", QStringLiteral("Tüm Sütunları Gizle"));
    QAction* show = make(window, "AShowColumns", QStringLiteral("Tüm Sütunları Göster"));
    QAction* fit = make(window, "ABestFit", QStringLiteral("En Uygun Genişlik"));
    for (QAction* a : {gridMode, hide, show, fit}) {
        auto* button = new QToolButton(panel3);
        button->setDefaultAction(a);
        tools->addWidget(button);
    }
    auto* layout = new QHBoxLayout(statusBar);
    layout->setContentsMargins(2, 0, 2, 0);
    layout->addWidget(panel0);
    layout->addWidget(panel1);
    // The only panel with a stretch factor: it takes the free width and also fills the space of
    // panel1 while that is hidden, which keeps the tools at the right edge.
    layout->addWidget(panel2, 1);
    layout->addWidget(panel3);
}

} // namespace velmora
