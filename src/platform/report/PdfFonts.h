#pragma once

#include <QByteArray>
#include <QGlyphRun>
#include <QRawFont>
#include <QString>

#include <map>
#include <vector>

namespace velmora::report {

class PdfFile;

// The fonts of a PDF: a font resource per face (a size is the text's own), embedded at the end as
// a TrueType program cut down to the glyphs used, with the glyphs' widths and a map back to the
// characters, so the text can be searched and copied. Glyph ids are the face's own.
class PdfFonts {
public:
    explicit PdfFonts(PdfFile& file) : m_file(file) {}

    // The face of a raw font, added at its first use; -1 for a face that has no TrueType outlines
    // to embed (Type 1 and CFF fonts), whose glyphs are drawn as shapes instead.
    int faceOf(const QRawFont& font);
    // For a run whose face is drawn as shapes: the same characters in a TrueType face, glyph for
    // glyph at the same places, drawn invisibly over the shapes so that the text is searched and
    // copied as it shows. Empty when no such face or character is found.
    QGlyphRun searchableStandIn(const QGlyphRun& run);
    // A glyph's advance as the PDF gives it, in thousandths of the font size.
    int width(int face, quint32 glyph) const;
    void use(int face, quint32 glyph);
    int objectOf(int face) const { return m_faces[size_t(face)].object; }
    int count() const { return int(m_faces.size()); }
    // Every face's font objects, at the end of the document.
    void write() const;

private:
    struct Face {
        QRawFont font;
        QByteArray key;
        int object = 0; // the Type0 font's number
        int unitsPerEm = 1000;
        std::vector<int> widths; // by glyph, in thousandths of an em
        std::vector<bool> used;
    };
    void writeFace(const Face& face, int index) const;

    PdfFile& m_file;
    std::vector<Face> m_faces;
    // Sizes of faces seen: a raw font is one face at one size.
    struct Seen {
        QRawFont font;
        int face;
    };
    std::vector<Seen> m_seen;
    int m_last = -1;
    struct StandIn {
        QRawFont drawn;                           // a face drawn as shapes, at one size
        QRawFont font;                            // the TrueType face standing in for it
        std::map<quint32, char16_t> characters;   // the drawn face's glyphs, by character
    };
    std::vector<StandIn> m_standIns;
};

} // namespace velmora::report
