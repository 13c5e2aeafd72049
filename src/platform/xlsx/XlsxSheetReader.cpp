/*
 * Reads the first sheet of a workbook into rows of plain text. The whole file is held in memory
 * and its zip directory indexed by name, so that parts can be unpacked on request. The shared
 * strings are read first, because cells of type "s" hold only an index into them; then the sheet's
 * part is found through the workbook and its relationships, and its rows and cells are walked in
 * document order. An unreadable file, a damaged zip, a bad string index or malformed sheet XML
 * ends in an AppError naming the path.
 */
#include "platform/xlsx/XlsxSheetReader.h"

#include "platform/Errors.h"

#include <QFile>
#include <QHash>
#include <QXmlStreamReader>
#include <QtEndian>

#include <zlib.h>

namespace velmora {

namespace {

[[noreturn]] void fail(const QString& path, const QString& reason)
{
    throw AppError(QStringLiteral("Çalışma kitabı okunamadı: %1 (%2)").arg(path, reason));
}

// Does no bounds check, nor does u32: the caller must know that the bytes are there.
quint16 u16(const QByteArray& data, qsizetype at)
{
    return qFromLittleEndian<quint16>(data.constData() + at);
}

quint32 u32(const QByteArray& data, qsizetype at)
{
    return qFromLittleEndian<quint32>(data.constData() + at);
}

// The entries of a zip file by name: where each begins, its method and sizes.
class ZipEntries {
public:
    ZipEntries(QString path, QByteArray data) : m_path(std::move(path)), m_data(std::move(data))
    {
        // The end record is in the last 64 KiB + 22 bytes.
        const qsizetype size = m_data.size();
        qsizetype end = -1;
        // Searched backwards, because a comment of up to 65535 bytes may follow the 22-byte
        // record. A file shorter than 22 bytes never enters the loop and is refused as no zip.
        for (qsizetype at = size - 22; at >= 0 && at >= size - 22 - 65535; --at) {
            if (u32(m_data, at) == 0x06054b50) {
                end = at;
                break;
            }
        }
        if (end < 0)
            fail(m_path, QStringLiteral("zip değil"));
        const quint16 count = u16(m_data, end + 10);
        qsizetype at = u32(m_data, end + 16);
        for (int i = 0; i < count; ++i) {
            if (at < 0 || at + 46 > size || u32(m_data, at) != 0x02014b50)
                fail(m_path, QStringLiteral("bozuk dizin"));
            Entry e;
            e.method = u16(m_data, at + 10);
            e.packed = u32(m_data, at + 20);
            e.size = u32(m_data, at + 24);
            const quint16 nameLength = u16(m_data, at + 28);
            const quint16 extra = u16(m_data, at + 30);
            const quint16 comment = u16(m_data, at + 32);
            e.local = u32(m_data, at + 42);
            if (at + 46 + nameLength > size)
                fail(m_path, QStringLiteral("bozuk dizin"));
            // When a name occurs twice, the later record replaces the earlier one.
            m_entries.insert(QString::fromUtf8(m_data.mid(at + 46, nameLength)), e);
            // A record is 46 fixed bytes and three variable fields: with a 20-byte name, no extra
            // field and no comment the next one starts 66 bytes on.
            at += 46 + nameLength + extra + comment;
        }
    }

    bool contains(const QString& name) const { return m_entries.contains(name); }

