/*
 * Turns the raw fonts met while pages are drawn into embedded TrueType subsets. faceOf() maps a
 * font at one size to a face index; width() then gives the advance a reader will apply, and use()
 * marks a glyph for embedding. A face's object number is reserved at its first use, but nothing is
 * written until write(), which must come after the last page because it cuts outlines, widths and
 * the character map by those marks. Fonts without TrueType outlines get -1, and
 * searchableStandIn() finds replacement glyphs for their text.
 */
#include "platform/report/PdfFonts.h"

#include "platform/report/PdfFile.h"

#include <QByteArrayView>
#include <QFont>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace velmora::report {

namespace {

quint16 u16(const QByteArray& table, qsizetype at)
{
    // Reads past the end give 0 instead of failing. cutOutlines() relies on this: in a truncated
    // glyf table the flags read as 0 and the component loop stops.
    if (at + 2 > table.size())
        return 0;
    return quint16((quint8(table[at]) << 8) | quint8(table[at + 1]));
}

qint16 s16(const QByteArray& table, qsizetype at)
{
    return qint16(u16(table, at));
}

quint32 u32(const QByteArray& table, qsizetype at)
{
    return (quint32(u16(table, at)) << 16) | u16(table, at + 2);
}

void put16(QByteArray& out, quint32 value)
{
    out += char((value >> 8) & 0xFF);
    out += char(value & 0xFF);
}

void put32(QByteArray& out, quint32 value)
{
    put16(out, value >> 16);
    put16(out, value);
}

// Sums big-endian 32-bit words, wrapping on overflow, with the missing bytes of the last word
// taken as zero. The five bytes 00 00 00 01 80 give 1 + 0x80000000 = 0x80000001.
quint32 checksum(const QByteArray& table)
{
    quint32 sum = 0;
    for (qsizetype at = 0; at < table.size(); at += 4) {
        quint32 word = 0;
        for (int i = 0; i < 4; ++i)
            word = (word << 8) | (at + i < table.size() ? quint8(table[at + i]) : 0);
        sum += word;
    }
    return sum;
}

// The outlines of the glyphs used, and of the glyphs composite ones are made of; every other
// glyph is left empty, so glyph ids stay as they are. Long offsets in the new loca.
struct Outlines {
    QByteArray glyf;
    QByteArray loca;
};

// keep comes by value, so .notdef and the components marked here stay out of the caller's used
// list. The width list and the character map then name only glyphs the pages show.
Outlines cutOutlines(const QByteArray& glyf, const QByteArray& loca, bool longOffsets, int glyphs,
                     std::vector<bool> keep)
{
    // Short offsets are stored halved, so an entry of 288 means byte 576. A loca table has one
    // entry more than there are glyphs, so offset(g + 1) gives the end of the last glyph too.
    const auto offset = [&](int glyph) -> qsizetype {
        return longOffsets ? qsizetype(u32(loca, qsizetype(glyph) * 4)) : qsizetype(u16(loca, qsizetype(glyph) * 2)) * 2;
    };
    keep.resize(size_t(glyphs), false);
    if (glyphs > 0)
        keep[0] = true; // .notdef
    // Components of composite glyphs join the kept ones, until no new one comes.
    std::vector<int> pending;
    for (int g = 0; g < glyphs; ++g) {
        if (keep[size_t(g)])
            pending.push_back(g);
    }
    while (!pending.empty()) {
        const int g = pending.back();
        pending.pop_back();
        qsizetype at = offset(g);
        if (offset(g + 1) <= at || s16(glyf, at) >= 0)
            continue;
        at += 10;
        // Flag 0x20 says another component follows; starting with it set enters the loop for the
        // first one.
        for (quint16 flags = 0x20; flags & 0x20;) {
            flags = u16(glyf, at);
            const int component = u16(glyf, at + 2);
            // Marked before it is queued, so a glyph is queued at most once and components that
            // refer to each other in a circle still come to an end.
            if (component < glyphs && !keep[size_t(component)]) {
                keep[size_t(component)] = true;
                pending.push_back(component);
            }
            // A component is its flags and glyph id, two arguments of one or two bytes each, and
            // an optional transform of one, two or four 2-byte values. Flags 0x29 mean word
            // arguments, one scale and more to come: 4 + 4 + 2 = 10 bytes.
            at += 4 + ((flags & 0x1) ? 4 : 2);
            if (flags & 0x8)
                at += 2;
            else if (flags & 0x40)
                at += 4;
            else if (flags & 0x80)
                at += 8;
        }
    }
    Outlines out;
    for (int g = 0; g < glyphs; ++g) {
        // A dropped glyph adds no bytes, so its offset equals the next one, which is how loca
        // marks an empty glyph.
        put32(out.loca, quint32(out.glyf.size()));
        if (!keep[size_t(g)])
            continue;
        const qsizetype from = offset(g);
        const qsizetype to = std::min(offset(g + 1), glyf.size());
        if (to > from) {
            out.glyf += glyf.mid(from, to - from);
            while (out.glyf.size() % 4)
                out.glyf += '\0';
        }
    }
    put32(out.loca, quint32(out.glyf.size()));
    return out;
}

// Tables put together as a TrueType file.
QByteArray sfnt(const std::map<QByteArray, QByteArray>& tables)
{
    const auto count = quint16(tables.size());
    // The header's search fields come from the largest power of two not above the count: 10 tables
    // give power 8 and log 3, so 128, 3 and 160 - 128 = 32 are written.
    quint16 power = 1;
    quint16 log = 0;
    while (power * 2 <= count) {
        power *= 2;
        ++log;
    }
    QByteArray out;
    put32(out, 0x00010000);
    put16(out, count);
    put16(out, power * 16);
    put16(out, log);
    put16(out, count * 16 - power * 16);
    quint32 offset = 12 + 16 * quint32(count);
    for (const auto& [tag, table] : tables) { // a map: tags in order, as readers search them
        // Written as it is, so each key must be exactly four bytes long; hence the trailing space
        // in "cvt ".
        out += tag;
        put32(out, checksum(table));
        put32(out, offset);
        put32(out, quint32(table.size()));
        // The directory holds the true size, but the next offset counts the padding written below:
        // a 54-byte head takes up 56.
        offset += quint32((table.size() + 3) & ~3);
    }
    for (const auto& [tag, table] : tables) {
        out += table;
        while (out.size() % 4)
            out += '\0';
    }
    return out;
}

QByteArray number(double value, int decimals = 3)
{
    std::string out;
    appendPdfNumber(out, value, decimals);
    return QByteArray(out.data(), qsizetype(out.size()));
}

// The face's PostScript-like name: letters and digits of its family, and of its style when not
// the regular one.
QByteArray baseName(const QRawFont& font)
{
    const auto letters = [](const QString& text) {
        QByteArray out;
        for (const QChar c : text) {
            if (c.unicode() < 128 && c.isLetterOrNumber())
                out += char(c.unicode());
        }
        return out;
    };
    QByteArray name = letters(font.familyName());
    const QByteArray style = letters(font.styleName());
    if (!style.isEmpty() && style != "Regular" && style != "Normal")
        name += '-' + style;
    return name.isEmpty() ? QByteArray("Font") : name;
}

// Each glyph used and the character it stands for: the lowest code point the face maps to it.
std::map<quint32, char16_t> charactersOf(const QRawFont& font, const std::vector<bool>& used)
{
    std::map<quint32, char16_t> out;
    std::array<QChar, 4096> chars;
    std::array<quint32, 4096> glyphs;
    for (int from = 0x20; from < 0x10000; from += int(chars.size())) {
        int n = 0;
        for (int c = from; c < std::min(0x10000, from + int(chars.size())); ++c) {
            if (c >= 0xD800 && c < 0xE000)
                continue; // surrogates stand for no character alone
            chars[size_t(n++)] = QChar(char16_t(c));
        }
        int found = int(glyphs.size());
        if (!font.glyphIndexesForChars(chars.data(), n, glyphs.data(), &found))
            continue;
        for (int i = 0; i < std::min(n, found); ++i) {
            const quint32 g = glyphs[size_t(i)];
            // Glyph 0 is the missing-glyph shape and stands for no character. emplace() leaves an
            // existing entry alone and code points come in rising order, so a glyph shared by
            // U+0020 and U+00A0 keeps U+0020.
            if (g != 0 && g < used.size() && used[g])
                out.emplace(g, chars[size_t(i)].unicode());
        }
    }
    return out;
}

QByteArray toUnicode(const std::map<quint32, char16_t>& characters)
{
    QByteArray out = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                     "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                     "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                     "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    auto it = characters.begin();
    while (it != characters.end()) {
        // A bfchar block may hold at most 100 entries, so 250 characters are written as 100, 100
        // and 50.
        const size_t block = std::min<size_t>(100, size_t(std::distance(it, characters.end())));
        out += QByteArray::number(qulonglong(block)) + " beginbfchar\n";
        for (size_t i = 0; i < block; ++i, ++it)
            out += '<' + QByteArray::number(it->first, 16).rightJustified(4, '0').toUpper() + "> <"
                   + QByteArray::number(uint(it->second), 16).rightJustified(4, '0').toUpper() + ">\n";
        out += "endbfchar\n";
    }
    out += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return out;
}

} // namespace

