/*
 * Carries out the output commands of the report window by looking at the page shown: the grid and
 * workbook pages print from the grid, while other pages hand printing and PDF to the design
 * preview. Commands that need the grid's rows do their work inside the host's afterAllRows, so
 * they can return before the output exists. The workbook page is written to a work file, read back
 * into the table, and remembered in m_sheetPath, which SaveExcelCommand later copies. Grid exports
 * are queued in m_opens and opened when their timer fires.
 */
#include "reporttool/ui/PreviewOutputs.h"

#include "core/feedback/ErrorHandler.h"
#include "platform/ClockTimer.h"
#include "platform/Errors.h"
#include "platform/FileWriter.h"
#include "platform/ProgramFolder.h"
#include "platform/grid/GridExporter.h"
#include "platform/grid/ui/GridPrinter.h"
#include "platform/grid/ui/GridView.h"
#include "platform/report/MailExport.h"
#include "platform/report/ui/ReportPreview.h"
#include "platform/xlsx/XlsxSheetReader.h"
#include "platform/xlsx/XlsxWorkbook.h"
#include "reports/CoreReportServices.h"
#include "reports/mail/ReportMail.h"
#include "reporttool/ReportGridRoutines.h"
#include "reporttool/ReportGuid.h"
#include "reporttool/TVlmReportDesigner.h"
#include "reporttool/ui/GridPageSetupDialog.h"
#include "reporttool/ui/PreviewControls.h"
#include "reporttool/ui/PreviewHost.h"
#include "reporttool/ui/PreviewSeams.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QTableWidget>

