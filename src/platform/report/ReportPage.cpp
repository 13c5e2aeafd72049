/*
 * Gives a page's paper, orientation, margins and contents as views over the attributes and
 * children of its node. Missing attributes read as A4 portrait with 10 mm margins. The printable
 * size is worked out from paper and margins on each call, so it follows any change to them.
 */
#include "platform/report/ReportPage.h"

#include "platform/report/ReportBand.h"

namespace velmora::report {

QSizeF ReportPage::paperSizeMm() const
{
    return QSizeF(number(QStringLiteral("PaperWidth"), 210), number(QStringLiteral("PaperHeight"), 297));
}

void ReportPage::setPaperSizeMm(const QSizeF& size)
{
    setNumber(QStringLiteral("PaperWidth"), size.width());
    setNumber(QStringLiteral("PaperHeight"), size.height());
}

bool ReportPage::isLandscape() const
{
    return attribute(QStringLiteral("Orientation")).compare(QLatin1String("poLandscape"), Qt::CaseInsensitive) == 0;
}

void ReportPage::setLandscape(bool landscape)
{
    // The old orientation has to be read before the attribute is written. Turning only on a change
    // keeps a repeated call from swapping the sides back: 210 x 297 becomes 297 x 210 once.
    if (landscape != isLandscape())
        setPaperSizeMm(paperSizeMm().transposed());
    setAttribute(QStringLiteral("Orientation"), landscape ? QStringLiteral("poLandscape") : QStringLiteral("poPortrait"));
}

QMarginsF ReportPage::marginsMm() const
{
    return QMarginsF(number(QStringLiteral("LeftMargin"), 10), number(QStringLiteral("TopMargin"), 10),
                     number(QStringLiteral("RightMargin"), 10), number(QStringLiteral("BottomMargin"), 10));
}

void ReportPage::setMarginsMm(const QMarginsF& m)
{
    setNumber(QStringLiteral("LeftMargin"), m.left());
    setNumber(QStringLiteral("TopMargin"), m.top());
    setNumber(QStringLiteral("RightMargin"), m.right());
    setNumber(QStringLiteral("BottomMargin"), m.bottom());
}

QSizeF ReportPage::printableSizePx() const
{
    const QSizeF paper = paperSizeMm();
    const QMarginsF m = marginsMm();
    // Margins come off in millimetres before the conversion: 210 - 10 - 10 = 190 mm, and 190 * 96
    // / 25.4 is about 718 pixels.
    return QSizeF(mmToPixels(paper.width() - m.left() - m.right()), mmToPixels(paper.height() - m.top() - m.bottom()));
}

std::vector<ReportBand*> ReportPage::bands() const
{
    std::vector<ReportBand*> out;
    for (const auto& child : children()) {
        if (auto* band = dynamic_cast<ReportBand*>(child.get()))
            out.push_back(band);
    }
    return out;
}

std::vector<ReportNode*> ReportPage::pageObjects() const
{
    std::vector<ReportNode*> out;
    for (const auto& child : children()) {
        // Elements of unknown kind stay in the tree but are not handed out as objects. The
        // pointers returned still belong to the page.
        if (child->kind() != NodeKind::Band && child->kind() != NodeKind::Unknown)
            out.push_back(child.get());
    }
    return out;
}

} // namespace velmora::report
