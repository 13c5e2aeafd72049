/*
 * Writes the report to a PDF file, then hands that file to the send handler. The file stays on
 * disk afterwards, also when the handler reports an error.
 */
#include "platform/report/MailExport.h"

#include "platform/Errors.h"

namespace velmora::report {

void MailExport::send(const PreparedReport& report, const QString& pdfPath) const
{
    send(pdfPath, [&](PdfPageStream& stream) {
        for (const PreparedPage& page : report.pages)
            stream.add(page);
    });
}

bool MailExport::send(const QString& pdfPath, const std::function<void(PdfPageStream&)>& fill) const
{
    // Checked first, so that no PDF is made when nothing could send it.
    if (!onSend)
        throw AppError(QStringLiteral("Rapor postayla gönderilemiyor: gönderim tanımlı değil."));
    if (!PdfExport::write(pdfPath, fill, pdf))
        return false;
    const QString error = onSend(info, {pdfPath});
    if (!error.isEmpty())
        throw AppError(error);
    return true;
}

} // namespace velmora::report
