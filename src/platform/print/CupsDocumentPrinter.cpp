/*
 * Builds CUPS's own option array, sends the file as one job over the default connection, and frees
 * the array whether or not the job was taken.
 */
#include "platform/print/CupsDocumentPrinter.h"

#include <cups/cups.h>

namespace velmora {

int CupsDocumentPrinter::printFile(const QString& printerName, const QString& path, const QString& title,
                                   const Options& options, QString* error)
{
    if (printerName.isEmpty()) {
        *error = QStringLiteral("no printer name");
        return 0;
    }
    cups_option_t* cupsOptions = nullptr;
    int count = 0;
    // cupsAddOption may move the array and returns its new length, so both are carried round the
    // loop; a repeated name replaces the earlier value and leaves count as it was.
    for (const auto& [name, value] : options)
        count = cupsAddOption(name.constData(), value.constData(), count, &cupsOptions);
    const QByteArray printer = printerName.toUtf8();
    // The path names a local file, so it takes the system's encoding; CUPS expects the other names
    // in UTF-8.
    const QByteArray file = path.toLocal8Bit();
    const QByteArray jobTitle = title.toUtf8();
    const int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, printer.constData(), file.constData(), jobTitle.constData(), count,
                                   cupsOptions);
    if (job == 0)
        *error = QString::fromUtf8(cupsLastErrorString());
    cupsFreeOptions(count, cupsOptions);
    return job;
}

} // namespace velmora
