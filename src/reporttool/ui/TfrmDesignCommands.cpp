#include "reporttool/ui/TfrmDesign.h"

#include "core/data/TVelmoraDB.h"
#include "core/data/TsqlBatch.h"
#include "core/datamodule/ConnectionPreparation.h"
#include "core/feedback/ErrorHandler.h"
#include "core/feedback/Messages.h"
#include "core/feedback/Prompter.h"
#include "core/ui/ClipboardText.h"
#include "platform/Errors.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/ui/GridPrinter.h"
#include "platform/grid/ui/GridView.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ui/ReportPreview.h"
#include "platform/report/ui/ReportPreviewWindow.h"
#include "reporttool/ReportGridRoutines.h"
#include "reporttool/ReportGuid.h"
#include "reporttool/ReportToolCalls.h"
#include "reporttool/TVlmReportDesigner.h"
#include "reporttool/TfReportToolDM.h"
#include "reporttool/ui/GridPageSetupDialog.h"
#include "reporttool/ui/DesignEditorKinds.h"
#include "reporttool/ui/SqlMemo.h"
#include "reporttool/ui/TFReportingTableWizard.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QRegularExpression>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>


// The frame's commands on the whole report: save, copy and paste of the layout, clone, reload
// from the central database, the wizard, and the generated designs and their previews.

