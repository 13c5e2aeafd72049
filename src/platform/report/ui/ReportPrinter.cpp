/*
 * Sends prepared pages to a printer. print() settles the printer by name or dialog, then takes one
 * of three ways: text lines through the host's printRaw, a temporary PDF handed to the CUPS queue,
 * or painting straight on the QPrinter. The last two share printPages(), so their layout is the
 * same. An empty report or a cancelled dialog returns with printed false, while failures found
 * here throw AppError.
 */
#include "platform/report/ui/ReportPrinter.h"

#include "platform/Errors.h"
#include "platform/print/CupsDocumentPrinter.h"
#include "platform/print/ui/PrinterList.h"
#include "platform/report/CharacterGrid.h"
#include "platform/report/ReportPainter.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>

namespace velmora::report {

namespace {

// The pages as one PDF job on the printer's queue. Qt's own spooling drops the queue's
// refusal, so a job a printer would not take was reported as printed.
void spoolPages(QPrinter& printer, const PreparedReport& report)
{
    // Taken before setOutputFileName() turns the printer to a file, as the job still goes to this
    // queue.
    const QString name = printer.printerName();
    CupsDocumentPrinter::Options options;
    options.emplace_back("copies", QByteArray::number(std::max(1, printer.copyCount())));
    if (printer.copyCount() > 1)
        options.emplace_back("multiple-document-handling", printer.collateCopies() ? "separate-documents-collated-copies"
                                                                              : "separate-documents-uncollated-copies");
    // Other duplex modes add no option and leave the sides to the queue.
    if (printer.duplex() == QPrinter::DuplexLongSide)
        options.emplace_back("sides", "two-sided-long-edge");
    else if (printer.duplex() == QPrinter::DuplexShortSide)
        options.emplace_back("sides", "two-sided-short-edge");
    // The folder and its PDF are deleted on return or throw, so the job must be handed over within
    // this function.
    QTemporaryDir folder;
    if (!folder.isValid())
        throw AppError(QStringLiteral("Yazdırma dosyası oluşturulamadı: %1").arg(folder.errorString()));
    const QString path = folder.filePath(QStringLiteral("job.pdf"));
    printer.setOutputFileName(path);
    // The queue makes the copies: for 3, the options above already say copies=3 and the file holds
    // the pages once. Resetting the count any earlier would lose it.
    printer.setCopyCount(1);
    ReportPrinter::printPages(printer, report);
    // The PDF writer goes on past a failed write (a full disk): a file without its end is
    // never sent, as the printer would print a part of it or nothing.
    QFile written(path);
    // Only the last 64 bytes are searched: 10000 bytes are read from 9936, a file under 64 from 0.
    // An empty file has no marker and fails too.
    const qint64 size = written.size();
    if (!written.open(QIODevice::ReadOnly) || !written.seek(std::max<qint64>(0, size - 64))
        || !written.readAll().contains("%%EOF"))
        throw AppError(QStringLiteral("Yazdırma dosyası yazılamadı: %1").arg(path));
    QString error;
    if (CupsDocumentPrinter::printFile(name, path, printer.docName(), options, &error) == 0)
        throw AppError(QStringLiteral("Yazıcı işi kabul etmedi: %1: %2").arg(name, error));
}

} // namespace

QStringList PrinterCatalog::printerNames() const
{
    return PrinterList::installed().names;
}

QString PrinterCatalog::defaultPrinterName() const
{
    return PrinterList::installed().defaultName;
}

QString ReportPrinter::resolve(const QString& name, const PrinterCatalog& catalog)
{
    const QStringList names = catalog.printerNames();
    // Case is ignored, but the catalog's spelling is returned: "laser1" finds "Laser1".
    const auto found = std::find_if(names.begin(), names.end(),
                                    [&](const QString& n) { return n.compare(name, Qt::CaseInsensitive) == 0; });
    return found != names.end() ? *found : catalog.defaultPrinterName();
}

void ReportPrinter::printPages(QPrinter& printer, const PreparedReport& report)
{
    printer.setFullPage(true); // pages are drawn from the paper's corner
    // The first page opens with begin(), so its layout has to be set before that.
    if (!report.pages.empty())
        printer.setPageLayout(ReportPainter::pageLayout(report.pages.front()));
    QPainter painter;
    if (!painter.begin(&printer))
        throw AppError(QStringLiteral("Yazıcı açılamadı: %1").arg(printer.printerName()));
    for (size_t p = 0; p < report.pages.size(); ++p) {
        if (p > 0) {
            // A layout takes effect on the page that newPage() starts, hence this order.
            printer.setPageLayout(ReportPainter::pageLayout(report.pages[p]));
            printer.newPage();
        }
        ReportPainter::paintPage(painter, report.pages[p], ReportPainter::deviceScale(printer));
    }
    // Ending the painter completes the document; spoolPages() reads the file right after.
    painter.end();
}

PrintOutcome ReportPrinter::print(const PreparedReport& report, const PrintRequest& request)
{
    PrintOutcome outcome;
    if (report.pages.empty())
        return outcome;
    const PrinterCatalog systemCatalog;
    const PrinterCatalog& catalog = request.catalog ? *request.catalog : systemCatalog;

    QPrinter printer(QPrinter::HighResolution);
    // Set before the dialog, which may change it; spoolPages() reads the count from the printer,
    // not from the request.
    printer.setCopyCount(std::max(1, request.copies));
    if (!request.printerName.trimmed().isEmpty()) {
        outcome.printerName = resolve(request.printerName.trimmed(), catalog);
        printer.setPrinterName(outcome.printerName);
    } else {
        const bool chosen = request.askPrinter ? request.askPrinter(printer) : QPrintDialog(&printer).exec() == QDialog::Accepted;
        if (!chosen)
            return outcome;
        outcome.printerName = printer.printerName();
    }

    // A single page that is not dot-matrix sends the whole report as pictures.
    const bool allDotMatrix = std::all_of(report.pages.begin(), report.pages.end(),
                                          [](const PreparedPage& page) { return page.dotMatrix; });
    if (allDotMatrix && request.printRaw) {
        request.printRaw(outcome.printerName, CharacterGrid::pages(report));
        outcome.printed = true;
        outcome.raw = true;
        return outcome;
    }
    if (request.prepareDevice)
        request.prepareDevice(printer);
    // Tested after prepareDevice, which may have set an output file; the format is then no longer
    // native and the pages are painted into that file instead of being queued.
    if (printer.outputFormat() == QPrinter::NativeFormat && !printer.printerName().isEmpty())
        spoolPages(printer, report);
    else
        printPages(printer, report);
    outcome.printed = true;
    return outcome;
}

} // namespace velmora::report
