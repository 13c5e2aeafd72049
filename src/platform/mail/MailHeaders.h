#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace velmora {

// One address of an address list: the display name (may be empty) and the bare address.
struct MailAddress {
    QString name;
    QString address;
};

// Header texts of a mail.
namespace MailHeaders {

// An address list split at commas and semicolons outside quotes and angle brackets; each
// entry is "address", "<address>" or "Name <address>" (the name may be quoted). Empty
// entries are skipped.
QList<MailAddress> parseAddressList(const QString& text);

// The text as it may stand in a header: unchanged when it is printable ASCII, otherwise
// encoded words ("=?UTF-8?B?...?=", none longer than 75 characters, never splitting a
// character), separated by blanks.
QByteArray encodeText(const QString& text);

// "Name <address>" with the name encoded as needed (quoted when it holds specials), or
// "<address>" alone.
QByteArray mailbox(const MailAddress& address);

// An address list for a To or Cc header.
QByteArray addressListHeader(const QList<MailAddress>& addresses);

// Why an address cannot go out, or empty when it can: a control character (CR, LF, NUL, ...)
// would end or cut the command that carries it, and what follows a line break would reach
// the server as a command of its own. The text shows the address with its control
// characters written out ("\r", "\n", "\0").
QString addressFault(const QString& address);
// The fault of the first entry of an address list that has one (an entry as the user typed
// it, display name included), or empty.
QString addressListFault(const QString& text);

} // namespace MailHeaders

} // namespace velmora
