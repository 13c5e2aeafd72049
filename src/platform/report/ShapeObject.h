#pragma once

#include "platform/report/ReportNode.h"
#include "platform/report/ReportStyle.h"

namespace velmora::report {

// A rectangle, rounded rectangle or ellipse with an outline (the frame) and a fill colour.
class ShapeObject : public ReportNode {
public:
    enum class Shape { Rectangle, RoundRectangle, Ellipse };

    using ReportNode::ReportNode;

    Shape shape() const;
    void setShape(Shape shape);
    QColor fillColor() const { return readColor(*this, QStringLiteral("Color")); }
    void setFillColor(const QColor& color) { writeColor(*this, QStringLiteral("Color"), color); }
    ReportFrame frame() const { return ReportFrame::read(*this); }
    void setFrame(const ReportFrame& frame) { frame.write(*this); }
};

} // namespace velmora::report
