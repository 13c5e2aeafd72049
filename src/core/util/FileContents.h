#pragma once

#include <QString>

namespace velmora {

// Copies the content of source into dest (created, or replaced once the copy is whole). A
// source or dest that cannot be opened raises AppError; an error while copying is shown with
// ShowMsg and ends the copy, leaving dest as it was.
void CopyFileContents(const QString& source, const QString& dest);

} // namespace velmora
