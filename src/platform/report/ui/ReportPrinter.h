#pragma once

#include "platform/report/PreparedReport.h"

#include <QList>
#include <QStringList>

#include <functional>

class QPrinter;

namespace velmora::report {

// The printers of the machine: the spooler's unless a test gives its own.
class PrinterCatalog {
public:
    virtual ~PrinterCatalog() = default;
    virtual QStringList printerNames() const;
    virtual QString defaultPrinterName() const;
};

struct PrintRequest {
    // The printer to print on without asking; empty: the print dialog asks.
    QString printerName;
    int copies = 1;
    // The print dialog: chooses a printer into the QPrinter; false when cancelled. Without it
    // the system's print dialog is shown.
    std::function<bool(QPrinter&)> askPrinter;
    // Dot-matrix pages go raw to the printer as text lines (the host's raw printing), one list
    // of lines a page. Without it they are printed as pictures like laser pages.
    std::function<void(const QString& printerName, const QList<QStringList>& pages)> printRaw;
    // Called once the printer is chosen, before the first page (hosts and tests may set the
    // output; a test prints into a PDF file).
    std::function<void(QPrinter&)> prepareDevice;
    const PrinterCatalog* catalog = nullptr; // the system's when not given
};

struct PrintOutcome {
    bool printed = false; // false: the dialog was cancelled or there was nothing to print
    QString printerName;  // the printer used
    bool raw = false;     // sent as text lines
};

// Prints prepared pages: on the printer named without a dialog (an unknown name, as a design
// from another machine carries, goes to the default printer), or on the printer the dialog
// gives when no name is given.
class ReportPrinter {
public:
    static PrintOutcome print(const PreparedReport& report, const PrintRequest& request);
    // The printer a name stands for: itself when the machine has it, else the default printer.
    static QString resolve(const QString& name, const PrinterCatalog& catalog);
    // Paints every page on a printer that is set up, each page in its own size and orientation.
    static void printPages(QPrinter& printer, const PreparedReport& report);
};

} // namespace velmora::report
