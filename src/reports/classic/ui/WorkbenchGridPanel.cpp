/*
 * Binds data sets to the workbench's grid, exports what it shows and stores its layout. Columns
 * are rebuilt from the bound data set's fields, so a stored layout has to be restored after
 * binding. An export leaves its path in m_pendingDocument and starts a timer whose handler opens
 * the file. Failures are raised as AppError, except a document that does not open, which is
 * reported by message.
 */
#include "reports/classic/ui/WorkbenchGridPanel.h"

#include "core/data/TDDSet.h"
#include "core/feedback/ErrorHandler.h"
#include "platform/ClockTimer.h"
#include "platform/Errors.h"
#include "platform/IniFile.h"
#include "platform/ProgramFolder.h"
#include "platform/dataset/DataField.h"
#include "platform/grid/GridExporter.h"
#include "platform/grid/ui/GridLayoutStore.h"
#include "platform/grid/ui/GridView.h"
#include "reports/ReportContext.h"
#include "reports/ReportServices.h"
#include "reports/export/SpreadsheetExport.h"
#include "reports/text/DataSetRowSource.h"

#include <QDir>
#include <QFileInfo>

namespace velmora {

namespace {

// Both names are written into design files, so changing either would keep existing designs from
// being found.
const QString kDesignSection = QStringLiteral("Rapor Tasarim");
const QString kViewName = QStringLiteral("DBG");

} // namespace

WorkbenchGridPanel::WorkbenchGridPanel(GridView& grid, ReportServices& services)
    : m_grid(grid), m_services(services), m_openTimer(std::make_unique<ClockTimer>())
{
    m_openTimer->setInterval(1000);
    QObject::connect(m_openTimer.get(), &ClockTimer::timeout, m_openTimer.get(), guard([this] {
                         // Stopped first so that one export opens one document. The path is taken
                         // out before opening, so pendingDocument() is already empty while the
                         // document or the message is shown.
                         m_openTimer->stop();
                         const QString path = std::exchange(m_pendingDocument, QString());
                         if (!m_services.OpenDocument(path))
                             m_services.ShowMsg(ReportServices::DocumentNotOpened(path));
                     }));
}

// Defined here because the header only declares ClockTimer, and unique_ptr needs the complete type
// to delete it.
WorkbenchGridPanel::~WorkbenchGridPanel() = default;

// The old columns go before the new set arrives, so none of the previous query's remain. A null or
// closed set leaves the grid without columns.
void WorkbenchGridPanel::bind(TDDSet* dataSet)
{
    m_grid.columns().clear();
    m_grid.columnsChanged();
    m_grid.setDataSet(dataSet);
    if (dataSet && dataSet->isActive())
        m_grid.syncColumns();
}

void WorkbenchGridPanel::refreshColumns()
{
    m_grid.columns().clear();
    m_grid.columnsChanged();
    if (m_grid.dataSet() && m_grid.dataSet()->isActive())
        m_grid.syncColumns();
}

void WorkbenchGridPanel::bestFitColumns()
{
    // Iterates over a copy, so the loop does not depend on the grid's own list while bestFit()
    // works on the columns.
    for (const GridColumn& column : std::vector<GridColumn>(m_grid.columns()))
        m_grid.bestFit(column.fieldName);
}

// Tests for an open query, not for a row count: an open result with no rows passes.
void WorkbenchGridPanel::requireRows() const
{
    if (!m_grid.dataSet() || !m_grid.dataSet()->isActive())
        throw AppError(m_services.Translate(QStringLiteral("Önce SQL i Yazıp, Çalıştırmalısınız.")));
}

void WorkbenchGridPanel::exportTo(const QString& extension, const QString& name, const QString& title)
{
    requireRows();
    if (!m_grid.model())
        throw AppError(m_services.Translate(QStringLiteral("Önce SQL i Yazıp, Çalıştırmalısınız.")));
    const QString path = QDir(programFolder()).filePath(name + QLatin1Char('.') + extension);
    GridExporter exporter(*m_grid.model());
    try {
        exporter.exportTo(path, GridExporter::formatOf(path), title);
    } catch (const AppError& e) {
        // Makes sure the path is named exactly once: a message that already contains it passes
        // unchanged, any other gets the path and " : " in front.
        if (e.message().contains(path))
            throw;
        throw AppError(path + QStringLiteral(" : ") + e.message());
    }
    // Reached only after a successful export. There is one slot, so a further export during the
    // pause replaces the waiting path.
    m_pendingDocument = path;
    m_openTimer->start();
}

// The grid's visible columns are conveyed through the fields' visible flags, which are set for the
// duration of the export.
void WorkbenchGridPanel::sendToWorkbook(TDDSet* query, const QString& name)
{
    if (!query || !query->isActive())
        throw AppError(m_services.Translate(QStringLiteral("Önce SQL i Yazıp, Çalıştırmalısınız.")));
    TDDSet& q = *query;
    m_services.StartWait();
    // Set up before the first flag changes, so an exception also ends the wait and shows the
    // fields again. Every field is made visible, whatever its flag was before.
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
        const GridColumn* column = m_grid.column(q.field(f).fieldName());
        // A field with no grid column is hidden too. With fields KOD, AD and TUTAR, a hidden AD
        // column and none for TUTAR, only KOD stays visible.
        q.field(f).setVisible(column && column->visible);
    }
    DataSetRowSource rows(q);
    // A workbook opened after its pause is dropped with the grid, that is with the workbench.
    SpreadsheetExport(m_services, ReportContext::current(), &m_grid).ExportListToExcel(rows, name);
}

// Keeps the design directly inside its folder: "A/B", "A\B" and ".." are refused, while "A.B"
// passes. An empty title is not caught here; GridTasarimKaydet turns it away earlier.
void WorkbenchGridPanel::checkDesignTitle(const QString& title)
{
    if (title.contains(QLatin1Char('/')) || title.contains(QLatin1Char('\\')) || title.trimmed() == QLatin1String("..")
        || title.trimmed() == QLatin1String("."))
        throw AppError(QStringLiteral("Rapor adı dosya adı olamaz: %1").arg(title));
}

QString WorkbenchGridPanel::designPath(const QString& title)
{
    return QDir(ensureProgramSubFolder(QStringLiteral("RprX"))).filePath(title);
}

void WorkbenchGridPanel::saveDesign(const QString& path, const QString& statement) const
{
    IniFile ini(path);
    // Layout and statement go into the same file, so a design can later be rerun and then laid out
    // again.
    GridLayoutStore::save(m_grid, ini, kViewName);
    ini.writeString(kDesignSection, QStringLiteral("SQL"), statement);
    if (!ini.save())
        throw AppError(QStringLiteral("Tasarım dosyası yazılamadı: %1").arg(path));
}

QString WorkbenchGridPanel::designStatement(const IniFile& design)
{
    return design.readString(kDesignSection, QStringLiteral("SQL"));
}

// Works on the grid as it is now, so the design's statement must have been run and bound first.
void WorkbenchGridPanel::restoreDesign(const IniFile& design)
{
    GridLayoutStore::restore(m_grid, design, kViewName);
}

} // namespace velmora
