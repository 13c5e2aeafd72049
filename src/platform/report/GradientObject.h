#pragma once

#include "platform/report/LibraryObject.h"
#include "platform/report/ReportStyle.h"

namespace velmora::report {

// A colour running from a begin to an end colour: left to right, top to bottom, from the
// centre out (elliptic or rectangular), or from the middle line out.
class GradientObject : public LibraryObject {
public:
    enum class Style { Horizontal, Vertical, Elliptic, Rectangle, VertCenter, HorizCenter };

    using LibraryObject::LibraryObject;

    QColor beginColor() const { return readColor(*this, QStringLiteral("BeginColor"), Qt::white); }
    void setBeginColor(const QColor& c) { writeColor(*this, QStringLiteral("BeginColor"), c); }
    QColor endColor() const { return readColor(*this, QStringLiteral("EndColor"), Qt::gray); }
    void setEndColor(const QColor& c) { writeColor(*this, QStringLiteral("EndColor"), c); }
    Style style() const;
    void setStyle(Style style);

    QString valueText() const override { return QString(); }
    QImage draw(const QString& value, const QSizeF& size, double scale) const override;
};

} // namespace velmora::report
