#include "reports/text/TTranPrn.h"

#include "core/feedback/Prompter.h"
#include "platform/print/CupsRawPrinter.h"

#include <QCoreApplication>
#include <QFile>
#include <QLoggingCategory>

namespace velmora {

namespace {
Q_LOGGING_CATEGORY(lcRawPrint, "velmora.rawprint")
}

TTranPrn::TTranPrn(RawPrinterBackend* backend)
    : m_ownBackend(backend ? nullptr : std::make_unique<CupsRawPrinter>()),
      m_backend(backend ? backend : m_ownBackend.get())
{
}

TTranPrn::~TTranPrn() = default;

void TTranPrn::report(const QString& text, const TNotifyEvent& event)
{
    m_errorText = text;
    qCWarning(lcRawPrint) << text << PrinterName << FileName << m_backend->lastError();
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

bool TTranPrn::Print()
{
    if (m_printing)
        return false;
    m_printing = true;
    m_errorText.clear();
    const bool ok = run();
    m_printing = false;
    return ok;
}

bool TTranPrn::run()
{
    if (OnBeforePrint)
        OnBeforePrint(this);
    if (!m_backend->openPrinter(PrinterName)) {
        report(QStringLiteral("Error:OpenPrinter!"), OnOpenPrinterError);
        return false;
    }
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly)) {
        m_backend->closePrinter();
        report(QStringLiteral("Error:OpenFile!"), OnOpenFileError);
        return false;
    }
    if (!m_backend->startDocument(DocumentName.isEmpty() ? FileName : DocumentName)) {
        file.close();
        m_backend->closePrinter();
        report(QStringLiteral("Error:StartDocPrinter!"), OnStartDocPrinterError);
        return false;
    }
    for (;;) {
        QCoreApplication::processEvents();
        const QByteArray block = file.read(BlockSize);
        if (block.isEmpty() && file.error() != QFileDevice::NoError) {
            file.close();
            m_backend->abortDocument();
            m_backend->closePrinter();
            report(QStringLiteral("Error:OpenFile!"), OnOpenFileError);
            return false;
        }
        if (block.isEmpty())
            break;
        if (OnAfterReadByte)
            OnAfterReadByte(this);
        if (!m_backend->writeData(block)) {
            file.close();
            m_backend->abortDocument();
            m_backend->closePrinter();
            report(QStringLiteral("Error:WritePrinter!"), OnWritePrinterError);
            return false;
        }
    }
    file.close();
    const bool ended = m_backend->endDocument();
    m_backend->closePrinter();
    if (!ended) {
        report(QStringLiteral("Error:EndDocPrinter!"), OnWritePrinterError);
        return false;
    }
    if (OnAfterPrint)
        OnAfterPrint(this);
    return true;
}

TTranPrn& TranPrn1()
{
    static TTranPrn& printer = []() -> TTranPrn& {
        static TTranPrn instance;
        instance.DefaultMessage = false;
        return instance;
    }();
    return printer;
}

} // namespace velmora
