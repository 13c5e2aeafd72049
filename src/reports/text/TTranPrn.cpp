/*
 * Sends a file to a printer on a worker thread and reports back on the thread that created the
 * object. Print copies the job's names and starts the worker; send drives the backend from opening
 * to closing; finish, queued to m_events, calls the event handler and then the done callback. The
 * creating thread needs a running event loop, or the job is never reported as finished. One job
 * runs at a time.
 */
#include "reports/text/TTranPrn.h"

#include "core/feedback/Prompter.h"
#include "platform/print/CupsRawPrinter.h"

#include <QFile>
#include <QMetaObject>
#include <QObject>
#include <QLoggingCategory>

#include <utility>

namespace velmora {

namespace {
Q_LOGGING_CATEGORY(lcRawPrint, "velmora.rawprint")
}

// A backend passed in stays the caller's and must outlive this object; otherwise a CUPS one is
// created and owned here.
TTranPrn::TTranPrn(RawPrinterBackend* backend)
    : m_ownBackend(backend ? nullptr : std::make_unique<CupsRawPrinter>()),
      m_backend(backend ? backend : m_ownBackend.get()),
      m_events(std::make_unique<QObject>())
{
}

// The worker looks at m_drop before each block and aborts. Joining it here keeps it from touching
// members being destroyed, and a finish still queued goes away with m_events, so done is not
// called.
TTranPrn::~TTranPrn()
{
    m_drop = true;
    joinWorker();
}

void TTranPrn::joinWorker()
{
    if (m_worker.joinable())
        m_worker.join();
}

void TTranPrn::report(const QString& text, const TNotifyEvent& event)
{
    m_errorText = text;
    qCWarning(lcRawPrint) << text << PrinterName << FileName << m_backend->lastError();
    // A handler replaces the dialog rather than adding to it.
    if (event) {
        event(this);
    } else if (DefaultMessage) {
        MessageDialogRequest request;
        request.kind = MessageKind::Warning;
        request.text = text;
        request.originalText = text;
        Prompter::instance().messageDialog(request);
    }
}

bool TTranPrn::Print(Done done)
{
    if (m_printing)
        return false;
    // Set before OnBeforePrint, so a handler that calls Print again is turned away.
    m_printing = true;
    m_errorText.clear();
    m_done = std::move(done);
    if (OnBeforePrint)
        OnBeforePrint(this);
    joinWorker(); // the last job's thread, which has ended
    m_drop = false;
    // Copied after OnBeforePrint, so that handler may still change the names; later changes do not
    // reach the worker.
    const Job job{FileName, PrinterName, DocumentName.isEmpty() ? FileName : DocumentName};
    m_worker = std::thread([this, job] {
        const Outcome outcome = send(job);
        QMetaObject::invokeMethod(m_events.get(), [this, outcome] { finish(outcome); }, Qt::QueuedConnection);
    });
    return true;
}

TTranPrn::Outcome TTranPrn::send(const Job& job)
{
    if (!m_backend->openPrinter(job.printerName))
        return {QStringLiteral("Error:OpenPrinter!"), &TTranPrn::OnOpenPrinterError};
    QFile file(job.fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        m_backend->closePrinter();
        return {QStringLiteral("Error:OpenFile!"), &TTranPrn::OnOpenFileError};
    }
    if (!m_backend->startDocument(job.documentName)) {
        m_backend->closePrinter();
        return {QStringLiteral("Error:StartDocPrinter!"), &TTranPrn::OnStartDocPrinterError};
    }
    const auto abort = [this](Outcome outcome) {
        m_backend->abortDocument();
        m_backend->closePrinter();
        return outcome;
    };
    for (;;) {
        if (m_drop)
            return abort({});
        const QByteArray block = file.read(BlockSize);
        // read returns an empty block both at the end and on failure; error() tells them apart.
        if (block.isEmpty() && file.error() != QFileDevice::NoError)
            return abort({QStringLiteral("Error:OpenFile!"), &TTranPrn::OnOpenFileError});
        if (block.isEmpty())
            break;
        // Queued, so the handler runs on the creating thread and not on the worker.
        QMetaObject::invokeMethod(
            m_events.get(),
            [this] {
                if (OnAfterReadByte)
                    OnAfterReadByte(this);
            },
            Qt::QueuedConnection);
        if (!m_backend->writeData(block))
            return abort({QStringLiteral("Error:WritePrinter!"), &TTranPrn::OnWritePrinterError});
    }
    file.close();
    const bool ended = m_backend->endDocument();
    m_backend->closePrinter();
    if (!ended)
        return {QStringLiteral("Error:EndDocPrinter!"), &TTranPrn::OnWritePrinterError};
    return {};
}

void TTranPrn::finish(const Outcome& outcome)
{
    joinWorker();
    const bool printed = outcome.error.isEmpty();
    if (!printed)
        report(outcome.error, this->*outcome.event);
    else if (OnAfterPrint)
        OnAfterPrint(this);
    // Cleared before done runs, and m_done is emptied by the exchange, so the callback can start
    // the next job.
    m_printing = false;
    if (Done done = std::exchange(m_done, Done()))
        done(printed);
}

TTranPrn& TranPrn1()
{
    static TTranPrn& printer = []() -> TTranPrn& {
        static TTranPrn instance;
        // Failures of the shared printer open no dialog of their own; the text is still kept in
        // m_errorText.
        instance.DefaultMessage = false;
        return instance;
    }();
    return printer;
}

} // namespace velmora
