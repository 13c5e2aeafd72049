#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QRectF>
#include <QString>

#include <memory>
#include <unordered_map>
#include <vector>

namespace velmora::report {

// Texts laid out once per distinct text, font, width, alignment and wrap: a report prints the
// same texts (dates, rooms, floors, captions, amounts) in the same objects page after page, and
// shaping a text is most of what drawing or measuring it costs. What is kept is the glyphs and
// their places, not the layout: drawing them is the cheapest way to a device, and they take a
// fraction of a layout's memory. They have no paint device, so one serves the screen, images,
// printers and PDF alike. One cache a thread.
class TextLayoutCache {
public:
    struct Laid {
        QList<QGlyphRun> runs;
        QRectF bounds;     // of the lines' natural text rectangles, from the layout's origin
        double height = 0; // of its lines
    };

    // The glyphs of text in lines of width, as ReportPainter lays it out; line breaks in text
    // break lines. Valid until the next call on the thread.
    const Laid& get(const QString& text, const QFont& font, Qt::Alignment alignment, bool wordWrap, double width);

    static TextLayoutCache& local();

private:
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
    // once (numbers, names) are let go with the generation before.
    static constexpr size_t kMaxEntries = 8192;
    Entries m_entries;
    Entries m_older;
    std::vector<QFont> m_fonts; // few: a report's objects share a handful of fonts
    int m_lastFont = -1;
};

} // namespace velmora::report
