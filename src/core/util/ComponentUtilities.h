#pragma once

#include <QString>

class QObject;

namespace velmora {

// Whether component's class declares a property of that name (compared without regard to
// case); false for no component.
bool HasPublishedProperty(const QObject* component, const QString& name);

// The skin's per-form decision: every form is skinned except "TFVlmBloke", "TFGirisCikis"
// and the report designer's and previewer's own windows (class names starting with "Tfrx",
// case respected).
bool FormUsesSkin(const QString& formClassName);

} // namespace velmora
