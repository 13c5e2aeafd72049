#pragma once

#include "platform/report/BandRenderer.h"

#include <QStringList>

namespace velmora::report {

class TextMeasurer;

// Splits a rendered band at a page's end, so a band taller than what is left of a page goes on
// over the next one: what lies above the cut stays, what lies below moves up into the rest, a
// text across the cut keeps the lines that fit and hands the others on, shapes and lines across
// it are cut in two. A picture across the cut moves on whole; one taller than a page is cut
// and named in cutObjects.
class BandSplitter {
public:
    BandSplitter(const TextMeasurer& measurer, double pageRoom) : m_measurer(measurer), m_pageRoom(pageRoom) {}

    // Keeps in band what fits in room and returns the rest, its tops from the cut.
    RenderedBand split(RenderedBand& band, double room);
    const QStringList& cutObjects() const { return m_cut; }

private:
    // The length of text's longest head, cut after a blank or a line break, that fits in height.
    qsizetype fittingHead(const PreparedItem& item, double height) const;

    const TextMeasurer& m_measurer;
    double m_pageRoom; // the height a band has on an empty page
    QStringList m_cut;
};

} // namespace velmora::report