namespace velmora {

namespace {

// The workbook page's print: the sheet holds the grid's rows, on margins of 12.7 mm.
constexpr double kSheetMargin = 12.7;

// "PDF (*.pdf)|*.pdf" as a file dialog filter.
QString dialogFilter(const QString& filter)
{
    // The parts are taken in pairs of name and pattern. "Metin|*.txt" becomes "Metin (*.txt)",
    // while a name that already has a bracket is used as it is. A last part without a partner is
    // dropped, and ";;" is what Qt expects between filters.
    const QStringList parts = filter.split(u'|');
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        out.append(parts.at(i).contains(u'(') ? parts.at(i) : parts.at(i) + QStringLiteral(" (") + parts.at(i + 1) + u')');
    return out.join(QStringLiteral(";;"));
}

QString withSuffix(const QString& path, const QString& suffix)
{
    const QFileInfo info(path);
    // Case is ignored, so "liste.PDF" stays as typed when "pdf" is asked for.
    if (info.suffix().compare(suffix, Qt::CaseInsensitive) == 0)
        return path;
    // Another suffix is replaced, not added to: for "liste.xls" and "xlsx" the cut leaves 9 - 3 -
    // 1 = 5 characters, "liste", and the result is "liste.xlsx". The extra 1 is the dot.
    const QString base = info.suffix().isEmpty() ? path : path.left(path.size() - info.suffix().size() - 1);
    return base + u'.' + suffix;
}

// A work file of the report in the program's "Temp" folder.
QString workFile(const TVlmReportDesigner& definition, const QString& suffix)
{
    // The name comes from the report's id, so a report gets the same work file in each run and
    // LoadExcelPage cannot take a file's existence as proof that its rows are current.
    return QDir(ensureProgramSubFolder(QStringLiteral("Temp"))).filePath(reportGuidText(definition.ReportId()) + suffix);
}

} // namespace

PreviewOutputs::PreviewOutputs(PreviewHost& host) : m_host(host) {}

PreviewOutputs::~PreviewOutputs()
{
    // The timers are children of the window, but their handlers hold this object. Deleting them
    // here keeps a late timeout from reaching it, and files still waiting are then not opened.
    for (auto& open : m_opens)
        delete open.first;
}

QString PreviewOutputs::askSave(const QString& title, const QString& filter) const
{
    if (m_host.previewSeams().askSaveFile)
        return m_host.previewSeams().askSaveFile(title, filter);
    return QFileDialog::getSaveFileName(&m_host.widget(), title, QString(), dialogFilter(filter));
}

void PreviewOutputs::PreviewCommand()
{
    TVlmReportDesigner* definition = m_host.Designer();
    if (!definition)
        return;
    // Done before the page is looked at, so it happens on the pivot and report pages too, where no
    // print preview follows.
    LoadPrintDesign(m_host.pageSettings(), *definition);
    const int page = m_host.shownPage();
    if (page != PreviewHost::PageGrid && page != PreviewHost::PageExcel)
        return;
    // The page is captured by value: the margins follow the page on which the command was given,
    // even if another is shown once the rows are in.
    m_host.afterAllRows([this, page] {
        if (m_host.previewSeams().showPrintPreview) {
            m_host.previewSeams().showPrintPreview(m_host.widget());
            return;
        }
        GridPrinter printer(*m_host.gridView(), m_host.Designer()->ReportCaption(), printSettings(page));
        printer.preview(&m_host.widget());
    });
}

void PreviewOutputs::PrintCommand()
{
    const int page = m_host.shownPage();
    if (page != PreviewHost::PageGrid && page != PreviewHost::PageExcel) {
        m_host.controls().frxPreview->print();
        return;
    }
    m_host.afterAllRows([this, page] {
        GridPrinter printer(*m_host.gridView(), m_host.Designer()->ReportCaption(), printSettings(page));
        // The grid prints with the design preview's print request, so both kinds of print share
        // its settings.
        printer.print(m_host.controls().frxPreview->printRequest());
    });
}

void PreviewOutputs::PageSetupCommand()
{
    LoadPrintDesign(m_host.pageSettings(), *m_host.Designer());
    if (m_host.previewSeams().editPage)
        m_host.previewSeams().editPage(m_host.pageSettings());
    else
        GridPageSetupDialog::edit(m_host.pageSettings(), &m_host.widget());
}

void PreviewOutputs::PdfCommand()
{
    const int page = m_host.shownPage();
    if (page != PreviewHost::PageGrid && page != PreviewHost::PageExcel) {
        m_host.controls().frxPreview->exportAs(report::ReportPreview::ExportFormat::Pdf);
        return;
    }
    if (page == PreviewHost::PageGrid)
        LoadPrintDesign(m_host.pageSettings(), *m_host.Designer());
    // The name is asked for before the rows are read, so cancelling does not start that read.
    const QString path = askSave(QStringLiteral("PDF"), QStringLiteral("PDF Dosyası (*.pdf)|*.pdf"));
    if (path.isEmpty())
        return;
    m_host.afterAllRows([this, page, path] {
        GridPrinter printer(*m_host.gridView(), m_host.Designer()->ReportCaption(), printSettings(page));
        printer.exportPdf(withSuffix(path, QStringLiteral("pdf")));
    });
}

void PreviewOutputs::ExcelCommand()
{
    // The workbook page also takes this way to the design preview's export; its own sheet is saved
    // by SaveExcelCommand.
    if (m_host.shownPage() != PreviewHost::PageGrid) {
        m_host.controls().frxPreview->exportAs(report::ReportPreview::ExportFormat::Xlsx);
        return;
    }
    exportGrid(m_host.controls().action(QStringLiteral("AExcel"))->text(),
               QStringLiteral("Excel Çalışma Kitabı (*.xlsx)|*.xlsx"), QStringLiteral("xlsx"));
}

void PreviewOutputs::HtmlCommand()
{
    if (m_host.shownPage() != PreviewHost::PageGrid)
        return;
    exportGrid(m_host.controls().action(QStringLiteral("AHtml"))->text(), QStringLiteral("Web Sayfası (*.html)|*.html"),
               QStringLiteral("html"));
}

void PreviewOutputs::exportGrid(const QString& title, const QString& filter, const QString& suffix)
{
    const QString chosen = askSave(title, filter);
    if (chosen.isEmpty())
        return;
    // Fixed before the export, so that the file written and the one opened afterwards have the
    // same path.
    const QString path = withSuffix(chosen, suffix);
    m_host.afterAllRows([this, path, suffix] {
        // Any suffix other than "html" gives a workbook, so a new format needs its own case here.
        const GridExporter::Format format = suffix == QLatin1String("html") ? GridExporter::Format::Html
                                                                            : GridExporter::Format::Xlsx;
        GridExporter(*m_host.gridView()->model()).exportTo(path, format, m_host.Designer()->ReportCaption());
        openAfterPause(path);
    });
}

GridPrintSettings PreviewOutputs::printSettings(int page) const
{
    return m_host.pageSettings().printSettings(page == PreviewHost::PageExcel ? kSheetMargin : -1);
}

void PreviewOutputs::MailCommand()
{
    report::ReportPreview& preview = *m_host.controls().frxPreview;
    // Without pages there is nothing to attach, and during a preparation the pages are still
    // changing.
    if (m_host.isBusy() || preview.report().pages.empty())
        return;
    report::MailExport mail;
    mail.onSend = [](const report::MailExportInfo& info, const QStringList& files) {
        MailExportInfo out;
        out.address = info.address;
        out.subject = info.subject;
        out.fromAddress = info.fromAddress;
        out.fromName = info.fromName;
        out.company = info.company;
        out.text = info.message;
        // Each entry is the file's path, "=" and a text of its own; the path goes before "=".
        for (const QString& file : files)
            out.exportedFiles.append(file + QLatin1Char('='));
        return ReportMail::instance().frxMailExport1SendMail(out, nullptr, nullptr);
    };
    mail.send(preview.report(), workFile(*m_host.Designer(), QStringLiteral(".pdf")));
}

QString PreviewOutputs::excelWorkFile() const
{
    return workFile(*m_host.Designer(), QStringLiteral(".xlsx"));
}

void PreviewOutputs::LoadExcelPage(bool Reload)
{
    if (!m_host.Designer())
        return;
    // The file is shown again without writing when three things hold: no reload is asked for, this
    // window last showed that same path, and the file still exists. m_sheetPath starts empty, so
    // the first visit writes it.
    const QString path = excelWorkFile();
    // The work file is this window's once it wrote it; one left by an earlier run holds other
    // rows and is written anew.
    if (!Reload && m_sheetPath == path && QFileInfo::exists(path)) {
        showSheet(path);
        return;
    }
    // The cells hold the texts the grid shows, every row, groups expanded.
    m_host.afterAllRows([this, path] {
        GridExporter exporter(*m_host.gridView()->model());
        XlsxWorkbook book(path);
        XlsxWorksheet& sheet = book.addSheet(QString());
        const QStringList captions = exporter.captions();
        for (int c = 0; c < captions.size(); ++c)
            sheet.writeText(0, c, captions.at(c));
        // Row 0 holds the captions, so the first data row goes to 1. Empty texts write no cell,
        // but the row is counted all the same, which keeps the sheet's rows in line with the
        // grid's.
        int row = 1;
        exporter.forEachRow([&](const GridExporter::Row& r) {
            for (int c = 0; c < r.texts.size(); ++c) {
                if (!r.texts.at(c).isEmpty())
                    sheet.writeText(row, c, r.texts.at(c));
            }
            ++row;
        });
        // Must come before showSheet, which reads the saved file and not the book in memory.
        book.save();
        showSheet(path);
    });
}

void PreviewOutputs::showSheet(const QString& path)
{
    const XlsxSheet data = XlsxSheet::readFirstSheet(path);
    QTableWidget& shown = *m_host.controls().sheet;
    shown.clear();
    shown.setRowCount(int(data.rows.size()));
    shown.setColumnCount(data.columnCount);
    for (int r = 0; r < int(data.rows.size()); ++r) {
        const QStringList& cells = data.rows[size_t(r)];
        for (int c = 0; c < cells.size(); ++c) {
            if (!cells.at(c).isEmpty())
                shown.setItem(r, c, new QTableWidgetItem(cells.at(c)));
        }
    }
    // Set last, so an exception while reading leaves the earlier path in place and the next visit
    // does not take this file as shown.
    m_sheetPath = path;
}

void PreviewOutputs::SaveExcelCommand()
{
    if (m_sheetPath.isEmpty())
        return;
    const QString chosen = askSave(QStringLiteral("Kaydet"), QStringLiteral("Excel Çalışma Kitabı (*.xlsx)|*.xlsx"));
    if (chosen.isEmpty())
        return;
    QFile source(m_sheetPath);
    if (!source.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("%1 okunamadı: %2").arg(m_sheetPath, source.errorString()));
    // The copy is the work file byte for byte; the table's cells are not read.
    const QByteArray bytes = source.readAll();
    const QString target = withSuffix(chosen, QStringLiteral("xlsx"));
    QString error;
    if (!FileWriter::replaceFile(target, bytes, true, &error))
        throw AppError(QStringLiteral("%1 yazılamadı: %2").arg(target, error));
}

void PreviewOutputs::openAfterPause(const QString& path)
{
    auto* timer = new ClockTimer(&m_host.widget());
    timer->setInterval(4000);
    // Entered before the start, so that pendingOpens reports the file and the destructor can reach
    // the timer during the whole pause.
    m_opens.append({timer, path});
    QObject::connect(timer, &ClockTimer::timeout, &m_host.widget(), [this, timer, path] {
        // The timer is stopped at its first timeout, so the file is opened once.
        timer->stop();
        // The entry must go before the timer does, or the destructor would delete a timer that is
        // already gone. A timer is entered once, so the index moving past the next entry after a
        // removal misses nothing.
        for (qsizetype i = 0; i < m_opens.size(); ++i) {
            if (m_opens.at(i).first == timer)
                m_opens.removeAt(i);
        }
        // Deferred because the timer is still sending the signal that runs this handler.
        timer->deleteLater();
        ReportServices& services = m_host.previewSeams().services ? *m_host.previewSeams().services : CoreReportServices::program();
        guarded([&] { services.OpenDocument(path); });
    });
    timer->start();
}

QStringList PreviewOutputs::pendingOpens() const
{
    QStringList paths;
    for (const auto& open : m_opens)
        paths.append(open.second);
    return paths;
}

} // namespace velmora
