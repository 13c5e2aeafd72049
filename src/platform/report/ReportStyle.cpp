/*
 * Converts fonts, frames and colours between the text attributes of a report node and plain value
 * structs. Each read starts from the struct's defaults and replaces what the node holds, and each
 * write stores the fields back under the same attribute names. Both directions handle colours
 * through readColor and writeColor, which leave the number format to DesignVocabulary.
 */
#include "platform/report/ReportStyle.h"

#include "platform/report/DesignVocabulary.h"
#include "platform/report/ReportNode.h"

#include <cmath>

namespace velmora::report {

namespace {

QString key(const QString& prefix, const char* name)
{
    return prefix + QLatin1String(name);
}

} // namespace

ReportFont ReportFont::read(const ReportNode& node, const QString& prefix)
{
    ReportFont f;
    f.family = node.attribute(key(prefix, "Font.Name"), f.family);
    const double height = node.number(key(prefix, "Font.Height"), -13);
    f.pointSize = std::round(std::abs(height) * 72.0 / 96.0 * 4) / 4; // -13 gives 9.75, shown as 10
    // The value is in quarter points here, and a quarter either way snaps to the whole point, so
    // only halves survive: -15 gives 11.25 and then 11, while -14 stays 10.5. This lets a size
    // written by write() come back unchanged: 11 is stored as -15.
    if (std::abs(f.pointSize - std::round(f.pointSize)) <= 0.25)
        f.pointSize = std::round(f.pointSize);
    const qint64 style = node.integer(key(prefix, "Font.Style"), 0);
    f.bold = style & 1;
    f.italic = style & 2;
    f.underline = style & 4;
    f.strikeOut = style & 8;
    f.color = readColor(node, key(prefix, "Font.Color"), Qt::black);
    return f;
}

void ReportFont::write(ReportNode& node, const QString& prefix) const
{
    node.setAttribute(key(prefix, "Font.Name"), family);
    node.setAttribute(key(prefix, "Font.Height"), QString::number(-std::lround(pointSize * 96.0 / 72.0)));
    const int style = (bold ? 1 : 0) | (italic ? 2 : 0) | (underline ? 4 : 0) | (strikeOut ? 8 : 0);
    node.setAttribute(key(prefix, "Font.Style"), QString::number(style));
    writeColor(node, key(prefix, "Font.Color"), color);
}

ReportFrame ReportFrame::read(const ReportNode& node)
{
    ReportFrame f;
    // The mask drops bits beyond the four sides, so 31 reads as 15.
    f.sides = static_cast<int>(node.integer(QStringLiteral("Frame.Typ"), 0)) & All;
    f.width = node.number(QStringLiteral("Frame.Width"), 1);
    f.color = readColor(node, QStringLiteral("Frame.Color"), Qt::black);
    return f;
}

void ReportFrame::write(ReportNode& node) const
{
    node.setAttribute(QStringLiteral("Frame.Typ"), QString::number(sides));
    node.setNumber(QStringLiteral("Frame.Width"), width);
    writeColor(node, QStringLiteral("Frame.Color"), color);
}

QColor readColor(const ReportNode& node, const QString& name, const QColor& fallback)
{
    // Text that is not a whole number, empty text included, gives the fallback; "0" is a number
    // and is converted.
    bool ok = false;
    const qint64 number = node.attribute(name).trimmed().toLongLong(&ok);
    return ok ? DesignVocabulary::colorFromNumber(number) : fallback;
}

void writeColor(ReportNode& node, const QString& name, const QColor& color)
{
    node.setAttribute(name, QString::number(DesignVocabulary::numberFromColor(color)));
}

} // namespace velmora::report