    QByteArray read(const QString& name) const
    {
        const auto it = m_entries.constFind(name);
        if (it == m_entries.constEnd())
            fail(m_path, name + QStringLiteral(" yok"));
        const Entry& e = *it;
        const qsizetype size = m_data.size();
        if (e.local + 30 > size || u32(m_data, e.local) != 0x04034b50)
            fail(m_path, name);
        // The name and extra lengths are taken from the local header, as its extra field may
        // differ in length from the one in the directory.
        const qsizetype start = e.local + 30 + u16(m_data, e.local + 26) + u16(m_data, e.local + 28);
        if (start + qsizetype(e.packed) > size)
            fail(m_path, name);
        const QByteArray packed = m_data.mid(start, e.packed);
        if (e.method == 0)
            return packed;
        // The size comes from the file itself, so it is limited to 512 MiB before a buffer of that
        // size is allocated.
        if (e.method != 8 || e.size > 512u * 1024 * 1024)
            fail(m_path, name);
        QByteArray out(qsizetype(e.size), Qt::Uninitialized);
        z_stream z{};
        // Negative window bits select raw deflate data, since zip entries have no zlib header.
        if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
            fail(m_path, name);
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.constData()));
        z.avail_in = uInt(packed.size());
        z.next_out = reinterpret_cast<Bytef*>(out.data());
        z.avail_out = uInt(out.size());
        const int result = inflate(&z, Z_FINISH);
        const uLong written = z.total_out;
        inflateEnd(&z);
        // The buffer has exactly the declared size and inflate runs once, so data that is cut
        // short, or longer or shorter than declared, fails here. This also ensures that no
        // uninitialized byte of out is returned.
        if (result != Z_STREAM_END || written != e.size)
            fail(m_path, name);
        return out;
    }

private:
    struct Entry {
        quint16 method = 0;
        quint32 packed = 0;
        quint32 size = 0;
        quint32 local = 0;
    };
    QString m_path;
    QByteArray m_data;
    QHash<QString, Entry> m_entries;
};

// The text of an element with its runs (<t> inside <r>), the reader on its start.
QString elementText(QXmlStreamReader& xml)
{
    QString text;
    // Copied, because the reader's name changes with each token. The end is "si" for a shared
    // string and "is" for an inline one.
    const QString endName = xml.name().toString();
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("t"))
            text += xml.readElementText(QXmlStreamReader::IncludeChildElements);
        else if (xml.isStartElement() && (xml.name() == QLatin1String("rPh")))
            xml.skipCurrentElement(); // phonetic runs are no part of the text
        else if (xml.isEndElement() && xml.name() == endName)
            break;
    }
    return text;
}

QStringList sharedStrings(const ZipEntries& zip)
{
    QStringList strings;
    // The part is optional. With an empty list, any cell that still refers to a shared string
    // fails in readFirstSheet.
    if (!zip.contains(QStringLiteral("xl/sharedStrings.xml")))
        return strings;
    QXmlStreamReader xml(zip.read(QStringLiteral("xl/sharedStrings.xml")));
    while (!xml.atEnd()) {
        xml.readNext();
        // Empty items are appended too, so that positions in the list stay equal to the indexes
        // used by the cells.
        if (xml.isStartElement() && xml.name() == QLatin1String("si"))
            strings.append(elementText(xml));
    }
    return strings;
}

// The first sheet's part: the workbook's first <sheet> through its relationship.
QString firstSheetPart(const ZipEntries& zip)
{
    QString id;
    QXmlStreamReader book(zip.read(QStringLiteral("xl/workbook.xml")));
    while (!book.atEnd() && id.isEmpty()) {
        book.readNext();
        if (book.isStartElement() && book.name() == QLatin1String("sheet")) {
            for (const QXmlStreamAttribute& a : book.attributes()) {
                // name() is the local name, so "r:id" matches whatever its prefix, and "sheetId"
                // does not.
                if (a.name() == QLatin1String("id"))
                    id = a.value().toString();
            }
        }
    }
    QXmlStreamReader rels(zip.read(QStringLiteral("xl/_rels/workbook.xml.rels")));
    while (!rels.atEnd()) {
        rels.readNext();
        if (rels.isStartElement() && rels.name() == QLatin1String("Relationship")
            && rels.attributes().value(QLatin1String("Id")) == id) {
            QString target = rels.attributes().value(QLatin1String("Target")).toString();
            // A target with a leading slash counts from the root of the zip, others from xl/:
            // "/xl/worksheets/sheet1.xml" and "worksheets/sheet1.xml" name the same part.
            if (target.startsWith(u'/'))
                return target.mid(1);
            return QStringLiteral("xl/") + target;
        }
    }
    // Used when no relationship has the sheet's id; read() then fails if this part does not exist
    // either.
    return QStringLiteral("xl/worksheets/sheet1.xml");
}

