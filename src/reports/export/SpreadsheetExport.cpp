/*
 * Decides the format, the folder and what happens after an export, and leaves the writing to
 * CsvExport or to ExcelRpr on an XlsxStreamWriter. The choices are read from the settings through
 * ReportServices at each call, so a changed setting takes effect with the next export. A workbook
 * is saved completely before show() hands its path to the desktop, while a CSV file is opened
 * later by a timer. Exceptions of the writers pass through to the caller, and WaitScope resets the
 * wait cursor on the way.
 */
#include "reports/export/SpreadsheetExport.h"

#include "core/feedback/ErrorHandler.h"
#include "core/util/ProgramFolders.h"
#include "platform/Clock.h"
#include "platform/ClockTimer.h"
#include "platform/xlsx/XlsxStreamWriter.h"
#include "reports/ReportContext.h"
#include "reports/ReportServices.h"
#include "reports/export/CsvExport.h"
#include "reports/export/ExcelRpr.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace velmora {

namespace {

const QString SheetOfDataSet = QStringLiteral("Velmora");

// The wait cursor for one export, reset also when it fails.
class WaitScope {
public:
    explicit WaitScope(ReportServices& services) : m_services(services) { m_services.StartWait(); }
    ~WaitScope() { m_services.StopWait(); }
    WaitScope(const WaitScope&) = delete;
    WaitScope& operator=(const WaitScope&) = delete;

private:
    ReportServices& m_services;
};

// A title made up of removed characters alone gives an empty sheet name; the file is then called
// Velmora.xlsx instead of just ".xlsx".
QString fileBaseOf(const QString& sheetName)
{
    return sheetName.isEmpty() ? SheetOfDataSet : sheetName;
}

} // namespace

// The default owner is read at this moment, so the application object must already exist.
SpreadsheetExport::SpreadsheetExport(ReportServices& services, ReportContext& context, QObject* owner)
    : m_services(services)
    , m_context(context)
    , m_owner(owner ? owner : QCoreApplication::instance())
{
}

// "Stok (A/B)" becomes "Stok AB". The cut to 30 comes after the removal, so dropped characters do
// not use up the length. The result also serves as a file name, and without slashes a title cannot
// add a folder to the path.
QString SpreadsheetExport::SheetName(const QString& title)
{
    static const QString removed = QStringLiteral(",\\/*[]?():'\"");
    QString name;
    for (QChar c : title) {
        if (!removed.contains(c) && c.unicode() >= 0x20) // no control character in the workbook's XML
            name += c;
    }
    return name.left(30);
}

QString SpreadsheetExport::writeWorkbook(const QString& path, const QString& sheetName, ReportRowSource& data,
                                         const QString& title)
{
    XlsxStreamWriter sheet(path, sheetName);
    // When exportTo() throws, save() is not reached.
    ExcelRpr(sheet).exportTo(data, {title, m_context.CompanyTitle, Clock::instance().now()});
    sheet.save();
    return QFileInfo(path).absoluteFilePath();
}

void SpreadsheetExport::show(const QString& path)
{
    if (!m_services.OpenDocument(path))
        m_services.ShowMsg(ReportServices::DocumentNotOpened(path));
}

QString SpreadsheetExport::ExportDataSetToExcel(ReportRowSource& data, const QString& title)
{
    WaitScope wait(m_services);
    const bool hidden = m_services.GetConfig(QStringLiteral("Excel"), QStringLiteral("Exceli Açmadan Kaydet"),
                                             QStringLiteral("0"))
                        != QLatin1String("0");
    // The file name is appended directly, so both folder functions have to return a path that ends
    // with a separator.
    const QString folder = hidden ? GetExportFolder() : GetProgramSubFolder(QStringLiteral("Temp"));
    const QString path = writeWorkbook(folder + fileBaseOf(SheetName(title)) + QStringLiteral(".xlsx"),
                                       SheetOfDataSet, data, title);
    if (!hidden)
        show(path);
    return path;
}

QString SpreadsheetExport::ExportListToExcel(ReportRowSource& data, const QString& title)
{
    const QString sheetName = SheetName(title);
    // Tested before WaitScope is built: the CSV branch runs without the wait cursor.
    if (m_services.GetPcConfig(QStringLiteral("Excel"), QStringLiteral("CSV formatinda kaydet"), QStringLiteral("0"))
        == QLatin1String("1"))
        return ExportDataSetToCsv(GetExportFolder() + sheetName, data);

    WaitScope wait(m_services);
    const bool hidden = m_services.GetPcConfig(QStringLiteral("Excel"), QStringLiteral("Exceli acmadan kaydet"),
                                               QStringLiteral("0"))
                        != QLatin1String("0");
    const QString folder = hidden ? GetExportFolder() : GetProgramSubFolder(QStringLiteral("Temp"));
    const QString path = writeWorkbook(folder + fileBaseOf(sheetName) + QStringLiteral(".xlsx"), sheetName, data, title);
    if (!hidden)
        show(path);
    return path;
}

void SpreadsheetExport::ExportListToExcel(ReportRowSource* data, const QString& fileName)
{
    // A null source is no error here: nothing is written. The path is dropped because the
    // interface returns none.
    if (data)
        ExportListToExcel(*data, fileName);
}

QString SpreadsheetExport::ExportDataSetToCsv(const QString& fileName, ReportRowSource& data)
{
    const QString path = CsvExport::write(fileName, data);
    if (m_services.GetPcConfig(QStringLiteral("Excel"), QStringLiteral("CSV formatini Open Office ile ac"),
                               QStringLiteral("0"))
        == QLatin1String("1")) {
        // The pause runs on the event loop: the program goes on meanwhile.
        ClockTimer::singleShot(1000, m_owner, guard([services = &m_services, path] {
                                   // Services and path were captured instead of this, as the
                                   // exporter may be gone when the timer fires.
                                   if (!services->OpenDocument(path))
                                       services->ShowMsg(ReportServices::DocumentNotOpened(path));
                               }));
    }
    return path;
}

} // namespace velmora
