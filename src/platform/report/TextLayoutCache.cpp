#include "platform/report/TextLayoutCache.h"

#include <QHashFunctions>
#include <QTextLayout>
#include <QTextOption>

#include <climits>
#include <cmath>

namespace velmora::report {

namespace {

// QTextLayout places glyphs in 64ths of a pixel.
int fixed(double px)
{
    return int(std::lround(px * 64));
}

// The characters laid out from a table: those of Latin and Turkish texts, none of which a font
// composes with its neighbours unless it joins or kerns them (soft hyphens are not printed).
constexpr char16_t kFirstSimple = 0x20;
constexpr char16_t kLastSimple = 0x17F;
bool simpleCharacter(char16_t c)
{
    return (c >= kFirstSimple && c < 0x7F) || (c >= 0xA0 && c <= kLastSimple && c != 0xAD);
}

bool hasFeature(const QByteArray& table, std::initializer_list<const char*> tags)
{
    // The feature list of a GSUB or GPOS table: its offset at 6, a count, then 6-byte records
    // starting with the tag.
    const auto u16 = [&](qsizetype at) {
        return at + 2 <= table.size() ? (uchar(table[at]) << 8) | uchar(table[at + 1]) : 0;
    };
    const int list = u16(6);
    const int count = u16(list);
    for (int i = 0; i < count; ++i) {
        const qsizetype at = list + 2 + 6 * i;
        if (at + 4 > table.size())
            break;
        const QByteArrayView tag(table.constData() + at, 4);
        for (const char* each : tags) {
            if (tag == QByteArrayView(each, 4))
                return true;
        }
    }
    return false;
}

} // namespace

// What laying out simple characters one by one needs of a font: each character's glyph, advance
// and overhang as QTextLayout gives them for the character on its own, asked at its first use.
// A font is used so only when nothing it applies by default acts between characters: no
// ligatures or contextual forms, and no kerning unless the font's kerning is off.
class TextLayoutCache::CharacterTable {
public:
    struct Character {
        enum State : char { Unknown, Simple, Other } state = Unknown;
        quint32 glyph = 0;
        int advance = 0;  // 64ths of a pixel
        int overhang = 0; // past the advance, of a glyph that ends a line (64ths)
    };

    explicit CharacterTable(const QFont& font) : m_font(font)
    {
        m_usable = !font.underline() && !font.strikeOut() && !font.overline() && font.letterSpacing() == 0
                   && font.wordSpacing() == 0 && font.capitalization() == QFont::MixedCase;
        if (!m_usable)
            return;
        const QRawFont raw = QRawFont::fromFont(font);
        const QByteArray gsub = raw.fontTable("GSUB");
        const QByteArray gpos = raw.fontTable("GPOS");
        m_usable = !hasFeature(gsub, {"liga", "clig", "calt", "rlig", "rclt", "rvrn", "ltra", "ltrm"})
                   && !hasFeature(gpos, {"curs", "dist"});
        m_kerns = font.kerning() && (hasFeature(gpos, {"kern"}) || !raw.fontTable("kern").isEmpty());
    }

    bool usable() const { return m_usable; }
    bool kerns() const { return m_kerns; }
    const QRawFont& rawFont() const { return m_raw; }
    double baseline() const { return m_baseline; }
    const QRectF& lineRect() const { return m_lineRect; }
    double height() const { return m_height; }

    const Character& character(char16_t c)
    {
        Character& found = m_characters[c - kFirstSimple];
        if (found.state == Character::Unknown)
            learn(c, found);
        return found;
    }

private:
    void learn(char16_t c, Character& character)
    {
        character.state = Character::Other;
        Laid laid;
        TextLayoutCache::layOut(QString(QChar(c)), m_font, Qt::AlignLeft, false, 1e6, laid);
        if (laid.runs.size() != 1 || laid.runs[0].glyphIndexes().size() != 1)
            return;
        const QGlyphRun& run = laid.runs[0];
        const QPointF at = run.positions().value(0);
        if (at.x() != 0)
            return;
        if (m_raw.isValid()) {
            // Another font stands in for a character the font has not: not laid out here.
            if (!(run.rawFont() == m_raw) || at.y() != m_baseline || laid.height != m_height
                || laid.bounds.top() != m_lineRect.top() || laid.bounds.height() != m_lineRect.height())
                return;
        } else {
            m_raw = run.rawFont();
            m_baseline = at.y();
            m_height = laid.height;
            m_lineRect = laid.bounds;
        }
        character.glyph = run.glyphIndexes()[0];
        character.advance = fixed(m_raw.advancesForGlyphIndexes(run.glyphIndexes()).value(0).x());
        character.overhang = QChar(c).isSpace() ? 0 : std::max(0, fixed(laid.bounds.width()) - character.advance);
        character.state = Character::Simple;
    }

