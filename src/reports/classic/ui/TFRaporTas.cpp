/*
 * Assembles the report design window, with a text editor above and a result grid below, and ties
 * its menus, toolbars and function keys to the form's handlers. The editor, the query and the grid
 * panel are helper objects that the form owns; its small accessors pass text and data between them
 * and the handlers. Showing the form binds an existing query to the grid and may load a report
 * file into the editor. Each exit through done() closes the query.
 */
#include "reports/classic/ui/TFRaporTas.h"

#include "core/data/TDDSet.h"
#include "core/feedback/ErrorHandler.h"
#include "core/feedback/Messages.h"
#include "platform/grid/ui/GridPrinter.h"
#include "platform/grid/ui/GridView.h"
#include "platform/grid/ui/RowNavigator.h"
#include "reports/CoreReportServices.h"
#include "reports/classic/WorkbenchOutputSettings.h"
#include "reports/classic/WorkbenchQuery.h"
#include "reports/classic/ui/WorkbenchEditor.h"
#include "reports/classic/ui/WorkbenchGridPanel.h"
#include "reports/text/TextLinesFile.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace velmora {

namespace {

// The table box: its list is read again each time it drops down.
class TableComboBox : public QComboBox {
public:
    using QComboBox::QComboBox;
    std::function<void()> beforePopup;
    void showPopup() override
    {
        // Runs before the base class opens the popup, so the list that appears already holds the
        // new entries.
        if (beforePopup)
            guarded(beforePopup);
        QComboBox::showPopup();
    }
};

} // namespace

// Up to 100 the first digit of a mark stands on the column it names: nine dots put the 1 on column
// 10, and the 1 of 100 falls on column 100. This holds only when ruler and text share a
// fixed-width font.
const QString TFRaporTas::Ruler = QStringLiteral(
    ".........1.........2.........3.........4.........5.........6.........7.........8.........9.........100(A4).......110");

// Without services from the caller the form creates and owns its own. Members are initialised in
// the order of their declaration, so m_ownServices has to be declared before m_services, which may
// dereference it, and m_services before m_query.
TFRaporTas::TFRaporTas(QWidget* parent, ReportServices* services)
    : TFormML(parent),
      m_ownServices(services ? nullptr : std::make_unique<CoreReportServices>()),
      m_services(services ? *services : *m_ownServices),
      m_query(std::make_unique<WorkbenchQuery>(m_services))
{
    setObjectName(QStringLiteral("FRaporTas"));
    setWindowTitle(QStringLiteral("Rapor Tasarim "));
    FRaporTas = this;
    Preview = [this](GridPrinter& printer) { printer.preview(this); };
    // An empty result means the dialog was cancelled. QFontDialog returns the initial font in that
    // case, so the font alone could not tell a cancel from picking the same font again.
    ChooseFont = [this](const QFont& current) -> std::optional<QFont> {
        bool ok = false;
        const QFont font = QFontDialog::getFont(&ok, current, this, QString(), QFontDialog::MonospacedFonts);
        return ok ? std::optional<QFont>(font) : std::nullopt;
    };
    // The order matters: the grid panel dereferences DBG, and buildCommands fills the menu bar,
    // ToolBar1, GridPanel and PopupMenu1, all of which come from this call.
    buildControls();
    m_grid = std::make_unique<WorkbenchGridPanel>(*DBG, m_services);
    buildCommands();
}

// Members such as m_query are destroyed right after this body, but child widgets go later, in the
// QWidget destructor. The grid therefore outlives the query and must not keep pointing at its
// data.
TFRaporTas::~TFRaporTas()
{
    // The grid lets go of the query before the query goes.
    if (DBG)
        DBG->setDataSet(nullptr);
}