QGlyphRun PdfFonts::searchableStandIn(const QGlyphRun& run)
{
    const QRawFont drawn = run.rawFont();
    auto it = std::find_if(m_standIns.begin(), m_standIns.end(), [&](const StandIn& s) { return s.drawn == drawn; });
    if (it == m_standIns.end()) {
        StandIn added;
        added.drawn = drawn;
        // A face's glyphs stand for the same characters at every size: mapped once a face.
        const auto sameFace = std::find_if(m_standIns.begin(), m_standIns.end(), [&](const StandIn& s) {
            return s.drawn.familyName() == drawn.familyName() && s.drawn.styleName() == drawn.styleName();
        });
        added.characters = sameFace != m_standIns.end() ? sameFace->characters
                                                        : charactersOf(drawn, std::vector<bool>(0x10000, true));
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setStyleHint(QFont::SansSerif);
        added.font = QRawFont::fromFont(font);
        added.font.setPixelSize(drawn.pixelSize());
        it = m_standIns.insert(m_standIns.end(), std::move(added));
    }
    QGlyphRun out;
    // A run returned with glyphs must have a face of 0 or more: PdfPageContent::outlines() passes
    // it to glyphs(), which for -1 would call outlines() again and recurse.
    if (!it->font.isValid() || it->font.fontTable("glyf").isEmpty() || faceOf(it->font) < 0)
        return out;
    const QList<quint32> ids = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    QList<quint32> standInIds;
    QList<QPointF> standInPositions;
    for (qsizetype i = 0; i < ids.size() && i < positions.size(); ++i) {
        const auto character = it->characters.find(ids[i]);
        if (character == it->characters.end())
            continue;
        const QChar c(character->second);
        quint32 glyph = 0;
        int found = 1;
        if (it->font.glyphIndexesForChars(&c, 1, &glyph, &found) && found == 1 && glyph != 0) {
            standInIds.append(glyph);
            standInPositions.append(positions[i]);
        }
    }
    out.setRawFont(it->font);
    out.setGlyphIndexes(standInIds);
    out.setPositions(standInPositions);
    return out;
}

