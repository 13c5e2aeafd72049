#pragma once

#include <QString>

namespace velmora {

// Turns the system's Windows-style paths into Linux paths. "\" becomes "/"; each component
// that exists on disk in another case is found whatever its case; components that do not
// exist keep the spelling given, so new files and folders are created as the system names them.
class PathResolver {
public:
    // A relative path is resolved below base; an absolute one ("/x", "C:\x" is not) stands alone.
    static QString resolve(const QString& base, const QString& windowsPath);
    // Only the separator change, no look-up on disk.
    static QString toNativeSeparators(const QString& windowsPath);
};

} // namespace velmora
