/*
 * Builds the layout lines of a report from the columns of a result grid: a fixed heading, then a
 * caption line, a dash line and a detail line in braces. One loop extends the three column lines
 * together, using the same width for a column in each, which is what lines them up.
 */
#include "reports/classic/ClassicReportTemplate.h"

namespace velmora {

namespace {

// A Currency column TUTAR gives "$TUTAR:N", a Date column TARIH gives "TARIH:D".
QString markerText(const TemplateColumn& column)
{
    switch (column.kind) {
    case ReportFieldKind::Integer:
    case ReportFieldKind::LargeInt:
    case ReportFieldKind::Boolean:
        return QLatin1Char('>') + column.fieldName + QStringLiteral(":N");
    case ReportFieldKind::Float:
    case ReportFieldKind::Currency:
    case ReportFieldKind::Bcd:
        return QLatin1Char('$') + column.fieldName + QStringLiteral(":N");
    case ReportFieldKind::Date:
    case ReportFieldKind::Time:
    case ReportFieldKind::DateTime:
        return column.fieldName + QStringLiteral(":D");
    default:
        return column.fieldName;
    }
}

} // namespace

QStringList ClassicReportTemplate::build(const std::vector<TemplateColumn>& columns)
{
    const QString margin(78, QLatin1Char(' '));
    QStringList lines;
    lines << QString() << QStringLiteral("Velmora") << margin + QStringLiteral("Tarih       : [BUGUN   ]")
          << margin + QStringLiteral("Saat        :   [BUSAAT]") << margin + QStringLiteral("Alındığı T. : [GTARIH  ]")
          << QString() << QString(25, QLatin1Char(' ')) + QStringLiteral("............      LİSTESİ  ") << QString()
          << QString();

    QString captions;
    QString dashes;
    QString markers;
    for (const TemplateColumn& column : columns) {
        if (!column.visible || column.pixelWidth <= 7)
            continue;
        const QString marker = markerText(column);
        // Eight pixels count as one character, up to 20 characters: 80 pixels give 10, 400 give
        // 20.
        int width = column.pixelWidth > 167 ? 20 : column.pixelWidth / 8;
        // "$TUTAR:N" needs 10 characters with its brackets, so a 40-pixel column grows from 5 to
        // 10.
        if (width < marker.size() + 2)
            width = int(marker.size()) + 2;
        captions += QLatin1Char(' ') + column.caption.leftJustified(width, QLatin1Char(' '));
        dashes += QLatin1Char(' ') + QString(width, QLatin1Char('-'));
        markers += QStringLiteral(" [") + marker.leftJustified(width - 2, QLatin1Char(' ')) + QLatin1Char(']');
    }
    // The extra blank stands above the "{" of the detail line.
    lines << QLatin1Char(' ') + captions << QLatin1Char(' ') + dashes
          << QLatin1Char('{') + markers + QLatin1Char('}');
    return lines;
}

} // namespace velmora
