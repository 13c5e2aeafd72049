/*
 * Splits semicolon-separated file lists, and single names into folder and file.
 */
#include "core/net/FtpFileList.h"

namespace velmora {

QStringList SplitFtpFileList(const QString& list)
{
    QStringList names;
    for (const QString& part : list.split(QLatin1Char(';'))) {
        const QString name = part.trimmed();
        if (!name.isEmpty())
            names << name;
    }
    return names;
}

FtpListName SplitFtpListName(const QString& name, const QString& defaultFolder)
{
    // Without a separator both searches give -1, so the whole name is the file.
    const qsizetype cut = std::max(name.lastIndexOf(QLatin1Char('\\')), name.lastIndexOf(QLatin1Char('/')));
    FtpListName parts;
    parts.file = name.mid(cut + 1);
    parts.folder = cut >= 0 ? name.left(cut) : defaultFolder;
    parts.folder.replace(QLatin1Char('/'), QLatin1Char('\\'));
    // For "a/b/c.txt" the folder becomes "a\b\"; an empty folder stays empty.
    if (!parts.folder.isEmpty() && !parts.folder.endsWith(QLatin1Char('\\')))
        parts.folder += QLatin1Char('\\');
    return parts;
}

} // namespace velmora