void TFRaporTas::buildControls()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The layout holds the menu bar, and buildCommands fetches it back from there.
    layout->setMenuBar(new QMenuBar(this));

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    layout->addWidget(ToolBar1);
    auto* tables = new TableComboBox(this);
    tables->beforePopup = [this] { TablolariDoldur(); };
    tableCB = tables;
    tableCB->setObjectName(QStringLiteral("tableCB"));
    tableCB->setEditable(true);
    tableCB->setMaxVisibleItems(30);
    tableCB->setMinimumContentsLength(24);
    // Lets eventFilter see Enter in this box before the box handles it.
    tableCB->installEventFilter(this);

    auto* splitter = new QSplitter(Qt::Vertical, this);
    layout->addWidget(splitter, 1);

    // The splitter numbers its panes in the order they are created, so the editor's widget is pane
    // 0 and the grid's is pane 1. The stretch factors at the end of this method rely on that.
    m_editor = std::make_unique<WorkbenchEditor>(*new QWidget(splitter), *this, Ruler);
    MM = m_editor->editor;
    RulerLabel = m_editor->ruler;
    PopupMenu1 = m_editor->menu;

    auto* bottom = new QWidget(splitter);
    auto* bottomLayout = new QVBoxLayout(bottom);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    GridPanel = new QToolBar(bottom);
    GridPanel->setObjectName(QStringLiteral("GridPanel"));
    bottomLayout->addWidget(GridPanel);
    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(new QLabel(QStringLiteral("Başlık"), bottom));
    EBaslik = new QLineEdit(bottom);
    EBaslik->setObjectName(QStringLiteral("EBaslik"));
    titleRow->addWidget(EBaslik, 1);
    RCLABEL = new QLabel(QStringLiteral(" Listelenen  : "), bottom);
    RCLABEL->setObjectName(QStringLiteral("RCLABEL"));
    titleRow->addWidget(RCLABEL);
    cb1 = new QCheckBox(bottom);
    cb1->setObjectName(QStringLiteral("cb1"));
    // This box acts on the editor above, not on the grid it stands next to.
    connect(cb1, &QCheckBox::toggled, this, [this](bool on) { m_editor->setWrapped(on); });
    titleRow->addWidget(cb1);
    CBOto = new QCheckBox(QStringLiteral("Oto.Kolon Genişliği"), bottom);
    CBOto->setObjectName(QStringLiteral("CBOto"));
    connect(CBOto, &QCheckBox::toggled, this, [this](bool on) { DBG->setAutoWidth(on); });
    titleRow->addWidget(CBOto);
    bottomLayout->addLayout(titleRow);

    DBG = new GridView(bottom);
    DBG->setObjectName(QStringLiteral("DBG"));
    DBG->setShowFilterRow(true);
    DBG->setShowFooter(true);
    DBG->setShowGroupFooters(true);
    DBG->table()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // No click or key opens a cell for editing from the start.
    DBG->table()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBG->navigator()->setButtonsVisible(true);
    DBG->navigator()->show();
    bottomLayout->addWidget(DBG, 1);
    // When the window grows, the grid's pane stretches with twice the weight of the editor's.
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 2);
}

// Creates one action under the given object name and connects it to a member function through
// guard. An empty shortcut leaves the action without a key, and a null handler leaves it
// unconnected, for callers that attach their own slot, as the close commands do.
QAction* TFRaporTas::command(const char* name, const QString& caption, const QKeySequence& shortcut,
                             void (TFRaporTas::*handler)())
{
    auto* act = new QAction(caption, this);
    act->setObjectName(QLatin1String(name));
    if (!shortcut.isEmpty()) {
        act->setShortcut(shortcut);
        act->setShortcutContext(Qt::WindowShortcut);
    }
    if (handler)
        connect(act, &QAction::triggered, this, guard([this, handler](auto&&...) { (this->*handler)(); }));
    // A shortcut works only through a widget that holds its action. Adding it to the form keeps
    // the key alive whether or not the action is also placed in a menu or toolbar.
    addAction(act);
    return act;
}

