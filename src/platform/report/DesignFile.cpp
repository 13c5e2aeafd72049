/*
 * Reads and writes report designs as XML, and reads gzipped ones as well. readFile() passes its
 * bytes to readBytes(), which inflates them when they begin like gzip, checks the root element and
 * builds the node tree by recursion; unreadable input ends in an AppError that starts with the
 * label. write() walks the tree the same way into indented XML, and writeFile() puts that on disk
 * without packing it.
 */
#include "platform/report/DesignFile.h"

#include "platform/Errors.h"
#include "platform/report/Report.h"

#include <QFile>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cstring>
#include <unistd.h>
#include <zlib.h>

namespace velmora::report::DesignFile {

namespace {

// Never returns, so the cases and checks that call it need no break or return after it.
[[noreturn]] void unreadable(const QString& label, const QString& why = QString())
{
    QString message = label + QStringLiteral(" Tasarım Dosyası Okunamadı");
    if (!why.isEmpty())
        message += QStringLiteral(": ") + why;
    throw AppError(message);
}

bool isGzip(const QByteArray& data)
{
    // The casts matter where char is signed: 0x8B would be negative there and never match. The
    // size is tested first, so short data is not read past its end.
    return data.size() >= 2 && static_cast<unsigned char>(data[0]) == 0x1F && static_cast<unsigned char>(data[1]) == 0x8B;
}

// Far deeper than any design nests (report, page, band, object, its parts); deeper input
// would only serve to exhaust the stack of the recursive walks over the tree.
constexpr int MaximumDepth = 256;

// False when the elements nest deeper than MaximumDepth.
bool readChildren(QXmlStreamReader& xml, ReportNode& parent, int depth)
{
    // The root counts as level 1, so an element at level 257 stops the reading, and each caller up
    // the recursion returns false in turn.
    if (depth > MaximumDepth)
        return false;
    // Text split by comments or entities comes in pieces: they are gathered in one buffer,
    // since adding each to the node's text would copy all before it every time.
    QString text;
    const auto keepText = [&] {
        if (!text.isEmpty())
            parent.setCharacterData(parent.characterData() + text);
        text.clear();
    };
    while (xml.readNext() != QXmlStreamReader::Invalid) {
        if (xml.isEndElement()) {
            keepText();
            return true;
        }
        // Pieces of whitespace alone are dropped, or the indentation that write() adds would come
        // back as text.
        if (xml.isCharacters() && !xml.isWhitespace())
            text += xml.text();
        if (!xml.isStartElement())
            continue;
        auto node = createNode(xml.name().toString());
        ReportNode::Attributes attributes;
        for (const QXmlStreamAttribute& a : xml.attributes())
            attributes.append({a.qualifiedName().toString(), a.value().toString()});
        node->setAttributes(attributes);
        // The parent owns the child before the child's own content is read; added is only a
        // pointer into the tree.
        ReportNode* added = parent.addChild(std::move(node));
        if (!readChildren(xml, *added, depth + 1))
            return false;
    }
    // Reached when the XML breaks off or is malformed. True says only that the depth was within
    // bounds; readBytes() finds the error afterwards.
    keepText();
    return true;
}

void writeNode(QXmlStreamWriter& xml, const ReportNode& node)
{
    // Attributes come first, since the stream writer takes them only right after the start tag.
    // Text goes before the children, so text that stood between child elements moves to the front.
    xml.writeStartElement(node.elementName());
    for (const auto& a : node.attributes())
        xml.writeAttribute(a.first, a.second);
    if (!node.characterData().isEmpty())
        xml.writeCharacters(node.characterData());
    for (const auto& child : node.children())
        writeNode(xml, *child);
    xml.writeEndElement();
}

} // namespace

std::unique_ptr<Report> readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        unreadable(path);
    return readBytes(file.readAll(), path);
}

