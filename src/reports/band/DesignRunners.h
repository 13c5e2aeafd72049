#pragma once

#include <QString>

#include <memory>

namespace velmora {

class DataSet;
class DesignScreens;
class ReportRowSource;
class ReportServices;
class TFFastReport3;
class TFSDM;
struct ReportContext;

// What a design runs over: a framework dataset or a text report's rows (either may be absent).
struct DesignData {
    DataSet* dataSet = nullptr;
    ReportRowSource* rows = nullptr;
};

// The runners of report designs: a design named by the caller shown, printed, mailed or
// opened in the designer, and a design exported to PDF or HTML without a dialog. Each run
// creates the front end (or takes the one there is), and frees what it created and clears
// ReportPrinter (RunFastReport) or the report titles (RunFastReportOnQuery) on every path.
class DesignRunners {
public:
    DesignRunners(ReportServices& services, ReportContext& context, DesignScreens& screens);
    // The program's services, report globals and screens.
    DesignRunners();

    // A list, record, labels or envelopes through the design AName of the design folder.
    void RunFastReport(const QString& AName, DataSet* ADataSet1, DataSet* ADataSet2, DataSet* ADataSet3,
                       DataSet* ADataSet4, DataSet* ADataSet5, DataSet* ADataSet6, bool ADirectPrint, bool AMail);
    // A design over a query's result, with the detail queries the design names.
    void RunFastReportOnQuery(const QString& AName, DesignData AData);
    // The design FRName of the base folder "FR3" into "Export\" + FlName: HTML as one long
    // page when ExportType is "HTML", PDF otherwise. A missing design raises
    // "<path> Form Dosyasi Bulunamadi" and writes nothing.
    void FRExport(const QString& FRName, const QString& FlName, const QString& ExportType, DataSet* tFR,
                  DataSet* tFR2, DataSet* tFR3, DataSet* tSube);

private:
    // Language copy, refresh from the update server, the list right.
    void beforeRun(const QString& AName);

    ReportServices& m_services;
    ReportContext& m_context;
    DesignScreens& m_screens;
};

// The program's runners (the standard data module's routines).
void RunFastReport(const QString& AName, DataSet* ADataSet1, DataSet* ADataSet2 = nullptr,
                   DataSet* ADataSet3 = nullptr, DataSet* ADataSet4 = nullptr, DataSet* ADataSet5 = nullptr,
                   DataSet* ADataSet6 = nullptr, bool ADirectPrint = false, bool AMail = false);
void RunFastReportOnQuery(const QString& AName, DataSet* ADataSet);
void RunFastReportOnQuery(const QString& AName, ReportRowSource* ARows);
// The data module's export, on its branch table.
void FRExport(TFSDM& dataModule, const QString& FRName, const QString& FlName, const QString& ExportType,
              DataSet* tFR, DataSet* tFR2 = nullptr, DataSet* tFR3 = nullptr);

} // namespace velmora
