/*
 * Carries out the output and upkeep commands of a standard list form, working on the grid or
 * dataset of the page shown. Most commands on the shown page call findActiveView or
 * findActiveTable first, because these callbacks refresh AktifTblView and AktifTable in the shared
 * fields, which are then read and may be null. A list cut by its row limit goes through
 * WholeListScope, either briefly to count rows for a message or for as long as an export reads
 * them. File writing is handed to a ListOutputs, while layouts and settings rows are kept through
 * formLayout and ListFormLayout.
 */
#include "forms/stddev/StdDevOutputActions.h"

#include "core/data/TDDSet.h"
#include "core/datamodule/SqlHelpers.h"
#include "core/feedback/ErrorHandler.h"
#include "core/feedback/Messages.h"
#include "core/i18n/Translate.h"
#include "core/rights/PasswordGates.h"
#include "core/settings/SettingsStore.h"
#include "core/ui/FormOpener.h"
#include "core/util/ProgramFolders.h"
#include "forms/documents/DocumentsWindow.h"
#include "forms/stddev/ListGridView.h"
#include "forms/stddev/ListOutputs.h"
#include "forms/stddev/PrintScope.h"
#include "forms/stddev/ReportWorkbench.h"
#include "forms/stddev/StdDevComponents.h"
#include "forms/stddev/WholeListScope.h"
#include "platform/FormatSettings.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/ui/GridPrinter.h"
#include "platform/grid/ui/GridView.h"
#include "reports/band/ui/TFRaporSec.h"

#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QTabWidget>
#include <QWidget>

#include <optional>
#include <utility>

