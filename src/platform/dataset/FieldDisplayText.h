#pragma once

#include "platform/dataset/FieldKind.h"

#include <QString>
#include <QVariant>

namespace velmora {

// A field's value as a grid or a report shows it where the field sets no display format or
// display values of its own: Booleans as "Evet"/"Hayır", a time of day stored on day zero as
// the time alone; every other kind as its value text (DataField::textOf), which audit rows
// and stored texts keep using.
QString fieldDisplayText(const QVariant& value, FieldKind kind);

} // namespace velmora
