#include "forms/stddev/ListOutputs.h"

#include "core/data/TDDSet.h"
#include "core/data/TVelmoraDB.h"
#include "core/feedback/Messages.h"
#include "core/ui/WaitDisplay.h"
#include "core/util/ProgramFolders.h"
#include "platform/Clock.h"
#include "platform/Errors.h"
#include "platform/PathResolver.h"
#include "platform/grid/GridExporter.h"
#include "platform/grid/ui/GridView.h"
#include "reports/CoreReportServices.h"
#include "reports/ReportContext.h"
#include "reports/export/SpreadsheetExport.h"
#include "reports/text/DataSetRowSource.h"

#include <QDir>
#include <QRandomGenerator>

namespace velmora {

namespace {

// A caption as a file name: "/" and "\" would name folders.
QString fileSafe(QString caption)
{
    caption.replace(QLatin1Char('/'), QLatin1Char('_'));
    caption.replace(QLatin1Char('\\'), QLatin1Char('_'));
    return caption;
}

// The user's folder, created when missing; an error with its path when it cannot be.
QString userFolder()
{
    const QString folder = PathResolver::resolve(GetProgramSubFolder(QString()), UserFolder);
    if (!QDir().mkpath(folder))
        throw AppError(QStringLiteral("Kullanıcı klasörü oluşturulamadı: %1").arg(folder));
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

} // namespace

ListOutputs::ListOutputs(ReportServices* services, std::function<int()> random)
    : m_services(services)
    , m_random(std::move(random))
{
}

ReportServices& ListOutputs::services() const
{
    return m_services ? *m_services : CoreReportServices::program();
}

QString ListOutputs::excelFileName(const QString& caption) const
{
    const QDate today = Clock::instance().now().date();
    const int number = m_random ? m_random() : QRandomGenerator::global()->bounded(100);
    return userFolder() + fileSafe(caption).left(25) + QStringLiteral("_%1_%2_%3%4.xlsx")
                                                           .arg(today.year())
                                                           .arg(today.month())
                                                           .arg(today.day())
                                                           .arg(number);
}

void ListOutputs::exportGrid(GridView& grid, const QString& extension, const QString& caption) const
{
    if (!grid.model())
        return;
    ReportServices& out = services();
    GridExporter exporter(*grid.model());
    QString path;
    if (extension == QLatin1String(".xlsx")) {
        // Always a workbook named ".xlsx": "XLSX Formatinda Olsun" is read, and an ".xls"
        // name would only hide what the file is.
        out.GetConfig(QStringLiteral("Excel"), QStringLiteral("XLSX Formatinda Olsun"), QString());
        exporter.setCellsAsShown(
            out.GetConfig(QStringLiteral("Excel"), QStringLiteral("Sayi Formati Griddeki Gibi Olsun"), QStringLiteral("0"))
            != QLatin1String("0"));
        path = excelFileName(caption);
    } else {
        path = userFolder() + fileSafe(caption) + extension;
    }
    exporter.exportTo(path, GridExporter::formatOf(path), caption);
    if (!out.OpenDocument(path))
        ShowMsg(QStringLiteral("%s dosyası açılamadı; dosya yazıldı."), {path});
}

void ListOutputs::exportShownColumns(TDDSet& data, const GridView& grid, const QString& caption) const
{
    StartWait();
    struct Restore {
        TDDSet& table;
        ~Restore()
        {
            for (int i = 0; i < table.fieldCount(); ++i)
                table.field(i).setVisible(true);
            StopWait();
        }
    } restore{data};
    for (const GridColumn& column : grid.columns())
        if (DataField* field = data.findField(column.fieldName))
            field->setVisible(column.visible);
    exportDataSet(data, caption);
}

void ListOutputs::exportDataSet(DataSet& data, const QString& caption) const
{
    DataSetRowSource rows(data);
    SpreadsheetExport(services(), ReportContext::current()).ExportListToExcel(rows, caption);
}

QString ListOutputs::copyText(GridView& grid, bool selectedOnly)
{
    if (!grid.model())
        return QString();
    std::function<bool(int)> take;
    if (selectedOnly) {
        QList<QPair<int, int>> ranges = grid.selectedRanges();
        if (ranges.isEmpty() && grid.dataSet() && !grid.dataSet()->isEmpty())
            ranges.append({grid.dataSet()->recNo() - 1, grid.dataSet()->recNo() - 1});
        take = [ranges](int row) {
            for (const auto& [first, last] : ranges)
                if (row >= first && row <= last)
                    return true;
            return false;
        };
    }
    return GridExporter(*grid.model()).copyText(take);
}

QString ListOutputs::sqlText(DataSet* list, DataSet* detail, DataSet* record, const QString& formName)
{
    QStringList lines;
    lines << (list ? list->commandText() : QString());
    if (detail)
        lines << (detail->isActive() ? QStringLiteral("Detay : (Acık) ") : QStringLiteral("Detay : (Kapalı) "))
                     + detail->commandText();
    if (record)
        lines << (record->isActive() ? QStringLiteral("Record : (Acık) ") : QStringLiteral("Record : (Kapalı) "))
                     + record->commandText();
    const auto* connection = dynamic_cast<TDDSet*>(list);
    lines << QStringLiteral("DB: ") + (connection && connection->db() ? connection->db()->defaultDatabase() : QString());
    lines << QStringLiteral("FormName ") + formName;
    return lines.join(QLatin1Char('\r'));
}

} // namespace velmora