namespace velmora {

// The references are bound from m_form because the parameter has already been moved from. Members
// are initialised in declaration order, so m_form must stay declared before them.
StdDevOutputActions::StdDevOutputActions(Form form)
    : m_form(std::move(form))
    , m_widget(m_form.refs.widget)
    , m_ui(m_form.refs.ui)
    , m_fields(m_form.refs.fields)
{
}

// Built anew at each call, so a changed OutputServices or ExportRandom counts from the next export
// on.
ListOutputs StdDevOutputActions::outputs() const
{
    return ListOutputs(m_fields.OutputServices, m_fields.ExportRandom);
}

void StdDevOutputActions::print()
{
    TDDSet* list = m_fields.tGrid;
    if (list && list->isActive() && !list->isEmpty() && m_ui.DBG->gridView()->selectedRanges().isEmpty()) {
        // A position below 1 is no row, so the list goes to its first row before the focused row
        // is selected.
        if (list->recNo() < 1)
            list->first();
        m_form.selectFocusedRow();
    }
    if (m_ui.pageShown(m_ui.TSR)) {
        // Set ahead of save(), so that the flag already holds while the save runs.
        m_fields.KaydettenSonraKapatma = true;
        m_form.save();
    }
    // The destructor applies the page state on a normal return and on an exception alike. It goes
    // through guarded because an exception leaving a destructor during unwinding would end the
    // program. Being declared before scope, it is destroyed after it, so pageChanged runs once the
    // PrintScope has ended.
    struct PagesAgain {
        const std::function<void()>& pageChanged;
        ~PagesAgain() { guarded(pageChanged); }
    } pagesAgain{m_form.pageChanged};
    const PrintScope scope(list, {m_fields.tRec(), m_fields.tDetay});

    // With an object name FX and FOzelYazdirDizin set to Y, folder becomes RPRTSR\FX\Y\. The
    // chooser gets this relative form, while RaporDizin gets it with the program folder in front.
    QString folder = QStringLiteral("RPRTSR\\") + m_widget.objectName() + QLatin1Char('\\');
    if (!m_fields.FOzelYazdirDizin.isEmpty())
        folder += m_fields.FOzelYazdirDizin + QLatin1Char('\\');
    m_fields.RaporDizin = GetProgramSubFolder(QString()) + folder;

    ReportChooserSetup setup;
    setup.designFolder = folder;
    setup.list = list;
    setup.record = m_fields.tRec();
    setup.further = m_fields.tDetay;
    setup.balance = m_fields.QBAKIYE;
    setup.DBG = m_ui.DBG->gridView();
    if (m_fields.tRec() && m_ui.RDBD)
        setup.RDBD = m_ui.RDBD->gridView();
    ShowReportChooser(setup, m_fields.ReportChooserRun);
}

namespace {

QString rowCount(int rows)
{
    return formatNumber(rows, 0);
}

// The list shown in a grid; null for a grid over another dataset or none.
TDDSet* listOf(ListGridView& view)
{
    return dynamic_cast<TDDSet*>(view.gridView()->dataSet());
}

} // namespace

bool StdDevOutputActions::confirmCutPrint(ListGridView& view)
{
    TDDSet* list = listOf(view);
    if (!list || !WholeListScope::isCut(*list))
        return true;
    int shown = 0;
    int whole = 0;
    {
        // The block ends the scope before the question appears, so it is not held while the user
        // decides.
        const WholeListScope counted(*list);
        shown = counted.shownRows();
        whole = counted.wholeRows();
    }
    // 500 rows shown of 500 print without a question; 500 of 1200 ask first.
    if (whole <= shown)
        return true;
    // The two-argument arg() fills both places of %1 with the shown count and does not search the
    // inserted text for further markers.
    return Confirm(QStringLiteral("Liste, filtrelenmediğinde sonucun ilk %1 kaydını gösterir; sonuçta %2 kayıt var. "
                                  "Yalnız gösterilen %1 kayıt yazdırılacak; hepsi için listeyi filtreleyiniz.\n\n"
                                  "Devam edilsin mi?")
                       .arg(rowCount(shown), rowCount(whole)));
}

void StdDevOutputActions::preview()
{
    const PrintScope scope(m_fields.tGrid, {});
    m_form.findActiveView();
    if (!m_fields.AktifTblView || !confirmCutPrint(*m_fields.AktifTblView))
        return;
    const FormPlacement::PrintTexts& texts = m_fields.PrintTexts;
    GridPrinter(*m_fields.AktifTblView->gridView(), m_widget.windowTitle(),
                GridPrintSettings::standardList(texts.header, texts.footer))
        .preview(&m_widget, m_fields.PreviewRun);
}

QString StdDevOutputActions::excelFileName() const
{
    return outputs().excelFileName(m_widget.windowTitle());
}

void StdDevOutputActions::exportGrid(const QString& extension)
{
    m_form.findActiveView();
    ListGridView* view = m_fields.AktifTblView;
    if (!view || !view->gridView()->model())
        return;
    GridView& grid = *view->gridView();
    TDDSet* list = listOf(*view);
    // A dataset that is not a TDDSet, or a list that is not cut, is written straight from the
    // grid's own model.
    if (!list || !WholeListScope::isCut(*list)) {
        outputs().exportGrid(*grid.model(), extension, m_widget.windowTitle());
        return;
    }
    // Groups are the grid's own: a grouped list goes out as it shows, and says so.
    if (grid.model()->isGrouped()) {
        int whole = 0;
        {
            // Only the count is needed here. The scope ends before the export, so the file holds
            // the rows as grouped on screen, and the message follows only when the whole result is
            // larger.
            const WholeListScope counted(*list);
            whole = counted.wholeRows();
        }
        outputs().exportGrid(*grid.model(), extension, m_widget.windowTitle());
        if (whole > list->recordCount())
            ShowMsg(QStringLiteral("Sonucun %2 kaydının yalnız listede gösterilen ilk %1 kaydı yazıldı: gruplu liste "
                                   "gösterdiği kadarıyla yazılır. Hepsi için gruplamayı kaldırınız ya da listeyi "
                                   "filtreleyiniz.")
                        .arg(rowCount(list->recordCount()), rowCount(whole)));
        return;
    }
    // The scope must outlive rows, which reads the list during the export; declared first, it is
    // destroyed last. The separate model takes the grid's columns, and the view's date format has
    // to be handed to it as well.
    const WholeListScope whole(*list);
    GridModel rows(*list, grid.columns());
    rows.setDateFormat(view->options().dateFormat);
    outputs().exportGrid(rows, extension, m_widget.windowTitle());
}

void StdDevOutputActions::exportShownColumns()
{
    m_form.findActiveView();
    m_form.findActiveTable();
    if (!m_fields.AktifTblView || !m_fields.AktifTable)
        return;
    // An optional lets the scope exist for a cut table only and still last through the export; a
    // scope declared inside the if would end before the rows are written.
    std::optional<WholeListScope> whole;
    if (WholeListScope::isCut(*m_fields.AktifTable))
        whole.emplace(*m_fields.AktifTable);
    outputs().exportShownColumns(*m_fields.AktifTable, *m_fields.AktifTblView->gridView(), m_ui.mnuFormCaption->text());
}

void StdDevOutputActions::exportDetail()
{
    if (m_fields.tDetay)
        outputs().exportDataSet(*m_fields.tDetay, m_ui.mnuFormCaption->text());
}

// The password comes first, so a refusal leaves the active view and table fields as they were.
void StdDevOutputActions::openWorkbench()
{
    if (!AskPassword(QStringLiteral("Jzgpz Nikskvnp Cfwsu Tzxakzm"), QString()))
        return;
    m_form.findActiveTable();
    if (!m_fields.AktifTable)
        return;
    OpenReportWorkbench(m_fields.AktifTable->commandText());
}

void StdDevOutputActions::showSql()
{
    // Finds a grid by object name in any letter case; a missing grid, or one without a data
    // source, gives null.
    const auto grid = [this](const char* name) -> DataSet* {
        for (auto* view : m_widget.findChildren<ListGridView*>())
            if (view->objectName().compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                return view->dataSource() ? view->dataSet() : nullptr;
        return nullptr;
    };
    ShowMsg(ListOutputs::sqlText(m_ui.DBG ? m_ui.DBG->dataSet() : nullptr, grid("dbd"), grid("rdbd"),
                                 m_widget.objectName()));
}

void StdDevOutputActions::copyRows()
{
    // The list's selected rows are the default. The record or detail page switches to its own grid
    // with all rows, but only when that grid has a dataset; otherwise the list's selection is
    // copied even from those pages.
    ListGridView* view = m_ui.DBG;
    bool selectedOnly = true;
    if (m_ui.pageShown(m_ui.TSR) && m_ui.RDBD && m_ui.RDBD->dataSet()) {
        view = m_ui.RDBD;
        selectedOnly = false;
    } else if (m_ui.pageShown(m_ui.TSD) && m_ui.DBD && m_ui.DBD->dataSet()) {
        view = m_ui.DBD;
        selectedOnly = false;
    }
    if (view->gridView()->model())
        QGuiApplication::clipboard()->setText(ListOutputs::copyText(*view->gridView(), selectedOnly));
}

void StdDevOutputActions::showLanguageTable()
{
    ShowLangDict(&m_widget);
}

void StdDevOutputActions::saveColumns()
{
    // The password is asked only when the setting is "1"; with the default "0" the layouts are
    // saved at once.
    if (GetConfig(QStringLiteral("Genel"), QStringLiteral("Form Tasarımını Kaydet Şifreli"), QStringLiteral("0"))
            == QLatin1String("1")
        && !AskSystemPassword())
        return;
    // A grid deleted together with its empty page is passed as null.
    m_fields.formLayout.save({{QStringLiteral("DBG"), m_ui.DBG ? m_ui.DBG->gridView() : nullptr},
                              {QStringLiteral("DBD"), m_ui.DBD ? m_ui.DBD->gridView() : nullptr},
                              {QStringLiteral("RDBD"), m_ui.RDBD ? m_ui.RDBD->gridView() : nullptr}});
}

void StdDevOutputActions::resetColumns()
{
    // The stored layout has to go before the columns are read, since reading them restores
    // whatever layout is stored.
    m_fields.formLayout.remove();
    m_form.readColumns();
}

void StdDevOutputActions::fitColumns()
{
    m_form.findActiveView();
    if (m_fields.AktifTblView)
        m_fields.AktifTblView->fitColumns();
}

void StdDevOutputActions::toggleAutoWidth()
{
    m_form.findActiveView();
    if (m_fields.AktifTblView)
        m_fields.AktifTblView->toggleColumnAutoWidth();
}

void StdDevOutputActions::openFormDefinitions()
{
    if (!AskSystemPassword())
        return;
    QPointer<QDialog> form;
    OpenForm(QStringLiteral("TFFormList"), form, 1, QStringLiteral("FORMADI=") + SQLQuote(m_widget.objectName().toUpper()),
             true, nullptr);
}

void StdDevOutputActions::deleteDesign()
{
    if (!Confirm(QStringLiteral("Kullanıcı Form Dizaynı Silinecektir; Emin misiniz ?")))
        return;
    const QString reopen = QStringLiteral("Lütfen Formu Kapatıp Tekrar Açınız");
    try {
        ListFormLayout::deleteSettings(m_widget.objectName());
        if (Confirm(QStringLiteral("Kolon Tasarımları da Silinsin mi ?")))
            m_fields.formLayout.remove();
    } catch (...) {
        // The error is thrown on after the message, so the caller still learns that the delete
        // failed.
        ShowMsg(reopen);
        throw;
    }
    ShowMsg(reopen);
}

void StdDevOutputActions::saveSize()
{
    if (!Confirm(QStringLiteral("Form Boyutları Değiştirilecektir; Emin misiniz ?")))
        return;
    // Minimised is tested first because a window can carry both states at once. readFormValues
    // takes 2 as maximised when it reads the settings row.
    const int state = m_widget.isMinimized() ? 1 : m_widget.isMaximized() ? 2 : 0;
    ListFormLayout::saveSize(m_widget.objectName(), state, m_widget.size());
}

void StdDevOutputActions::showDocuments()
{
    TDDSet* list = m_fields.tGrid;
    // The key is the current row's first field, and empty when the list is closed or has no row.
    const QString key =
        list && list->isActive() && !list->isEmpty() && list->fieldCount() > 0 ? list->field(0).asString() : QString();
    DocumentsWindow::show(m_widget.objectName(), key, m_fields.FBelgeBelgeNo.isEmpty() ? key : m_fields.FBelgeBelgeNo);
}

} // namespace velmora
