#pragma once

#include "platform/report/ReportNode.h"

#include <QImage>
#include <QSizeF>

namespace velmora::report {

// An object of the designs' object libraries that prints as a picture drawn from a value: a
// check box, a gradient, a bar code. The value is an expression, evaluated like a text's.
class LibraryObject : public ReportNode {
public:
    using ReportNode::ReportNode;

    // The value as a text object would hold it ("[<expression>]", a literal, or empty).
    virtual QString valueText() const = 0;
    // Draws the object for the value into a picture of size (report pixels) times scale.
    virtual QImage draw(const QString& value, const QSizeF& size, double scale) const = 0;

protected:
    // "[frDB."FIELD"]" for a data-bound object, "[<expr>]" for an expression, else empty.
    QString boundValueText() const;
};

} // namespace velmora::report
