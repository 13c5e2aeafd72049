#pragma once

#include <QString>

#include <memory>
#include <vector>

namespace velmora::report {

class ReportBand;
class ReportPage;

struct GroupPlan {
    ReportBand* header = nullptr;
    ReportBand* footer = nullptr; // may be missing
};

// A data band with what belongs to it: its header and footer, its groups (outermost first)
// and the detail bands that run once per row of it.
struct DataPlan {
    ReportBand* band = nullptr;
    ReportBand* header = nullptr;
    ReportBand* footer = nullptr;
    std::vector<GroupPlan> groups;
    std::vector<DataPlan*> details;
};

// How a page's bands fit together, found from their kinds and their order in the design:
// headers and group headers belong to the detail band right below them, else to the nearest
// master band after them; footers and group footers to the detail band right above them, else
// to the nearest master before them (a group footer to the nearest of these that has groups); a
// detail band hangs under the master data band before it.
// Groups nest by their bands' places on the page (Top): the highest group header is the
// outermost, the group footer nearest below the data closes the innermost group. A footer
// whose group cannot be told (see pairGroupFooters) refuses the design with AppError.
struct BandPlan {
    ReportBand* title = nullptr;
    ReportBand* summary = nullptr;
    ReportBand* pageHeader = nullptr;
    ReportBand* pageFooter = nullptr;
    std::vector<DataPlan*> masters;
    std::vector<std::unique_ptr<DataPlan>> dataBands; // every data band, in design order
    std::vector<ReportBand*> childBands;

    static BandPlan build(const ReportPage& page);
    ReportBand* childBand(const QString& name) const;
    const DataPlan* dataPlan(const ReportBand* band) const;
    DataPlan* parentOf(const DataPlan* child) const; // the band a detail runs under
};

} // namespace velmora::report
