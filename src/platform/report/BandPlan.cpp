#include "platform/report/BandPlan.h"

#include "platform/Errors.h"
#include "platform/report/ReportBand.h"
#include "platform/report/ReportPage.h"

#include <QStringList>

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

// Tops more than half a pixel apart tell bands' places apart.
bool distinctTops(std::vector<ReportBand*> bands)
{
    std::sort(bands.begin(), bands.end(), [](const ReportBand* a, const ReportBand* b) { return a->top() < b->top(); });
    for (size_t i = 1; i < bands.size(); ++i) {
        if (bands[i]->top() - bands[i - 1]->top() <= 0.5)
            return false;
    }
    return true;
}

// Whether a text names the expression: the expression's words stand in it whole.
bool namesExpression(const QString& text, const QString& expression)
{
    if (expression.isEmpty())
        return false;
    for (qsizetype at = text.indexOf(expression, 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(expression, at + 1, Qt::CaseInsensitive)) {
        const qsizetype end = at + expression.size();
        const auto namePart = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('#'); };
        if ((at == 0 || !namePart(text.at(at - 1))) && (end >= text.size() || !namePart(text.at(end))))
            return true;
    }
    return false;
}

// The group whose condition the footer's texts name, when they name exactly one; else -1.
int groupNamedBy(const ReportBand& footer, const std::vector<GroupPlan>& groups)
{
    QString texts;
    for (const auto& object : footer.children())
        texts += object->attribute(QStringLiteral("Text")) + QLatin1Char('\n');
    int named = -1;
    for (size_t g = 0; g < groups.size(); ++g) {
        QString condition = groups[g].header->condition().trimmed();
        if (condition.startsWith(QLatin1Char('<')) && condition.endsWith(QLatin1Char('>')))
            condition = condition.mid(1, condition.size() - 2).trimmed();
        if (!namesExpression(texts, condition))
            continue;
        if (named >= 0)
            return -1;
        named = static_cast<int>(g);
    }
    return named;
}

[[noreturn]] void unpairedFooters(const std::vector<ReportBand*>& footers, const QString& reason)
{
    QStringList names;
    for (const ReportBand* f : footers)
        names << f->name();
    throw AppError(QStringLiteral("%1: %2").arg(names.join(QStringLiteral(", ")), reason));
}

// Pairs group footers with their groups by nesting, whatever their order in the file: below the
// data the nearest footer closes the innermost group. Where the footers' places do not tell
// (equal tops, fewer footers than groups), a footer that names one group's condition in its
// texts belongs to that group; what still cannot be told is refused.
void pairGroupFooters(DataPlan& dp, std::vector<ReportBand*> footers)
{
    std::vector<GroupPlan>& groups = dp.groups;
    if (footers.empty())
        return;
    if (footers.size() > groups.size())
        unpairedFooters(footers, QStringLiteral("%1 veri bandının %2 grubu var, grup alt bandı fazla")
                                     .arg(dp.band->name())
                                     .arg(groups.size()));
    const auto byPlace = [](std::vector<ReportBand*>& f) {
        std::sort(f.begin(), f.end(), [](const ReportBand* a, const ReportBand* b) { return a->top() < b->top(); });
    };
    if (footers.size() == groups.size() && distinctTops(footers)) {
        byPlace(footers);
        for (size_t i = 0; i < footers.size(); ++i)
            groups[groups.size() - 1 - i].footer = footers[i];
        return;
    }
    std::vector<ReportBand*> unnamed;
    for (ReportBand* footer : footers) {
        const int g = groupNamedBy(*footer, groups);
        if (g < 0 || groups[static_cast<size_t>(g)].footer) {
            unnamed.push_back(footer);
            continue;
        }
        groups[static_cast<size_t>(g)].footer = footer;
    }
    std::vector<GroupPlan*> open;
    for (GroupPlan& g : groups) {
        if (!g.footer)
            open.push_back(&g);
    }
    if (unnamed.empty())
        return;
    if (unnamed.size() != open.size() || !distinctTops(unnamed))
        unpairedFooters(unnamed, QStringLiteral("grup alt bandının hangi gruba ait olduğu anlaşılamıyor; grup alt bantlarını "
                                                "sayfada iç içe yerleştirin (içteki grubunki veri bandına en yakın) ya da "
                                                "grubun alanını metninde gösterin"));
    byPlace(unnamed);
    for (size_t i = 0; i < unnamed.size(); ++i)
        open[open.size() - 1 - i]->footer = unnamed[i];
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

    std::map<DataPlan*, std::vector<ReportBand*>> groupFooters;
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
    for (size_t i = 0; i < bands.size(); ++i) {
        if (bands[i]->bandKind() != BandKind::GroupFooter)
            continue;
        // It closes a group of the band nearest above it that has groups: a detail's, else its master's.
        DataPlan* dp = ownerOfFooter(bands, data, i);
        while (dp && dp->groups.empty() && plan.parentOf(dp))
            dp = plan.parentOf(dp);
        if (dp)
            groupFooters[dp].push_back(bands[i]);
    }
    for (const auto& owned : plan.dataBands) {
        DataPlan& dp = *owned;
        // Headers nest from the top of the page down: the highest is the outermost group.
        std::stable_sort(dp.groups.begin(), dp.groups.end(),
                         [](const GroupPlan& a, const GroupPlan& b) { return a.header->top() < b.header->top(); });
        pairGroupFooters(dp, groupFooters[&dp]);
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
