#pragma once

#include <QString>
#include <functional>
#include <memory>

namespace velmora {

class RawPrinterBackend;

// Sends a file to a printer as raw data, block by block, keeping the window responsive in
// between. Failures are reported through the matching event, or in a plain message box when
// none is assigned and DefaultMessage is set; ErrorText keeps the last one either way.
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

    // True when the whole file reached the spooler and the job was closed. A call made while
    // a print is running (from the events processed between blocks) is refused: false, and
    // the running print's state untouched.
    bool Print();

    // The text of the last failure ("Error:OpenPrinter!", ...); empty after a success.
    QString ErrorText() const { return m_errorText; }
    bool Printing() const { return m_printing; }

    static constexpr qsizetype BlockSize = 4096;

private:
    bool run();
    void report(const QString& text, const TNotifyEvent& event);

    std::unique_ptr<RawPrinterBackend> m_ownBackend;
    RawPrinterBackend* m_backend;
    QString m_errorText;
    bool m_printing = false;
};

// The data module's spooler component: failures are shown by the raw printing, not by it.
TTranPrn& TranPrn1();

} // namespace velmora