namespace velmora {
namespace {

const QString kCopyMark = QStringLiteral("~copyReport:");

} // namespace

void TfrmDesign::SaveReport()
{
    if (!FDesigner)
        return;
    SaveGridDesign(FGridView, *FDesigner);
    // SaveDesignPrintSettings: the print page of the data module.
    FDesigner->PreviewDesign() = fReportToolDM().CompPrinterLink1.toBytes();
    FDesigner->SaveReport();
    if (OnReportSaved)
        OnReportSaved(FDesigner);
}

void TfrmDesign::CopySettings()
{
    if (FDesigner)
        QGuiApplication::clipboard()->setText(kCopyMark + reportGuidText(FDesigner->ReportId()));
}

void TfrmDesign::popContentPopup()
{
    const QString text = ReadClipboardText();
    popPaste->setEnabled(FDesigner && text.startsWith(kCopyMark) && isReportGuidText(text.mid(kCopyMark.size())));
}

void TfrmDesign::PasteSettings()
{
    popContentPopup();
    if (!popPaste->isEnabled() || !FGridView)
        return;
    TVlmReportDesigner source;
    source.SetCnn(FDesigner->Cnn());
    source.SetCnnList(FDesigner->CnnList());
    source.FDBName = FDesigner->FDBName;
    if (!source.LoadReport(ReadClipboardText().mid(kCopyMark.size()), false))
        return;
    ++m_refreshing;
    LoadGridDesign(FGridView, source);
    // As after a load: the pasted look-ups get their lists, the check boxes their values.
    PrepareLookupColumns(*FGridView, *FDesigner);
    dropVanishedColumns();
    SetCheckBoxValues(*FGridView);
    --m_refreshing;
    restoreCurrentCell();
    markDesigned();
    ShowColumnProperties();
}

void TfrmDesign::ReportIdButtonClick()
{
    if (!FDesigner)
        return;
    QGuiApplication::clipboard()->setText(QStringLiteral("ShowReport('%1')").arg(reportGuidText(FDesigner->ReportId())));
    ShowMsg(QStringLiteral("Rapor Id bilgisi panoya kopyalandı."));
}

void TfrmDesign::CloneReport()
{
    if (!FDesigner)
        return;
    const std::optional<QString> title = Prompter::instance().askText(
        QStringLiteral("Rapor Çoğalt"), QStringLiteral("Yani oluşacak rapor için başlık yazınız"),
        QStringLiteral("Kopyası - ") + FDesigner->ReportCaption());
    if (!title)
        return;
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    const QString database = DatabaseName.isEmpty() ? FDesigner->FDBName : DatabaseName;
    if (!plain.match(database).hasMatch())
        throw AppError(QStringLiteral("Geçersiz veritabanı adı: %1").arg(database));
    QStringList head = {QStringLiteral("KULLANICI_ID"), QStringLiteral("SOL"), QStringLiteral("UST"),
                        QStringLiteral("GENISLIK"), QStringLiteral("YUKSEKLIK"), QStringLiteral("BASLIK"),
                        QStringLiteral("MESAJ"), QStringLiteral("SILINDI"), QStringLiteral("RENK"),
                        QStringLiteral("GORUNURLUK"), QStringLiteral("YENI_MI"), QStringLiteral("TARIH"),
                        QStringLiteral("FIRMAID"), QStringLiteral("STAKIPID"), QStringLiteral("REPORTTYPE"),
                        QStringLiteral("MODULEID")};
    QStringList tail = {QStringLiteral("SQL"), QStringLiteral("GRIDDESIGN"), QStringLiteral("FRDESIGN"),
                        QStringLiteral("PAGEDESIGN"), QStringLiteral("STYLESNAME"), QStringLiteral("DEFAULTFORMAT"),
                        QStringLiteral("PARENTID")};
    for (int n = 1; n <= 5; ++n)
        tail.append(QStringLiteral("VIEW%1").arg(n));
    tail.append(QStringLiteral("ORDERNO"));
    for (int n = 1; n <= 5; ++n)
        tail.append(QStringLiteral("VIEW%1_TITLE").arg(n));
    tail.append(QStringLiteral("PIVOTDESIGN"));
    for (int n = 1; n <= 5; ++n)
        tail.append(QStringLiteral("PIVOT_VIEW%1").arg(n));
    tail.append({QStringLiteral("MASTERGUID"), QStringLiteral("KEYFIELDS")});
    auto bracketed = [](const QStringList& names) {
        QStringList out;
        for (const QString& n : names)
            out.append(QLatin1Char('[') + n + QLatin1Char(']'));
        return out.join(QStringLiteral(", "));
    };
    const QString sql =
        QStringLiteral("INSERT INTO %1..RT_REPORTS ([GUID], %2, [TITLE], %3, [RPRNAME]) SELECT ?, %2, ?, %3, NULL "
                       "FROM %1..RT_REPORTS WHERE [GUID] = ?")
            .arg(database, bracketed(head), bracketed(tail));
    TVelmoraDB* list = FDesigner->CnnList();
    if (!list)
        throw AppError(QStringLiteral("Rapor bağlantısı tanımlı değil."));
    list->ensureConnected();
    list->executeStatement(sql, {reportGuidText(NewGuid()), *title, reportGuidText(FDesigner->ReportId())});
    ShowMsg(QStringLiteral("Kopya rapor oluşturuldu!"));
}

void TfrmDesign::UpdateFromServer()
{
    if (!FDesigner)
        return;
    TVlmReportDesigner* definition = FDesigner;
    if (!definition->isThereServerCopy())
        throw AppError(QStringLiteral("Sunucuda kopyası bulunamadı!"));
    // The grid stays until the reload is done: a central database that cannot be opened
    // leaves the frame as it was.
    bool loaded = false;
    {
        TVelmoraDB central(QStringLiteral("ZivraServerUpdate"));
        PrepareCentralReportConnection(central);
        central.open();
        // Whatever happens, the definition goes back to its own connections.
        struct Restore {
            TVlmReportDesigner& d;
            TVelmoraDB* cnn = d.Cnn();
            TVelmoraDB* cnnList = d.CnnList();
            QString dbName = d.FDBName;
            ~Restore()
            {
                d.SetCnn(cnn);
                d.SetCnnList(cnnList);
                d.FDBName = dbName;
            }
        } restore{*definition};
        definition->SetCnn(&central);
        definition->SetCnnList(&central);
        definition->FDBName = QStringLiteral("STD_REPORTS");
        loaded = definition->LoadReport(reportGuidText(definition->ReportId()), false);
    }
    if (loaded) {
        // What came from the server replaces the local row on the next save.
        definition->SetNew(false);
        definition->SetDesigned(true);
    }
    // A failed load left the definition as it was: show it again, nothing marked.
    Load(definition);
}

void TfrmDesign::ResetColumns()
{
    if (!FDesigner || !FGridView)
        return;
    FGridView->columns().clear();
    refreshView();
    FSelectedCells.clear();
    FFocusedField.clear();
    FDesigner->FDefaultValues.clear();
    FDesigner->FDefaultValues2.clear();
    FDesigner->GridDesign().clear();
    ExecuteQuery();
    ShowColumnProperties();
}

void TfrmDesign::SqlWizard()
{
    if (!FDesigner || !tableWizard)
        return;
    const QString sql = tableWizard(FDesigner->Cnn());
    if (!sql.isEmpty())
        FMemo->setPlainText(sql);
    FDesigner->SetReportSql(FMemo->toPlainText());
}

void TfrmDesign::moveFocused(int step)
{
    const int at = focusedColumn();
    if (!FGridView || at < 0)
        return;
    const int target = at + step;
    if (target < 0 || target >= int(FGridView->columns().size()))
        return;
    ++m_refreshing;
    FGridView->moveColumn(FFocusedField, target);
    --m_refreshing;
    restoreCurrentCell();
    markDesigned();
}

void TfrmDesign::setAllVisible(bool visible)
{
    if (!FGridView)
        return;
    for (GridColumn& c : FGridView->columns())
        c.visible = visible;
    refreshView();
    markDesigned();
    ShowColumnProperties();
}

void TfrmDesign::createDesign(int type)
{
    TfReportToolDM& dm = fReportToolDM();
    dm.DBG = FGridView;
    dm.ACreateFRDesingExecute(FDesigner, type, true);
}

void TfrmDesign::designFastReport()
{
    TfReportToolDM& dm = fReportToolDM();
    dm.SetReportDesign(FDesigner);
    FDesigner->LoadFRDesign(dm.frx);
    if (dm.openDesigner)
        dm.openDesigner(dm);
}

void TfrmDesign::clearDesign()
{
    if (!Confirm(QStringLiteral("Rapor tasarımını silmek istediğinizden emin misiniz ?")))
        return;
    FDesigner->FastReportDesign().clear();
    markDesigned();
}

void TfrmDesign::showAsFastReport()
{
    report::ReportPreviewWindow window(txtReportTitle->text(), this);
    FDesigner->SetFrxPreviewObject(&window.preview());
    if (!FDesigner->PreviewAsFastReport()) {
        // No design of its own: the laser design generated from the grid, not stored.
        TfReportToolDM& dm = fReportToolDM();
        dm.DBG = FGridView;
        dm.ACreateFRDesingExecute(FDesigner, 0, false);
        dm.applyReportValues(dm.frx);
        report::ReportEngine engine(dm.frx);
        FDesigner->FRDataSet()->attachTo(engine);
        report::PreparedReport prepared;
        engine.prepare(prepared);
        window.preview().setReport(std::move(prepared));
    }
    showModal(&window);
    FDesigner->SetFrxPreviewObject(nullptr);
}

void TfrmDesign::pageSetup()
{
    if (pageSetupDialog && pageSetupDialog(fReportToolDM().CompPrinterLink1, this))
        markDesigned();
}

void TfrmDesign::showGridPreview()
{
    if (FGridView)
        GridPrinter(*FGridView, txtReportTitle->text(), fReportToolDM().CompPrinterLink1.printSettings())
            .preview(this, [this](QDialog& window) { showModal(&window); });
}

void TfrmDesign::openRpr()
{
    std::unique_ptr<TVlmReportDesigner> created = TVlmReportDesigner::CreateNewReportFromRprFile(
        FDesigner->Aktif_Modul, QString(),
        FDesigner->MasterGuid().isNull() ? QString() : reportGuidText(FDesigner->MasterGuid()));
    if (!created)
        return;
    created->SetCnn(FDesigner->Cnn());
    FOwnedFromRpr = std::move(created);
    Load(FOwnedFromRpr.get());
}

void TfrmDesign::showReport()
{
    const auto& call = reportToolCalls().ShowReportByGuid;
    if (!call)
        throw AppError(QStringLiteral("Rapor penceresi yok."));
    call(reportGuidText(FDesigner->ReportId()), FDesigner->Cnn(), FDesigner->CnnList());
}

} // namespace velmora
