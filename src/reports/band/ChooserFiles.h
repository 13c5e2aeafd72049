#pragma once

#include <QDateTime>
#include <QString>

namespace velmora {

// The chooser's file names and printer keys. Designs are never erased: a deleted design moves
// into the folder "SIL" beside it under a name of its own.
namespace ChooserFiles {

// The copy of a design: its full path + " Kopya " + the first number not yet taken.
QString copyTarget(const QString& path);
// The place of a deleted design: "SIL/" + its name + " Sil-" + the first number not yet taken,
// in the design's folder ("SIL" created when missing).
QString deleteTarget(const QString& path);
// The PDF of a mailed design: the export folder + the design's file name + "_" + the time in
// the long time format with "_" for ":" + ".pdf".
QString pdfForMail(const QString& exportFolder, const QString& fileName, const QTime& time);
// The per-computer keys of section "StdPrinter": the computer's fixed printer, and one
// design's printer (folder as the chooser shows it, the design's full path).
QString computerPrinterKey(const QString& computerName);
QString designPrinterKey(const QString& computerName, const QString& folder, const QString& path);

} // namespace ChooserFiles

} // namespace velmora
