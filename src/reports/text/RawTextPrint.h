#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace velmora {

class ReportServices;
class TTranPrn;

// Control characters of the text outputs.
namespace PrinterControl {
constexpr QChar SI = QChar(15); // condensed print
constexpr QChar FF = QChar(12); // page end
} // namespace PrinterControl

// The per-computer settings of raw printing (section "Printer").
struct RawPrintSettings {
    bool condensed = true;       // SI after the first line of the job
    int pageLength = 55;         // lines per page; 0 (and 1, which leaves no room) no breaks
    bool closingFormFeed = true; // one more line holding only FF ends the job

    static RawPrintSettings read(ReportServices& services);
};

// The job's lines, still Unicode: SI on the first line, FF after the last line of each page
// followed by the two heading lines, the closing FF line. Without heading1 the heading is the
// first line after the third holding "-- --" or "--  --", with the line before it.
QStringList LayOutRawJob(QStringList lines, QString heading1, QString heading2, const RawPrintSettings& settings);

// Creates "Temp\Dokum<n>.Txt" empty, n the first number from 0 whose file can be created;
// raises AppError naming the last path tried when none of the first 1000 can.
QString CreateRawJobFile();

// Prints the lines raw on the printer (the printer choice's text): the job's lines replace
// `lines`, go to a job file in code page 857 with CR LF, and the file to the printer, which
// sends it in the background (see TTranPrn) under the wait cursor. An empty list prints
// nothing. When the printer did not take the job, the error text is shown once it is done and
// the job file stays in "Temp"; a printer busy with another job shows "Error:Busy!". done,
// when given, hears the outcome. services and printer must outlive the job.
void PrintTextRaw(QStringList& lines, const QString& heading1, const QString& heading2, const QString& printerName,
                  ReportServices& services, TTranPrn& printer, std::function<void(bool printed)> done = {});

} // namespace velmora
