// Creation, the settings row, showing, pages and closing of the standard list form.
#include "forms/stddev/TFStdDev.h"

#include "core/data/TDDSet.h"
#include "core/datamodule/DataModuleGlobals.h"
#include "core/util/ProgramFolders.h"
#include "core/schema/SchemaInstaller.h"
#include "core/settings/SettingsSeams.h"
#include "core/datamodule/SqlHelpers.h"
#include "core/datamodule/TFSDM.h"
#include "core/i18n/Translate.h"
#include "core/feedback/ErrorHandler.h"
#include "core/rights/FormGlobals.h"
#include "core/rights/FormNameList.h"
#include "core/ui/FormOpener.h"
#include "core/ui/FormTabBar.h"
#include "core/feedback/Messages.h"
#include "core/util/SystemLanguage.h"
#include "core/feedback/StatusOutput.h"
#include "core/ui/WaitDisplay.h"
#include "forms/stddev/DataSourceLink.h"
#include "forms/stddev/FormSettingsRow.h"
#include "forms/stddev/ListFormLayout.h"
#include "forms/stddev/ListGridView.h"
#include "platform/Clock.h"
#include "platform/Errors.h"
#include "platform/ProgramFolder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>

namespace velmora {

namespace {

// Takes the standard list form from creation to closing. FormCreate finds the datasets behind the
// grids, lets ReadFormValues lay the stored settings over the designed values, then links the
// detail table and builds the tabs. FormShow sizes the form, opens the list, builds the columns,
// picks the start page and drops unused pages. After that PCChange keeps captions, date bar and
// detail data in step with the page in front. Removed pages leave null pointers behind, so code
// that runs later has to test TSR, TSD, RDBD and DBD.
QString setting(const char* section, const char* key, const char* defaultValue)
{
    return settingsSeams().getConfig(QString::fromUtf8(section), QString::fromUtf8(key), QString::fromUtf8(defaultValue));
}

// Finds the main window by its object name among the top-level widgets, leaving out list forms
// that carry the same name. Returns null when there is none, which callers must test.
QWidget* mainWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("FMain") && !qobject_cast<TFStdDev*>(widget))
            return widget;
    return nullptr;
}

} // namespace

void TFStdDev::FormCreate()
{
    PC->setCurrentIndex(0);
    // The object name keys the layout file and the settings row, so a generic form takes its real
    // name before either is looked up.
    if (objectName().toUpper() == QLatin1String("FSTDDEV") && !StdFormName.isEmpty())
        setObjectName(StdFormName);
    SetTarihAralik();

    tGrid = nullptr;
    setTRec(nullptr);
    tDetay = nullptr;
    tGrid = dynamic_cast<TDDSet*>(DBG->dataSet());
    // Only a dataset without a connection is given the shared one; a connection already set is
    // kept.
    if (tGrid && !tGrid->db() && FSDM)
        tGrid->setDB(&FSDM->DB);
    if (RDBD && RDBD->dataSet())
        setTRec(dynamic_cast<TDDSet*>(RDBD->dataSet()));
    if (DBD && DBD->dataSet())
        tDetay = dynamic_cast<TDDSet*>(DBD->dataSet());

    // With the option at 1, which is also the default, the layout path is asked for per user.
    // Without FSDM the user name is empty.
    TnmFile2 = LayoutFilePath(objectName(),
                              setting("Formlar", "Kolon Dizaynlari Kullaniciya Gore Degissin", "1") == QLatin1String("1"),
                              FSDM ? FSDM->User : QString());
    TabFilitresi.clear();
    TarihFilitresi.clear();

    // Needs tGrid, whose table, filter, columns and order are the defaults for the settings row,
    // and fills the DETAYTABLO and tab values used below.
    ReadFormValues();

    // A detail table from the settings row replaces any dataset DBD was designed with. With
    // DETAYKEY "FISID" and MASTERKEY "ID" the filter becomes "FISID=:ID", a parameter named after
    // the master key, with tDBG as master.
    if (!DETAYTABLO.isEmpty()) {
        TDBD->close();
        TDBD->eTableName = DETAYTABLO;
        TDBD->setMaster(tDBG.get());
        TDBD->eFilter = DETAYKEY + QStringLiteral("=:") + MASTERKEY;
        if (FSDM && !TDBD->db())
            TDBD->setDB(&FSDM->DB);
        dsDBD->setDataSet(TDBD.get());
        DBD->setDataSource(dsDBD);
        tDetay = TDBD.get();
    }
    buildTabs();

    // The names must be actions of this form, because the result is used directly. Each button
    // tied to such an action gets its shortcut.
    for (const char* name : {"AEkle", "AYenile", "AYazdir", "ASil", "ASec", "ACogalt", "ADetay", "AKaydet", "ADgeri"}) {
        QAction* act = action(QLatin1String(name));
        const QList<QObject*> widgets = act->associatedObjects();
        for (QObject* widget : widgets)
            if (auto* button = qobject_cast<QAbstractButton*>(widget))
                ApplyButtonShortcut(button);
    }
    SabitlerKombolariniBagla();
    m_created = true;
}