void TFRaporTas::buildCommands()
{
    // The cast is unchecked and relies on buildControls having set a QMenuBar on the layout.
    auto* menuBar = static_cast<QMenuBar*>(layout()->menuBar());
    QMenu* report = menuBar->addMenu(QStringLiteral("Rapor"));
    QMenu* system = menuBar->addMenu(QStringLiteral("Sistem"));

    QAction* f1 = command("ARaporSec", QStringLiteral("F1 Raporu Seç"), Qt::Key_F1, &TFRaporTas::RaporSec);
    QAction* f2 = command("ASQLCalistir", QStringLiteral("F2 SQL Çalıştır"), Qt::Key_F2, &TFRaporTas::SQLCalistir);
    QAction* f3 = command("ASablon", QStringLiteral("F3 Şablonu Oluştur"), Qt::Key_F3, &TFRaporTas::SablonOlustur);
    QAction* f4 = command("ARaporGoster", QStringLiteral("F4 Raporu Göster"), Qt::Key_F4, &TFRaporTas::RaporGoster);
    QAction* f5 = command("ARaporKaydet", QStringLiteral("F5 Tasarımı Kaydet"), Qt::Key_F5, &TFRaporTas::RaporKaydet);
    QAction* f6 = command("ADilDegistir", QStringLiteral("F6 Dil Değiştir (EN)"), Qt::Key_F6, &TFRaporTas::DilDegistir);
    report->addActions({f1, f2, f3, f4, f5, f6});

    QAction* yeni = command("AYeniRapor", QStringLiteral("Yeni Rapora Basla"), {}, &TFRaporTas::YeniRapor);
    m_editing = command("AListeDegisiklik", QStringLiteral("Liste Değişiklik Yapılabilir"), {},
                        &TFRaporTas::ListeDegisiklik);
    m_editing->setCheckable(true);
    // The check follows the password, not the click.
    disconnect(m_editing, &QAction::triggered, nullptr, nullptr);
    // Qt flips a checkable action before it emits triggered, so the slot first flips it back and
    // then leaves the decision to ListeDegisiklik. A click on an unchecked entry goes to checked,
    // back to unchecked, and then into the handler. setChecked emits toggled but not triggered, so
    // the slot does not call itself.
    connect(m_editing, &QAction::triggered, this, guard([this](bool) {
                m_editing->setChecked(!m_editing->isChecked());
                ListeDegisiklik();
            }));
    QAction* font = command("AFontDegistir", QStringLiteral("Font Degistir"), {}, &TFRaporTas::FontDegistir);
    QAction* screen =
        command("AEkrandaGoster", QStringLiteral("Çiktilari Ekranda Göster"), {}, &TFRaporTas::EkrandaGoster);
    QAction* dos = command("ADosModu", QStringLiteral("Çiktilari DOS Modunda Yazdir"), {}, &TFRaporTas::DosModu);
    QAction* xml = command("AXmlKaydet", QStringLiteral("XML Olarak Kaydet"), {}, &TFRaporTas::XmlKaydet);
    QAction* close = command("AKapat", QStringLiteral("Kapat"), {}, nullptr);
    connect(close, &QAction::triggered, this, [this] { reject(); });
    system->addActions({yeni, m_editing, font, screen, dos, xml, close});

    QAction* closeButton = command("BtnKapat", QStringLiteral("Kapat"), {}, nullptr);
    closeButton->setToolTip(QStringLiteral("Kapat"));
    // Goes through close(), so closeEvent asks its question first; the entry in the Sistem menu
    // calls reject() directly.
    connect(closeButton, &QAction::triggered, this, [this] { this->close(); });
    QAction* structure = command("ATabloYapisi", QStringLiteral("Tablo Yapısı "), {}, &TFRaporTas::TabloYapisi);
    QAction* fields = command("AAlanSec", QStringLiteral("Alanları Seç"), {}, &TFRaporTas::AlanlariSec);
    ToolBar1->addActions({f1, f2, f4, f5, yeni});
    ToolBar1->addWidget(tableCB);
    ToolBar1->addActions({structure, fields, closeButton});

    // A second action for the handler behind F3, with a caption of its own and no key. Giving both
    // actions F3 would make the shortcut ambiguous, and Qt would then trigger neither.
    QAction* popupTemplate = command("ASablonPopup", QStringLiteral("Rapor Sablonunu Hazirla"), {},
                                     &TFRaporTas::SablonOlustur);
    QAction* wizard = command("ASQLOlustur", QStringLiteral("SQL Olustur"), {}, &TFRaporTas::SQLOlustur);
    QAction* join = command("ABirlestir", QStringLiteral("Seçili Satirlari Birlestir"), {},
                            &TFRaporTas::SatirlariBirlestir);
    QAction* upper = command("ABuyukHarf", QStringLiteral("Seçili Satirlari Büyük Harfe Çevir"), {},
                             &TFRaporTas::BuyukHarfeCevir);
    PopupMenu1->addActions({popupTemplate, wizard, join, upper});

    // Shares its handler with F2 but, like the popup entry above, carries no shortcut.
    QAction* run = command("AGridSQLCalistir", QStringLiteral("SQL Çalıştır"), {}, &TFRaporTas::SQLCalistir);
    QAction* excel = command("AExcelStd", QStringLiteral("Excel Std"), {}, &TFRaporTas::ListeyiExceleGonder);
    excel->setToolTip(QStringLiteral("Listeyi Excel e Gonder"));
    QAction* html = command("AHtmlGonder", QStringLiteral("HTML Gönder"), {}, &TFRaporTas::ListeyiHtmlGonder);
    html->setToolTip(QStringLiteral("Listeyi HTML Gönder"));
    QAction* fit = command("AOtoGenislik", QStringLiteral("Oto Genişlik"), {}, &TFRaporTas::OtomatikKolonGenisligi);
    fit->setToolTip(QStringLiteral("Otomatik Kolon Genişliği"));
    QAction* print = command("AYazdir", QStringLiteral("Yazdır"), {}, &TFRaporTas::Yazdir);
    QAction* velmora = command("AVelmoraExcel", QStringLiteral("Velmora Excel"), {}, &TFRaporTas::VelmoraExcel);
    QAction* saveDesign = command("AGridTasarimKaydet", QStringLiteral("Tasarımı Kaydet"), {},
                                  &TFRaporTas::GridTasarimKaydet);
    QAction* openDesign = command("AGridTasarimAc", QStringLiteral("Tasarımı Aç"), {}, &TFRaporTas::GridTasarimAc);
    QAction* refresh = command("ARefreshColumns", QStringLiteral("Refresh Columns"), {}, &TFRaporTas::RefreshColumns);
    QAction* hideAll = command("ATumunuGizle", QStringLiteral("Tümünü Gizle"), {}, nullptr);
    hideAll->setToolTip(QStringLiteral("Tüm Kolonları Gizle"));
    hideAll->setEnabled(false);
    GridPanel->addActions({run, excel, html, fit, print, velmora, saveDesign, openDesign, refresh, hideAll});
}

