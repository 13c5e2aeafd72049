#pragma once

#include <QString>

namespace velmora {

// Loads the picture file into the label "MainImage" of a top-level window, when one exists
// and the file does. Never throws.
void LoadMainImage(const QString& fileName);

} // namespace velmora
