/*
 * Turns a group's digits into flags that a form can query without asking again. compute puts each
 * question once through the callback and stores the answers; the granted overloads and
 * menuItemEnabled only read them. Whatever the digits do not cover counts as granted.
 */
#include "forms/stddev/FormRights.h"

namespace velmora {

const std::array<const char*, 8>& FormRights::actionNames()
{
    // The position is the digit less 2, and m_flags uses the same index, so a reordered name would
    // read another action's right.
    static const std::array<const char*, 8> names{"AEkle", "AYenile", "ASil", "ASec",
                                                  "ACogalt", "AYazdir", "AListele", "ADetay"};
    return names;
}

QChar FormRights::actionDigit(const QString& actionName)
{
    const auto& names = actionNames();
    for (size_t i = 0; i < names.size(); ++i) {
        if (actionName == QLatin1String(names[i]))
            return QChar(u'2' + static_cast<char16_t>(i));
    }
    return {};
}

QChar FormRights::menuItemDigit(int position)
{
    if (position < 1)
        return {};
    return QChar(u'0' + static_cast<char16_t>(qMin(position, 9)));
}

FormRights FormRights::compute(bool rightsActive, const QString& caption, int menuItemCount,
                               const RightQuestion& hasRight)
{
    FormRights rights;
    // Returns the default object: flags true, no menu items, applied() false.
    if (!rightsActive || !hasRight)
        return rights;
    rights.m_applied = true;
    for (size_t i = 0; i < rights.m_flags.size(); ++i)
        rights.m_flags[i] = hasRight(caption, QChar(u'2' + static_cast<char16_t>(i)));
    const QString menuForm = caption + QStringLiteral(" MENU");
    for (int position = 1; position <= menuItemCount; ++position)
        rights.m_menuItems.append(hasRight(menuForm, menuItemDigit(position)));
    return rights;
}

bool FormRights::granted(QChar digit) const
{
    const int index = digit.unicode() - u'2';
    // A null QChar gives -50 and "A" gives 15; both fall outside the flags and are granted.
    if (index < 0 || index >= static_cast<int>(m_flags.size()))
        return true;
    return m_flags[static_cast<size_t>(index)];
}

bool FormRights::granted(const QString& actionName) const
{
    const QChar digit = actionDigit(actionName);
    return digit.isNull() || granted(digit);
}

bool FormRights::menuItemEnabled(int position) const
{
    if (position < 1 || position > m_menuItems.size())
        return true;
    return m_menuItems.at(position - 1);
}

} // namespace velmora
