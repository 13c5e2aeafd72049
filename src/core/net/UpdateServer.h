#pragma once

#include <QString>

namespace velmora {

// The update FTP server of the program's files, as built into the program: the defaults of
// [ftp params] "host II" and "username II", and the account password, which is no setting.
QString UpdateServerDefaultHost();
QString UpdateServerDefaultUser();
QString UpdateServerPassword();

} // namespace velmora
