/*
 * Brings a standard list form up and keeps its pages, captions and data in step afterwards.
 * create() finds the grids' datasets and applies the settings row, placeForShow() sizes and places
 * the window, and openPages() opens the list, builds the columns, picks the starting page and
 * deletes pages without content. Deleted pages leave null pointers in the shared m_ui, so later
 * methods test TSR, TSD, RDBD and DBD before using them. findActiveView and findActiveTable
 * publish the shown grid and its dataset in m_fields, where the output commands read them.
 */
#include "forms/stddev/StdDevPages.h"

#include "core/data/TDDSet.h"
#include "core/datamodule/DataModuleGlobals.h"
#include "core/datamodule/TFSDM.h"
#include "core/feedback/Messages.h"
#include "core/i18n/Translate.h"
#include "core/rights/FormGlobals.h"
#include "core/rights/FormNameList.h"
#include "core/schema/SchemaInstaller.h"
#include "core/settings/SettingsSeams.h"
#include "core/ui/FormOpener.h"
#include "core/ui/FormTabBar.h"
#include "core/ui/ListForm.h"
#include "core/ui/WaitDisplay.h"
#include "core/util/ProgramFolders.h"
#include "core/util/SystemLanguage.h"
#include "forms/stddev/DataSourceLink.h"
#include "forms/stddev/FormSettingsRow.h"
#include "forms/stddev/ListGridView.h"
#include "forms/stddev/StdDevComponents.h"
#include "platform/Errors.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>

namespace velmora {

namespace {

// The texts go through fromUtf8 because some keys hold Turkish letters, such as the last word of
// "Ana Ekranda Formlar ToolBar Altinda Kalsın", which a Latin-1 conversion would garble.
QString setting(const char* section, const char* key, const char* defaultValue)
{
    return settingsSeams().getConfig(QString::fromUtf8(section), QString::fromUtf8(key), QString::fromUtf8(defaultValue));
}

// The main window: the top-level form called "FMain" that is not a standard list form.
QWidget* mainWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("FMain") && !dynamic_cast<StdDevComponents*>(widget))
            return widget;
    return nullptr;
}

} // namespace

StdDevPages::StdDevPages(Form form)
    : m_form(std::move(form))
    , m_widget(m_form.refs.widget)
    , m_ui(m_form.refs.ui)
    , m_fields(m_form.refs.fields)
    , m_mode(m_form.refs.mode)
{
}

// The order matters: the object name is settled first because the layout path and the settings row
// are looked up by it, and the datasets come before readFormValues, which takes its defaults from
// tGrid.
void StdDevPages::create()
{
    StdDevFields& f = m_fields;
    m_ui.PC->setCurrentIndex(0);
    if (m_widget.objectName().toUpper() == QLatin1String("FSTDDEV") && !StdFormName.isEmpty())
        m_widget.setObjectName(StdFormName);
    m_form.setDateRange();

    // Cleared first, so a grid that is absent or has no dataset leaves its field null; a dataset
    // that is not a TDDSet casts to null too.
    f.tGrid = nullptr;
    f.setTRec(nullptr);
    f.tDetay = nullptr;
    f.tGrid = dynamic_cast<TDDSet*>(m_ui.DBG->dataSet());
    // A list that already has a database keeps it; the shared one is only a fallback, and only
    // when FSDM exists.
    if (f.tGrid && !f.tGrid->db() && FSDM)
        f.tGrid->setDB(&FSDM->DB);
    if (m_ui.RDBD && m_ui.RDBD->dataSet())
        f.setTRec(dynamic_cast<TDDSet*>(m_ui.RDBD->dataSet()));
    if (m_ui.DBD && m_ui.DBD->dataSet())
        f.tDetay = dynamic_cast<TDDSet*>(m_ui.DBD->dataSet());

    f.TnmFile2 = LayoutFilePath(m_widget.objectName(),
                                setting("Formlar", "Kolon Dizaynlari Kullaniciya Gore Degissin", "1") == QLatin1String("1"),
                                FSDM ? FSDM->User : QString());
    f.TabFilitresi.clear();
    f.TarihFilitresi.clear();

    readFormValues();

    // Tested after readFormValues because the settings row can supply the detail table. TDBD is
    // closed before its table, master and filter change, and it then replaces any detail dataset
    // found on the grid above. With DETAYKEY "ORDERNO" and MASTERKEY "ID" the filter is
    // ORDERNO=:ID, its parameter coming from the list's row.
    if (!f.DETAYTABLO.isEmpty()) {
        f.TDBD->close();
        f.TDBD->eTableName = f.DETAYTABLO;
        f.TDBD->setMaster(f.tDBG.get());
        f.TDBD->eFilter = f.DETAYKEY + QStringLiteral("=:") + f.MASTERKEY;
        if (FSDM && !f.TDBD->db())
            f.TDBD->setDB(&FSDM->DB);
        f.dsDBD->setDataSet(f.TDBD.get());
        m_ui.DBD->setDataSource(f.dsDBD);
        f.tDetay = f.TDBD.get();
    }
}

