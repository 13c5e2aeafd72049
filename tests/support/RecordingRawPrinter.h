#pragma once

#include "platform/print/RawPrinterBackend.h"

#include <QByteArray>
#include <QStringList>

#include <functional>

namespace velmora::test {

// A raw printer that records every call and the bytes of each write; any step can be made
// to fail.
class RecordingRawPrinter : public RawPrinterBackend {
public:
    QStringList printers = {QStringLiteral("Epson LX-300")};
    bool failStart = false;
    bool failEnd = false;
    int failWriteAt = -1; // the index of the write that fails

    QStringList calls; // "open <name>", "start <doc>", "write <size>", "end", "abort", "close"
    QByteArray received;
    int writes = 0;
    // Runs before each write, on the thread that sends the job.
    std::function<void()> beforeWrite;

    bool openPrinter(const QString& printerName) override
    {
        calls << QStringLiteral("open ") + printerName;
        return !printerName.isEmpty() && printers.contains(printerName);
    }
    bool startDocument(const QString& documentName) override
    {
        calls << QStringLiteral("start ") + documentName;
        return !failStart;
    }
    bool writeData(QByteArrayView bytes) override
    {
        if (beforeWrite)
            beforeWrite();
        calls << QStringLiteral("write %1").arg(bytes.size());
        if (writes++ == failWriteAt)
            return false;
        received += bytes.toByteArray();
        return true;
    }
    bool endDocument() override
    {
        calls << QStringLiteral("end");
        return !failEnd;
    }
    void abortDocument() override { calls << QStringLiteral("abort"); }
    void closePrinter() override { calls << QStringLiteral("close"); }
    QString lastError() const override { return QStringLiteral("recorded failure"); }
};

} // namespace velmora::test
