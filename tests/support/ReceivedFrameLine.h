#pragma once

#include <QString>

namespace velmora::test {

// The frame-list text the traffic log writes for a record text the exchange sent (without
// its CR LF), as the dispatcher hands it to a handler: the escapes as written, no line end.
inline QString receivedFrameLine(const QString& record, const QString& sum)
{
    return QStringLiteral("S: <STX>") + record + QStringLiteral("\\r\\n") + sum + QStringLiteral("<ETX>");
}

} // namespace velmora::test
