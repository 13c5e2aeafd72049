#pragma once

#include <QString>
#include <QStringList>

namespace velmora {

// The names of a ";"-separated file list, in order, blanks around each name trimmed and empty
// names left out. Every name is kept whole, however long the list.
QStringList SplitFtpFileList(const QString& list);

// A list name parted into its folder relative to the program folder, ending with "\" when not
// empty ("RPR\"), and its file name. A name without a folder takes defaultFolder.
struct FtpListName {
    QString folder;
    QString file;
};
FtpListName SplitFtpListName(const QString& name, const QString& defaultFolder);

} // namespace velmora
