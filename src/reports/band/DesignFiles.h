#pragma once

#include <QString>

#include <vector>

namespace velmora {

class DataSet;
class ReportServices;

// The file routines around report designs: language copies, refresh from the update server,
// extensions, and the default text layout of a grid.

// With translation active, makes sure the language folder (AFolderBase + "_" + the language)
// holds AFileName: copied from the English folder (AFolderBase + "_en") when that has it,
// otherwise from AFolderBase. An existing copy is never overwritten; a missing source raises
// the copy routine's error.
void CopyLanguageReportFile(const QString& AFileName, const QString& AFolderBase);

// Fetches AFileName (relative to AFolder beside the program) from the update server when it
// is missing or its version record in [Rapor Versiyon] differs from AVersion; true when a
// download was attempted. A file without a record gets AVersion recorded and stays as it is.
bool UpdateReportFromFtp(ReportServices& services, const QString& AFileName, const QString& AFolder,
                         const QString& AVersion);

// AFileName upper-cased with its last extension (the point included) replaced by ANewExt; a
// name without a point comes back upper-cased, without ANewExt.
QString ReplaceFileExtension(const QString& AFileName, const QString& ANewExt);

// A grid column as the default layout reads it.
struct LayoutColumn {
    QString fieldName;
    int widthPx = 0;
    QString caption;
};

// Writes the default text layout AFileName into "Tsr" for the columns, in order, unless the
// file exists; numeric fields of dataSet (may be null) are marked right-aligned. The file is in
// code page 1254 with CR LF; a failed write raises AppError and leaves no file.
void CreateTsrFromGrid(const std::vector<LayoutColumn>& columns, const DataSet* dataSet, const QString& AFileName,
                       const QString& ATitle);

} // namespace velmora