void TFStdDev::ReadFormValues()
{
    NewFormSettings design;
    design.formName = objectName();
    design.caption = windowTitle();
    design.maximized = windowState().testFlag(Qt::WindowMaximized);
    design.defaultMaxRecords = DefaultMaxRecords;
    // Captions not set by then fall back to the window title before they go into the design
    // values.
    if (StdKayitFormCaption.isEmpty())
        StdKayitFormCaption = windowTitle();
    if (StdDetayFormCaption.isEmpty())
        StdDetayFormCaption = windowTitle();
    design.recordCaption = StdKayitFormCaption;
    design.detailCaption = StdDetayFormCaption;
    design.listEditing = DBG->options().editing;
    design.detailEditing = DBD && DBD->options().editing;
    if (tGrid) {
        design.tableName = tGrid->eTableName;
        design.filter = tGrid->eFilter;
        design.columns = tGrid->eColumns;
        design.order = tGrid->eOrder;
    }
    design.width = width();
    design.height = height();
    design.dateBarCaption = PStdT->windowTitle();
    design.dateTag = SDTP1->property("tag").toInt();

    const std::optional<FormSettings> row = LoadFormSettings(design, qForm);
    // Without a row the form keeps its designed values.
    if (!row)
        return;
    const FormSettings& s = *row;
    KayitSayfasiAktif = s.recordPageKept;
    DETAYTABLO = s.detailTable;
    DETAYKEY = s.detailKey;
    MASTERKEY = s.masterKey;
    TasarimAktif = s.designActive;

    // 2 is the value btnFormBoyutlariniKaydetClick stores for a maximized form. Any other state
    // opens as a normal window with the stored size.
    if (s.windowState == 2) {
        setWindowState(Qt::WindowMaximized);
    } else {
        setWindowState(Qt::WindowNoState);
        resize(CreatedDimension(width(), s.width), CreatedDimension(height(), s.height));
        // Programs whose path contains "ZKQ" are left out here; placeOverHost positions their
        // forms when they are shown.
        if (!QCoreApplication::applicationFilePath().contains(QLatin1String("ZKQ"))
            && setting("Sistem", "Ana Ekranda Formlar ToolBar Altinda Kalsın", "1") == QLatin1String("1")) {
            QWidget* main = mainWindow();
            if (main && main->findChild<QWidget*>(QStringLiteral("MainImage")))
                move(50, 150);
        }
    }

    const PageCaptions captions = PageCaptionsOf(s, [](const QString& text) { return Translate(text); });
    CTSG = captions.list;
    CTSR = captions.record;
    CTSD = captions.detail;
    FormMaxKayitSayisi = s.maxRecords;
    DBG->options().editing = s.listEditing;
    DBG->options().inserting = s.listEditing;
    DBG->applyOptions();
    if (DBD) {
        DBD->options().editing = s.detailEditing;
        DBD->options().inserting = s.detailEditing;
        DBD->applyOptions();
    }
    TarihFilitrelemeAlani = s.dateField;
    // The date bar depends on the date field alone: no field, no bar and no date condition.
    TarihFiltresiAktif = !TarihFilitrelemeAlani.isEmpty();
    // The tag must be in place before SetTarihAralik, which reads the starting range from it.
    SDTP1->setProperty("tag", s.dateTag);
    SetTarihAralik();
    PStdT->setVisible(TarihFiltresiAktif);
    FilitrelemeAlani = s.tabField;
    TabGenisligi = s.tabWidth;
    TabSql = s.tabSql;
    Tabs = s.tabs;
    ZorunluAlan = s.requiredFields;
    // Fields outside the list are set back to not required. Names are upper-cased for the lookup,
    // so the set has to hold them in upper case.
    if (tGrid && tGrid->isActive()) {
        const QSet<QString> required = RequiredFieldNames(ZorunluAlan);
        for (int i = 0; i < tGrid->fieldCount(); ++i)
            tGrid->field(i).setRequired(required.contains(tGrid->field(i).fieldName().toUpper()));
    }
    for (const auto& [name, text] : CaptionOverrides(s.captionOverrides))
        setComponentCaption(name, text);
}

