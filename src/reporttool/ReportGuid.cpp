/*
 * Converts report GUIDs to and from their stored text, checking the braced form by pattern before
 * parsing.
 */
#include "reporttool/ReportGuid.h"

#include <QRegularExpression>

namespace velmora {

QString reportGuidText(const QUuid& id)
{
    return id.toString(QUuid::WithBraces).toUpper();
}

bool isReportGuidText(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral(
        "^\\{[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\\}$"));
    return pattern.match(text).hasMatch();
}

QUuid reportGuidOf(const QString& text)
{
    // The pattern check comes first because QUuid::fromString also accepts text without braces.
    return isReportGuidText(text.trimmed()) ? QUuid::fromString(text.trimmed()) : QUuid();
}

} // namespace velmora
