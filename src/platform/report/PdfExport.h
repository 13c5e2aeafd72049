#pragma once

#include "platform/report/PreparedReport.h"

#include <QByteArray>
#include <QString>

namespace velmora::report {

// What a PDF says of itself in its document information.
struct PdfExportSettings {
    QString title;
    QString author;
    QString subject;
    QString creator;
};

// Prepared pages as a PDF: a page of the page's own size and orientation each, text as text
// (searchable), pictures embedded, no outline.
class PdfExport {
public:
    static QByteArray toBytes(const PreparedReport& report, const PdfExportSettings& settings = {});
    // Writes the file whole or not at all; AppError with the path when it cannot.
    static void write(const PreparedReport& report, const QString& path, const PdfExportSettings& settings = {});

    // Adds author and subject to a PDF's document information as an incremental update
    // (the writer has no setting for them); the bytes unchanged when both are empty. The update
    // is appended to the bytes given, so a PDF moved in is not copied.
    static QByteArray withInformation(QByteArray pdf, const QString& author, const QString& subject);
};

} // namespace velmora::report