void StdDevPages::applyButtonShortcuts()
{
    for (const char* name : {"AEkle", "AYenile", "AYazdir", "ASil", "ASec", "ACogalt", "ADetay", "AKaydet", "ADgeri"}) {
        // An action can also sit on a toolbar or in a menu, so everything that is not a button is
        // passed over.
        const QList<QObject*> widgets = m_ui.action(QLatin1String(name))->associatedObjects();
        for (QObject* widget : widgets)
            if (auto* button = qobject_cast<QAbstractButton*>(widget))
                ApplyButtonShortcut(button);
    }
}

void StdDevPages::readFormValues()
{
    StdDevFields& f = m_fields;
    // design gathers the form as it stands now; these values serve as the defaults when the
    // settings row is loaded or has to be made.
    NewFormSettings design;
    design.formName = m_widget.objectName();
    design.caption = m_widget.windowTitle();
    design.maximized = m_widget.windowState().testFlag(Qt::WindowMaximized);
    design.defaultMaxRecords = DefaultMaxRecords;
    // Only an empty caption is filled from the window title, so one set earlier is kept. This has
    // to happen before the captions are copied into design.
    if (f.StdKayitFormCaption.isEmpty())
        f.StdKayitFormCaption = m_widget.windowTitle();
    if (f.StdDetayFormCaption.isEmpty())
        f.StdDetayFormCaption = m_widget.windowTitle();
    design.recordCaption = f.StdKayitFormCaption;
    design.detailCaption = f.StdDetayFormCaption;
    design.listEditing = m_ui.DBG->options().editing;
    design.detailEditing = m_ui.DBD && m_ui.DBD->options().editing;
    if (f.tGrid) {
        design.tableName = f.tGrid->eTableName;
        design.filter = f.tGrid->eFilter;
        design.columns = f.tGrid->eColumns;
        design.order = f.tGrid->eOrder;
    }
    design.width = m_widget.width();
    design.height = m_widget.height();
    design.dateBarCaption = m_ui.PStdT->windowTitle();
    design.dateTag = m_ui.SDTP1->property("tag").toInt();

    const std::optional<FormSettings> row = LoadFormSettings(design, f.qForm);
    // Without a row the window, grids and date bar stay as designed.
    if (!row)
        return;
    const FormSettings& s = *row;
    ApplyFormSettings(s, f, m_mode.CTSG, [](const QString& text) { return Translate(text); });

    // Only 2 maximises; a row saved from a minimised window holds 1 and opens at normal size.
    if (s.windowState == 2) {
        m_widget.setWindowState(Qt::WindowMaximized);
    } else {
        m_widget.setWindowState(Qt::WindowNoState);
        m_widget.resize(CreatedDimension(m_widget.width(), s.width), CreatedDimension(m_widget.height(), s.height));
        // This fixed position applies only when the program path lacks "ZKQ"; placeOverHost does
        // its work only when the path contains it, so the two never compete.
        if (!QCoreApplication::applicationFilePath().contains(QLatin1String("ZKQ"))
            && setting("Sistem", "Ana Ekranda Formlar ToolBar Altinda Kalsın", "1") == QLatin1String("1")) {
            QWidget* main = mainWindow();
            if (main && main->findChild<QWidget*>(QStringLiteral("MainImage")))
                m_widget.move(50, 150);
        }
    }
    for (ListGridView* grid : {m_ui.DBG, m_ui.DBD}) {
        if (!grid)
            continue;
        // One stored switch governs both editing and inserting in a grid. The record grid is not
        // in this loop and keeps its own options.
        const bool editing = grid == m_ui.DBG ? s.listEditing : s.detailEditing;
        grid->options().editing = editing;
        grid->options().inserting = editing;
        grid->applyOptions();
    }
    // The tag is replaced before the date range is set again, since the call made in create() came
    // before the row was read.
    m_ui.SDTP1->setProperty("tag", s.dateTag);
    m_form.setDateRange();
    m_ui.PStdT->setVisible(f.TarihFiltresiAktif);
    for (const auto& [name, text] : CaptionOverrides(s.captionOverrides))
        m_ui.setComponentCaption(name, text);
}

