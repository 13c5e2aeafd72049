#pragma once

#include <QString>
#include <QStringList>

namespace velmora {

// The drop-down list files in the folder "OPT" beside the program: one entry per line, ANSI
// text (code page 1254; a file with a byte-order mark, or valid UTF-8 without one, is read
// as such).

// The file name of a list: fileName, or comboName + ".txt" when fileName is empty; ".txt"
// is appended when the name does not contain ".txt" (lower case) anywhere.
QString ComboItemsFileName(const QString& comboName, const QString& fileName);

// The entries a drop-down list shows. When the file is missing from "OPT" but lies beside the
// program, it is copied into "OPT" first. When there is no "OPT" file, builtInItems are
// written to it, so that the next run finds them, and returned; one that is there but cannot
// be read is left as it is (the reason goes to the error log) and builtInItems are returned.
// An error while writing raises AppError.
QStringList LoadComboItemList(const QString& comboName, const QString& fileName, const QStringList& builtInItems);

} // namespace velmora