// "BC12" -> column 54 (0-based), -1 when there are no letters.
int columnOf(QStringView reference)
{
    int column = 0;
    int letters = 0;
    for (const QChar c : reference) {
        if (c < u'A' || c > u'Z')
            break;
        // The letters are digits from 1 to 26 without a zero: "BC" is 2 * 26 + 3 = 55, and the
        // subtraction at the end makes it 54.
        column = column * 26 + (c.unicode() - 'A' + 1);
        ++letters;
        // Three letters reach at most "ZZZ", index 18277, which bounds the padding of a row. A
        // longer reference is treated by the caller like a missing one.
        if (letters > 3)
            return -1;
    }
    return letters ? column - 1 : -1;
}

} // namespace

// Rows are as long as their last cell needs, so their lengths differ; columnCount is the widest.
// Rows missing from the sheet before a filled one are empty lists.
XlsxSheet XlsxSheet::readFirstSheet(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(path, file.errorString());
    const ZipEntries zip(path, file.readAll());
    const QStringList strings = sharedStrings(zip);
    XlsxSheet sheet;
    QXmlStreamReader xml(zip.read(firstSheetPart(zip)));
    int row = -1;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("row")) {
            bool ok = false;
            const int number = xml.attributes().value(QLatin1String("r")).toInt(&ok);
            // Numbers in the file start at 1. A row without one follows the row before it: after
            // r="5", index 4, it gets index 5; the start value -1 makes a first row 0.
            row = ok && number > 0 ? number - 1 : row + 1;
            // Must come before the resize below, which would otherwise allocate for whatever
            // number the file gives.
            if (row > 1048575)
                fail(path, QStringLiteral("satır"));
            continue;
        }
        if (xml.name() != QLatin1String("c") || row < 0)
            continue;
        const QString type = xml.attributes().value(QLatin1String("t")).toString();
        int column = columnOf(xml.attributes().value(QLatin1String("r")));
        // A cell without a usable reference goes behind the last one stored in its row: after
        // three cells it gets column 3.
        if (column < 0)
            column = sheet.rows.size() > size_t(row) ? int(sheet.rows[size_t(row)].size()) : 0;
        QString value;
        QString inlineText;
        // Runs to the end of the cell. Only <v> and <is> are kept, so a formula contributes its
        // stored result and not its own text.
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == QLatin1String("v"))
                value = xml.readElementText();
            else if (xml.isStartElement() && xml.name() == QLatin1String("is"))
                inlineText = elementText(xml);
            else if (xml.isEndElement() && xml.name() == QLatin1String("c"))
                break;
        }
        QString text;
        if (type == QLatin1String("s")) {
            bool ok = false;
            const int index = value.toInt(&ok);
            if (!ok || index < 0 || index >= strings.size())
                fail(path, QStringLiteral("metin %1").arg(value));
            text = strings.at(index);
        } else if (type == QLatin1String("inlineStr")) {
            text = inlineText;
        } else {
            // Other types keep the stored text with no cell format applied, so a date kept as a
            // number stays that number.
            text = value;
        }
        if (sheet.rows.size() <= size_t(row))
            sheet.rows.resize(size_t(row) + 1);
        QStringList& cells = sheet.rows[size_t(row)];
        // Fills gaps with null strings: a row of 2 cells grows to 5 for column 4. A repeated
        // reference overwrites the earlier cell.
        while (cells.size() <= column)
            cells.append(QString());
        cells[column] = text;
        sheet.columnCount = std::max(sheet.columnCount, int(cells.size()));
    }
    // The loop also ends on an XML error, so without this test a truncated sheet would pass as a
    // shorter one.
    if (xml.hasError())
        fail(path, xml.errorString());
    return sheet;
}

} // namespace velmora
