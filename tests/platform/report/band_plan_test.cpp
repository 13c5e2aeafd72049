// Which data band each header, footer and group band belongs to, from kinds and design order,
// and how groups nest by their bands' places.

#include "platform/Errors.h"
#include "platform/report/BandPlan.h"
#include "platform/report/Report.h"
#include "platform/report/ReportBand.h"
#include "platform/report/ReportPage.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace velmora::test {
namespace VELMORA_TEST_FILE {

using namespace velmora::report;

// Bands named by a letter and a digit: M master, D detail, H header, F footer, G group
// header, E group footer, each 10 below the one before it. The plan is written back as
// "M1[H1 G1/E1 F1](D1[H2 F2])", a refused design as "error".
QString planOf(const QStringList& bands)
{
    Report report;
    ReportPage* page = report.addPage(NodeKind::ReportPage);
    double top = 0;
    for (const QString& b : bands) {
        const QChar k = b.at(0);
        const BandKind kind = k == 'M'   ? BandKind::MasterData
                              : k == 'D' ? BandKind::DetailData
                              : k == 'H' ? BandKind::Header
                              : k == 'F' ? BandKind::Footer
                              : k == 'G' ? BandKind::GroupHeader
                                         : BandKind::GroupFooter;
        report.addBand(*page, kind, b)->setTop(top);
        top += 10;
    }
    BandPlan plan;
    try {
        plan = BandPlan::build(*page);
    } catch (const AppError&) {
        return QStringLiteral("error");
    }
    const auto describe = [](const DataPlan& dp) {
        QStringList parts;
        if (dp.header)
            parts << dp.header->name();
        for (const GroupPlan& g : dp.groups)
            parts << g.header->name() + QLatin1Char('/') + (g.footer ? g.footer->name() : QStringLiteral("-"));
        if (dp.footer)
            parts << dp.footer->name();
        return dp.band->name() + QLatin1Char('[') + parts.join(QLatin1Char(' ')) + QLatin1Char(']');
    };
    QString out;
    for (const DataPlan* master : plan.masters) {
        out += describe(*master);
        for (const DataPlan* detail : master->details)
            out += QLatin1Char('(') + describe(*detail) + QLatin1Char(')');
    }
    return out;
}

TEST(BandPlan, OwnersOfHeadersFootersAndGroups)
{
    const struct {
        const char* bands;
        const char* plan;
    } cases[] = {
        {"H1 M1 F1", "M1[H1 F1]"},
        {"F1 E1 M1 G1 H1", "M1[H1 G1/E1 F1]"}, // out of order: all belong to the only master
        {"G1 G2 M1 E1 E2", "M1[G1/E2 G2/E1]"}, // the footer nearest the data closes the inner group
        {"G1 G2 M1 E2 E1", "M1[G1/E1 G2/E2]"},
        {"G1 G2 M1 E1", "error"},               // which group it closes cannot be told
        {"G1 M1 E1 E2", "error"},               // a footer more than groups
        {"H1 M1 H2 D1 F2 F1", "M1[H1 F1](D1[H2 F2])"}, // a detail's own header and footer sit next to it
        {"M1 D1 H1 F1", "M1[H1 F1](D1[])"},
        {"M1 H1 H2 D1 F2 F1", "M1[H1 F1](D1[H2 F2])"},
        {"H1 M1 F1 H2 M2 F2", "M1[H1 F1]M2[H2 F2]"},
        {"D1", "D1[]"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(planOf(QString::fromLatin1(c.bands).split(QLatin1Char(' '))).toStdString(), c.plan) << c.bands;
}

} // namespace
} // namespace velmora::test
