#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QRawFont>
#include <QRectF>
#include <QString>

#include <memory>
#include <unordered_map>
#include <vector>

namespace velmora::report {

// Texts laid out as ReportPainter lays them out. A single unwrapped line of simple characters
// (digits, Latin and Turkish letters, punctuation) in a font that neither kerns nor joins them is
// laid out character by character from a table made once per character and font, as QTextLayout
// would place them; any other text is laid out by QTextLayout once per distinct text, font,
// width, alignment and wrap: a report prints the same texts page after page, and shaping a text
// is most of what drawing or measuring it costs. What is kept is the glyphs and their places, not
// the layout: drawing them is the cheapest way to a device, and they take a fraction of a layout's
// memory. They have no paint device, so one serves the screen, images, printers and PDF alike.
// One cache a thread.
class TextLayoutCache {
public:
    struct Laid {
        QList<QGlyphRun> runs;
        QRectF bounds;     // of the lines' natural text rectangles, from the layout's origin
        double height = 0; // of its lines
    };

    TextLayoutCache();
    ~TextLayoutCache();
    TextLayoutCache(const TextLayoutCache&) = delete;
    TextLayoutCache& operator=(const TextLayoutCache&) = delete;

    // The glyphs of text in lines of width, as ReportPainter lays it out; line breaks in text
    // break lines. Valid until the next call on the thread.
    const Laid& get(const QString& text, const QFont& font, Qt::Alignment alignment, bool wordWrap, double width);

    // The same through QTextLayout, whatever the text.
    static void layOut(const QString& text, const QFont& font, Qt::Alignment alignment, bool wordWrap, double width,
                       Laid& laid);
    // The same from the characters' table, or false for a text that needs QTextLayout.
    bool layOutByCharacter(const QString& text, const QFont& font, Qt::Alignment alignment, bool wordWrap,
                           double width, Laid& laid);

    static TextLayoutCache& local();

private:
    class CharacterTable;
    struct Key {
        QString text;
        int font; // index into m_fonts
        double width;
        int alignment;
        bool wordWrap;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& key) const;
    };
    using Entries = std::unordered_map<Key, std::unique_ptr<Laid>, KeyHash>;

    int fontIndex(const QFont& font);

    // Past this many layouts the newest become the older generation and a new one starts: the
    // texts a report keeps printing (dates, captions, states) move on with it, those it printed
    // once (names, long texts) are let go with the generation before.
    static constexpr size_t kMaxEntries = 8192;
    Entries m_entries;
    Entries m_older;
    std::vector<QFont> m_fonts; // few: a report's objects share a handful of fonts
    std::vector<std::unique_ptr<CharacterTable>> m_tables; // by font index, made at first use
    int m_lastFont = -1;
    Laid m_byCharacter; // the last text laid out from its characters' table
};

} // namespace velmora::report
