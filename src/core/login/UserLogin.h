#pragma once

#include <QString>
#include <QVariant>
#include <optional>

namespace velmora {

// What the login forms do, without their widgets: the user table's upkeep, the password
// check and everything a successful login sets (the user fields of FSDM, the rights level,
// the language and report folders, the branch, the identity the main connection carries).
// Passwords never go into SQL text: they are compared in memory or bound.

// The user row a login reads: a user, not a group, by code.
struct LoginUserRow {
    QString code;        // KODU
    QString name;        // ADI
    QString password;    // SIFRESI as stored
    bool scrambled = false; // the table has SIFRESIFRELI and it is true
    QString group;       // GRUBU
    QString branches;    // SKODU
    QVariant branchId;   // SUBEID
    QString userId;      // USERID (empty when the table has none)
    int muhOnay = 0;     // MUHONAY
};

enum class LoginCheck { Accepted, WrongCode, WrongPassword };

// The form's creation: the columns the login needs (DEPARTID, MUHONAY, USERGRUPID,
// COKLUCALISMA), COKLUCALISMA set once per database, FSDM's user and group emptied.
void PrepareUserTable();
// Once per database (marker "User Tablosu 5Guncellendi"): USERID and NEVRA, the user
// dataset's columns, and the module flags NEVRA, DEZORO, PERSONEL, MUHASEBE set where NULL.
void UpgradeUserTable();
// Every show of the form: no user is logged in until OK succeeds.
void ResetLoggedInUser();
// The code the form offers: LastLoginCode when set, else the code shown already, else
// [Login] NetworkUserName + " Son Kullanici".
QString OfferedUserCode(const QString& shown);
// The language stored for a user (DIL), empty when none.
QString StoredUserLanguage(const QString& code);
// The language box changed: UserLanguage and TranslationActive follow it.
void FollowLanguageChoice(const QString& boxValue);

// An empty USER table gets the group "GENEL" and the user "S" without password (with the
// first-user message); true when it did.
bool SeedFirstUser();
// The user row of a code; none for an unknown code or a group's code.
std::optional<LoginUserRow> FindLoginUser(const QString& code);
// The password a row holds, unscrambled when it is stored scrambled.
QString StoredPassword(const LoginUserRow& row);
// The code and password check, exact (the form sends both in upper case).
LoginCheck CheckLogin(const QString& code, const QString& password, LoginUserRow* row = nullptr);

// A successful login, from the language to the access row and the login line. Returns
// whether the password typed was the temporary one (the password change must follow).
bool AcceptLogin(const LoginUserRow& row, const QString& typedPassword, const QString& languageBoxValue);
// The language a login takes from the language box and [Sistem] "Varsayilan Program Dili".
void ApplyLoginLanguage(const QString& languageBoxValue);
// After the login form has closed: the rights cache emptied, the last user remembered.
void FinishLogin();

} // namespace velmora
