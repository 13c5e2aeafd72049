#include "platform/report/DesignFile.h"

#include "platform/Errors.h"
#include "platform/report/Report.h"

#include <QFile>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <unistd.h>
#include <zlib.h>

namespace velmora::report::DesignFile {

namespace {

[[noreturn]] void unreadable(const QString& label)
{
    throw AppError(label + QStringLiteral(" Tasarım Dosyası Okunamadı"));
}

bool isGzip(const QByteArray& data)
{
    return data.size() >= 2 && static_cast<unsigned char>(data[0]) == 0x1F && static_cast<unsigned char>(data[1]) == 0x8B;
}

// Far deeper than any design nests (report, page, band, object, its parts); deeper input
// would only serve to exhaust the stack of the recursive walks over the tree.
constexpr int MaximumDepth = 256;

// False when the elements nest deeper than MaximumDepth.
bool readChildren(QXmlStreamReader& xml, ReportNode& parent, int depth)
{
    if (depth > MaximumDepth)
        return false;
    while (xml.readNext() != QXmlStreamReader::Invalid) {
        if (xml.isEndElement())
            return true;
        if (xml.isCharacters() && !xml.isWhitespace())
            parent.setCharacterData(parent.characterData() + xml.text().toString());
        if (!xml.isStartElement())
            continue;
        auto node = createNode(xml.name().toString());
        ReportNode::Attributes attributes;
        for (const QXmlStreamAttribute& a : xml.attributes())
            attributes.append({a.qualifiedName().toString(), a.value().toString()});
        node->setAttributes(attributes);
        ReportNode* added = parent.addChild(std::move(node));
        if (!readChildren(xml, *added, depth + 1))
            return false;
    }
    return true;
}

void writeNode(QXmlStreamWriter& xml, const ReportNode& node)
{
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
    if (isGzip(raw) && !gunzip(raw, &data))
        unreadable(label);

    QXmlStreamReader xml(data);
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
    bool ok = file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.flush()
              && ::fsync(file.handle()) == 0;
    if (!ok) {
        file.cancelWriting();
        throw AppError(path + QStringLiteral(" Tasarım Dosyası Yazılamadı: ") + file.errorString());
    }
    if (!file.commit())
        throw AppError(path + QStringLiteral(" Tasarım Dosyası Yazılamadı: ") + file.errorString());
}

bool gunzip(const QByteArray& data, QByteArray* out, qsizetype limit)
{
    z_stream zs{};
    if (inflateInit2(&zs, 16 + MAX_WBITS) != Z_OK)
        return false;
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    zs.avail_in = static_cast<uInt>(data.size());
    QByteArray result;
    char buffer[16384];
    int rc = Z_OK;
    while (rc == Z_OK) {
        zs.next_out = reinterpret_cast<Bytef*>(buffer);
        zs.avail_out = sizeof buffer;
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc == Z_OK || rc == Z_STREAM_END)
            result.append(buffer, static_cast<qsizetype>(sizeof buffer - zs.avail_out));
        if (result.size() > limit)
            rc = Z_MEM_ERROR;
        if (rc == Z_OK && zs.avail_in == 0 && zs.avail_out != 0)
            rc = Z_DATA_ERROR; // the stream ends before its end mark
    }
    inflateEnd(&zs);
    if (rc != Z_STREAM_END)
        return false;
    *out = result;
    return true;
}

QByteArray gzip(const QByteArray& data)
{
    z_stream zs{};
    deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    zs.avail_in = static_cast<uInt>(data.size());
    QByteArray out(static_cast<qsizetype>(deflateBound(&zs, zs.avail_in)), Qt::Uninitialized);
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(static_cast<qsizetype>(zs.total_out));
    deflateEnd(&zs);
    return out;
}

} // namespace velmora::report::DesignFile
