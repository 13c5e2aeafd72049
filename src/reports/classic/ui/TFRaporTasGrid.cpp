// The workbench's grid panel: exports, printing and grid designs.
#include "reports/classic/ui/TFRaporTas.h"

#include "core/data/TDDSet.h"
#include "core/feedback/Messages.h"
#include "core/feedback/Prompter.h"
#include "platform/ClockTimer.h"
#include "platform/Errors.h"
#include "platform/IniFile.h"
#include "platform/ProgramFolder.h"
#include "platform/dataset/DataField.h"
#include "platform/grid/GridExporter.h"
#include "platform/grid/ui/GridLayoutStore.h"
#include "platform/grid/ui/GridPrinter.h"
#include "platform/grid/ui/GridView.h"
#include "reports/ReportContext.h"
#include "reports/ReportServices.h"
#include "reports/export/SpreadsheetExport.h"
#include "reports/text/DataSetRowSource.h"
#include "reports/text/TextLinesFile.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace velmora {

namespace {

const QString kDesignSection = QStringLiteral("Rapor Tasarim");
const QString kViewName = QStringLiteral("DBG");

} // namespace

void TFRaporTas::exportGrid(const QString& extension)
{
    if (!DBG->dataSet() || !DBG->dataSet()->isActive() || !DBG->model())
        throw AppError(m_services.Translate(QStringLiteral("Önce SQL i Yazıp, Çalıştırmalısınız.")));
    const QString path = QDir(programFolder()).filePath(windowTitle() + QLatin1Char('.') + extension);
    GridExporter exporter(*DBG->model());
    try {
        exporter.exportTo(path, GridExporter::formatOf(path), EBaslik->text());
    } catch (const AppError& e) {
        if (e.message().contains(path))
            throw;
        throw AppError(path + QStringLiteral(" : ") + e.message());
    }
    openLater(path);
}

void TFRaporTas::openLater(const QString& path)
{
    m_pendingDocument = path;
    m_openTimer->start();
}

void TFRaporTas::ListeyiExceleGonder()
{
    exportGrid(QStringLiteral("xlsx"));
}

void TFRaporTas::ListeyiHtmlGonder()
{
    exportGrid(QStringLiteral("html"));
}

void TFRaporTas::OtomatikKolonGenisligi()
{
    for (const GridColumn& column : std::vector<GridColumn>(DBG->columns()))
        DBG->bestFit(column.fieldName);
}

void TFRaporTas::Yazdir()
{
    if (!DBG->dataSet() || !DBG->dataSet()->isActive())
        throw AppError(m_services.Translate(QStringLiteral("Önce SQL i Yazıp, Çalıştırmalısınız.")));
    // The title heads every page, 12 points in the middle of the page header.
    GridPrintSettings settings;
    settings.titleOnEveryPage = true;
    settings.titlePt = 12;
    GridPrinter printer(*DBG, EBaslik->text(), settings);
    Preview(printer);
}

void TFRaporTas::VelmoraExcel()
{
    if (!m_q || !m_q->isActive())
        throw AppError(m_services.Translate(QStringLiteral("Önce SQL i Yazıp, Çalıştırmalısınız.")));
    TDDSet& q = *m_q;
    m_services.StartWait();
    struct Restore {
        TDDSet& q;
        ReportServices& services;
        ~Restore()
        {
            for (int f = 0; f < q.fieldCount(); ++f)
                q.field(f).setVisible(true);
            services.StopWait();
        }
    } restore{q, m_services};
    for (int f = 0; f < q.fieldCount(); ++f) {
        const GridColumn* column = DBG->column(q.field(f).fieldName());
        q.field(f).setVisible(column && column->visible);
    }
    DataSetRowSource rows(q);
    SpreadsheetExport(m_services, ReportContext::current(), this).ExportListToExcel(rows, windowTitle());
}

void TFRaporTas::GridTasarimKaydet()
{
    const QString title = EBaslik->text();
    if (title.isEmpty()) {
        ShowMsg(QStringLiteral("Lütfen Rapor Adını/Başlığını Giriniz"));
        EBaslik->setFocus();
        return;
    }
    if (title.contains(QLatin1Char('/')) || title.contains(QLatin1Char('\\')) || title.trimmed() == QLatin1String("..")
        || title.trimmed() == QLatin1String("."))
        throw AppError(QStringLiteral("Rapor adı dosya adı olamaz: %1").arg(title));
    if (!Confirm(title + QStringLiteral(" Adlı Rapor Tasarımı Saklanacak ; Emin misiniz ?")))
        return;
    const QString path = QDir(ensureProgramSubFolder(QStringLiteral("RprX"))).filePath(title);
    if (QFileInfo::exists(path) && !Confirm(title + QStringLiteral(" Eski Tasarımın Üzerine Kopyalanacak ; Emin misiniz ?")))
        return;
    IniFile ini(path);
    GridLayoutStore::save(*DBG, ini, kViewName);
    ini.writeString(kDesignSection, QStringLiteral("SQL"), lines().value(0));
    if (!ini.save())
        throw AppError(QStringLiteral("Tasarım dosyası yazılamadı: %1").arg(path));
}

void TFRaporTas::GridTasarimAc()
{
    const QString path = Prompter::instance().askOpenFileName(QString(), ensureProgramSubFolder(QStringLiteral("RprX")),
                                                              QStringLiteral("*.*"));
    if (path.isEmpty())
        return;
    const IniFile ini(path);
    setLines(TextLinesFile::splitLines(ini.readString(kDesignSection, QStringLiteral("SQL"))));
    SQLCalistir();
    GridLayoutStore::restore(*DBG, ini, kViewName);
    EBaslik->setText(QFileInfo(path).fileName());
}

void TFRaporTas::RefreshColumns()
{
    DBG->columns().clear();
    DBG->columnsChanged();
    if (DBG->dataSet() && DBG->dataSet()->isActive())
        DBG->syncColumns();
}

} // namespace velmora
