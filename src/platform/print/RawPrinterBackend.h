#pragma once

#include <QByteArrayView>
#include <QString>

namespace velmora {

// A printer that takes a job's bytes as they are, past any driver: the spooler's raw data
// type. One job at a time: open, start, write, end (or abort), close.
class RawPrinterBackend {
public:
    virtual ~RawPrinterBackend() = default;

    // Finds the printer by the spooler's name; false when there is none (an empty name is
    // no printer).
    virtual bool openPrinter(const QString& printerName) = 0;
    // Creates the job and starts its one document.
    virtual bool startDocument(const QString& documentName) = 0;
    virtual bool writeData(QByteArrayView bytes) = 0;
    // Ends the document; true when the spooler took the whole job.
    virtual bool endDocument() = 0;
    // Drops the started job after a failed write.
    virtual void abortDocument() = 0;
    virtual void closePrinter() = 0;
    // The spooler's own words on the last failure, for the log.
    virtual QString lastError() const = 0;
};

} // namespace velmora
