#pragma once

#include <QFont>
#include <QString>
#include <QTextLayout>

#include <memory>
#include <unordered_map>

namespace velmora::report {

// Texts laid out once per distinct text, font, width, alignment and wrap: a report prints the
// same texts (dates, rooms, floors, captions, amounts) in the same objects page after page, and
// shaping a text is most of what drawing or measuring it costs. The layouts have no paint
// device, so one serves the screen, images, printers and PDF alike. One cache a thread.
class TextLayoutCache {
public:
    struct Laid {
        QTextLayout layout;
        double height = 0; // of its lines
    };

    // The layout of text in lines of width, as ReportPainter lays it out; line breaks in text
    // break lines. Valid until the next call on the thread.
    const Laid& get(const QString& text, const QFont& font, Qt::Alignment alignment, bool wordWrap, double width);

    static TextLayoutCache& local();

private:
    struct Key {
        QString text;
        QFont font;
        double width;
        int alignment;
        bool wordWrap;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& key) const;
    };

    // Past this many layouts the cache starts again: a report of many distinct texts (names,
    // numbers) holds no more than these at once.
    static constexpr size_t kMaxEntries = 4096;
    std::unordered_map<Key, std::unique_ptr<Laid>, KeyHash> m_entries;
};

} // namespace velmora::report