// Looks first at the font found last, then at the fonts seen, then at the faces by key. A new size
// of a known face only adds an entry to m_seen and shares the face's object and glyph marks.
int PdfFonts::faceOf(const QRawFont& font)
{
    if (m_last >= 0 && m_seen[size_t(m_last)].font == font)
        return m_seen[size_t(m_last)].face;
    for (size_t i = 0; i < m_seen.size(); ++i) {
        if (m_seen[i].font == font) {
            m_last = int(i);
            return m_seen[i].face;
        }
    }
    const QByteArray head = font.fontTable("head");
    // With the head table in the key, fonts of equal family and style names but different head
    // tables stay separate faces.
    const QByteArray key = font.familyName().toUtf8() + '\n' + font.styleName().toUtf8() + '\n' + head;
    int face = -1;
    for (size_t i = 0; i < m_faces.size(); ++i) {
        if (m_faces[i].key == key)
            face = int(i);
    }
    if (face < 0) {
        const QByteArray hhea = font.fontTable("hhea");
        const QByteArray hmtx = font.fontTable("hmtx");
        const QByteArray maxp = font.fontTable("maxp");
        // The fixed offsets need these sizes: hhea is read at 34, maxp at 4, and writeFace()
        // changes head up to byte 51. The refusal is remembered as -1, so the tables are not
        // checked again.
        if (head.size() < 54 || hhea.size() < 36 || maxp.size() < 6 || font.fontTable("glyf").isEmpty()
            || font.fontTable("loca").isEmpty()) {
            m_seen.push_back({font, -1});
            m_last = int(m_seen.size()) - 1;
            return -1;
        }
        Face added;
        added.font = font;
        added.key = key;
        added.object = m_file.reserve();
        // The lower bound keeps the divisions by unitsPerEm away from zero.
        added.unitsPerEm = std::max<int>(16, u16(head, 18));
        const int glyphs = u16(maxp, 4);
        const int metrics = std::max<int>(1, u16(hhea, 34));
        added.widths.resize(size_t(glyphs));
        for (int g = 0; g < glyphs; ++g) {
            // hmtx has one 4-byte record for each of the first glyphs; the rest share the last
            // record's advance. An advance of 1229 at 2048 units per em becomes a width of 600.
            const int advance = u16(hmtx, qsizetype(std::min(g, metrics - 1)) * 4);
            added.widths[size_t(g)] = int(std::lround(advance * 1000.0 / added.unitsPerEm));
        }
        added.used.resize(size_t(glyphs), false);
        m_faces.push_back(std::move(added));
        face = int(m_faces.size()) - 1;
    }
    m_seen.push_back({font, face});
    m_last = int(m_seen.size()) - 1;
    return face;
}

