#pragma once

#include <QChar>
#include <QList>
#include <QString>

#include <array>
#include <functional>

namespace velmora {

// The rights of a user group on a standard list form: the digits "2" to "9" rule the record
// actions and their flags, the digits of the caption + " MENU" rule the items of the form's
// main menu by position (item 1 by "1" ... item 9 by "9", every later item by "9").
class FormRights {
public:
    // The actions ruled by the digits "2" to "9", in digit order.
    static const std::array<const char*, 8>& actionNames();
    // The digit of an action name; a null QChar for an action no digit rules.
    static QChar actionDigit(const QString& actionName);
    // The digit of the menu item at 1-based position.
    static QChar menuItemDigit(int position);

    // Whether the group holds digit on form (HasRight in the form, a table in tests).
    using RightQuestion = std::function<bool(const QString& form, QChar digit)>;

    // Every flag and menu item granted: the state without active rights.
    FormRights() = default;
    // Asks the digits of caption and of caption + " MENU" when rightsActive holds.
    static FormRights compute(bool rightsActive, const QString& caption, int menuItemCount,
                              const RightQuestion& hasRight);

    // The flag of digit "2" to "9" (YetkiEkle ... YetkiDetay); true for other digits.
    bool granted(QChar digit) const;
    bool granted(const QString& actionName) const;
    // Whether the menu item at 1-based position is enabled; items past the computed count are.
    bool menuItemEnabled(int position) const;
    // Whether the digits decided (false: rights were not active).
    bool applied() const { return m_applied; }

private:
    std::array<bool, 8> m_flags{true, true, true, true, true, true, true, true};
    QList<bool> m_menuItems;
    bool m_applied = false;
};

} // namespace velmora
