/*
 * Turns a path with backslashes and loose letter case into one that fits a case-sensitive file
 * system. resolve() converts the separators, picks the start folder and walks the parts, looking
 * each up with findEntry() in the folder reached so far.
 */
#include "platform/PathResolver.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace velmora {
namespace {

QString joined(const QString& folder, const QString& name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

// The entry of folder named like name: the exact spelling when it exists, else the first
// (in name order) that differs only by case, else name itself.
QString findEntry(const QString& folder, const QString& name)
{
    const QString exact = joined(folder, name);
    // Where the folder is missing or is a file, there is nothing to list, so the rest of a path
    // not yet created keeps its given spelling.
    if (QFileInfo::exists(exact) || !QFileInfo(folder).isDir())
        return exact;
    const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                                       QDir::Name);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return joined(folder, entry);
    }
    return exact;
}

} // namespace

QString PathResolver::toNativeSeparators(const QString& windowsPath)
{
    QString path = windowsPath;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path;
}

QString PathResolver::resolve(const QString& base, const QString& windowsPath)
{
    const QString path = toNativeSeparators(windowsPath);
    QString current;
    if (path.startsWith(QLatin1Char('/')))
        current = QStringLiteral("/");
    else
        current = base.isEmpty() ? QStringLiteral(".") : QDir::cleanPath(base);

    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        if (part == QLatin1String("."))
            continue;
        // Collapsed at once, by text alone: from "/data", "Forms\..\A.ini" goes to "/data/Forms",
        // back to "/data", then looks up "A.ini" there.
        if (part == QLatin1String(".."))
            current = QDir::cleanPath(current + QLatin1String("/.."));
        else
            current = findEntry(current, part);
    }
    return QDir::cleanPath(current);
}

} // namespace velmora
