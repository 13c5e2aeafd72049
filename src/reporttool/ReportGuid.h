#pragma once

#include <QString>
#include <QUuid>

namespace velmora {

// Report rows are keyed by a GUID's braced, upper-case text of 38 characters.
QString reportGuidText(const QUuid& id);
// Whether text is a braced 38-character GUID ("{" 8-4-4-4-12 hexadecimal digits "}").
bool isReportGuidText(const QString& text);
// A stored GUID text as a GUID: empty or not a GUID gives the all-zero GUID.
QUuid reportGuidOf(const QString& text);

} // namespace velmora
