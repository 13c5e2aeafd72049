#pragma once

#include "platform/report/PdfExport.h"
#include "platform/report/PreparedReport.h"

#include <QStringList>

#include <functional>

namespace velmora::report {

// What a mailed report says: recipient, subject, sender and message, and the mail server. A
// "." stands for a value nobody set (a report script may set them before the export).
struct MailExportInfo {
    QString address = QStringLiteral(".");
    QString subject = QStringLiteral(".");
    QString fromAddress = QStringLiteral(".");
    QString fromName = QStringLiteral(".");
    QString company = QStringLiteral(".");
    QString message;
    QString server;
    int port = 25;
    QString login;
    QString password;
};

// Mails a report as a PDF: the pages are written to a PDF file, then the host's send handler
// gets the mail's values and the files; it answers an error text, empty when sent.
class MailExport {
public:
    using SendHandler = std::function<QString(const MailExportInfo& info, const QStringList& files)>;

    MailExportInfo info;
    PdfExportSettings pdf;
    SendHandler onSend;

    // Raises AppError when the file cannot be written (nothing is sent then), when no handler
    // is set, or with the handler's error text.
    void send(const PreparedReport& report, const QString& pdfPath) const;
    // The same with the pages fill() hands to the PDF as they are prepared; false, and nothing
    // sent, when fill() abandons the PDF.
    bool send(const QString& pdfPath, const std::function<void(PdfPageStream&)>& fill) const;
};

} // namespace velmora::report
