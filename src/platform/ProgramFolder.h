#pragma once

#include <QString>

namespace velmora {

// The folder "beside the program": $VELMORA_HOME when set, else the executable's folder.
// Returned without a trailing separator.
QString programFolder();

// A path below the program folder given in the system's Windows spelling
// ("DB\\VELMORA.MDB", "Tsr"), resolved through PathResolver.
QString programPath(const QString& windowsRelativePath);

// programPath() of a folder, created (with its parents) when missing. Returns the path.
QString ensureProgramSubFolder(const QString& windowsRelativePath);

} // namespace velmora
