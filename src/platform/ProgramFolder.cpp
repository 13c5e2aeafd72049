#include "platform/ProgramFolder.h"

#include "platform/PathResolver.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace velmora {

QString programFolder()
{
    const QString home = qEnvironmentVariable("VELMORA_HOME");
    if (!home.isEmpty())
        return QDir(home).absolutePath();
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // No application object yet (static set-up, tools): the running executable tells.
    const QString executable = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    return executable.isEmpty() ? QDir::currentPath() : QFileInfo(executable).absolutePath();
}

QString programPath(const QString& windowsRelativePath)
{
    return PathResolver::resolve(programFolder(), windowsRelativePath);
}

QString ensureProgramSubFolder(const QString& windowsRelativePath)
{
    const QString path = programPath(windowsRelativePath);
    QDir().mkpath(path); // a failure shows when the first file is written there
    return path;
}

} // namespace velmora
