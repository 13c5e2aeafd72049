#pragma once

#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

namespace velmora {

// A finished document (a PDF file) handed to a CUPS queue as one job, its type found by the
// spooler, so the queue's filters turn it into what the printer takes. The queue's answer is
// the result: a queue that refuses jobs or a server that is not there is an error, not a job
// quietly lost.
class CupsDocumentPrinter {
public:
    using Options = std::vector<std::pair<QByteArray, QByteArray>>;

    // The job's number, or 0 with the spooler's words in *error.
    static int printFile(const QString& printerName, const QString& path, const QString& title, const Options& options,
                         QString* error);
};

} // namespace velmora