// Use this where a dataset is needed, since it goes through ensure() and returns a reference. q()
// only looks at the current one and can be null.
TDDSet& TFRaporTas::query()
{
    return m_query->ensure();
}

TDDSet* TFRaporTas::q() const
{
    return m_query->current();
}

// The box is editable, so this may be typed text that is not in the list.
QString TFRaporTas::tableText() const
{
    return tableCB->currentText();
}

void TFRaporTas::replaceFirstSqlLine(const QString& statement)
{
    m_editor->replaceFirstLine(statement);
}

QStringList TFRaporTas::lines() const
{
    return m_editor->lines();
}

void TFRaporTas::setLines(const QStringList& all)
{
    m_editor->setLines(all);
}

void TFRaporTas::FormShow()
{
    // Only a query that already exists is bound; showing the form does not create one.
    if (q())
        m_grid->bind(q());
    MM->setFocus();
    m_editor->setFont(WorkbenchOutputSettings(m_services).editorFont());
    // Opened from the query form: its report file in the editor.
    const QString reportFile = property("ReportFilePath").toString();
    // The file is loaded into an empty editor only, so text that is already there, for instance
    // when the form is shown again, is not overwritten. If loading fails, the editor stays empty.
    if (!reportFile.isEmpty() && MM->document()->isEmpty()) {
        QStringList fileLines;
        if (TextLinesFile::load(reportFile, &fileLines))
            setLines(fileLines);
    }
    // Adds the maximized flag and keeps the other window state flags.
    setWindowState(windowState() | Qt::WindowMaximized);
    TFormML::FormShow();
}

// Refusing the question ignores the event, which keeps the window open with its text; otherwise
// the base class carries on with the close.
void TFRaporTas::closeEvent(QCloseEvent* event)
{
    if (!Confirm(QStringLiteral("Kapatılınca Kaydetmediğiniz Değişiklikler Kaybolacaktır  ; Emin misiniz ?"))) {
        event->ignore();
        return;
    }
    TFormML::closeEvent(event);
}

// The query is closed here rather than in closeEvent because QDialog's accept() and reject() both
// end in done(), also when no close event asked the user.
void TFRaporTas::done(int result)
{
    m_query->close();
    TFormML::done(result);
}

// Swallows plain Escape, which QDialog would otherwise take as reject() and so leave without the
// question in closeEvent. Escape with a modifier and all other keys go on to the base class.
void TFRaporTas::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    TFormML::keyPressEvent(event);
}

// Return and the keypad's Enter in the table box run SQLOlustur. Returning true consumes the key,
// so neither the box nor a default button of the dialog reacts to it as well.
bool TFRaporTas::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == tableCB && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            guarded([this] { SQLOlustur(); });
            return true;
        }
    }
    return TFormML::eventFilter(watched, event);
}

} // namespace velmora
