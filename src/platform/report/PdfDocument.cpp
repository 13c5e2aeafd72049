/*
 * Writes a PDF object by object while pages arrive. The constructor reserves numbers for the
 * catalogue, page tree, resources and information, so pages can refer to objects that are written
 * only in finish(). add() writes a page's content and page object and remembers its number, while
 * images and opacities used on the way are collected for the shared resources. All pages must be
 * added before finish(), which writes the fonts, the resources, the page tree and the closing
 * table, in that order.
 */
#include "platform/report/PdfDocument.h"

#include "platform/report/PdfPageContent.h"
#include "platform/report/ReportPainter.h"

#include <QImage>
#include <QPageLayout>
#include <QPageSize>

#include <algorithm>

namespace velmora::report {

PdfDocument::PdfDocument(QIODevice& device, const PdfExportSettings& information) : m_file(device), m_fonts(m_file)
{
    m_catalog = m_file.reserve();
    m_pageTree = m_file.reserve();
    m_resources = m_file.reserve();
    m_info = m_file.reserve();
    m_file.writeObject(m_catalog, "<< /Type /Catalog /Pages " + QByteArray::number(m_pageTree) + " 0 R >>");
    QByteArray info = "<<";
    // Empty values are left out, so a document without settings gets an empty information
    // dictionary.
    for (const auto& [key, value] : {std::pair("Title", &information.title), std::pair("Author", &information.author),
                                     std::pair("Subject", &information.subject), std::pair("Creator", &information.creator)}) {
        if (!value->isEmpty())
            info += " /" + QByteArray(key) + ' ' + pdfTextString(*value);
    }
    m_file.writeObject(m_info, info + " >>");
}

// Does not call finish(): a document dropped midway leaves the device without a cross-reference
// table and trailer.
PdfDocument::~PdfDocument() = default;

void PdfDocument::add(const PreparedPage& page)
{
    // The paper in whole points, as print dialogs and other writers give it.
    const QRect box = ReportPainter::pageLayout(page).fullRectPoints();
    // One buffer serves all pages. It is filled completely before the content stream is begun,
    // since pictures met on the page are written to the same file as objects of their own.
    m_content.clear();
    PdfPageContent(*this, m_content).write(page, box.height());
    const int contents = m_file.reserve();
    m_file.writeStream(contents, QByteArray(), QByteArrayView(m_content.data(), qsizetype(m_content.size())));
    const int object = m_file.reserve();
    m_file.writeObject(object, "<< /Type /Page /Parent " + QByteArray::number(m_pageTree) + " 0 R /MediaBox [0 0 "
                                   + QByteArray::number(box.width()) + ' ' + QByteArray::number(box.height())
                                   + "] /Resources " + QByteArray::number(m_resources) + " 0 R /Contents "
                                   + QByteArray::number(contents) + " 0 R >>");
    m_pages.push_back(object);
}

void PdfDocument::finish()
{
    if (m_finished)
        return;
    // Set before any work, so a second call does nothing, even after the first one threw.
    m_finished = true;
    if (m_pages.empty()) {
        PreparedPage blank;
        blank.sizePx = QPageSize(QPageSize::A4).sizePixels(96);
        add(blank);
    }
    // Has to wait for the last page, the blank one included, because pages can still ask for fonts
    // until then.
    m_fonts.write();

    QByteArray resources = "<< /ProcSet [/PDF /Text /ImageB /ImageC] /Font <<";
    for (int face = 0; face < m_fonts.count(); ++face)
        resources += " /F" + QByteArray::number(face) + ' ' + QByteArray::number(m_fonts.objectOf(face)) + " 0 R";
    resources += " >> /XObject <<";
    for (const auto& [key, image] : m_images)
        resources += " /I" + QByteArray::number(image.first) + ' ' + QByteArray::number(image.second) + " 0 R";
    resources += " >> /ExtGState <<";
    // The name is made of kind and alpha: a fill at 128 becomes /Of128 with /ca .502, since 128 /
    // 255 rounds to 0.5020 and the last zero is dropped. Strokes use /CA.
    for (const auto& [kind, alpha] : m_opacities) {
        std::string value;
        appendPdfNumber(value, alpha / 255.0, 4);
        resources += " /O" + QByteArray(1, kind) + QByteArray::number(alpha) + (kind == 'f' ? " << /ca " : " << /CA ")
                     + QByteArray(value.data(), qsizetype(value.size())) + " >>";
    }
    resources += " >> >>";
    m_file.writeObject(m_resources, resources);

    QByteArray kids;
    // Eight bytes fit a reference with a three-digit number, such as "123 0 R "; longer ones just
    // make the array grow.
    kids.reserve(qsizetype(m_pages.size()) * 8);
    for (const int page : m_pages)
        kids += QByteArray::number(page) + " 0 R ";
    m_file.writeObject(m_pageTree, "<< /Type /Pages /Kids [" + kids + "] /Count "
                                       + QByteArray::number(qsizetype(m_pages.size())) + " >>");
    m_file.finish(m_catalog, m_info);
}

// Returns the number n of the resource name /In. Copies of a QImage that share their data have the
// same cache key, so a logo repeated on each page is embedded once; numbers count up from 0 in
// order of first use.
int PdfDocument::imageOf(const QImage& image)
{
    const auto found = m_images.find(image.cacheKey());
    if (found != m_images.end())
        return found->second.first;
    const int name = int(m_images.size());
    const int object = m_file.reserve();
    writeImage(object, image);
    m_images.emplace(image.cacheKey(), std::pair(name, object));
    return name;
}

void PdfDocument::writeImage(int object, const QImage& image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    const QByteArray head = "/Type /XObject /Subtype /Image /Width " + QByteArray::number(image.width()) + " /Height "
                            + QByteArray::number(image.height()) + " /BitsPerComponent 8";
    QByteArray pixels;
    pixels.reserve(qsizetype(rgb.width()) * rgb.height() * 3);
    // Rows are copied one by one because QImage pads scan lines to four bytes: at a width of 5 a
    // row holds 15 bytes of pixels in 16, and the padding must not reach the PDF.
    for (int y = 0; y < rgb.height(); ++y)
        pixels.append(reinterpret_cast<const char*>(rgb.constScanLine(y)), qsizetype(rgb.width()) * 3);
    QByteArray mask;
    if (image.hasAlphaChannel()) {
        const QImage alpha = image.convertToFormat(QImage::Format_Alpha8);
        bool opaque = true;
        for (int y = 0; y < alpha.height(); ++y) {
            const char* line = reinterpret_cast<const char*>(alpha.constScanLine(y));
            opaque = opaque && std::all_of(line, line + alpha.width(), [](char a) { return quint8(a) == 255; });
            mask.append(line, alpha.width());
        }
        // A mask that is 255 throughout changes nothing, so the image is written without one.
        if (opaque)
            mask.clear();
    }
    QByteArray entries = head + " /ColorSpace /DeviceRGB";
    if (!mask.isEmpty()) {
        // The mask is a complete object of its own and must be written before the image's stream
        // begins; the two cannot be nested in the file.
        const int maskObject = m_file.reserve();
        m_file.writeStream(maskObject, head + " /ColorSpace /DeviceGray", mask);
        entries += " /SMask " + QByteArray::number(maskObject) + " 0 R";
    }
    m_file.writeStream(object, entries, pixels);
}

// Records each pair of kind and alpha once; finish() defines the states under names built from the
// pair, so no number has to be returned.
void PdfDocument::useOpacity(char kind, int alpha)
{
    const std::pair<char, int> state(kind, alpha);
    if (std::find(m_opacities.begin(), m_opacities.end(), state) == m_opacities.end())
        m_opacities.push_back(state);
}

} // namespace velmora::report
