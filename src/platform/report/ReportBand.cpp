#include "platform/report/ReportBand.h"

#include <algorithm>

namespace velmora::report {

bool ReportBand::isData() const
{
    const BandKind k = bandKind();
    return k == BandKind::MasterData || k == BandKind::DetailData || k == BandKind::SubdetailData;
}

QString ReportBand::dataSetName() const
{
    const QString name = attribute(QStringLiteral("DataSetName"));
    return name.isEmpty() ? attribute(QStringLiteral("DataSet")) : name;
}

int ReportBand::columns() const
{
    // A count past any paper's width (or not a number) is read as its nearest sensible value.
    const double n = number(QStringLiteral("Columns"), 1);
    return n >= 1 ? static_cast<int>(std::min(n, 100.0)) : 1;
}

std::vector<ReportNode*> ReportBand::objects() const
{
    std::vector<ReportNode*> out;
    for (const auto& child : children())
        out.push_back(child.get());
    return out;
}

} // namespace velmora::report
