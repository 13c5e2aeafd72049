#include "platform/report/TextLayoutCache.h"

#include <QHashFunctions>
#include <QTextOption>

namespace velmora::report {

size_t TextLayoutCache::KeyHash::operator()(const Key& key) const
{
    return qHashMulti(0, key.text, key.font, key.width, key.alignment, key.wordWrap);
}

TextLayoutCache& TextLayoutCache::local()
{
    thread_local TextLayoutCache cache;
    return cache;
}

const TextLayoutCache::Laid& TextLayoutCache::get(const QString& text, const QFont& font, Qt::Alignment alignment,
                                                  bool wordWrap, double width)
{
    Key key{text, font, width, int(alignment & Qt::AlignHorizontal_Mask), wordWrap};
    if (const auto found = m_entries.find(key); found != m_entries.end())
        return *found->second;
    if (m_entries.size() >= kMaxEntries)
        m_entries.clear();

    auto laid = std::make_unique<Laid>();
    QTextLayout& layout = laid->layout;
    QString lines = text;
    lines.replace(QLatin1Char('\n'), QChar::LineSeparator);
    layout.setText(lines);
    layout.setFont(font); // no paint device: the same metrics on every device
    QTextOption option;
    option.setWrapMode(wordWrap ? QTextOption::WordWrap : QTextOption::ManualWrap);
    option.setAlignment(alignment & Qt::AlignHorizontal_Mask);
    layout.setTextOption(option);
    double height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    laid->height = height;
    return *m_entries.emplace(std::move(key), std::move(laid)).first->second;
}

} // namespace velmora::report
