#pragma once

#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

class QObject;

namespace velmora {

class RawPrinterBackend;

// Sends a file to a printer as raw data, block by block, on a thread of its own so that the
// window stays responsive. The events come on the thread that called Print, through its event
// loop, in the order of the steps. Failures are reported through the matching event, or in a
// plain message box when none is assigned and DefaultMessage is set; ErrorText keeps the last
// one either way.
class TTranPrn {
public:
    using TNotifyEvent = std::function<void(TTranPrn* sender)>;

    // Without a backend the CUPS server of the environment is used.
    explicit TTranPrn(RawPrinterBackend* backend = nullptr);
    ~TTranPrn();
    TTranPrn(const TTranPrn&) = delete;
    TTranPrn& operator=(const TTranPrn&) = delete;

    QString FileName;
    QString PrinterName;
    // The spooler's job name; empty means FileName.
    QString DocumentName;
    bool DefaultMessage = true;

    TNotifyEvent OnBeforePrint;
    TNotifyEvent OnAfterPrint;
    // After each block read from the file.
    TNotifyEvent OnAfterReadByte;
    TNotifyEvent OnOpenPrinterError;
    TNotifyEvent OnOpenFileError;
    TNotifyEvent OnStartDocPrinterError;
    // A failed write, and a document the spooler did not take at its end.
    TNotifyEvent OnWritePrinterError;

    // Called once a print has ended, after its events: true when the whole file reached the
    // spooler and the job was closed.
    using Done = std::function<void(bool printed)>;

    // Starts the print (OnBeforePrint first) and returns at once; the outcome comes through
    // the events and done. A call made while a print is running is refused: false, and the
    // running print's state untouched. A printer destroyed mid-print drops the job.
    bool Print(Done done = {});

    // The text of the last failure ("Error:OpenPrinter!", ...); empty after a success.
    QString ErrorText() const { return m_errorText; }
    bool Printing() const { return m_printing; }

    static constexpr qsizetype BlockSize = 4096;

private:
    struct Job {
        QString fileName;
        QString printerName;
        QString documentName;
    };
    // What ended a job: the failure's text and event, or nothing.
    struct Outcome {
        QString error;
        TNotifyEvent TTranPrn::*event = nullptr;
    };
    // The worker's part: every call on the backend, one job from open to close.
    Outcome send(const Job& job);
    void finish(const Outcome& outcome);
    void report(const QString& text, const TNotifyEvent& event);
    void joinWorker();

    std::unique_ptr<RawPrinterBackend> m_ownBackend;
    RawPrinterBackend* m_backend;
    QString m_errorText;
    bool m_printing = false;
    Done m_done;
    std::thread m_worker;
    std::atomic<bool> m_drop{false};
    // Receives the worker's events on the caller's thread; pending ones go with it.
    std::unique_ptr<QObject> m_events;
};

// The data module's spooler component: failures are shown by the raw printing, not by it.
TTranPrn& TranPrn1();

} // namespace velmora
