#pragma once

#include "core/datamodule/DataModuleGlobals.h"
#include "core/util/ProgramFolders.h"

#include <QString>

namespace velmora {

class ReportServices;

// The report globals of the standard data module that callers set before producing a
// report and that the report routines read or change. One object for the program run;
// tests reset it. The output type, the printer, the titles and the folder names are the
// data module's own globals, seen here under the same names.
struct ReportContext {
    // 0 text window, 1 report design preview of the layout, 2 Excel, 3 text file, 4 layout
    // editing, 5 XML file (or the list's report design), 9 raw printer.
    int& ListOutputType = velmora::ListOutputType;
    QString ReportTitle;
    QString ReportConditions;
    QString ReportFileName;
    QString& ReportPrinter = velmora::ReportPrinter;
    QString PageHeading1;
    QString PageHeading2;
    QString& CompanyTitle = velmora::CompanyTitle;
    QString& SecondTitle = velmora::SecondTitle;
    QString& RprFolderName = velmora::RprFolderName;
    QString& Fr3FolderName = velmora::Fr3FolderName;
    QString& FrfFolderName = velmora::FrfFolderName;

    static ReportContext& current();
    static void reset();

    // The start values read when the standard data module starts: the output type from the
    // per-computer setting, the second title from the connection settings file.
    void readStartValues(ReportServices& services);
    // At login with translation active the report folders get "_" and the language code.
    void applyLanguage(bool translationActive, const QString& languageCode);

    // The classic report and report design folders, created when missing.
    QString rprFolder() const;
    QString fr3Folder() const;
};

} // namespace velmora
