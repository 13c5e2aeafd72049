#pragma once

#include "platform/report/ReportNode.h"

#include <QMarginsF>
#include <QSizeF>

#include <vector>

namespace velmora::report {

class ReportBand;

// A page of a design: the data page (queries, never printed), a report page or a dot-matrix
// page. Paper and margins are in millimetres; the paper size is stored as oriented.
class ReportPage : public ReportNode {
public:
    static constexpr double kPixelsPerInch = 96;
    static double mmToPixels(double mm) { return mm * kPixelsPerInch / 25.4; }

    using ReportNode::ReportNode;

    bool isDataPage() const { return kind() == NodeKind::DataPage; }
    bool isDotMatrix() const { return kind() == NodeKind::DotMatrixPage; }

    QSizeF paperSizeMm() const;
    void setPaperSizeMm(const QSizeF& size);
    bool isLandscape() const;
    // Turns the paper: width and height change places when the orientation changes.
    void setLandscape(bool landscape);
    QMarginsF marginsMm() const;
    void setMarginsMm(const QMarginsF& margins);
    // The printable area in report pixels (718 wide on A4 portrait with 10 mm margins).
    QSizeF printableSizePx() const;
    // The title comes above the page header on the first page.
    bool titleBeforeHeader() const { return flag(QStringLiteral("TitleBeforeHeader"), true); }

    std::vector<ReportBand*> bands() const;
    // Objects placed on the page outside any band; they print on every page.
    std::vector<ReportNode*> pageObjects() const;
};

} // namespace velmora::report
