#pragma once

#include <QString>

namespace velmora {

// Addresses from a contact's row are handed to the desktop's mail program and browser only
// when they are what they claim to be: one mail address (so a "mailto:" gets no extra
// recipient, header or body) and a web page over http or https (so no local file or other
// handler is opened).
namespace DesktopLinks {

// Why address (trimmed) is not one plain mail address, in the user's words; empty when it is.
// An empty address is not refused here: it means no addressee.
QString mailAddressFault(const QString& address);

// The link to open for a web address: http or https as written, or a bare host name
// ("www.otel.test/x") as http. Empty with *fault set when the text is neither.
QString webLink(const QString& text, QString* fault);

} // namespace DesktopLinks
} // namespace velmora
