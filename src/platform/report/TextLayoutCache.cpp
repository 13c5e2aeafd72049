#include "platform/report/TextLayoutCache.h"

#include <QHashFunctions>
#include <QTextLayout>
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

int TextLayoutCache::fontIndex(const QFont& font)
{
    if (m_lastFont >= 0 && m_fonts[size_t(m_lastFont)] == font)
        return m_lastFont;
    const auto found = std::find(m_fonts.begin(), m_fonts.end(), font);
    if (found != m_fonts.end()) {
        m_lastFont = int(found - m_fonts.begin());
    } else {
        m_lastFont = int(m_fonts.size());
        m_fonts.push_back(font);
    }
    return m_lastFont;
}

const TextLayoutCache::Laid& TextLayoutCache::get(const QString& text, const QFont& font, Qt::Alignment alignment,
                                                  bool wordWrap, double width)
{
    Key key{text, fontIndex(font), width, int(alignment & Qt::AlignHorizontal_Mask), wordWrap};
    if (const auto found = m_entries.find(key); found != m_entries.end())
        return *found->second;
    std::unique_ptr<Laid> laid;
    if (const auto older = m_older.find(key); older != m_older.end()) {
        laid = std::move(older->second);
        m_older.erase(older);
    }
    if (m_entries.size() >= kMaxEntries) {
        m_older = std::move(m_entries);
        m_entries = Entries();
    }
    if (laid)
        return *m_entries.emplace(std::move(key), std::move(laid)).first->second;

    laid = std::make_unique<Laid>();
    QTextLayout layout;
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
    for (int i = 0; i < layout.lineCount(); ++i)
        laid->bounds |= layout.lineAt(i).naturalTextRect();
    laid->runs = layout.glyphRuns();
    laid->height = height;
    return *m_entries.emplace(std::move(key), std::move(laid)).first->second;
}

} // namespace velmora::report
