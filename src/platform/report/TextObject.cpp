/*
 * Translates a text object's enum settings to and from the words kept in its attributes. One table
 * per enum holds the words, and a word's index is the enum's value: setters index the table,
 * getters search it through fromText. A missing or unknown word reads as the getter's fallback.
 */
#include "platform/report/TextObject.h"

#include <array>

namespace velmora::report {

namespace {

// Case is ignored, so "HARIGHT" matches index 1 of kHAlign and reads as HAlign::Right.
template <typename E, size_t N>
E fromText(const QString& text, const std::array<const char*, N>& names, E fallback)
{
    for (size_t i = 0; i < N; ++i) {
        if (text.compare(QLatin1String(names[i]), Qt::CaseInsensitive) == 0)
            return static_cast<E>(i);
    }
    return fallback;
}

// The order in these four tables must follow the enums in the header; moving a word would change
// what stored attributes mean and what setters write.
const std::array<const char*, 4> kHAlign = {"haLeft", "haRight", "haCenter", "haBlock"};
const std::array<const char*, 3> kVAlign = {"vaTop", "vaBottom", "vaCenter"};
const std::array<const char*, 3> kStretch = {"smDontStretch", "smActualHeight", "smMaxHeight"};
const std::array<const char*, 4> kFormat = {"fkText", "fkNumeric", "fkDateTime", "fkBoolean"};

// Only the first character counts; an empty attribute gives the null character, which stands for
// the regional separator.
QChar separator(const QString& text)
{
    return text.isEmpty() ? QChar() : text.at(0);
}

} // namespace

TextObject::HAlign TextObject::hAlign() const
{
    return fromText(attribute(QStringLiteral("HAlign")), kHAlign, HAlign::Left);
}

void TextObject::setHAlign(HAlign align)
{
    setAttribute(QStringLiteral("HAlign"), QLatin1String(kHAlign[static_cast<size_t>(align)]));
}

TextObject::VAlign TextObject::vAlign() const
{
    return fromText(attribute(QStringLiteral("VAlign")), kVAlign, VAlign::Top);
}

void TextObject::setVAlign(VAlign align)
{
    setAttribute(QStringLiteral("VAlign"), QLatin1String(kVAlign[static_cast<size_t>(align)]));
}

TextObject::Stretch TextObject::stretch() const
{
    return fromText(attribute(QStringLiteral("StretchMode")), kStretch, Stretch::None);
}

void TextObject::setStretch(Stretch stretch)
{
    setAttribute(QStringLiteral("StretchMode"), QLatin1String(kStretch[static_cast<size_t>(stretch)]));
}

TextObject::FormatKind TextObject::formatKind() const
{
    return fromText(attribute(QStringLiteral("DisplayFormat.Kind")), kFormat, FormatKind::Text);
}

void TextObject::setFormatKind(FormatKind kind)
{
    setAttribute(QStringLiteral("DisplayFormat.Kind"), QLatin1String(kFormat[static_cast<size_t>(kind)]));
}

QChar TextObject::decimalSeparator() const
{
    return separator(attribute(QStringLiteral("DisplayFormat.DecimalSeparator")));
}

QChar TextObject::thousandSeparator() const
{
    return separator(attribute(QStringLiteral("DisplayFormat.ThousandSeparator")));
}

} // namespace velmora::report
