#pragma once

#include <QByteArray>
#include <QString>

namespace velmora {

// The contact directory's designs: "Etiket" (A4 sheets of 3 x 8 labels of 70 x 37 mm), "KZarf"
// (DL envelopes) and "BZarf" (C4 envelopes), one contact each, the master data "frDB".

// The built-in design; empty for another name.
QByteArray DirectoryDesign(const QString& designName);
// Writes the built-in design to "FR3\<name>.FR3" beside the program when that file is missing;
// one there, edited or not, is left alone. AppError when it cannot be written.
void EnsureDirectoryDesign(const QString& designName);

} // namespace velmora