void TFStdDev::FormShow()
{
    PrintTexts = FormPlacement::printTexts(IsTurkishSystem());
    // Size from the settings row, limited to the screen's work area.
    if (const auto stored = ListFormLayout::storedSize(objectName())) {
        if (stored->maximized) {
            setWindowState(Qt::WindowMaximized);
        } else if (!stored->size.isEmpty()) {
            const QRect area = screen() ? screen()->availableGeometry() : QRect(QPoint(), stored->size);
            resize(stored->size.boundedTo(area.size()));
        }
    }
    placeOverHost();
    RaporDizin = GetRprTsrFolder() + objectName() + u'\\';
    WaitCursorScope wait;
    // Set before openList, because the first Filitrele reads the branch condition from this text.
    if (BESubelerAction && BESubelerAction->isVisible())
        BESubeler->setText(AllowedBranches);
    PC->tabBar()->hide();
    // The list is opened before AlanlariOku, which builds the columns from the dataset's fields.
    openList();
    AlanlariOku();

    // AP is limited to the pages there are: with two tabs, AP 2 opens index 1.
    PC->setCurrentIndex(qBound(0, AP, PC->count() - 1));
    if (AP == 0) {
        DBG->focusFirstRow();
        DBG->focusFilterRow();
    }
    Secildi = false;
    // Runs after the columns are built and may delete TSR or TSD, so the caption choice below
    // tests both pointers.
    removeEmptyPages();

    if (PC->currentWidget() == TSG && !CTSG.isEmpty())
        mnuFormCaption->setText(CTSG);
    else if (TSR && PC->currentWidget() == TSR && !CTSR.isEmpty())
        mnuFormCaption->setText(CTSD_Olustur());
    else if (TSD && PC->currentWidget() == TSD)
        mnuFormCaption->setText(CTSD_Olustur());
    // AP 2 goes through ADetayExecute so that PCChange also runs for the detail page; AP 1 lets
    // the record page go into edit by itself.
    if (AP == 2)
        ADetayExecute(this);
    else if (AP == 1)
        dsDBG->setAutoEdit(true);

    Yetkilendirme(UserG, windowTitle(), StdMenu);
    TFormML::FormShow();
    CaptionKaydet();
}

void TFStdDev::placeOverHost()
{
    if (windowState().testFlag(Qt::WindowMaximized)
        || !QCoreApplication::applicationFilePath().contains(QLatin1String("ZKQ")))
        return;
    QWidget* main = mainWindow();
    if (!main)
        return;
    QWidget* host = main->findChild<QWidget*>(QStringLiteral("MainGB"));
    // Without a MainGB widget the main window itself serves as the host.
    if (!host)
        host = main;
    const int caption = style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const QPoint anchor = host->mapToGlobal(QPoint(host->x(), host->y() + caption));
    setGeometry(FormPlacement::overHost(size(), host->geometry(), anchor, caption,
                                        setting("StdForm", "Form Boyutu Max Olsun", "1") == QLatin1String("1")));
}

// Opens the list unless its dataset has command text but no table name; such a query is left
// alone. A dataset with a table name, or with no command text at all, goes on to Filitrele.
void TFStdDev::openList()
{
    if (!tGrid || !(tGrid->commandText().isEmpty() || !tGrid->eTableName.isEmpty()))
        return;
    try {
        if (!tGrid->isActive()) {
            tGrid->setFiltered(false);
            tGrid->setFilterText(QString());
            // A dataset marked eNotClrCT keeps its own command text; for others it is emptied so
            // the query is built anew.
            if (!tGrid->eNotClrCT)
                tGrid->setCommandText(QString());
        }
        try {
            Filitrele();
        } catch (const AppError& e) {
            // A lost connection is recognised only by the words in the message, so a change to
            // those texts would end this retry. The connection is closed and the list opened once
            // more; any other error goes on to the outer handler.
            if (!e.message().contains(QStringLiteral("Bağlantı ")) && !e.message().contains(QLatin1String("Connection")))
                throw;
            FSDM->DB.close();
            tGrid->open();
        }
    } catch (const AppError& e) {
        const QString question = Translate(QStringLiteral("Table Açılamadı, Yapısı Kontrol Edilip Versiyon Düzeltilsin mi?"))
                                 + u'\n' + Translate(QStringLiteral("Hata Mesajı")) + QStringLiteral(" : ") + e.message()
                                 + u' ' + tGrid->name();
        // Reached by errors other than a lost connection and by a failed retry. Columns are added
        // only if the user agrees.
        if (ConfirmBox(question))
            AddMissingColumns(*tGrid);
    }
}