// The stored size is applied before placeOverHost, which works from the window's current size and
// does nothing for a maximised one.
void StdDevPages::placeForShow()
{
    m_fields.PrintTexts = FormPlacement::printTexts(IsTurkishSystem());
    // Size from the settings row, limited to the screen's work area.
    if (const auto stored = ListFormLayout::storedSize(m_widget.objectName())) {
        if (stored->maximized) {
            m_widget.setWindowState(Qt::WindowMaximized);
        } else if (!stored->size.isEmpty()) {
            // Each dimension is limited by itself: a stored 2000 x 900 on a work area of 1920 x
            // 1040 becomes 1920 x 900. Without a screen the stored size is its own limit and stays
            // unchanged.
            const QRect area = m_widget.screen() ? m_widget.screen()->availableGeometry() : QRect(QPoint(), stored->size);
            m_widget.resize(stored->size.boundedTo(area.size()));
        }
    }
    placeOverHost();
    m_fields.RaporDizin = GetRprTsrFolder() + m_widget.objectName() + u'\\';
}

void StdDevPages::openPages()
{
    if (m_ui.BESubelerAction && m_ui.BESubelerAction->isVisible())
        m_ui.BESubeler->setText(AllowedBranches);
    m_ui.PC->tabBar()->hide();
    openList();
    readColumns();

    // AP is held within the existing pages: with three pages, 5 gives index 2 and -1 gives 0.
    m_ui.PC->setCurrentIndex(qBound(0, m_mode.AP, m_ui.PC->count() - 1));
    if (m_mode.AP == 0) {
        m_ui.DBG->focusFirstRow();
        m_ui.DBG->focusFilterRow();
    }
    m_mode.Secildi = false;
    // Deleting a page can change which one is current, so the caption below is chosen only
    // afterwards, from the page then shown.
    removeEmptyPages();

    // An empty CTSG on the list page, or an empty CTSR on the record page, leaves the header text
    // as it was.
    if (m_ui.pageShown(m_ui.TSG) && !m_mode.CTSG.isEmpty())
        m_ui.mnuFormCaption->setText(m_mode.CTSG);
    else if (m_ui.pageShown(m_ui.TSR) && !m_fields.CTSR.isEmpty())
        m_ui.mnuFormCaption->setText(recordCaption());
    else if (m_ui.pageShown(m_ui.TSD))
        m_ui.mnuFormCaption->setText(recordCaption());
}

void StdDevPages::placeOverHost()
{
    if (m_widget.windowState().testFlag(Qt::WindowMaximized)
        || !QCoreApplication::applicationFilePath().contains(QLatin1String("ZKQ")))
        return;
    QWidget* main = mainWindow();
    if (!main)
        return;
    // Without a MainGB control the main window itself serves as the host.
    QWidget* host = main->findChild<QWidget*>(QStringLiteral("MainGB"));
    if (!host)
        host = main;
    const int caption = m_widget.style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const QPoint anchor = host->mapToGlobal(QPoint(host->x(), host->y() + caption));
    m_widget.setGeometry(FormPlacement::overHost(m_widget.size(), host->geometry(), anchor, caption,
                                                 setting("StdForm", "Form Boyutu Max Olsun", "1") == QLatin1String("1")));
}

