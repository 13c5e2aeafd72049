/*
 * Builds the paths of the program's working folders. The named getters and the user folder all go
 * through one routine that has the folder created and ends the path in a slash, so callers can
 * append a file name directly. The report folder names are read at each call, so a changed name
 * applies from the next call on.
 */
#include "core/util/ProgramFolders.h"

#include "platform/ProgramFolder.h"

#include <algorithm>

namespace velmora {

namespace {

QString withSlash(const QString& path)
{
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

} // namespace

QString GetProgramSubFolder(const QString& name)
{
    if (name.isEmpty())
        return withSlash(programFolder());
    return withSlash(ensureProgramSubFolder(name));
}

QString GetRprFolder()
{
    return GetProgramSubFolder(RprFolderName);
}

QString GetFr3Folder()
{
    return GetProgramSubFolder(Fr3FolderName);
}

QString GetFrfFolder()
{
    return GetProgramSubFolder(FrfFolderName);
}

QString GetRprTsrFolder()
{
    return GetProgramSubFolder(QStringLiteral("RPRTSR"));
}

QString GetTsrFolder()
{
    return GetProgramSubFolder(QStringLiteral("TSR"));
}

QString GetOptFolder()
{
    return GetProgramSubFolder(QStringLiteral("OPT"));
}

QString GetExportFolder()
{
    return GetProgramSubFolder(QStringLiteral("EXPORT"));
}

void PrepareUserFolder(const QString& user)
{
    // A user code is no path: a separator or a name of dots alone would lead out of "Users".
    QString name = user;
    // Separators go first: "../x" becomes ".._x", a single folder name, while ".." has none and is
    // caught by the test for dots, which makes it "__".
    name.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
    if (!name.isEmpty() && std::all_of(name.cbegin(), name.cend(), [](QChar c) { return c == QLatin1Char('.'); }))
        name.fill(QLatin1Char('_'));
    UserFolder = GetProgramSubFolder(QStringLiteral("Users\\") + name);
}

} // namespace velmora
