#pragma once

#include "platform/print/RawPrinterBackend.h"

#include <QByteArray>

struct cups_dest_s;

namespace velmora {

// Raw jobs through the CUPS server the environment names (CUPS_SERVER, client.conf, else
// the local scheduler): the document goes as "application/vnd.cups-raw", so no filter
// touches its bytes.
class CupsRawPrinter : public RawPrinterBackend {
public:
    CupsRawPrinter() = default;
    ~CupsRawPrinter() override;
    CupsRawPrinter(const CupsRawPrinter&) = delete;
    CupsRawPrinter& operator=(const CupsRawPrinter&) = delete;

    bool openPrinter(const QString& printerName) override;
    bool startDocument(const QString& documentName) override;
    bool writeData(QByteArrayView bytes) override;
    bool endDocument() override;
    void abortDocument() override;
    void closePrinter() override;
    QString lastError() const override { return m_lastError; }

    // Forgets the server chosen so far, so the next job reads CUPS_SERVER again.
    static void reloadServer();

private:
    void noteError();

    cups_dest_s* m_dest = nullptr;
    QByteArray m_name;
    int m_jobId = 0;
    QString m_lastError;
};

} // namespace velmora