    QFont m_font;
    bool m_usable = false;
    bool m_kerns = false;
    QRawFont m_raw;
    double m_baseline = 0;
    double m_height = 0;
    QRectF m_lineRect;
    Character m_characters[kLastSimple - kFirstSimple + 1];
};

TextLayoutCache::TextLayoutCache() = default;
TextLayoutCache::~TextLayoutCache() = default;

size_t TextLayoutCache::KeyHash::operator()(const Key& key) const
{
    return qHashMulti(0, key.text, key.font, key.width, key.alignment, key.wordWrap);
}

TextLayoutCache& TextLayoutCache::local()
{
    thread_local TextLayoutCache cache;
    return cache;
}

int TextLayoutCache::fontIndex(const QFont& font)
{
    if (m_lastFont >= 0 && m_fonts[size_t(m_lastFont)] == font)
        return m_lastFont;
    const auto found = std::find(m_fonts.begin(), m_fonts.end(), font);
    if (found != m_fonts.end()) {
        m_lastFont = int(found - m_fonts.begin());
    } else {
        m_lastFont = int(m_fonts.size());
        m_fonts.push_back(font);
        m_tables.emplace_back();
    }
    return m_lastFont;
}

bool TextLayoutCache::layOutByCharacter(const QString& text, const QFont& font, Qt::Alignment alignment,
                                        bool wordWrap, double width, Laid& laid)
{
    const Qt::Alignment horizontal = alignment & Qt::AlignHorizontal_Mask;
    // A line's trailing spaces hang past its end and are left out of its width: not laid out here.
    if (text.isEmpty() || text.back().isSpace() || (horizontal & ~(Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter)))
        return false;
    // QTextLayout aligns in no width or a width past its own limit by its own rules.
    if (!(width > 0 && width < double(INT_MAX / 256)))
        return false;
    const int index = fontIndex(font);
    std::unique_ptr<CharacterTable>& table = m_tables[size_t(index)];
    if (!table)
        table = std::make_unique<CharacterTable>(font);
    if (!table->usable() || (table->kerns() && text.size() > 1))
        return false;

    QGlyphRun run = laid.runs.isEmpty() ? QGlyphRun() : laid.runs.front();
    laid.runs.clear();
    // The run lets go of its lists, so that they are refilled where they are.
    QList<quint32> glyphs = run.glyphIndexes();
    QList<QPointF> positions = run.positions();
    run.setGlyphIndexes({});
    run.setPositions({});
    glyphs.clear();
    positions.clear();
    int advance = 0;
    int overhang = 0;
    int widestOverhang = 0;
    for (const QChar c : text) {
        if (!simpleCharacter(c.unicode()))
            return false;
        const CharacterTable::Character& character = table->character(c.unicode());
        if (character.state != CharacterTable::Character::Simple)
            return false;
        glyphs.append(character.glyph);
        positions.append(QPointF(advance, 0)); // moved into place below
        advance += character.advance;
        overhang = character.overhang;
        widestOverhang = std::max(widestOverhang, overhang);
    }
    // The layout's own line width: a real width cut down to 64ths.
    const int lineWidth = int(width * 64);
    // A wrapped text stays on one line when it fits with room to spare, whatever overhangs.
    if (wordWrap && advance + widestOverhang >= lineWidth)
        return false;
    int left = 0;
    if (horizontal & Qt::AlignRight)
        left = lineWidth - advance;
    else if (horizontal & Qt::AlignHCenter)
        left = (lineWidth - advance) / 2;
    const double baseline = table->baseline();
    for (QPointF& at : positions)
        at = QPointF((left + at.x()) / 64.0, baseline);

    const QRawFont& raw = table->rawFont();
    if (!(run.rawFont() == raw))
        run.setRawFont(raw);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    // The run spans the advances; the line's natural width takes in the last glyph's overhang.
    const QRectF& line = table->lineRect();
    run.setBoundingRect(QRectF(left / 64.0, line.top(), advance / 64.0, line.height()));
    laid.runs.append(run);
    laid.bounds = QRectF(left / 64.0, line.top(), (advance + overhang) / 64.0, line.height());
    laid.height = table->height();
    return true;
}

void TextLayoutCache::layOut(const QString& text, const QFont& font, Qt::Alignment alignment, bool wordWrap,
                             double width, Laid& laid)
{
    QTextLayout layout;
    QString lines = text;
    lines.replace(QLatin1Char('\n'), QChar::LineSeparator);
    layout.setText(lines);
    layout.setFont(font); // no paint device: the same metrics on every device
    QTextOption option;
    option.setWrapMode(wordWrap ? QTextOption::WordWrap : QTextOption::ManualWrap);
    option.setAlignment(alignment & Qt::AlignHorizontal_Mask);
    layout.setTextOption(option);
    double height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    laid.bounds = QRectF();
    for (int i = 0; i < layout.lineCount(); ++i)
        laid.bounds |= layout.lineAt(i).naturalTextRect();
    laid.runs = layout.glyphRuns();
    laid.height = height;
}

const TextLayoutCache::Laid& TextLayoutCache::get(const QString& text, const QFont& font, Qt::Alignment alignment,
                                                  bool wordWrap, double width)
{
    if (layOutByCharacter(text, font, alignment, wordWrap, width, m_byCharacter))
        return m_byCharacter;
    Key key{text, fontIndex(font), width, int(alignment & Qt::AlignHorizontal_Mask), wordWrap};
    if (const auto found = m_entries.find(key); found != m_entries.end())
        return *found->second;
    std::unique_ptr<Laid> laid;
    if (const auto older = m_older.find(key); older != m_older.end()) {
        laid = std::move(older->second);
        m_older.erase(older);
    }
    if (m_entries.size() >= kMaxEntries) {
        m_older = std::move(m_entries);
        m_entries = Entries();
    }
    if (!laid) {
        laid = std::make_unique<Laid>();
        layOut(text, font, alignment, wordWrap, width, *laid);
    }
    return *m_entries.emplace(std::move(key), std::move(laid)).first->second;
}

} // namespace velmora::report
