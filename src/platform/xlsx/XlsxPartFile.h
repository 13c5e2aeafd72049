#pragma once

#include <QString>

namespace velmora::xlsxfile {

// A new file beside the target, "<target>.XXXXXX.part", its writer's alone, with the mode the
// folder's new files get (0666 less the umask); empty with the reason in error on failure.
QString createPartFile(const QString& target, QString* error);

// Puts a whole part file in place of its target: the mode of the file it replaces (if any),
// synced, renamed over the target, the folder synced. Empty on success; else the reason, the
// part removed and the target as it was.
QString putInPlace(const QString& part, const QString& target);

// The text of the last system error.
QString systemError();

} // namespace velmora::xlsxfile