int PdfFonts::width(int face, quint32 glyph) const
{
    const std::vector<int>& widths = m_faces[size_t(face)].widths;
    return glyph < widths.size() ? widths[glyph] : 0;
}

void PdfFonts::use(int face, quint32 glyph)
{
    std::vector<bool>& used = m_faces[size_t(face)].used;
    if (glyph < used.size())
        used[glyph] = true;
}

void PdfFonts::write() const
{
    for (size_t i = 0; i < m_faces.size(); ++i)
        writeFace(m_faces[i], int(i));
}

void PdfFonts::writeFace(const Face& face, int index) const
{
    const QRawFont& font = face.font;
    QByteArray head = font.fontTable("head");
    const QByteArray hhea = font.fontTable("hhea");
    const int glyphs = int(face.widths.size());
    // The loca format must be read from head here, before the lines below overwrite it.
    const Outlines outlines
        = cutOutlines(font.fontTable("glyf"), font.fontTable("loca"), s16(head, 50) != 0, glyphs, face.used);
    head[50] = 0; // long loca offsets
    head[51] = 1;
    head[8] = head[9] = head[10] = head[11] = 0; // the file's checksum adjustment, not checked by readers
    std::map<QByteArray, QByteArray> tables{{"head", head}, {"hhea", hhea}, {"maxp", font.fontTable("maxp")},
                                            {"hmtx", font.fontTable("hmtx")}, {"loca", outlines.loca},
                                            {"glyf", outlines.glyf}};
    // The hinting programs stay, as the glyphs' own instructions call them; glyph names go.
    for (const char* optional : {"OS/2", "name", "cvt ", "fpgm", "prep"}) {
        const QByteArray table = font.fontTable(optional);
        if (!table.isEmpty())
            tables.emplace(QByteArray(optional), table);
    }
    const QByteArray program = sfnt(tables);

    const double em = 1000.0 / face.unitsPerEm;
    // A subset's name carries six capitals before a "+", one set for each face of the document.
    QByteArray tag;
    // Index 0 gives AAAAAA, 1 gives BAAAAA and 27 gives BBAAAA, so the faces' tags differ.
    for (int i = 0, n = index; i < 6; ++i, n /= 26)
        tag += char('A' + n % 26);
    const QByteArray name = baseName(font);
    const int fileObject = m_file.reserve();
    // Length1 is the program's size before compression, which the stream's own Length does not
    // tell.
    m_file.writeStream(fileObject, "/Length1 " + QByteArray::number(program.size()), program);
    const int descriptor = m_file.reserve();
    const bool italic = font.style() != QFont::StyleNormal;
    m_file.writeObject(descriptor,
                       "<< /Type /FontDescriptor /FontName /" + tag + '+' + name + " /Flags " + (italic ? "68" : "4")
                           + " /FontBBox [" + number(s16(head, 36) * em) + ' ' + number(s16(head, 38) * em) + ' '
                           + number(s16(head, 40) * em) + ' ' + number(s16(head, 42) * em) + "] /ItalicAngle "
                           + (italic ? "-12" : "0") + " /Ascent " + number(s16(hhea, 4) * em, 6) + " /Descent "
                           + number(s16(hhea, 6) * em, 6) + " /CapHeight " + number(s16(hhea, 4) * em, 6)
                           + " /StemV " + (font.weight() >= QFont::Bold ? "120" : "80") + " /FontFile2 "
                           + QByteArray::number(fileObject) + " 0 R >>");

    // Each stretch of consecutive used glyphs becomes its first id and a list of widths: glyphs 3,
    // 4 and 7 may give "3 [600 500 ] 7 [400 ]". They are the same figures width() returns, so a
    // reader's pen moves as PdfPageContent::glyphs() reckoned.
    QByteArray widths = "[";
    for (int g = 0; g < glyphs;) {
        if (!face.used[size_t(g)]) {
            ++g;
            continue;
        }
        widths += QByteArray::number(g) + " [";
        for (; g < glyphs && face.used[size_t(g)]; ++g)
            widths += QByteArray::number(face.widths[size_t(g)]) + ' ';
        widths += "] ";
    }
    widths += ']';
    const int cidFont = m_file.reserve();
    m_file.writeObject(cidFont, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + tag + '+' + name
                                    + " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
                                      " /FontDescriptor "
                                    + QByteArray::number(descriptor) + " 0 R /CIDToGIDMap /Identity /W " + widths + " >>");
    const int unicode = m_file.reserve();
    m_file.writeStream(unicode, QByteArray(), toUnicode(charactersOf(font, face.used)));
    // Takes the number reserved in faceOf(), the one objectOf() gives out. Identity-H and the
    // Identity glyph map make the codes in the text the face's own glyph ids, so cutOutlines()
    // must not renumber glyphs.
    m_file.writeObject(face.object, "<< /Type /Font /Subtype /Type0 /BaseFont /" + tag + '+' + name
                                        + " /Encoding /Identity-H /DescendantFonts [" + QByteArray::number(cidFont)
                                        + " 0 R] /ToUnicode " + QByteArray::number(unicode) + " 0 R >>");
}

} // namespace velmora::report
