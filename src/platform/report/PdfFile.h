#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QIODevice;

namespace velmora::report {

// A number as PDF content writes it: at most `decimals` digits after the point, no trailing
// zeros, no leading zero before the point ("12", "-.5", "3.25").
void appendPdfNumber(std::string& out, double value, int decimals);
// A PDF text string: UTF-16BE with its byte-order mark, in hexadecimal.
QByteArray pdfTextString(const QString& text);

// The objects of a PDF written one after another to a device as they come, and at the end the
// cross-reference table that finds them. Streams are compressed (zlib) unless told not to.
class PdfFile {
public:
    explicit PdfFile(QIODevice& device);
    ~PdfFile();
    PdfFile(const PdfFile&) = delete;
    PdfFile& operator=(const PdfFile&) = delete;

    // A number for an object written later.
    int reserve();
    // "<number> 0 obj <dictionary or value> endobj".
    void writeObject(int number, QByteArrayView body);
    // A stream object: entries are the dictionary's own (without Length and Filter).
    void writeStream(int number, QByteArrayView entries, QByteArrayView data, bool compress = true);
    // The cross-reference table and the trailer.
    void finish(int root, int info);

private:
    void put(QByteArrayView bytes);
    void begin(int number);
    QByteArrayView deflate(QByteArrayView data);

    QIODevice& m_device;
    qint64 m_offset = 0;
    std::vector<qint64> m_offsets{0}; // by object number; object 0 is the free list's head
    struct Deflater;
    std::unique_ptr<Deflater> m_deflater;
    std::string m_compressed;
};

} // namespace velmora::report