void StdDevPages::openList()
{
    TDDSet* list = m_fields.tGrid;
    // A list with its own command text but no table name is left alone here; one with a table
    // name, or with no command text yet, is opened.
    if (!list || !(list->commandText().isEmpty() || !list->eTableName.isEmpty()))
        return;
    try {
        // Only a closed list loses its old filter and, unless eNotClrCT is set, its command text.
        // A list already open keeps both.
        if (!list->isActive()) {
            list->setFiltered(false);
            list->setFilterText(QString());
            if (!list->eNotClrCT)
                list->setCommandText(QString());
        }
        try {
            m_form.filter();
        } catch (const AppError& e) {
            // A lost connection is recognised by the message text alone. Any other error is thrown
            // on to the outer catch, and so is a failure of the second open() after the database
            // was closed.
            if (!e.message().contains(QStringLiteral("Bağlantı ")) && !e.message().contains(QLatin1String("Connection")))
                throw;
            if (FSDM) // reopened on the next use
                FSDM->DB.close();
            list->open();
        }
    } catch (const AppError& e) {
        const QString question = Translate(QStringLiteral("Table Açılamadı, Yapısı Kontrol Edilip Versiyon Düzeltilsin mi?"))
                                 + u'\n' + Translate(QStringLiteral("Hata Mesajı")) + QStringLiteral(" : ") + e.message()
                                 + u' ' + list->name();
        // Whatever the answer, openPages goes on, so the steps after this one have to cope with a
        // closed list.
        if (ConfirmBox(question))
            AddMissingColumns(*list);
    }
}

void StdDevPages::readColumns()
{
    for (ListGridView* view : {m_ui.DBG, m_ui.RDBD, m_ui.DBD}) {
        if (!view || !view->dataSet())
            continue;
        TDDSet* data = dynamic_cast<TDDSet*>(view->dataSet());
        // Only the detail grid's dataset is opened for its fields, and only if it was closed; the
        // flag makes sure that one already open is not closed at the end.
        const bool openedHere = view == m_ui.DBD && data && !data->isActive();
        if (openedHere) {
            try {
                data->open();
            } catch (const AppError& e) {
                ShowMsg(e.message());
                // One detail that cannot be opened costs only its own columns; the loop does not
                // abort.
                continue;
            }
        }
        view->createColumnsFromFields();
        // The layout is restored onto columns that must already exist, so they are created first.
        // The list's three switches are read after that, as the layout may have changed the
        // options.
        view->restoreLayout(m_fields.TnmFile2);
        if (view == m_ui.DBG) {
            m_ui.action(QStringLiteral("AGruplama"))->setChecked(m_ui.DBG->options().groupBox);
            m_ui.action(QStringLiteral("AAltBilgi"))->setChecked(m_ui.DBG->options().footer);
            m_ui.action(QStringLiteral("AGrupAltBilgi"))->setChecked(m_ui.DBG->options().groupFooters);
        }
        view->plainLookupFilters(data);
        if (openedHere)
            data->close();
    }
}

// A pure decision on plain values, without touching widgets. A detail page whose grid has no
// dataset is empty, but one without a grid at all is kept. A record page with exactly 4 controls
// and LC hidden is empty; a fifth control keeps it.
StdDevPages::EmptyPages StdDevPages::emptyPages(const PageContents& pages)
{
    EmptyPages empty;
    empty.detail = pages.detailPage && !pages.detailTable && pages.detailGrid && !pages.detailData;
    // The record page's own parts: LC, the record grid and the two hidden panels.
    empty.record = pages.recordPage && !pages.recordPageKept && pages.recordControls <= 4 && !pages.recordLabelsShown;
    return empty;
}