std::unique_ptr<Report> readBytes(const QByteArray& raw, const QString& label)
{
    QByteArray data = raw;
    if (isGzip(raw)) {
        switch (gunzip(raw, &data)) {
        case Inflated::Whole: break;
        case Inflated::Damaged: unreadable(label);
        case Inflated::TooLarge:
            unreadable(label, QStringLiteral("sıkıştırılmış dosya açıldığında %1 MB sınırını aşıyor")
                                  .arg(MaximumInflatedBytes / (1024 * 1024)));
        }
    }

    QXmlStreamReader xml(data);
    // Skips the declaration, comments and the like before the root.
    while (!xml.atEnd() && !xml.isStartElement())
        xml.readNext();
    if (!xml.isStartElement() || DesignVocabulary::nodeKind(xml.name().toString()) != NodeKind::Report)
        unreadable(label);
    auto report = std::make_unique<Report>(xml.name().toString());
    ReportNode::Attributes attributes;
    for (const QXmlStreamAttribute& a : xml.attributes())
        attributes.append({a.qualifiedName().toString(), a.value().toString()});
    report->setAttributes(attributes);
    if (!readChildren(xml, *report, 1))
        unreadable(label);
    // Reads on to the end, so that damage after the root element is refused as well.
    while (!xml.atEnd() && !xml.hasError())
        xml.readNext();
    if (xml.hasError())
        unreadable(label);
    return report;
}

QByteArray write(const Report& report)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(1);
    xml.writeStartDocument(QStringLiteral("1.0"), false);
    writeNode(xml, report);
    xml.writeEndDocument();
    return out;
}

void writeFile(const Report& report, const QString& path)
{
    const QByteArray data = write(report);
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target only at commit(). flush()
    // empties Qt's buffer before fsync(), and both come before the commit, so the data is sent to
    // disk before it takes the place of the old design.
    bool ok = file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.flush()
              && ::fsync(file.handle()) == 0;
    if (!ok) {
        file.cancelWriting();
        throw AppError(path + QStringLiteral(" Tasarım Dosyası Yazılamadı: ") + file.errorString());
    }
    if (!file.commit())
        throw AppError(path + QStringLiteral(" Tasarım Dosyası Yazılamadı: ") + file.errorString());
}

namespace {

// Inflates gzip data, into `into` when given (room for limit bytes), else only counting, and
// stops as soon as it passes limit bytes. *total is the size inflated.
Inflated inflateUpTo(const QByteArray& data, qsizetype limit, char* into, qsizetype* total)
{
    z_stream zs{};
    // The 16 added to the window bits makes zlib expect a gzip header and trailer.
    if (inflateInit2(&zs, 16 + MAX_WBITS) != Z_OK)
        return Inflated::Damaged;
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    zs.avail_in = static_cast<uInt>(data.size());
    char buffer[65536];
    *total = 0;
    int rc = Z_OK;
    bool tooLarge = false;
    while (rc == Z_OK) {
        zs.next_out = reinterpret_cast<Bytef*>(buffer);
        zs.avail_out = sizeof buffer;
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END)
            break;
        const qsizetype got = static_cast<qsizetype>(sizeof buffer - zs.avail_out);
        // Tested before the copy, so into never receives more than limit bytes; a total of exactly
        // limit still passes.
        if (*total + got > limit) {
            tooLarge = true;
            break;
        }
        if (into)
            std::memcpy(into + *total, buffer, size_t(got));
        *total += got;
        if (rc == Z_OK && zs.avail_in == 0 && zs.avail_out != 0)
            rc = Z_DATA_ERROR; // the stream ends before its end mark
    }
    inflateEnd(&zs);
    if (tooLarge)
        return Inflated::TooLarge;
    return rc == Z_STREAM_END ? Inflated::Whole : Inflated::Damaged;
}

} // namespace

Inflated gunzip(const QByteArray& data, QByteArray* out, qsizetype limit)
{
    // Measured first, keeping nothing: a bomb is refused without its bytes ever being held,
    // and a design is inflated once more into memory of its size.
    qsizetype size = 0;
    const Inflated measured = inflateUpTo(data, limit, nullptr, &size);
    if (measured != Inflated::Whole)
        return measured;
    QByteArray result(size, Qt::Uninitialized);
    // The measured size is now the limit, which is also the room in result.
    const Inflated read = inflateUpTo(data, size, result.data(), &size);
    if (read != Inflated::Whole)
        return Inflated::Damaged;
    *out = result;
    return Inflated::Whole;
}

QByteArray gzip(const QByteArray& data)
{
    z_stream zs{};
    deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    zs.avail_in = static_cast<uInt>(data.size());
    // deflateBound() gives the largest size the packed data can take, so one deflate() call with
    // Z_FINISH is enough; the unused rest is cut off by the resize.
    QByteArray out(static_cast<qsizetype>(deflateBound(&zs, zs.avail_in)), Qt::Uninitialized);
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(static_cast<qsizetype>(zs.total_out));
    deflateEnd(&zs);
    return out;
}

} // namespace velmora::report::DesignFile
