#include "platform/report/MailExport.h"

#include "platform/Errors.h"

namespace velmora::report {

void MailExport::send(const PreparedReport& report, const QString& pdfPath) const
{
    if (!onSend)
        throw AppError(QStringLiteral("Rapor postayla gönderilemiyor: gönderim tanımlı değil."));
    PdfExport::write(report, pdfPath, pdf);
    const QString error = onSend(info, {pdfPath});
    if (!error.isEmpty())
        throw AppError(error);
}

} // namespace velmora::report
