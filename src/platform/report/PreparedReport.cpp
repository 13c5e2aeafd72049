/*
 * Lets items read and change a look they may share, and prints a report as text. Reading goes
 * through one static default while an item has no look; the first edit gives it a look of its own.
 */
#include "platform/report/PreparedReport.h"

#include "platform/report/ReportNode.h"

#include <cmath>

namespace velmora::report {

// Reports of a hundred thousand rows hold close to a million items.
static_assert(sizeof(PreparedItem) <= 64, "a prepared item grew");

namespace {

QString num(double v)
{
    // Two decimals at most: 10.126 becomes 1012.6, rounds to 1013 and gives 10.13.
    return ReportNode::numberText(std::round(v * 100) / 100);
}

const char* kindText(PreparedItem::Kind kind)
{
    switch (kind) {
    case PreparedItem::Kind::Text: return "Text";
    case PreparedItem::Kind::Line: return "Line";
    case PreparedItem::Kind::Rectangle: return "Rect";
    case PreparedItem::Kind::Picture: return "Picture";
    }
    return "?";
}

} // namespace

const PreparedLook& PreparedItem::look() const
{
    static const PreparedLook defaultLook;
    return m_look ? *m_look.constData() : defaultLook;
}

PreparedLook& PreparedItem::editLook()
{
    if (!m_look)
        m_look = new PreparedLook;
    return *m_look.data(); // detaches a shared look
}

void PreparedItem::setKind(Kind kind)
{
    // Setting the kind an item already has must not go through editLook, which would allocate or
    // copy a look for nothing.
    if (kind != this->kind())
        editLook().kind = kind;
}

QString PreparedReport::dump() const
{
    QString out;
    for (size_t p = 0; p < pages.size(); ++p) {
        for (const PreparedItem& item : pages[p].items) {
            QString text = item.text;
            // The pair goes first; replacing the lone line feed first would leave its carriage
            // return in the output.
            text.replace(QLatin1String("\r\n"), QLatin1String("\\n")).replace(QLatin1Char('\n'), QLatin1String("\\n"));
            // The texts go in with one arg call, so a percent sign in an object name is not taken
            // for a placeholder.
            out += QStringLiteral("%1 %2 %3,%4,%5,%6 %7")
                       .arg(p + 1)
                       .arg(QLatin1String(kindText(item.kind())), num(item.rect.left()), num(item.rect.top()),
                            num(item.rect.width()), num(item.rect.height()), item.objectName());
            if (item.kind() == PreparedItem::Kind::Text)
                out += QLatin1Char(' ') + text;
            out += QLatin1Char('\n');
        }
    }
    return out;
}

} // namespace velmora::report
