/*
 * Divides a rendered band at a given height into the part that stays and the part that goes on.
 * split walks the items once, moving each into the kept list, into the rest, or as two pieces into
 * both, and only afterwards puts the kept list back into the band. For a text across the cut it
 * asks fittingHead, which tries word ends against the TextMeasurer. Items in the rest are measured
 * from the cut, so the rest can be passed to split again. Names of objects too tall for an empty
 * page gather in m_cut from call to call.
 */
#include "platform/report/BandSplitter.h"

#include "platform/report/TextMeasurer.h"

#include <algorithm>

namespace velmora::report {

namespace {

// Heights are sums of fractions of a pixel: within a hundredth they fit.
constexpr double Tolerance = 0.01;

QString withoutTrailingBreaks(QString text)
{
    while (!text.isEmpty() && (text.endsWith(QLatin1Char(' ')) || text.endsWith(QLatin1Char('\n'))))
        text.chop(1);
    return text;
}

} // namespace

qsizetype BandSplitter::fittingHead(const PreparedItem& item, double height) const
{
    // Each cut lies just after a blank or break, so the separator stays with the head and the tail
    // starts with the next character: "ab cd" gives cuts 3 and 5.
    std::vector<qsizetype> cuts;
    for (qsizetype i = 0; i < item.text.size(); ++i) {
        if (item.text.at(i) == QLatin1Char(' ') || item.text.at(i) == QLatin1Char('\n'))
            cuts.push_back(i + 1);
    }
    cuts.push_back(item.text.size());
    const auto fits = [&](qsizetype length) {
        const QString head = withoutTrailingBreaks(item.text.left(length));
        return !head.isEmpty()
               && m_measurer.textHeight(head, item.font(), item.rect.width(), item.wordWrap()) <= height + Tolerance;
    };
    // Heads grow with their length: the longest that fits, in a few measurements.
    size_t fitting = 0;
    size_t above = cuts.size();
    while (fitting < above) {
        // Rounding up keeps the search moving and mid at 1 or more: with fitting 0 and above 1,
        // mid is 1, where rounding down would give 0 and read before the first cut.
        const size_t mid = (fitting + above + 1) / 2;
        if (fits(cuts[mid - 1]))
            fitting = mid;
        else
            above = mid - 1;
    }
    return fitting == 0 ? 0 : cuts[fitting - 1];
}

RenderedBand BandSplitter::split(RenderedBand& band, double room)
{
    RenderedBand rest;
    rest.height = std::max(0.0, band.height - room);
    std::vector<PreparedItem> kept;
    const auto handOn = [&](PreparedItem&& item) {
        // A line drawn upwards has its bottom above its top, so the lower of the two edges counts.
        rest.height = std::max(rest.height, std::max(item.rect.top(), item.rect.bottom()));
        rest.items.push_back(std::move(item));
    };
    for (PreparedItem& item : band.items) {
        const QRectF r = item.rect;
        const double top = std::min(r.top(), r.bottom());
        const double bottom = std::max(r.top(), r.bottom());
        if (bottom <= room + Tolerance) {
            kept.push_back(std::move(item));
            continue;
        }
        if (top >= room - Tolerance) {
            item.rect.translate(0, -room);
            handOn(std::move(item));
            continue;
        }
        switch (item.kind()) {
        case PreparedItem::Kind::Text: {
            // A blank text counts as fitting whole, so only its rectangle is divided and nothing
            // is measured.
            const qsizetype head = item.text.trimmed().isEmpty() ? item.text.size() : fittingHead(item, room - top);
            // Moving on helps only if the next page offers more room than there is here; without
            // this test a text too tall for a page would be handed on again and again.
            if (head == 0 && room - top < m_pageRoom - Tolerance) { // not a line fits here: all of it goes on
                item.rect.moveTop(0);
                handOn(std::move(item));
                continue;
            }
            if (head == 0) { // not a line fits on a whole page
                m_cut << item.objectName();
                kept.push_back(std::move(item));
                continue;
            }
            // The tail is copied before the head's text is shortened, as it takes its part from
            // the full text.
            PreparedItem tail = item;
            tail.text = item.text.mid(head);
            item.text = withoutTrailingBreaks(item.text.left(head));
            item.rect.setBottom(room);
            double height = bottom - room;
            // The tail may need more than the rectangle has left: with bottom 100, room 60 and 45
            // for the remaining lines, it becomes 45 high, not 40.
            if (!tail.text.isEmpty())
                height = std::max(height, m_measurer.textHeight(tail.text, tail.font(), tail.rect.width(), tail.wordWrap()));
            tail.rect = QRectF(r.left(), 0, r.width(), height);
            kept.push_back(std::move(item));
            handOn(std::move(tail));
            break;
        }
        case PreparedItem::Kind::Rectangle:
        // Both tests above have failed, so the item reaches past the cut on either side and its
        // height is not zero here.
        case PreparedItem::Kind::Line: {
            // Lines run from the rectangle's top left to its bottom right, in whichever direction.
            const double at = (room - r.top()) / r.height();
            const double x = r.left() + r.width() * at;
            PreparedItem tail = item;
            item.rect = QRectF(r.topLeft(), QPointF(x, room));
            tail.rect = QRectF(QPointF(x, 0), QPointF(r.right(), r.bottom() - room));
            if (r.height() < 0) { // drawn upwards: the part above the cut is its end
                item.rect = QRectF(QPointF(x, room), r.bottomRight());
                tail.rect = QRectF(QPointF(r.left(), r.top() - room), QPointF(x, 0));
            }
            kept.push_back(std::move(item));
            handOn(std::move(tail));
            break;
        }
        case PreparedItem::Kind::Picture:
            if (bottom - top <= m_pageRoom + Tolerance) {
                item.rect.moveTop(0);
                handOn(std::move(item));
            } else {
                m_cut << item.objectName();
                kept.push_back(std::move(item));
            }
            break;
        }
    }
    band.items = std::move(kept);
    band.height = room;
    return rest;
}

} // namespace velmora::report
