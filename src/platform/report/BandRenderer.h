#pragma once

#include "platform/DisplayFormat.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/TextObject.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <unordered_map>
#include <vector>

namespace velmora::report {

class LibraryObject;
class ReportNode;
class ReportScope;
struct CompiledText;
class TextMeasurer;

// A band's objects turned into items for its current row, relative to the band's top left.
struct RenderedBand {
    double height = 0;
    std::vector<PreparedItem> items;
};

// Evaluates and measures the objects of a band (or the objects placed on a page).
class BandRenderer {
public:
    BandRenderer(ReportScope& scope, const TextMeasurer& measurer) : m_scope(scope), m_measurer(measurer) {}

    // A band grows with its growing objects when it stretches; otherwise it keeps its height.
    RenderedBand render(const ReportNode& band, double height, bool stretches);
    std::vector<PreparedItem> renderObjects(const std::vector<ReportNode*>& objects);

    // Objects of a kind this renderer does not draw: kept in the design, printing nothing, named
    // here ("BarCode1 (TfrxBarCodeView)") once each, in the order met.
    void leaveOut(const ReportNode& node);
    const QStringList& leftOut() const { return m_leftOut; }
    // What kept an object from being drawn whole (a picture file refused), in the order met.
    const QStringList& notes() const { return m_notes; }

private:
    // A number as its variant holds it: its type and its 64 bits (a double's bits, so 0 and -0
    // are apart).
    struct NumberKey {
        int type = 0;
        quint64 bits = 0;
        bool operator==(const NumberKey&) const = default;
        friend size_t qHash(const NumberKey& k, size_t seed = 0) { return qHashMulti(seed, k.type, k.bits); }
    };
    static bool numberKey(const QVariant& value, NumberKey* key);
    // What an object's attributes say, read once per preparation.
    struct Resolved {
        bool visible = true;
        const LibraryObject* library = nullptr; // drawn from its value as a picture
        const CompiledText* compiled = nullptr;  // its text's expressions, when it has any
        PreparedItem item; // kind, rectangle and look, without text
        DisplayFormat format;
        TextObject::Stretch stretch = TextObject::Stretch::None;
        QSharedDataPointer<PreparedLook> highlightLook; // the item's look while its highlight holds
        QString highlightSource;
        mutable QString lastText; // the text of the item made last
        // Texts this object printed, whose memory its later equal texts share: times, amounts
        // and states recur from row to row, and a report of many rows keeps every text.
        mutable QSet<QString> texts;
        // A text that is one expression's numeric value in the object's format: its texts by
        // value, so a value met before is neither formatted nor looked up by its text again.
        bool byValue = false;
        mutable QHash<NumberKey, QString> valueTexts;
    };
    const Resolved& resolved(const ReportNode& node);
    bool renderObject(const ReportNode& node, PreparedItem* item, bool* grows);
    void renderText(const ReportNode& node, const Resolved& r, PreparedItem* item, bool* grows);

    std::unordered_map<const ReportNode*, Resolved> m_resolved;
    QStringList m_leftOut;
    QStringList m_notes;

    ReportScope& m_scope;
    const TextMeasurer& m_measurer;
};

} // namespace velmora::report
