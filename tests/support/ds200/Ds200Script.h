#pragma once

#include "support/ds200/Ds200Stub.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace velmora::test {

// A script of what the stand-in sends, one item a line (CR LF or LF line ends):
//   a record text                 sent as a frame (its CR LF is added)
//   !badsum <record>              with a wrong checksum
//   !lowersum <record>            with its checksum in lower case
//   !cut <record>                 without its ETX
//   !oversize <record>            padded past the receiver's 1024-byte buffer
//   !lostack <record>             sent whole, its first answer taken as lost
//   !stray <bytes>                bytes between frames (\xHH, \r, \n and \\ escapes)
//   !wait <ms>                    a pause
// Empty lines and lines starting with # are skipped.
namespace Ds200Script {

// Bytes from text with \xHH, \r, \n and \\ escapes; false on a bad escape.
bool unescape(const QByteArray& text, QByteArray* out);

// The other way round: CR, LF, backslash and other control bytes written as escapes.
QByteArray escape(const QByteArray& bytes);

// Returns false, with the line number and reason in *error, on a line it cannot read.
bool parse(const QByteArray& content, QList<Ds200Stub::Item>* items, QString* error);

} // namespace Ds200Script
} // namespace velmora::test
