#pragma once

#include <QString>

namespace velmora {

// The program's file updates from the update FTP server. Each asks its password first (a
// refusal raises AppError) and a confirmation (declined: true, nothing done); the result is
// false only when the server cannot be reached.

// Downloads the ";"-separated FileList (names relative to the program folder; a name without
// a folder takes DefaultFolder) into the program folder, leaving out names that hold "SIL_".
// The window stays open for the user.
bool FtpDosyalariIndir(const QString& FileList, const QString& DefaultFolder);

// Uploads such a list; reports success only when every file went up.
bool FtpDosyalariYukle(const QString& FileList, const QString& DefaultFolder);

// Downloads the remote folder RemoteDir with its sub-folders into LocalDir below the program
// folder. The window stays open when something failed.
bool FtpDiziniIndir(const QString& RemoteDir, const QString& LocalDir);

} // namespace velmora
