#include "platform/report/ReportBand.h"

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

std::vector<ReportNode*> ReportBand::objects() const
{
    std::vector<ReportNode*> out;
    for (const auto& child : children())
        out.push_back(child.get());
    return out;
}

} // namespace velmora::report