// Builds each grid's columns from its fields and then lays the stored layout over them; the
// reverse order would lose the layout. AKolonTasSifirlaExecute calls it again after removing the
// layout.
void TFStdDev::AlanlariOku()
{
    for (ListGridView* view : {DBG, RDBD, DBD}) {
        if (!view || !view->dataSet())
            continue;
        TDDSet* data = dynamic_cast<TDDSet*>(view->dataSet());
        // Only a closed detail dataset is opened here, just to get its fields, and it is closed
        // again at the end of the pass. If opening fails, the message is shown and this grid is
        // skipped.
        const bool openedHere = view == DBD && data && !data->isActive();
        if (openedHere) {
            try {
                data->open();
            } catch (const AppError& e) {
                ShowMsg(e.message());
                continue;
            }
        }
        view->createColumnsFromFields();
        view->restoreLayout(TnmFile2);
        if (view == DBG) {
            // The restored layout may have changed these options, so the check marks are taken
            // from the grid afterwards.
            action(QStringLiteral("AGruplama"))->setChecked(DBG->options().groupBox);
            action(QStringLiteral("AAltBilgi"))->setChecked(DBG->options().footer);
            action(QStringLiteral("AGrupAltBilgi"))->setChecked(DBG->options().groupFooters);
        }
        view->plainLookupFilters(data);
        if (openedHere)
            data->close();
    }
}

void TFStdDev::removeEmptyPages()
{
    // The detail page goes only when neither a detail table nor a designed dataset feeds it.
    // Deleting the page deletes its child widgets too, hence the cleared pointers.
    if (TSD && DETAYTABLO.isEmpty() && DBD && !DBD->dataSet()) {
        PC->removeTab(PC->indexOf(TSD));
        delete TSD;
        TSD = nullptr;
        DBD = nullptr;
        cxStdDGrid = nullptr;
    }
    if (TSR && !KayitSayfasiAktif) {
        // Only direct children count. A form that places a fifth widget of its own on Panel3 keeps
        // its record page even when the setting is off.
        const int panelControls = static_cast<int>(Panel3->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size());
        // The record page's own parts: LC, the record grid and the two hidden panels.
        if (panelControls <= 4 && !LC->isVisible()) {
            PC->removeTab(PC->indexOf(TSR));
            delete TSR;
            TSR = nullptr;
            RDBD = nullptr;
            cxStdRGrid = nullptr;
            Panel3 = LC = Panel5 = PAltToplam = nullptr;
        }
    }
    if (TSR && RDBD)
        RDBD->setVisible(RDBD->dataSet() != nullptr);
}

// CTSD names a field of the list, and the caption is that field's value in the current row. A
// closed list, an unknown field or an empty value gives CTSR; an empty CTSD gives an empty
// caption.
QString TFStdDev::CTSD_Olustur() const
{
    if (CTSD.isEmpty())
        return QString();
    if (tGrid && tGrid->isActive())
        if (const DataField* field = tGrid->findField(CTSD))
            if (!field->asString().isEmpty())
                return field->asString();
    return CTSR;
}

void TFStdDev::AktifTblViewBul()
{
    AktifGrid = nullptr;
    AktifTblView = nullptr;
    QWidget* page = PC->currentWidget();
    if (page == TSG) {
        AktifGrid = cxStdGrid;
        AktifTblView = DBG;
    } else if (TSR && page == TSR) {
        if (RDBD && RDBD->isVisible()) {
            AktifGrid = cxStdRGrid;
            AktifTblView = RDBD;
        } else {
            // Without a visible record grid the record page works on the list's view, and
            // AktifGrid stays null.
            AktifTblView = DBG;
        }
    } else if (TSD && page == TSD) {
        AktifGrid = cxStdDGrid;
        AktifTblView = DBD;
    }
}

