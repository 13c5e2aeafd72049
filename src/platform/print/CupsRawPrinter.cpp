/*
 * Sends a job's bytes to a CUPS queue in steps: openPrinter finds the queue, startDocument creates
 * the job and opens the request for its document, writeData adds to that request, and endDocument
 * or abortDocument closes it. A null m_dest makes startDocument refuse, and a zero m_jobId makes
 * writeData and endDocument refuse. The steps share CUPS's default connection, which CUPS keeps
 * per thread, so one job's calls belong on one thread.
 */
#include "platform/print/CupsRawPrinter.h"

#include <cups/cups.h>

namespace velmora {

CupsRawPrinter::~CupsRawPrinter()
{
    // The abort reads the queue's name from m_dest, so it has to come before closePrinter frees
    // it.
    if (m_jobId != 0)
        abortDocument();
    closePrinter();
}

void CupsRawPrinter::reloadServer()
{
    cupsSetServer(nullptr);
}

void CupsRawPrinter::noteError()
{
    m_lastError = QString::fromUtf8(cupsLastErrorString());
}

bool CupsRawPrinter::openPrinter(const QString& printerName)
{
    closePrinter();
    // cupsGetNamedDest takes a missing name as the default printer; an empty choice is none.
    if (printerName.isEmpty()) {
        m_lastError = QStringLiteral("no printer name");
        return false;
    }
    m_name = printerName.toUtf8();
    m_dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, m_name.constData(), nullptr);
    if (!m_dest) {
        noteError();
        return false;
    }
    return true;
}

bool CupsRawPrinter::startDocument(const QString& documentName)
{
    if (!m_dest)
        return false;
    const QByteArray title = documentName.toUtf8();
    m_jobId = cupsCreateJob(CUPS_HTTP_DEFAULT, m_dest->name, title.constData(), 0, nullptr);
    if (m_jobId == 0) {
        noteError();
        return false;
    }
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, m_dest->name, m_jobId, title.constData(), CUPS_FORMAT_RAW, 1)
        != HTTP_STATUS_CONTINUE) {
        // The error is read before the cancel, whose own outcome would replace CUPS's last error.
        noteError();
        cupsCancelJob2(CUPS_HTTP_DEFAULT, m_dest->name, m_jobId, 0);
        m_jobId = 0;
        return false;
    }
    return true;
}

bool CupsRawPrinter::writeData(QByteArrayView bytes)
{
    if (m_jobId == 0)
        return false;
    if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, bytes.data(), size_t(bytes.size())) != HTTP_STATUS_CONTINUE) {
        noteError();
        return false;
    }
    return true;
}

bool CupsRawPrinter::endDocument()
{
    if (m_jobId == 0)
        return false;
    const bool ok = cupsFinishDocument(CUPS_HTTP_DEFAULT, m_dest->name) == IPP_STATUS_OK;
    if (!ok)
        noteError();
    // Cleared after a failure too, so neither a later abort nor the destructor acts on a job
    // already ended here.
    m_jobId = 0;
    return ok;
}

void CupsRawPrinter::abortDocument()
{
    if (m_jobId == 0)
        return;
    // The request is closed first, so the connection is free for the cancel.
    cupsFinishDocument(CUPS_HTTP_DEFAULT, m_dest->name);
    cupsCancelJob(m_dest->name, m_jobId);
    m_jobId = 0;
}

void CupsRawPrinter::closePrinter()
{
    if (m_dest)
        cupsFreeDests(1, m_dest);
    m_dest = nullptr;
}

} // namespace velmora
