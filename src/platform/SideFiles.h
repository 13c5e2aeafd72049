#pragma once

#include <QLatin1String>
#include <QString>

namespace velmora::sidefiles {

// Files a writer makes beside its target, "<target>.XXXXXX<end>" (six ASCII letters or
// digits), and renames over the target once whole. The writer holds an exclusive lock (flock)
// on its file from just after creating it until it is done, so what a killed writer left is
// told apart from a live writer's file: the next writer of the same target removes the first
// kind and leaves the second.

// A new name for target's side file.
QString newName(const QString& target, QLatin1String end);
// Whether name (a file name, no folder) is a side file name of fileName.
bool isNameOf(const QString& name, const QString& fileName, QLatin1String end);
// Creates a new side file of target (mode 0666 less the umask) and locks it: the open
// descriptor, its name in *name; -1 with errno set on failure.
int createLocked(const QString& target, QLatin1String end, QString* name);
// Removes target's side files with this end that no process holds the lock of. An empty
// file of the last minute may be a writer between creating and locking: it stays.
void removeStale(const QString& target, QLatin1String end);

} // namespace velmora::sidefiles
