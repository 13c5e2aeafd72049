// Standard list form: printing through the design chooser, the grid's preview and its file
// exports, the data module's workbook, the workbench, the SQL view, the clipboard, column
// layouts, the settings row and size, and the documents of the row.
#include "forms/stddev/TFStdDev.h"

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
#include "platform/Errors.h"
#include "platform/grid/ui/GridPrinter.h"
#include "platform/grid/ui/GridView.h"
#include "reports/band/ui/TFRaporSec.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <utility>

namespace velmora {

namespace {

// Sends the form's data out: to the report chooser, the print preview, export files, the
// clipboard, the SQL display and the report workbench, and also stores or removes column layouts
// and the form size. Actions that follow the page in front first call AktifTblViewBul,
// AktifGridBul or AktifTableBul, which refresh the shared AktifTblView and AktifTable, and do
// nothing when those come back null. The grid exports run through a ListOutputs object that
// outputs() builds for each call.
GridPrintSettings listPrintSettings(const FormPlacement::PrintTexts& texts)
{
    return GridPrintSettings::standardList(texts.header, texts.footer);
}

} // namespace

ListOutputs TFStdDev::outputs() const
{
    return ListOutputs(OutputServices, ExportRandom);
}

void TFStdDev::AYazdirExecute()
{
    // 1. The focused row is what prints when nothing is selected.
    if (tGrid && tGrid->isActive() && !tGrid->isEmpty() && DBG->gridView()->selectedRanges().isEmpty()) {
        // A record number below 1 means no row is current yet, so the first one is taken before
        // the focused row is selected.
        if (tGrid->recNo() < 1)
            tGrid->first();
        selectFocusedRow();
    }
    // 2. The record page's row is saved first.
    if (onRecordPage()) {
        KaydettenSonraKapatma = true;
        AKaydetExecute();
    }
    // 3 and 9: the datasets' controls off, the list's scroll handler aside; on every way out
    // all as before and the pages' state applied again.
    struct PagesAgain {
        TFStdDev* form;
        ~PagesAgain()
        {
            guarded([this] { form->PCChange(form); });
        }
    } pagesAgain{this};
    // Declared after pagesAgain and therefore destroyed before it: the datasets get their controls
    // back first, and only then does PCChange apply the page state.
    const PrintScope scope(tGrid, {tRec(), tDetay});

    // 5. The form's design folder.
    QString folder = QStringLiteral("RPRTSR\\") + objectName() + QLatin1Char('\\');
    if (!FOzelYazdirDizin.isEmpty())
        folder += FOzelYazdirDizin + QLatin1Char('\\');
    // The chooser gets the folder relative to the program, while RaporDizin holds the full path.
    // For form "FUrun" with FOzelYazdirDizin "Ek" the relative part is RPRTSR\FUrun\Ek\.
    RaporDizin = GetProgramSubFolder(QString()) + folder;

    // 4, 6-8: the chooser on the form's data.
    ReportChooserSetup setup;
    setup.designFolder = folder;
    setup.list = tGrid;
    setup.record = tRec();
    setup.further = tDetay;
    setup.balance = QBAKIYE;
    setup.DBG = DBG->gridView();
    // The record grid is handed over only together with a record dataset.
    if (tRec() && RDBD)
        setup.RDBD = RDBD->gridView();
    ShowReportChooser(setup, ReportChooserRun);
}

void TFStdDev::AListeleExecute()
{
    const PrintScope scope(tGrid, {});
    AktifGridBul();
    if (!AktifTblView)
        return;
    GridPrinter(*AktifTblView->gridView(), windowTitle(), listPrintSettings(PrintTexts)).preview(this, PreviewRun);
}

QString TFStdDev::ExcelExportFileName() const
{
    return outputs().excelFileName(windowTitle());
}

// Exports the grid of the page in front; on a record page without a visible grid of its own that
// is the list. The export actions differ only in the extension they pass.
void TFStdDev::exportGrid(const QString& extension)
{
    AktifGridBul();
    if (AktifTblView)
        outputs().exportGrid(*AktifTblView->gridView(), extension, windowTitle());
}

void TFStdDev::AExceleGonderExecute()
{
    exportGrid(QStringLiteral(".xlsx"));
}

void TFStdDev::AHTMLGonderExecute()
{
    exportGrid(QStringLiteral(".html"));
}

void TFStdDev::AXMLGonderExecute()
{
    exportGrid(QStringLiteral(".xml"));
}

void TFStdDev::ATextGonderExecute()
{
    exportGrid(QStringLiteral(".txt"));
}

void TFStdDev::AVmExcelExecute()
{
    AktifTblViewBul();
    AktifTableBul();
    // Both are needed: the view tells which columns are shown, the dataset supplies the rows. A
    // dataset that is no TDDSet leaves AktifTable null and nothing is exported.
    if (AktifTblView && AktifTable)
        outputs().exportShownColumns(*AktifTable, *AktifTblView->gridView(), mnuFormCaption->text());
}

// Works on the detail dataset whatever page is in front, unlike the grid exports.
void TFStdDev::ADexcelExecute()
{
    if (tDetay)
        outputs().exportDataSet(*tDetay, mnuFormCaption->text());
}

void TFStdDev::ARaporlamaExecute()
{
    if (!AskPassword(QStringLiteral("Jzgpz Nikskvnp Cfwsu Tzxakzm"), QString()))
        return;
    AktifTableBul();
    if (!AktifTable)
        return;
    // The workbench starts from the command text of the dataset on the current page.
    OpenReportWorkbench(AktifTable->commandText());
}

void TFStdDev::AShowSQLExecute()
{
    // Finds a grid by object name regardless of case, so "dbd" matches DBD. A missing grid or one
    // without a data source yields null.
    const auto grid = [this](const char* name) -> DataSet* {
        for (auto* view : findChildren<ListGridView*>())
            if (view->objectName().compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                return view->dataSource() ? view->dataSet() : nullptr;
        return nullptr;
    };
    ShowMsg(ListOutputs::sqlText(DBG ? DBG->dataSet() : nullptr, grid("dbd"), grid("rdbd"), objectName()));
}

void TFStdDev::ACopyClipExecute()
{
    ListGridView* view = DBG;
    // From the list only the selected rows are copied; on the record and detail pages the whole
    // grid is.
    bool selectedOnly = true;
    if (onRecordPage() && RDBD && RDBD->dataSet()) {
        view = RDBD;
        selectedOnly = false;
    } else if (onDetailPage() && DBD && DBD->dataSet()) {
        view = DBD;
        selectedOnly = false;
    }
    if (view->gridView()->model())
        QGuiApplication::clipboard()->setText(ListOutputs::copyText(*view->gridView(), selectedOnly));
}

void TFStdDev::ADilTabloExecute()
{
    ShowLangDict(this);
}

void TFStdDev::ListeAlanlariniKaydet()
{
    // The password is asked only when the option is 1; by default the layout is saved without it.
    if (GetConfig(QStringLiteral("Genel"), QStringLiteral("Form Tasarımını Kaydet Şifreli"), QStringLiteral("0"))
            == QLatin1String("1")
        && !AskSystemPassword())
        return;
    // Grids of removed pages go in as null, so the names stay the same for every form.
    formLayout.save({{QStringLiteral("DBG"), DBG ? DBG->gridView() : nullptr},
                     {QStringLiteral("DBD"), DBD ? DBD->gridView() : nullptr},
                     {QStringLiteral("RDBD"), RDBD ? RDBD->gridView() : nullptr}});
}

void TFStdDev::AKolonTasSifirlaExecute()
{
    // The stored layout must go first, otherwise AlanlariOku would put it straight back.
    formLayout.remove();
    AlanlariOku();
}

void TFStdDev::AOtoKolonGenisExecute()
{
    AktifTblViewBul();
    if (AktifTblView)
        AktifTblView->fitColumns();
}

void TFStdDev::AEkranaSigExecute()
{
    AktifTblViewBul();
    if (AktifTblView)
        AktifTblView->toggleColumnAutoWidth();
}

void TFStdDev::AFormTasAcExecute()
{
    if (!AskSystemPassword())
        return;
    QPointer<QDialog> form;
    OpenForm(QStringLiteral("TFFormList"), form, 1, QStringLiteral("FORMADI=") + SQLQuote(objectName().toUpper()), true,
             nullptr);
}

void TFStdDev::AFormSilExecute()
{
    if (!Confirm(QStringLiteral("Kullanıcı Form Dizaynı Silinecektir; Emin misiniz ?")))
        return;
    const QString reopen = QStringLiteral("Lütfen Formu Kapatıp Tekrar Açınız");
    // The settings may already be gone when removing the layout fails, so the request to reopen
    // the form is shown on that path as well before the error goes on.
    try {
        ListFormLayout::deleteSettings(objectName());
        if (Confirm(QStringLiteral("Kolon Tasarımları da Silinsin mi ?")))
            formLayout.remove();
    } catch (...) {
        ShowMsg(reopen);
        throw;
    }
    ShowMsg(reopen);
}

void TFStdDev::btnFormBoyutlariniKaydetClick()
{
    if (!Confirm(QStringLiteral("Form Boyutları Değiştirilecektir; Emin misiniz ?")))
        return;
    // Minimized is tested first because a Qt window can be minimized and maximized at once. Such a
    // window is stored as 1, a purely maximized one as 2, a normal one as 0.
    const int state = isMinimized() ? 1 : isMaximized() ? 2 : 0;
    ListFormLayout::saveSize(objectName(), state, size());
}

void TFStdDev::ABelgelerExecute()
{
    // The current row's key each time; a document number a descendant set is kept.
    const QString key = tGrid && tGrid->isActive() && !tGrid->isEmpty() && tGrid->fieldCount() > 0
        ? tGrid->field(0).asString()
        : QString();
    // With no document number set, the row's key serves for both: key 15 gives 15 and 15, while a
    // number "A7" gives 15 and A7.
    DocumentsWindow::show(objectName(), key, FBelgeBelgeNo.isEmpty() ? key : FBelgeBelgeNo);
}

} // namespace velmora
