#include "platform/report/BandPlan.h"

#include "platform/report/ReportBand.h"
#include "platform/report/ReportPage.h"

#include <algorithm>
#include <map>

namespace velmora::report {

namespace {

using DataIndex = std::vector<std::pair<size_t, DataPlan*>>;

bool isHeaderKind(BandKind k)
{
    return k == BandKind::Header || k == BandKind::GroupHeader;
}

bool isFooterKind(BandKind k)
{
    return k == BandKind::Footer || k == BandKind::GroupFooter;
}

DataPlan* dataAt(const DataIndex& data, size_t i)
{
    for (const auto& [pos, plan] : data) {
        if (pos == i)
            return plan;
    }
    return nullptr;
}

// The master band nearest to position i: the first one on the preferred side, else the
// nearest on the other side; without masters, any data band.
DataPlan* nearestMaster(const DataIndex& data, size_t i, bool forward)
{
    DataPlan* before = nullptr;
    DataPlan* after = nullptr;
    for (const auto& [pos, plan] : data) {
        if (plan->band->bandKind() != BandKind::MasterData)
            continue;
        if (pos < i)
            before = plan;
        else if (!after)
            after = plan;
    }
    DataPlan* found = forward ? (after ? after : before) : (before ? before : after);
    return found ? found : (data.empty() ? nullptr : data.front().second);
}

// A header (or group header) belongs to the detail band right below it, else to a master.
DataPlan* ownerOfHeader(const std::vector<ReportBand*>& bands, const DataIndex& data, size_t i)
{
    size_t j = i + 1;
    while (j < bands.size() && isHeaderKind(bands[j]->bandKind()))
        ++j;
    if (j < bands.size() && bands[j]->isData() && bands[j]->bandKind() != BandKind::MasterData)
        return dataAt(data, j);
    return nearestMaster(data, i, true);
}

// A footer (or group footer) belongs to the detail band right above it, else to a master.
DataPlan* ownerOfFooter(const std::vector<ReportBand*>& bands, const DataIndex& data, size_t i)
{
    size_t j = i;
    while (j > 0 && isFooterKind(bands[j - 1]->bandKind()))
        --j;
    if (j > 0 && bands[j - 1]->isData() && bands[j - 1]->bandKind() != BandKind::MasterData)
        return dataAt(data, j - 1);
    return nearestMaster(data, i, false);
}

} // namespace

BandPlan BandPlan::build(const ReportPage& page)
{
    BandPlan plan;
    const std::vector<ReportBand*> bands = page.bands();
    DataIndex data;
    for (size_t i = 0; i < bands.size(); ++i) {
        if (!bands[i]->isData())
            continue;
        plan.dataBands.push_back(std::make_unique<DataPlan>());
        plan.dataBands.back()->band = bands[i];
        data.emplace_back(i, plan.dataBands.back().get());
    }

    // Detail bands hang under the nearest band one level up that comes before them.
    DataPlan* lastMaster = nullptr;
    DataPlan* lastDetail = nullptr;
    for (const auto& [pos, dp] : data) {
        switch (dp->band->bandKind()) {
        case BandKind::MasterData:
            plan.masters.push_back(dp);
            lastMaster = dp;
            lastDetail = nullptr;
            break;
        case BandKind::DetailData:
            if (lastMaster)
                lastMaster->details.push_back(dp);
            else
                plan.masters.push_back(dp);
            lastDetail = dp;
            break;
        default:
            if (lastDetail)
                lastDetail->details.push_back(dp);
            else if (lastMaster)
                lastMaster->details.push_back(dp);
            else
                plan.masters.push_back(dp);
            break;
        }
    }

    std::map<DataPlan*, size_t> footersPaired;
    for (size_t i = 0; i < bands.size(); ++i) {
        ReportBand* band = bands[i];
        switch (band->bandKind()) {
        case BandKind::ReportTitle: if (!plan.title) plan.title = band; break;
        case BandKind::ReportSummary: if (!plan.summary) plan.summary = band; break;
        case BandKind::PageHeader: if (!plan.pageHeader) plan.pageHeader = band; break;
        case BandKind::PageFooter: if (!plan.pageFooter) plan.pageFooter = band; break;
        case BandKind::Child: plan.childBands.push_back(band); break;
        case BandKind::Header:
            // In a run of headers above a detail band the nearest is the detail's own; the one
            // before it moves up a level.
            if (DataPlan* dp = ownerOfHeader(bands, data, i)) {
                DataPlan* parent = plan.parentOf(dp);
                if (dp->header && parent && !parent->header)
                    parent->header = dp->header;
                dp->header = band;
            }
            break;
        case BandKind::Footer:
            // In a run of footers below a detail band the first is the detail's own; the next
            // belongs a level up.
            if (DataPlan* dp = ownerOfFooter(bands, data, i)) {
                DataPlan* parent = plan.parentOf(dp);
                if (!dp->footer)
                    dp->footer = band;
                else if (parent && !parent->footer)
                    parent->footer = band;
            }
            break;
        case BandKind::GroupHeader:
            if (DataPlan* dp = ownerOfHeader(bands, data, i))
                dp->groups.push_back({band, nullptr});
            break;
        default: break;
        }
    }
    // Group footers pair with the group headers of their data band in order, outermost first.
    for (size_t i = 0; i < bands.size(); ++i) {
        if (bands[i]->bandKind() != BandKind::GroupFooter)
            continue;
        DataPlan* dp = ownerOfFooter(bands, data, i);
        if (!dp)
            continue;
        size_t& next = footersPaired[dp];
        if (next < dp->groups.size())
            dp->groups[next++].footer = bands[i];
    }
    return plan;
}

ReportBand* BandPlan::childBand(const QString& name) const
{
    for (ReportBand* band : childBands) {
        if (band->name().compare(name, Qt::CaseInsensitive) == 0)
            return band;
    }
    return nullptr;
}

DataPlan* BandPlan::parentOf(const DataPlan* child) const
{
    for (const auto& dp : dataBands) {
        if (std::find(dp->details.begin(), dp->details.end(), child) != dp->details.end())
            return dp.get();
    }
    return nullptr;
}

const DataPlan* BandPlan::dataPlan(const ReportBand* band) const
{
    for (const auto& dp : dataBands) {
        if (dp->band == band)
            return dp.get();
    }
    return nullptr;
}

} // namespace velmora::report