void StdDevPages::removeEmptyPages()
{
    PageContents pages;
    pages.detailPage = m_ui.TSD;
    pages.detailTable = !m_fields.DETAYTABLO.isEmpty();
    pages.detailGrid = m_ui.DBD;
    pages.detailData = m_ui.DBD && m_ui.DBD->dataSet();
    pages.recordPage = m_ui.TSR;
    pages.recordPageKept = m_fields.KayitSayfasiAktif;
    // When this is skipped the count stays 0, which does no harm: an absent or kept record page is
    // never reported empty.
    if (m_ui.TSR && !m_fields.KayitSayfasiAktif) {
        // Direct children only, because widgets nested inside the page's own parts would push the
        // count over the limit of four.
        pages.recordControls = static_cast<int>(m_ui.Panel3->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size());
        pages.recordLabelsShown = m_ui.LC && m_ui.LC->isVisible();
    }
    const EmptyPages empty = emptyPages(pages);
    if (empty.detail) {
        // removeTab takes the page out of the tab widget without deleting it, hence the explicit
        // delete. The grid goes with its page, so its pointers are cleared at once to keep later
        // tests for null valid.
        m_ui.PC->removeTab(m_ui.PC->indexOf(m_ui.TSD));
        delete m_ui.TSD;
        m_ui.TSD = nullptr;
        m_ui.DBD = nullptr;
        m_ui.cxStdDGrid = nullptr;
    }
    if (empty.record) {
        m_ui.PC->removeTab(m_ui.PC->indexOf(m_ui.TSR));
        delete m_ui.TSR;
        m_ui.TSR = nullptr;
        m_ui.RDBD = nullptr;
        m_ui.cxStdRGrid = nullptr;
        // These panels belong to the deleted page too and must not be left dangling.
        m_ui.Panel3 = m_ui.LC = m_ui.Panel5 = m_ui.PAltToplam = nullptr;
    }
    if (m_ui.TSR && m_ui.RDBD)
        m_ui.RDBD->setVisible(m_ui.RDBD->dataSet() != nullptr);
}

// Each failed test falls through to the fallback text. With detailField "NAME", a row holding
// "Chair" gives "Chair", while an empty value, an unknown field or a closed list gives the
// recordCaption argument.
QString StdDevPages::recordCaption(const QString& detailField, const QString& recordCaption, const DataSet* list)
{
    if (detailField.isEmpty())
        return QString();
    if (list && list->isActive())
        if (const DataField* field = list->findField(detailField))
            if (!field->asString().isEmpty())
                return field->asString();
    return recordCaption;
}

QString StdDevPages::recordCaption() const
{
    return recordCaption(m_fields.CTSD, m_fields.CTSR, m_fields.tGrid);
}

void StdDevPages::findActiveView()
{
    StdDevFields& f = m_fields;
    // Both are cleared first, so nothing stays from the page shown before. On a record page
    // without a visible record grid AktifGrid remains null although AktifTblView is the list.
    f.AktifGrid = nullptr;
    f.AktifTblView = nullptr;
    if (m_ui.pageShown(m_ui.TSG)) {
        f.AktifGrid = m_ui.cxStdGrid;
        f.AktifTblView = m_ui.DBG;
    } else if (m_ui.pageShown(m_ui.TSR)) {
        if (m_ui.RDBD && m_ui.RDBD->isVisible()) {
            f.AktifGrid = m_ui.cxStdRGrid;
            f.AktifTblView = m_ui.RDBD;
        } else {
            f.AktifTblView = m_ui.DBG;
        }
    } else if (m_ui.pageShown(m_ui.TSD)) {
        f.AktifGrid = m_ui.cxStdDGrid;
        f.AktifTblView = m_ui.DBD;
    }
}

void StdDevPages::findActiveTable()
{
    findActiveView();
    // Null also when the view shows a dataset that is not a TDDSet, so callers have to test it.
    m_fields.AktifTable = m_fields.AktifTblView ? dynamic_cast<TDDSet*>(m_fields.AktifTblView->dataSet()) : nullptr;
}

void StdDevPages::pageChanged()
{
    StdDevFields& f = m_fields;
    const bool listPage = m_ui.pageShown(m_ui.TSG);
    for (const char* name : {"AGruplama", "AAltBilgi", "AGrupAltBilgi", "AGFilitre"})
        m_ui.action(QLatin1String(name))->setVisible(listPage);
    WaitCursorScope wait;
    // Hidden first, so the record page simply leaves it so; the list page shows it only with
    // TarihFiltresiAktif, the detail page in every case.
    m_ui.PStdT->hide();
    if (listPage) {
        m_ui.PStdT->setVisible(f.TarihFiltresiAktif);
    } else if (m_ui.pageShown(m_ui.TSD)) {
        m_ui.PStdT->show();
        // The detail dataset built in create() is read again on arrival, but one that is closed is
        // not opened here.
        if (!f.DETAYTABLO.isEmpty() && f.TDBD->isActive())
            f.TDBD->CloseOpen();
    }
    m_widget.update();
    // The detail is handed over only while its grid exists and has a dataset; otherwise null tells
    // recordPage there is none.
    f.recordPage.followPages(m_ui.pageShown(m_ui.TSR), m_ui.DBD && m_ui.DBD->dataSet() ? f.tDetay : nullptr, m_ui.pageShown(m_ui.TSD));
    m_ui.mnuFormCaption->setText(listPage ? m_mode.CTSG : recordCaption());
}

