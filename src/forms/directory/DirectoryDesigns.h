#pragma once

#include <QByteArray>
#include <QString>

namespace velmora {

// The contact directory's designs: "Etiket" (A4 sheets of 3 x 8 labels of 70 x 37 mm), "KZarf"
// (DL envelopes) and "BZarf" (C4 envelopes), one contact each, the master data "frDB".

// The built-in design; empty for another name.
QByteArray DirectoryDesign(const QString& designName);
// "FR3\<name>" beside the program: the file the report runner reads for the design name.
QString DirectoryDesignPath(const QString& designName);
// Writes the built-in design to DirectoryDesignPath when that file is missing or is still the
// runner's generic new design; a design of the directory's, edited or not, is left alone.
// AppError when it cannot be written.
void EnsureDirectoryDesign(const QString& designName);

} // namespace velmora
