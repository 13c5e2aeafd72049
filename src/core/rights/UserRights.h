#pragma once

#include <QChar>
#include <QString>

namespace velmora {

// The rights of a user or group on a form, from USERD, cached as digit strings:
// 1 list, 2 add, 3 change, 4 delete, 5 choose, 6 copy, 7 print, 8 report, 9 detail.
// A form's entry is kept under code + "-" + form, its menu's under code + "-" + form +
// " MENU". Without a row the rights level of the logged-in user (UserLevel) decides.

// Reads (again) both cache entries of code and form.
void UserRights(const QString& code, const QString& form);

// Whether the cached digits of code and form contain digit; the entry is loaded on first
// question.
bool HasRight(const QString& code, const QString& form, QChar digit);
bool HasListRight(const QString& code, const QString& form);   // digit 1
bool HasEditRight(const QString& code, const QString& form);   // digit 3
bool HasSelectRight(const QString& code, const QString& form); // digit 5

// Empties the cache; false when it was never created. Called after a login and after rights
// were edited.
bool ClearRightsCache();

// The digits granted without a row, by rights level: for a form, and for a form's menu.
QString LevelFormDigits(int level);
QString LevelMenuDigits(int level);

} // namespace velmora