void StdDevPages::showRecord()
{
    if (m_ui.TSR) {
        m_ui.PC->setCurrentWidget(m_ui.TSR);
        // Called through the form's callback instead of this class's own pageChanged, so that a
        // form's own version of the step runs.
        m_form.pageChanged();
    } else {
        m_ui.DBG->table()->setFocus();
    }
}

void StdDevPages::showDetail()
{
    if (m_ui.TSD) {
        m_ui.PC->setCurrentWidget(m_ui.TSD);
        m_form.pageChanged();
    }
}

void StdDevPages::showRecordNo()
{
    StdDevFields& f = m_fields;
    if (!f.tGrid || !f.tGrid->isActive())
        return;
    m_ui.mnuRecInfo->setText(f.recordPage.positionText());
    if (f.tRec() && m_ui.pageShown(m_ui.TSR) && f.tRec()->isActive())
        f.tRec()->CloseOpen();
    // TDBD is left out: it has the list as its master, and pageChanged reads it again when the
    // detail page is shown.
    if (f.tDetay && m_ui.pageShown(m_ui.TSD) && f.tDetay->isActive() && f.tDetay != f.TDBD.get())
        f.tDetay->CloseOpen();
}

QString StdDevPages::stateText(int state)
{
    switch (static_cast<DataSetState>(state)) {
    case DataSetState::Inactive: return QStringLiteral("Aktif Değil");
    case DataSetState::Browse: return QString();
    case DataSetState::Edit: return QStringLiteral("Düzelt");
    case DataSetState::Insert: return QStringLiteral("Yeni Kayıt");
    }
    // Reached by a number outside the four states, which gives an empty text just as browsing
    // does.
    return QString();
}

void StdDevPages::showState()
{
    DataSet* data = m_fields.dsDBG->dataSet();
    // A data source without a dataset counts as inactive and shows that text.
    m_ui.SBarPanel0->setText(stateText(static_cast<int>(data ? data->state() : DataSetState::Inactive)));
}

void StdDevPages::saveCaption()
{
    RecordFormName(m_widget.windowTitle());
}

void StdDevPages::closeData()
{
    m_fields.recordPage.closeData(m_ui.TSD && m_ui.DBD && m_ui.DBD->dataSet() ? m_fields.tDetay : nullptr);
    m_mode.SecModu = false;
}

void StdDevPages::deactivate()
{
    if (FormTabBar* tabs = FormTabs())
        tabs->setCurrentIndex(-1);
}

void StdDevPages::fitToMain()
{
    // setGeometry below can trigger another resize and bring control back here; m_resizing stops
    // that second pass.
    if (m_resizing || m_widget.windowState().testFlag(Qt::WindowMaximized)
        || setting("Sistem", "Standart Ekran Boyutu %70 den kucukse buyut", "1") != QLatin1String("1"))
        return;
    QWidget* main = mainWindow();
    if (!main)
        return;
    m_resizing = true;
    // In a main window 1000 high, a form 500 high grows to 700 and one of 950 is cut to 890. Width
    // gets the same 70 percent minimum but no upper limit, and the position is set even when the
    // size was already large enough.
    int h = qMax(m_widget.height(), static_cast<int>(main->height() * 0.7));
    const int w = qMax(m_widget.width(), static_cast<int>(main->width() * 0.7));
    if (h > main->height() - 110)
        h = main->height() - 110;
    m_widget.setGeometry(10, 100, w, h);
    m_resizing = false;
}

} // namespace velmora
