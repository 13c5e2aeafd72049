#pragma once

#include "platform/net/FtpClient.h"

#include <QByteArray>
#include <QList>

namespace velmora {

// The entries of an MLSD answer ("type=dir;size=0; name" per line), without the folder
// itself and its parent.
QList<FtpEntry> ParseMlsdListing(const QByteArray& text);

// The entries of a LIST answer in the Unix form ("drwxr-xr-x 2 u g 4096 Jan 01 12:00 name")
// or the DOS form ("01-31-24  10:15AM  <DIR>  name"), without "." and ".."; lines of
// another form (a "total" line) are skipped. Link targets ("name -> target") are cut off.
QList<FtpEntry> ParseListListing(const QByteArray& text);

} // namespace velmora
