#pragma once

#include <QString>

namespace velmora {

// The password change of TFSifreD, without its widgets.
struct PasswordChangeRequest {
    QString user;        // the user's code, exact
    QString oldPassword;
    QString newPassword;
    QString repeated;    // the new password typed again
};

// Checks the request, asks for the confirmation and stores the new password through
// FSDM->tUser: scrambled, with SIFRESIFRELI true, where the table has that column. A failed
// check raises AppError with its translated message and changes nothing; false when the
// confirmation is declined. With [Login] "Aylik Sifre Degistirmek Zorunlu" on, the month's
// change is recorded in the settings.
bool ChangePassword(const PasswordChangeRequest& request);

} // namespace velmora
