#pragma once

#include <QString>
#include <memory>

namespace velmora {

class TVelmoraDB;
class TVlmReportDesigner;

// The program's module, the module the report tool files its reports under.
inline int ProgramType = 0;

// What a download from the central report database did.
struct ReportDownloadResult {
    int inserted = 0;
    int moved = 0;
};

// The definition made from the classic report file ARprName: from the setup database, else,
// with ACopyFromMaster, from the central database, copied into the setup database with its
// GUID. Null when neither has it (a central database not set counts as not having it).
std::unique_ptr<TVlmReportDesigner> GetReportByRprName(const QString& ARprName, bool ACopyFromMaster);

// After the question, inserts the module's central rows the local table lacks (every column
// but REPORTID) and moves local rows whose MASTERGUID differs to the central category;
// nothing else of a local row changes. Rows written before an error stay.
ReportDownloadResult DownloadReportsFromServer(TVelmoraDB& ServerCnn, TVelmoraDB& LocalCnn, int Aktif_Modul);

} // namespace velmora
