/*
 * Turns a grid or dataset into something that leaves the program: a file in the user's folder, a
 * workbook, clipboard text or the SQL view's text. Grid exports run through GridExporter, dataset
 * exports through WrittenRows and SpreadsheetExport; both tell their progress through WaitShown,
 * whose lifetime is that of the wait form. The report services come from the constructor or, when
 * null there, from the program.
 */
#include "forms/stddev/ListOutputs.h"

#include "core/data/TDDSet.h"
#include "core/data/TVelmoraDB.h"
#include "core/feedback/Messages.h"
#include "core/ui/WaitDisplay.h"
#include "core/util/ProgramFolders.h"
#include "platform/Clock.h"
#include "platform/Errors.h"
#include "platform/FormatSettings.h"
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
    // mkpath also succeeds when the folder is already there, so only a real failure throws.
    if (!QDir().mkpath(folder))
        throw AppError(QStringLiteral("Kullanıcı klasörü oluşturulamadı: %1").arg(folder));
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

QString progressText(int done, int total)
{
    return QStringLiteral("Liste yazılıyor: %1 / %2 satır").arg(formatNumber(done, 0), formatNumber(total, 0));
}

// The wait form shown for one export, closed again on every way out.
class WaitShown {
public:
    explicit WaitShown(ReportServices& services) : m_services(services)
    {
        m_services.ShowWaitForm(QStringLiteral("Liste yazılıyor"));
    }
    ~WaitShown() { m_services.CloseWaitForm(); }
    // A copy would close the wait form a second time.
    WaitShown(const WaitShown&) = delete;
    WaitShown& operator=(const WaitShown&) = delete;
    void rows(int done, int total) { m_services.SetWaitText(progressText(done, total)); }

private:
    ReportServices& m_services;
};

// A dataset's rows as the workbook reads them, the rows read told through the wait form.
class WrittenRows : public DataSetRowSource {
public:
    WrittenRows(DataSet& data, WaitShown& wait) : DataSetRowSource(data), m_wait(wait) {}
    void first() override
    {
        DataSetRowSource::first();
        // The source may be read from the top more than once; each pass counts from 0 again.
        m_done = 0;
        m_wait.rows(0, dataSet().recordCount());
    }
    void next() override
    {
        DataSetRowSource::next();
        // The text changes once per ProgressStep rows and after the last one: were the step 100,
        // 250 rows would report at 100, 200 and 250.
        if (++m_done % GridExporter::ProgressStep == 0 || eof())
            m_wait.rows(m_done, dataSet().recordCount());
    }

private:
    WaitShown& m_wait;
    int m_done = 0;
};

} // namespace

ListOutputs::ListOutputs(ReportServices* services, std::function<int()> random)
    : m_services(services)
    , m_random(std::move(random))
{
}

ReportServices& ListOutputs::services() const
{
    // Looked up on each call, so the program's services are not needed until something is sent
    // out.
    return m_services ? *m_services : CoreReportServices::program();
}

QString ListOutputs::excelFileName(const QString& caption) const
{
    const QDate today = Clock::instance().now().date();
    const int number = m_random ? m_random() : QRandomGenerator::global()->bounded(100);
    // The cut to 25 characters touches the caption alone, so date and number stay whole. The arg
    // calls bind to the literal, so a "%1" in the caption is left as it is. Nothing is padded or
    // put between day and number: day 5 with number 7 ends in "57".
    return userFolder() + fileSafe(caption).left(25) + QStringLiteral("_%1_%2_%3%4.xlsx")
                                                           .arg(today.year())
                                                           .arg(today.month())
                                                           .arg(today.day())
                                                           .arg(number);
}

void ListOutputs::exportGrid(GridModel& rows, const QString& extension, const QString& caption) const
{
    ReportServices& out = services();
    GridExporter exporter(rows);
    QString path;
    if (extension == QLatin1String(".xlsx")) {
        // Always a workbook named ".xlsx": "XLSX Formatinda Olsun" is read, and an ".xls"
        // name would only hide what the file is.
        out.GetConfig(QStringLiteral("Excel"), QStringLiteral("XLSX Formatinda Olsun"), QString());
        // Any value other than "0" switches this on; a missing setting reads as "0".
        exporter.setCellsAsShown(
            out.GetConfig(QStringLiteral("Excel"), QStringLiteral("Sayi Formati Griddeki Gibi Olsun"), QStringLiteral("0"))
            != QLatin1String("0"));
        path = excelFileName(caption);
    } else {
        // These names carry no date or number, so exporting the same caption again goes to the
        // same path.
        path = userFolder() + fileSafe(caption) + extension;
    }
    {
        // The block closes the wait form before the document is opened or a message is shown. The
        // progress function refers to wait, so the exporter must not run after this block.
        WaitShown wait(out);
        exporter.setProgress([&wait](int done, int total) { wait.rows(done, total); });
        exporter.exportTo(path, GridExporter::formatOf(path), caption);
    }
    if (!out.OpenDocument(path))
        ShowMsg(QStringLiteral("%s dosyası açılamadı; dosya yazıldı."), {path});
}

void ListOutputs::exportShownColumns(TDDSet& data, const GridView& grid, const QString& caption) const
{
    StartWait();
    // Its destructor undoes the hiding and ends the wait even when the export throws. Fields are
    // not put back to their earlier state: each one becomes visible.
    struct Restore {
        TDDSet& table;
        ~Restore()
        {
            for (int i = 0; i < table.fieldCount(); ++i)
                table.field(i).setVisible(true);
            StopWait();
        }
    } restore{data};
    // A field without a column in the grid keeps its visibility, and a column without a field is
    // skipped.
    for (const GridColumn& column : grid.columns())
        if (DataField* field = data.findField(column.fieldName))
            field->setVisible(column.visible);
    exportDataSet(data, caption);
}

void ListOutputs::exportDataSet(DataSet& data, const QString& caption) const
{
    WaitShown wait(services());
    // Declared after wait because it reports to it until it is destroyed.
    WrittenRows rows(data, wait);
    SpreadsheetExport(services(), ReportContext::current()).ExportListToExcel(rows, caption);
}

QString ListOutputs::copyText(GridView& grid, bool selectedOnly)
{
    if (!grid.model())
        return QString();
    // Left empty, it sets no condition and every row is copied.
    std::function<bool(int)> take;
    if (selectedOnly) {
        QList<QPair<int, int>> ranges = grid.selectedRanges();
        // Ranges count rows from 0, recNo from 1: a current record 3 becomes the range 2 to 2. An
        // empty dataset adds no range, so no row is taken.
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
    // A null list, or one that is not a TDDSet, gives null here and leaves the database name
    // blank.
    const auto* connection = dynamic_cast<TDDSet*>(list);
    lines << QStringLiteral("DB: ") + (connection && connection->db() ? connection->db()->defaultDatabase() : QString());
    lines << QStringLiteral("FormName ") + formName;
    return lines.join(QLatin1Char('\n'));
}

} // namespace velmora
