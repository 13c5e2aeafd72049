#pragma once

#include <QByteArray>
#include <QRawFont>
#include <QString>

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
};

} // namespace velmora::report
