#include "platform/grid/ui/GridHeader.h"

#include <QStyle>

namespace velmora {

GridHeader::GridHeader(Qt::Orientation orientation, QWidget* parent)
    : QHeaderView(orientation, parent)
{
    // As a table's own headers.
    setSectionsClickable(true);
    setHighlightSections(true);
}

QSize GridHeader::sizeHint() const
{
    if (!model())
        return QHeaderView::sizeHint();
    // Captions differ in height only by their lines and in width by their length (one font
    // for all): the largest of the shown sections the base looks at (the first and the last
    // hundred) is measured alone.
    const int sections = count();
    int largest = -1;
    qsizetype largestWeight = -1;
    const auto consider = [&](int section) {
        if (isSectionHidden(section))
            return;
        const QString text = model()->headerData(section, orientation(), Qt::DisplayRole).toString();
        const qsizetype weight = orientation() == Qt::Horizontal ? text.count(QLatin1Char('\n')) : text.size();
        if (weight > largestWeight) {
            largestWeight = weight;
            largest = section;
        }
    };
    for (int section = 0; section < std::min(sections, 100); ++section)
        consider(section);
    for (int section = std::max(100, sections - 100); section < sections; ++section)
        consider(section);
    if (largest < 0)
        return QHeaderView::sizeHint();
    const auto data = [this, largest](int role) { return model()->headerData(largest, orientation(), role); };
    const QString key = QStringList{data(Qt::DisplayRole).toString(), font().key(), data(Qt::FontRole).toString(),
                                    data(Qt::DecorationRole).isValid() ? QStringLiteral("icon") : QString(),
                                    isSortIndicatorShown() && sortIndicatorSection() == largest ? QStringLiteral("sorted") : QString(),
                                    style()->objectName()}
                            .join(QChar(0x1F));
    if (key != m_measuredKey) {
        m_measured = sectionSizeFromContents(largest);
        m_measuredKey = key;
    }
    return m_measured;
}

} // namespace velmora
