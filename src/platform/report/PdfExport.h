#pragma once

#include "platform/report/PreparedReport.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

class QIODevice;

namespace velmora::report {

// What a PDF says of itself in its document information.
struct PdfExportSettings {
    QString title;
    QString author;
    QString subject;
    QString creator;
};

class PdfDocument;

// A PDF written a page at a time, as the pages are prepared: each page goes to the device as it
// is added, so no more than one prepared page need be held.
class PdfPageStream {
public:
    explicit PdfPageStream(QIODevice& device, const PdfExportSettings& settings = {});
    ~PdfPageStream();
    PdfPageStream(const PdfPageStream&) = delete;
    PdfPageStream& operator=(const PdfPageStream&) = delete;

    // AppError for an item of a kind the writer does not know (nothing is left out unsaid).
    void add(const PreparedPage& page);
    // Ends the document (a document of no page gets one blank page).
    void finish();
    int pageCount() const;
    // Drops the document (its preparation was cancelled): no file is written.
    void abandon() { m_abandoned = true; }
    bool abandoned() const { return m_abandoned; }

private:
    std::unique_ptr<PdfDocument> m_document;
    bool m_abandoned = false;
};

// Prepared pages as a PDF: a page of the page's own size and orientation each, text as text
// (searchable, fonts embedded), pictures embedded, no outline.
class PdfExport {
public:
    static QByteArray toBytes(const PreparedReport& report, const PdfExportSettings& settings = {});
    // Writes the file whole or not at all; AppError with the path when it cannot.
    static void write(const PreparedReport& report, const QString& path, const PdfExportSettings& settings = {});
    // The file of the pages fill() hands to the stream, written whole or not at all; false, and
    // no file, when fill() abandons the stream.
    static bool write(const QString& path, const std::function<void(PdfPageStream&)>& fill,
                      const PdfExportSettings& settings = {});

};

} // namespace velmora::report
