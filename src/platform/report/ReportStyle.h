#pragma once

#include <QColor>
#include <QString>

namespace velmora::report {

class ReportNode;

// A font as designs hold it: "<prefix>Font.Name", ".Height" (negative pixels), ".Style" (bits:
// 1 bold, 2 italic, 4 underline, 8 strike-out), ".Color" (a colour number).
struct ReportFont {
    QString family = QStringLiteral("Arial");
    double pointSize = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    QColor color = Qt::black;

    static ReportFont read(const ReportNode& node, const QString& prefix = QString());
    void write(ReportNode& node, const QString& prefix = QString()) const;
    bool operator==(const ReportFont&) const = default;
};

// Which sides of an object's frame are drawn ("Frame.Typ" bits: 1 left, 2 right, 4 top, 8 bottom).
struct ReportFrame {
    enum Side { Left = 1, Right = 2, Top = 4, Bottom = 8, All = 15 };
    int sides = 0;
    double width = 1;
    QColor color = Qt::black;

    static ReportFrame read(const ReportNode& node);
    void write(ReportNode& node) const;
    bool operator==(const ReportFrame&) const = default;
};

// Colour attributes, as colour numbers.
QColor readColor(const ReportNode& node, const QString& name, const QColor& fallback = QColor());
void writeColor(ReportNode& node, const QString& name, const QColor& color);

} // namespace velmora::report
