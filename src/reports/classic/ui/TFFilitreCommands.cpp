// The query form's buttons beyond the run: the report design, the report tool, the report
// menu, rights, the update server; and the program's outputs of a run.
#include "reports/classic/ui/TFFilitre.h"

#include "core/data/TDDSet.h"
#include "core/datamodule/DataModuleGlobals.h"
#include "core/datamodule/ProgramLook.h"
#include "core/datamodule/SqlHelpers.h"
#include "core/datamodule/TFSDM.h"
#include "core/feedback/Messages.h"
#include "core/feedback/Prompter.h"
#include "core/net/ui/FtpRoutines.h"
#include "core/rights/FormGlobals.h"
#include "core/rights/PasswordGates.h"
#include "core/rights/UserRights.h"
#include "core/ui/FormOpener.h"
#include "core/ui/FormRegistry.h"
#include "platform/Errors.h"
#include "platform/MachineIdentity.h"
#include "platform/PathResolver.h"
#include "platform/ProgramFolder.h"
#include "platform/grid/GridExporter.h"
#include "platform/grid/GridModel.h"
#include "platform/report/ui/ReportDesigner.h"
#include "reports/ReportContext.h"
#include "reports/ReportServices.h"
#include "reports/band/TFFastReport3.h"
#include "reports/band/ui/FastReportLayoutOutput.h"
#include "reports/classic/ui/TFGrafik.h"
#include "reports/text/DataSetRowSource.h"
#include "reports/ui/ProgramTextReport.h"
#include "reports/text/TextLinesFile.h"

#include <QFileInfo>
#include <QPlainTextEdit>

