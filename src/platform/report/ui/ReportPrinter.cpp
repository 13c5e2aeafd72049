#include "platform/report/ui/ReportPrinter.h"

#include "platform/Errors.h"
#include "platform/print/ui/PrinterList.h"
#include "platform/report/CharacterGrid.h"
#include "platform/report/ReportPainter.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>

namespace velmora::report {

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
    const auto found = std::find_if(names.begin(), names.end(),
                                    [&](const QString& n) { return n.compare(name, Qt::CaseInsensitive) == 0; });
    return found != names.end() ? *found : catalog.defaultPrinterName();
}

void ReportPrinter::printPages(QPrinter& printer, const PreparedReport& report)
{
    printer.setFullPage(true); // pages are drawn from the paper's corner
    if (!report.pages.empty())
        printer.setPageLayout(ReportPainter::pageLayout(report.pages.front()));
    QPainter painter;
    if (!painter.begin(&printer))
        throw AppError(QStringLiteral("Yazıcı açılamadı: %1").arg(printer.printerName()));
    for (size_t p = 0; p < report.pages.size(); ++p) {
        if (p > 0) {
            printer.setPageLayout(ReportPainter::pageLayout(report.pages[p]));
            printer.newPage();
        }
        ReportPainter::paintPage(painter, report.pages[p], ReportPainter::deviceScale(printer));
    }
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
    printPages(printer, report);
    outcome.printed = true;
    return outcome;
}

} // namespace velmora::report
