/*
 * Maps a shape object's kind to and from the name stored in its "Shape" attribute.
 */
#include "platform/report/ShapeObject.h"

namespace velmora::report {

namespace {
// Indexed by the Shape enum's values, so both must keep the same order.
const char* const kShapes[] = {"skRectangle", "skRoundRectangle", "skEllipse"};
}

ShapeObject::Shape ShapeObject::shape() const
{
    const QString text = attribute(QStringLiteral("Shape"));
    for (int i = 0; i < 3; ++i) {
        if (text.compare(QLatin1String(kShapes[i]), Qt::CaseInsensitive) == 0)
            return static_cast<Shape>(i);
    }
    // A missing or unknown name counts as a rectangle.
    return Shape::Rectangle;
}

void ShapeObject::setShape(Shape shape)
{
    setAttribute(QStringLiteral("Shape"), QLatin1String(kShapes[static_cast<int>(shape)]));
}

} // namespace velmora::report