void TFStdDev::AktifGridBul()
{
    AktifTblViewBul();
}

void TFStdDev::AktifTableBul()
{
    AktifTblViewBul();
    AktifTable = AktifTblView ? dynamic_cast<TDDSet*>(AktifTblView->dataSet()) : nullptr;
}

// Also called directly after a page is set in code, so it must bear running twice for one page.
// The date bar shows on the list page if there is a date field, on the detail page in any case,
// and on the record page not at all.
void TFStdDev::PCChange(QObject*)
{
    const bool listPage = PC->currentWidget() == TSG;
    for (const char* name : {"AGruplama", "AAltBilgi", "AGrupAltBilgi", "AGFilitre"})
        action(QLatin1String(name))->setVisible(listPage);
    WaitCursorScope wait;
    PStdT->hide();
    if (listPage) {
        PStdT->setVisible(TarihFiltresiAktif);
    } else if (TSD && PC->currentWidget() == TSD) {
        PStdT->show();
        if (!DETAYTABLO.isEmpty() && TDBD->isActive())
            TDBD->CloseOpen();
    }
    update();
    recordPage.followPages(TSR && PC->currentWidget() == TSR, DBD && DBD->dataSet() ? tDetay : nullptr,
                           TSD && PC->currentWidget() == TSD);
    mnuFormCaption->setText(listPage ? CTSG : CTSD_Olustur());
}

void TFStdDev::RecordShow()
{
    if (TSR) {
        PC->setCurrentWidget(TSR);
        PCChange(this);
    } else {
        DBG->table()->setFocus();
    }
}

void TFStdDev::ADetayExecute(QObject*)
{
    if (TSD) {
        PC->setCurrentWidget(TSD);
        PCChange(this);
    }
}

// Brings the position text and the open page's data in line with the current list row. TDBD is
// left out, as it has the list as its master and PCChange reopens it when the detail page comes
// up.
void TFStdDev::RecordNoShow()
{
    if (!tGrid || !tGrid->isActive())
        return;
    mnuRecInfo->setText(recordPage.positionText());
    if (tRec() && TSR && PC->currentWidget() == TSR && tRec()->isActive())
        tRec()->CloseOpen();
    if (tDetay && TSD && PC->currentWidget() == TSD && tDetay->isActive() && tDetay != TDBD.get())
        tDetay->CloseOpen();
}

void TFStdDev::UpdateBatch_DigerDetayTablolar() {}

void TFStdDev::CancelBatch_DigerDetayTablolar() {}

void TFStdDev::CaptionKaydet()
{
    RecordFormName(windowTitle());
}

bool TFStdDev::freesOnClose() const
{
    return MdiMode;
}

void TFStdDev::FormClose()
{
    recordPage.closeData(TSD && DBD && DBD->dataSet() ? tDetay : nullptr);
    SecModu = false;
}

void TFStdDev::changeEvent(QEvent* event)
{
    TFormML::changeEvent(event);
    // Qt sends ActivationChange both when a window gains and when it loses activation; only the
    // loss matters here.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        FormDeactivate();
}

void TFStdDev::FormDeactivate()
{
    if (FormTabBar* tabs = FormTabs())
        tabs->setCurrentIndex(-1);
}

void TFStdDev::resizeEvent(QResizeEvent* event)
{
    TFormML::resizeEvent(event);
    guarded([this] { FormResize(); });
}

void TFStdDev::FormResize()
{
    if (m_resizing || windowState().testFlag(Qt::WindowMaximized)
        || setting("Sistem", "Standart Ekran Boyutu %70 den kucukse buyut", "1") != QLatin1String("1"))
        return;
    QWidget* main = mainWindow();
    if (!main)
        return;
    // setGeometry resizes the form and so leads back into this method through resizeEvent; the
    // flag ends that second round.
    m_resizing = true;
    // Grows the form to at least 70% of the main window and caps the height at 110 pixels less
    // than it. With a main window of 1000 by 600, a form of 800 by 300 becomes 800 by 420, and one
    // 550 high is cut to 490.
    int h = qMax(height(), static_cast<int>(main->height() * 0.7));
    const int w = qMax(width(), static_cast<int>(main->width() * 0.7));
    if (h > main->height() - 110)
        h = main->height() - 110;
    setGeometry(10, 100, w, h);
    m_resizing = false;
}

} // namespace velmora
