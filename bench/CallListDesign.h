/*
 * Builds a one-page grouped report in code, so that no design file has to be loaded. buildDesign
 * adds the bands from top to bottom, and text fills each one with memos whose expressions read the
 * data set frDB. Nothing is run or printed here: the caller owns the Report and must supply frDB
 * with the fields the expressions name.
 */
#pragma once
// The call list design both report benches lay out: a title, captions, floor and room groups,
// eight columns of data and their footers, each band placed below the one before.

#include "platform/report/Report.h"
#include "platform/report/ReportBand.h"
#include "platform/report/TextObject.h"

#include <QString>

namespace velmora::report::bench {

inline TextObject* text(Report& report, ReportBand& band, double left, double width, const QString& content, bool number = false)
{
    auto* memo = static_cast<TextObject*>(report.addObject(band, NodeKind::Text));
    // The band's height is read now, so it must be set before this call; an 18-high band gets a
    // 16-high memo, one unit clear at top and bottom.
    memo->setRect(QRectF(left, 1, width, band.height() - 2));
    memo->setText(content);
    if (number) {
        memo->setHAlign(TextObject::HAlign::Right);
        memo->setFormatKind(TextObject::FormatKind::Numeric);
        memo->setFormatString(QStringLiteral("%2.2n"));
    }
    return memo;
}

inline void buildDesign(Report& report)
{
    ReportPage* page = report.addPage(NodeKind::ReportPage);
    double top = 0;
    // Sets the height before returning the band, as text needs it, and moves the shared top on by
    // the height plus a gap of 4: the title takes 0 to 40, so the page header starts at 44.
    const auto add = [&](BandKind kind, double height) {
        ReportBand* band = report.addBand(*page, kind);
        band->setHeight(height);
        band->setTop(top);
        top += height + 4;
        return band;
    };
    text(report, *add(BandKind::ReportTitle, 40), 0, 718, QStringLiteral("Çağrı Listesi"));
    ReportBand* header = add(BandKind::PageHeader, 20);
    for (int c = 0; c < 8; ++c)
        text(report, *header, c * 89.75, 89.75, QStringLiteral("Sütun %1").arg(c + 1))->setFrame({ReportFrame::Bottom, 1, Qt::black});
    ReportBand* floor = add(BandKind::GroupHeader, 22);
    floor->setCondition(QStringLiteral("frDB.\"KAT\""));
    text(report, *floor, 0, 718, QStringLiteral("[frDB.\"KAT\"]"));
    // The room group is opened inside the floor group, so its footer is added before the floor's
    // below.
    ReportBand* room = add(BandKind::GroupHeader, 20);
    room->setCondition(QStringLiteral("frDB.\"ODA\""));
    text(report, *room, 20, 698, QStringLiteral("Oda [frDB.\"ODA\"]"));
    ReportBand* data = add(BandKind::MasterData, 18);
    data->setDataSetName(QStringLiteral("frDB"));
    text(report, *data, 0, 60, QStringLiteral("[Line#]"));
    text(report, *data, 60, 90, QStringLiteral("[frDB.\"TARIH\"]"));
    text(report, *data, 150, 60, QStringLiteral("[frDB.\"SAAT\"]"));
    text(report, *data, 210, 60, QStringLiteral("[frDB.\"DAHILI\"]"));
    text(report, *data, 270, 160, QStringLiteral("[frDB.\"NUMARA\"]"));
    text(report, *data, 430, 90, QStringLiteral("[frDB.\"SURE\"]"), true);
    // The two limits are separate: 700 reads 'yüksek' without the highlight, 950 gets both, and
    // exactly 500 stays 'normal'.
    text(report, *data, 520, 90, QStringLiteral("[frDB.\"TUTAR\"]"), true)
        ->setHighlightCondition(QStringLiteral("<frDB.\"TUTAR\"> > 900"));
    text(report, *data, 610, 108, QStringLiteral("[IIF(<frDB.\"TUTAR\"> > 500, 'yüksek', 'normal')]"));
    ReportBand* roomFooter = add(BandKind::GroupFooter, 20);
    // The room, floor and summary totals share this expression and differ only in their band.
    // MasterData1 is never assigned as a name in this function.
    text(report, *roomFooter, 520, 90, QStringLiteral("[SUM(<frDB.\"TUTAR\">,MasterData1)]"), true);
    ReportBand* floorFooter = add(BandKind::GroupFooter, 24);
    text(report, *floorFooter, 0, 300, QStringLiteral("[frDB.\"KAT\"] toplamı"));
    text(report, *floorFooter, 520, 90, QStringLiteral("[SUM(<frDB.\"TUTAR\">,MasterData1)]"), true);
    ReportBand* summary = add(BandKind::ReportSummary, 30);
    text(report, *summary, 0, 300, QStringLiteral("Listelenen [COUNT(MasterData1)]"));
    text(report, *summary, 520, 90, QStringLiteral("[SUM(<frDB.\"TUTAR\">,MasterData1)]"), true);
    text(report, *add(BandKind::PageFooter, 30), 518, 200, QStringLiteral("Sayfa : [Page#]/[TotalPages#]"));
}

} // namespace velmora::report::bench
