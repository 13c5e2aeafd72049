#pragma once

#include "platform/report/PreparedReport.h"

#include <vector>

namespace velmora::report {

class ReportNode;
class ReportScope;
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

private:
    bool renderObject(const ReportNode& node, PreparedItem* item, bool* grows);
    void renderText(const ReportNode& node, PreparedItem* item, bool* grows);

    ReportScope& m_scope;
    const TextMeasurer& m_measurer;
};

} // namespace velmora::report
