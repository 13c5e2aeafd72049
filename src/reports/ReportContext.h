#pragma once

#include <QString>

namespace velmora {

class ReportServices;

// The report globals of the standard data module that callers set before producing a
// report and that the report routines read or change. One object for the program run;
// tests reset it.
struct ReportContext {
    // 0 text window, 1 FastReport preview of the layout, 2 Excel, 3 text file, 4 layout
    // editing, 5 XML file (or the list's FastReport design), 9 raw printer.
    int ListOutputType = 0;
    QString ReportTitle;
    QString ReportConditions;
    QString ReportFileName;
    QString ReportPrinter;
    QString PageHeading1;
    QString PageHeading2;
    QString CompanyTitle;
    QString SecondTitle;
    QString RprFolderName = QStringLiteral("RPR");
    QString Fr3FolderName = QStringLiteral("FR3");
    QString FrfFolderName = QStringLiteral("FRF");

    static ReportContext& current();
    static void reset();

    // The start values read when the standard data module starts: the output type from the
    // per-computer setting, the second title from the connection settings file.
    void readStartValues(ReportServices& services);
    // At login with translation active the report folders get "_" and the language code.
    void applyLanguage(bool translationActive, const QString& languageCode);

    // The classic report and FastReport design folders, created when missing.
    QString rprFolder() const;
    QString fr3Folder() const;
};

} // namespace velmora
