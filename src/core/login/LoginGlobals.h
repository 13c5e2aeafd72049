#pragma once

#include <QString>

namespace velmora {

// The code of the last successful login in this run; the login form offers it again.
inline QString LastLoginCode;
// A login succeeded while the login form was open; closing the form without it ends the
// program.
inline bool LoginAccepted = false;
// The password an administrator hands out; a login with it forces a password change.
inline const QString TemporaryPassword = QStringLiteral("817");

} // namespace velmora
