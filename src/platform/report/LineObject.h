#pragma once

#include "platform/report/ReportNode.h"
#include "platform/report/ReportStyle.h"

namespace velmora::report {

// A line from the object's top left to its bottom right (one of width and height is usually 0);
// its pen is the frame's width and colour.
class LineObject : public ReportNode {
public:
    using ReportNode::ReportNode;

    ReportFrame frame() const { return ReportFrame::read(*this); }
    void setFrame(const ReportFrame& frame) { frame.write(*this); }
};

} // namespace velmora::report
