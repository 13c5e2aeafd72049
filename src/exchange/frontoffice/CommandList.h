#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace velmora {

// The operator's ready-made commands ("pbxlink.ini") and free command lines.
namespace CommandList {

inline const QString FileName = QStringLiteral("pbxlink.ini");

// The entries of the command list file: one per line that is not blank, trailing blanks
// (and a stray CR) dropped. CR LF, LF and CR all end a line.
QStringList entries(const QString& fileText);

// The command of an entry, without its line end: the text after the first "(" without the
// entry's last character, so "Uyandır (G 101 07:30)" gives "G 101 07:30". An entry without
// "(" gives the whole entry without its last character ("ABC" gives "AB").
QString entryCommand(const QString& entry);

// The command text of an entry; nothing when its command is empty.
std::optional<QString> listedCommand(const QString& entry);

// The command texts of the free-lines memo, one per line in order; empty lines are not
// sent, and a final line break does not make an extra line.
QStringList freeCommands(const QString& memoText);

} // namespace CommandList
} // namespace velmora