namespace velmora {

namespace {

// The skin is off while a designer is open, and back unless it was the native look.
class SkinsOff {
public:
    // The name is taken in the initializer, before the body changes the skin; afterwards it would
    // read "Native".
    SkinsOff() : m_skin(ProgramLook::instance().currentSkinName())
    {
        ProgramLook::instance().applySkin(QStringLiteral("Native"));
    }
    // As a destructor it also runs when an exception leaves the designer's scope, so the user's
    // skin returns then too.
    ~SkinsOff()
    {
        if (m_skin != QLatin1String("Native"))
            ProgramLook::instance().applySkin(m_skin);
    }
    // A copy would put the skin back a second time, possibly while a designer is still open.
    SkinsOff(const SkinsOff&) = delete;
    SkinsOff& operator=(const SkinsOff&) = delete;

private:
    QString m_skin;
};

} // namespace

// Fills Outputs with the program's own windows and writers; Raporla hands them to m_query.run. The
// lambdas read m_context and RunDialog when called, so a RunDialog replaced later still takes
// effect.
void TFFilitre::installProgramOutputs()
{
    Outputs.textReport = [](const QString& reportName, DataSet& result, const QString& printer) {
        // One row source serves as both row arguments. It lives on the stack, so it lasts just
        // until the report call returns.
        DataSetRowSource rows(result);
        RunProgramTextReport(reportName, &rows, &rows, printer);
    };
    Outputs.chart = [this](DataSet& result) {
        // The chart works on the live result and is destroyed when RunDialog returns, so the data
        // set must stay open until then.
        TFGrafik chart(result, this);
        chart.Modal = true;
        RunDialog(chart);
    };
    Outputs.fastReport = [this](const QString& designName, DataSet& result) {
        FastReportLayoutOutput output(m_services, m_context);
        DataSetRowSource rows(result);
        output.RunFastReportOnQuery(designName, &rows);
    };
    Outputs.workbook = [this](DataSet& result, const QString& path) {
        std::vector<GridColumn> columns;
        // One column for each field in data set order, headed by its display label. The sheet
        // title is the context's ReportTitle at the time of the export.
        for (int i = 0; i < result.fieldCount(); ++i) {
            GridColumn column;
            column.fieldName = result.field(i).fieldName();
            column.caption = result.field(i).displayLabel();
            columns.push_back(column);
        }
        GridModel model(result, columns);
        GridExporter(model).exportTo(path, GridExporter::Format::Xlsx, m_context.ReportTitle);
    };
}

QString TFFilitre::fileList(bool withDesign) const
{
    QString list = m_context.RprFolderName + QLatin1Char('\\') + RaporAdi;
    if (withDesign)
        list += QLatin1Char(';') + m_context.Fr3FolderName + QLatin1Char('\\')
            + ClassicReportFile::baseNameOf(RaporAdi) + QStringLiteral(".FR3");
    return list;
}

void TFFilitre::DizaynClick()
{
    // Cleans up on each way out, including the throws below. Locals die in reverse order: the
    // designer goes first, then the skin returns, and last this deletes FFastReport3, whose report
    // the designer was using. Declaring it later would break that order.
    struct Finish {
        ReportContext& context;
        ~Finish()
        {
            delete FFastReport3;
            FFastReport3 = nullptr;
            context.ReportConditions.clear();
            context.ReportTitle.clear();
        }
    } finish{m_context};
    const SkinsOff skins;

    const QString designName = ClassicReportFile::baseNameOf(RaporAdi) + QStringLiteral(".FR3");
    // The list right is checked when the setting is "1"; with the default "0" the design opens
    // without it. The right is looked up under the design's file name, not the report's.
    if (m_services.GetConfig(QStringLiteral("Raporlar"), QStringLiteral("Menudeki Raporlar Liste Yetkisi Ile Sinirli"),
                             QStringLiteral("0"))
            == QLatin1String("1")
        && !HasListRight(UserG, designName))
        throw AppError(designName + m_services.Translate(QStringLiteral(" raporunu almaya yetkili degilsiniz.")));

    // The form's own query is reused for the design, so the result of the last run is closed here.
    q.close();
    q.setCommandText(m_query.WorkingSql());

    // Removes a front left by earlier use before the global is overwritten, which would otherwise
    // lose it.
    delete FFastReport3;
    FFastReport3 = new TFFastReport3(m_services, m_context);
    TFFastReport3& front = *FFastReport3;
    front.frDB.setDataSet(&q);
    const QString path = PathResolver::resolve(m_context.fr3Folder(), designName);
    if (!QFileInfo(path).isFile()) {
        // With no design file yet, the new report is saved under the expected path and loaded
        // back, so the designer starts on a file that exists.
        front.fr.saveToFile(path);
        front.fr.loadFromFile(path);
        ShowMsg(QStringLiteral("Dizayn Dosyası Yaratıldı ; Rapor İçin FSDM.q tablosunu kullanınız..."));
    } else {
        front.fr.loadFromFile(path);
    }
    // A design with a variable SQLD gets a second, detail query whose master is q. Missing MFIELD
    // or DFIELD variables bring a message but do not stop the designer, where they can be added.
    if (front.fr.hasVariable(QStringLiteral("SQLD"))) {
        front.qFRD.setCommandText(front.fr.variable(QStringLiteral("SQLD")));
        if (!front.fr.hasVariable(QStringLiteral("MFIELD")))
            ShowMsg(QStringLiteral("Detay SQL İçin Master Field Tanımlayınız : MFIELD ?"));
        if (!front.fr.hasVariable(QStringLiteral("DFIELD")))
            ShowMsg(QStringLiteral("Detay SQL İçin Detay Field Tanımlayınız  : DFIELD ?"));
        front.qFRD.setMaster(&q);
        front.frDB2.setDataSet(&front.qFRD);
    }
    // The wait display is ended before the designer opens, since RunDialog does not return until
    // it closes.
    m_services.StopWait();
    report::ReportDesigner designer(front.fr, &front.frFunctions, this);
    designer.setFileName(path);
    RunDialog(designer);
}

void TFFilitre::YeniRaporFormatiClick()
{
    const QString tool = QStringLiteral("TFReportingToolMain");
    if (!FormRegistry::isRegistered(tool)) {
        ShowMsg(QStringLiteral("Rapor aracı bu sürümde yok."));
        return;
    }
    // Taken after the check, so a missing tool does not make the skin flicker. The form is
    // declared later and is therefore gone before the skin returns.
    const SkinsOff skins;
    std::unique_ptr<QDialog> form(FormRegistry::create(tool));
    form->setProperty("ReportFilePath", m_query.ReportFilePath());
    RunDialog(*form);
}

void TFFilitre::MenuyeEkleClick()
{
    if (!Confirm(QStringLiteral("Seçtiğiniz Rapor Raporlar Menüsüne Eklenecek ; Emin misiniz ?")))
        return;
    // A menu file already set in MenuFileName is used; otherwise each computer has its own, so a
    // machine named PC1 writes MNU\PC1.MNU.
    QString menuFile = MenuFileName;
    if (menuFile.isEmpty())
        menuFile = programPath(QStringLiteral("MNU\\") + MachineIdentity::computerName() + QStringLiteral(".MNU"));
    ensureProgramSubFolder(QStringLiteral("MNU"));
    QStringList lines;
    CodePage::TextEncoding encoding = CodePage::TextEncoding::Cp1254;
    // A file that does not exist yet starts an empty menu, but one that exists and cannot be read
    // stops here. Going on would save the single new line over the whole menu.
    if (QFileInfo::exists(menuFile) && !TextLinesFile::load(menuFile, &lines, &encoding))
        throw AppError(QStringLiteral("%1 okunamadı.").arg(menuFile));
    QString title = m_query.LayoutTitle();
    if (title.isEmpty())
        title = RaporAdi;
    // A menu line is title, equals sign, report name: the title Sales and the report X.RPR give
    // Sales=X.RPR. Without a layout title the report name stands on both sides.
    lines.append(title.trimmed() + QLatin1Char('=') + RaporAdi);
    if (!TextLinesFile::save(menuFile, lines, encoding))
        throw AppError(QStringLiteral("%1 Dosyası Oluşturulamadı").arg(menuFile));
    ShowMsg(QStringLiteral("Seçtiğiniz Rapor Raporlar Menüsüne Eklendi."));
}

void TFFilitre::YetkilerClick()
{
    if (!AskSystemPassword())
        return;
    // Set before OpenForm, so the caption is in place when the rights form is created.
    RightsFormCaption = RaporAdi;
    QPointer<QDialog> form;
    OpenForm(QStringLiteral("TFYetkiTDev"), form, 0, QStringLiteral("FORM=") + SQLQuote(RaporAdi), true, this);
}

void TFFilitre::GuncelleClick()
{
    if (!Confirm(QStringLiteral("Dosya Zivra Bilişim sitesinden güncellenecek. Emin misiniz?")))
        return;
    FtpDosyalariIndir(fileList(true), QString());
    // The editor is loaded from the file on disk again, which replaces edits not yet saved.
    loadDesignEditor();
}

void TFFilitre::UploadClick()
{
    const std::optional<QString> answer =
        Prompter::instance().askText(QStringLiteral("Zivra"), m_services.Translate(QStringLiteral("ftp upload şifresi")),
                                     QString());
    if (!answer || *answer != QLatin1String("8647"))
        return;
    const QString design = PathResolver::resolve(m_context.fr3Folder(),
                                                 ClassicReportFile::baseNameOf(RaporAdi) + QStringLiteral(".FR3"));
    // The design is listed just when its file exists on this machine, while GuncelleClick requests
    // both files regardless.
    FtpDosyalariYukle(fileList(QFileInfo(design).isFile()), QString());
}

} // namespace velmora
