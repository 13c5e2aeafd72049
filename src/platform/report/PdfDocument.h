#pragma once

#include "platform/report/PdfExport.h"
#include "platform/report/PdfFile.h"
#include "platform/report/PdfFonts.h"
#include "platform/report/PreparedReport.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class QIODevice;
class QImage;

namespace velmora::report {

// A PDF written from prepared pages: each page's items straight into its content stream (texts
// as glyphs of embedded fonts, lines, rectangles, fills and shapes as paths, pictures as images),
// drawn where ReportPainter draws them, and the page written to the device before the next one
// comes. Fonts and the shared resources follow the last page.
class PdfDocument {
public:
    PdfDocument(QIODevice& device, const PdfExportSettings& information);
    ~PdfDocument();
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    void add(const PreparedPage& page);
    // Ends the document (a document of no page gets one blank A4 page).
    void finish();
    int pageCount() const { return int(m_pages.size()); }

    // Names in the page resources.
    int imageOf(const QImage& image);
    // The graphics state that sets the fill ('f') or stroke ('s') opacity alpha (of 255).
    void useOpacity(char kind, int alpha);
    PdfFonts& fonts() { return m_fonts; }

private:
    void writeImage(int object, const QImage& image);

    PdfFile m_file;
    PdfFonts m_fonts;
    int m_catalog = 0;
    int m_pageTree = 0;
    int m_resources = 0;
    int m_info = 0;
    std::vector<int> m_pages;
    std::map<qint64, std::pair<int, int>> m_images; // cache key -> name number, object
    std::vector<std::pair<char, int>> m_opacities;
    std::string m_content;
    bool m_finished = false;
};

} // namespace velmora::report
