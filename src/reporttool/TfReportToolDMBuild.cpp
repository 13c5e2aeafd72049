// The design generator: a report laid out from the grid's columns, groups and summaries.
#include "reporttool/TfReportToolDM.h"

#include "core/feedback/Messages.h"
#include "platform/ProgramFolder.h"
#include "platform/dataset/DataField.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/GridColumnLayout.h"
#include "platform/report/CharacterGrid.h"
#include "platform/report/LineObject.h"
#include "platform/report/PictureObject.h"
#include "platform/report/ReportBand.h"
#include "platform/report/ReportPage.h"
#include "platform/report/ReportStyle.h"
#include "platform/report/TextObject.h"
#include "reporttool/TVlmReportDesigner.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <map>

namespace velmora {

using report::BandKind;
using report::NodeKind;
using report::ReportBand;
using report::ReportNode;
using report::TextObject;

namespace {

const QString kDateTime = QStringLiteral("[Date] [Time]");
const QString kPageOfPages = QStringLiteral("Sayfa : [Page#]/[TotalPages#]");

// The summary text of a kind over a field, counted in a band.
QString summaryText(SummaryKind kind, const QString& field, const QString& band)
{
    const QString over = QStringLiteral("(<MasterDataSet.\"%1\">,%2)]").arg(field, band);
    switch (kind) {
    case SummaryKind::Sum: return QStringLiteral("[SUM") + over;
    case SummaryKind::Min: return QStringLiteral("[MIN") + over;
    case SummaryKind::Max: return QStringLiteral("[MAX") + over;
    case SummaryKind::Count: return QStringLiteral("[COUNT(%1)]").arg(band);
    case SummaryKind::Average: return QStringLiteral("[AVG") + over;
    case SummaryKind::None: break;
    }
    return QString();
}

TextObject::HAlign alignmentOf(int qtFlags)
{
    if (qtFlags & Qt::AlignRight)
        return TextObject::HAlign::Right;
    if (qtFlags & Qt::AlignHCenter)
        return TextObject::HAlign::Center;
    return TextObject::HAlign::Left;
}

bool isDateEditor(const GridColumn& c)
{
    return c.properties.className.contains(QLatin1String("DateEdit"), Qt::CaseInsensitive);
}

bool isCurrencyEditor(const GridColumn& c)
{
    return c.properties.className.contains(QLatin1String("CurrencyEdit"), Qt::CaseInsensitive);
}

} // namespace

struct TfReportToolDM::Build {
    TfReportToolDM& dm;
    TVlmReportDesigner* designer;
    report::Report& frx;
    GridPageSettings& pageSettings;
    bool dot = false;
    report::ReportPage* page = nullptr;
    double T = 0;
    double W = 0;
    double s = 0;
    DataSet* data = nullptr;
    std::vector<const GridColumn*> columns; // visible and bound, in visible order
    std::vector<const GridColumn*> grouped; // in grouping order
    std::map<QString, double> lefts;       // left of each column's caption, by field
    std::map<QString, double> widths;      // width of each column's value, by field
    ReportBand* pageHeader = nullptr;
    ReportBand* dataBand = nullptr;

    double step() const { return dot ? 53 : 105; }

    TextObject* memo(ReportNode& parent)
    {
        auto* text = static_cast<TextObject*>(frx.addObject(parent, dot ? NodeKind::DotMatrixText : NodeKind::Text));
        report::ReportFont font;
        font.pointSize = 8;
        text->setFont(font);
        text->setWordWrap(false);
        return text;
    }
    static void setBold(TextObject& text, bool bold, double size = 8)
    {
        report::ReportFont font = text.font();
        font.bold = bold;
        font.pointSize = size;
        text.setFont(font);
    }
    // Fill and font of a style where the slot holds one; 8 points again afterwards.
    static void applyStyle(TextObject& text, const std::optional<GridStyle>& style, bool textColor, bool bold)
    {
        if (style) {
            if (style->color.isValid())
                text.setFillColor(style->color);
            report::ReportFont font = text.font();
            font.family = style->font.family().isEmpty() ? font.family : style->font.family();
            font.italic = style->font.italic();
            font.underline = style->font.underline();
            if (textColor && style->textColor.isValid())
                font.color = style->textColor;
            text.setFont(font);
        }
        setBold(text, bold);
    }
    static void frameOn(TextObject& text, int side)
    {
        report::ReportFrame frame;
        frame.sides = side;
        text.setFrame(frame);
    }
    double width(const GridColumn& c) const { return c.width * s; }
    void displayFormat(TextObject& text, const GridColumn& c, bool separators)
    {
        if (isDateEditor(c)) {
            text.setFormatKind(TextObject::FormatKind::DateTime);
            text.setFormatString(c.properties.displayFormat);
        } else if (isCurrencyEditor(c)) {
            text.setFormatKind(TextObject::FormatKind::Numeric);
            text.setFormatString(QString(c.properties.displayFormat).replace(QLatin1String(",0.00"), QLatin1String("#,##0.00")));
            if (separators) {
                text.setAttribute(QStringLiteral("DisplayFormat.DecimalSeparator"), QStringLiteral(","));
                text.setAttribute(QStringLiteral("DisplayFormat.ThousandSeparator"), QStringLiteral("."));
            }
        }
    }
    TextObject::HAlign fieldAlignment(const GridColumn& c) const
    {
        const DataField* field = data ? data->findField(c.fieldName) : nullptr;
        return field ? alignmentOf(field->alignment()) : TextObject::HAlign::Left;
    }

    void pages();
    void reportTitle();
    void pageHeaderBand();
    void groupHeader(const GridColumn& c);
    void columnBands();
    void groupFooter(int level);
    void reportSummary();
    void pageFooter();
};

void TfReportToolDM::Build::pages()
{
    frx.addPage(NodeKind::DataPage, QStringLiteral("Data"));
    page = frx.addPage(dot ? NodeKind::DotMatrixPage : NodeKind::ReportPage);
    page->setPaperSizeMm(QSizeF(pageSettings.paperWidth / 1000.0, pageSettings.paperHeight / 1000.0));
    page->setLandscape(pageSettings.landscape);
    page->setMarginsMm(QMarginsF(pageSettings.marginLeft / 1000, pageSettings.marginTop / 1000,
                                 pageSettings.marginRight / 1000, pageSettings.marginBottom / 1000));
    const QMarginsF margins = page->marginsMm();
    W = report::ReportPage::mmToPixels(page->paperSizeMm().width()) - 4 * (margins.left() + margins.right());
}

void TfReportToolDM::Build::reportTitle()
{
    ReportBand* band = frx.addBand(*page, BandKind::ReportTitle);
    band->setTop(T);
    band->setHeight(50);
    band->setStretched(true);
    double captionTop = 0;
    const QString logo = programPath(QStringLiteral("logo\\logo.jpg"));
    QImage image;
    QFile file(logo);
    QByteArray bytes;
    if (QFileInfo(logo).isFile() && file.open(QIODevice::ReadOnly)) {
        bytes = file.readAll();
        image.loadFromData(bytes);
    }
    if (!image.isNull()) {
        auto* picture = static_cast<report::PictureObject*>(frx.addObject(*band, NodeKind::Picture));
        picture->setImageData(bytes);
        picture->setAutoSize(true);
        picture->setRect(QRectF(0, 0, image.width(), image.height()));
        band->setHeight(band->height() + image.height());
        captionTop = image.height() + 2;
    } else {
        TextObject* company = memo(*band);
        company->setText(QStringLiteral("[FirmaUnvanı]"));
        company->setRect(QRectF(0, 49, W, 20));
        company->setAttribute(QStringLiteral("Align"), QStringLiteral("baCenter"));
        company->setHAlign(TextObject::HAlign::Left);
        company->setStretch(TextObject::Stretch::ActualHeight);
        setBold(*company, false);
        band->setHeight(band->height() + 20);
    }
    TextObject* date = memo(*band);
    const QString right = pageSettings.headerRight;
    date->setText(right.trimmed().isEmpty() ? kDateTime : right);
    date->setRect(QRectF(0, 0, W, band->height()));
    date->setHAlign(TextObject::HAlign::Right);
    setBold(*date, true);

    TextObject* caption = memo(*band);
    caption->setText(designer ? designer->ReportCaption() : QString());
    caption->setRect(QRectF(0, captionTop, W, 32));
    caption->setAttribute(QStringLiteral("AutoWidth"), QStringLiteral("True"));
    caption->setAttribute(QStringLiteral("Align"), QStringLiteral("baCenter"));
    caption->setHAlign(TextObject::HAlign::Center);
    caption->setVAlign(TextObject::VAlign::Center);
    applyStyle(*caption, dm.DBGStyles.Background, false, true);
    setBold(*caption, true, 16);

    TextObject* filter = memo(*band);
    filter->setText(QStringLiteral("[ReportFilterText]"));
    filter->setRect(QRectF(0, 27, W, 20));
    filter->setAttribute(QStringLiteral("Align"), QStringLiteral("baWidth"));
    filter->setHAlign(TextObject::HAlign::Left);
    filter->setStretch(TextObject::Stretch::ActualHeight);
    setBold(*filter, false);
    T += step();
}

void TfReportToolDM::Build::pageHeaderBand()
{
    if (pageSettings.headerRight.trimmed().isEmpty())
        pageSettings.headerRight = kDateTime;
    pageHeader = frx.addBand(*page, BandKind::PageHeader);
    pageHeader->setTop(T);
    const double height = std::trunc(pageSettings.headerDistance / 100.0) / 2;
    pageHeader->setHeight(height);
    pageHeader->setStretched(true);
    TextObject* left = memo(*pageHeader);
    left->setText(pageSettings.headerLeft);
    left->setRect(QRectF(0, 0, W, height));
    left->setHAlign(TextObject::HAlign::Left);
    setBold(*left, true);
    TextObject* center = memo(*pageHeader);
    center->setText(pageSettings.headerCenter);
    center->setRect(QRectF(0, 0, W, height));
    center->setHAlign(TextObject::HAlign::Center);
    setBold(*center, true);
    T += std::trunc(height) + step();
}

void TfReportToolDM::Build::groupHeader(const GridColumn& c)
{
    ReportBand* band = frx.addBand(*page, BandKind::GroupHeader);
    const double height = dot ? 40 : 30;
    band->setTop(T);
    band->setHeight(height);
    band->setCondition(QStringLiteral("MasterDataSet.\"%1\"").arg(c.fieldName));
    TextObject* text = memo(*band);
    text->setText(QStringLiteral("%1 : [MasterDataSet.\"%2\"]").arg(c.caption, c.fieldName));
    text->setRect(QRectF(0, 2, report::ReportPage::mmToPixels(page->paperSizeMm().width()) / 2, height - 8));
    text->setHAlign(TextObject::HAlign::Left);
    text->setVAlign(TextObject::VAlign::Center);
    applyStyle(*text, dm.DBGStyles.Group, true, true);
    T += dot ? 50 : 30;
}

void TfReportToolDM::Build::columnBands()
{
    dataBand = frx.addBand(*page, BandKind::MasterData, QStringLiteral("MasterData1"));
    dataBand->setTop(T);
    dataBand->setHeight(20);
    dataBand->setDataSetName(QStringLiteral("MasterDataSet"));
    T += 23;
    ReportBand* footer = frx.addBand(*page, BandKind::Footer);
    footer->setTop(T);
    const double footerHeight = dot ? 40 : 20;
    footer->setHeight(footerHeight);
    auto* line = static_cast<report::LineObject*>(frx.addObject(*footer, NodeKind::Line));
    // A line that is not diagonal lies along its longer side: across the band's top.
    line->setAttribute(QStringLiteral("Align"), QStringLiteral("baClient"));
    line->setRect(QRectF(0, 0, W, 0));

    double L = 0;
    for (size_t i = 0; i < columns.size(); ++i) {
        const GridColumn& c = *columns[i];
        const bool last = i + 1 == columns.size();
        // A dot-matrix page prints whole characters: a column gives up its last one as the blank
        // between it and the next (a price would run into the name beside it), and its caption
        // takes the value's place and alignment, so the value stands under it.
        const double w = dot && !last ? width(c) - report::CharacterGrid::kColumnWidth : width(c);
        TextObject* caption = memo(*pageHeader);
        caption->setText(c.caption);
        const double left = dot ? L : L + (i > 0 ? 2 : 0);
        caption->setRect(QRectF(left, 0, dot ? w : w - (last ? 0 : 2), 20));
        lefts[c.fieldName.toUpper()] = std::trunc(L);
        widths[c.fieldName.toUpper()] = w;
        caption->setHAlign(TextObject::HAlign::Left);
        caption->setVAlign(TextObject::VAlign::Center);
        frameOn(*caption, report::ReportFrame::Bottom);
        applyStyle(*caption, dm.DBGStyles.Header, true, true);

        TextObject* value = memo(*dataBand);
        value->setText(QStringLiteral("[MasterDataSet.\"%1\"]").arg(c.fieldName));
        value->setRect(QRectF(L, 0, w, 20));
        if (dm.DBGStyles.ContentEven) {
            report::ReportFont font;
            font.family = dm.DBGStyles.ContentEven->font.family().isEmpty() ? font.family
                                                                            : dm.DBGStyles.ContentEven->font.family();
            font.pointSize = 8;
            value->setHighlightFont(font);
            value->setHighlightColor(dm.DBGStyles.ContentEven->color);
            value->setHighlightCondition(QStringLiteral("<Line> mod 2 = 0"));
        }
        const bool editorAlignment = !c.properties.className.isEmpty() && c.properties.alignment >= 0;
        value->setHAlign(editorAlignment ? (c.properties.alignment == 1   ? TextObject::HAlign::Right
                                            : c.properties.alignment == 2 ? TextObject::HAlign::Center
                                                                          : TextObject::HAlign::Left)
                                         : fieldAlignment(c));
        value->setVAlign(TextObject::VAlign::Center);
        if (dot)
            caption->setHAlign(value->hAlign());
        displayFormat(*value, c, true);
        applyStyle(*value, dm.DBGStyles.ContentOdd ? dm.DBGStyles.ContentOdd : dm.DBGStyles.Content, false, false);

        if (c.footerKind != SummaryKind::None) {
            TextObject* sum = memo(*footer);
            sum->setText(summaryText(c.footerKind, c.fieldName, dataBand->name()));
            sum->setRect(QRectF(L, dot ? footerHeight - 20 : 0, w, 20));
            sum->setHAlign(fieldAlignment(c));
            displayFormat(*sum, c, false);
            frameOn(*sum, report::ReportFrame::Top);
            applyStyle(*sum, dm.DBGStyles.Footer, false, true);
        }
        L += width(c);
    }
    T += 23;
}

void TfReportToolDM::Build::groupFooter(int /*level*/)
{
    ReportBand* band = frx.addBand(*page, BandKind::GroupFooter);
    band->setTop(T);
    band->setHeight(20);
    T += 23;
    for (const GridColumn* c : columns) {
        const SummaryKind kind = c->groupFooterKind != SummaryKind::None ? c->groupFooterKind : c->groupKind;
        if (kind == SummaryKind::None)
            continue;
        TextObject* sum = memo(*band);
        sum->setText(summaryText(kind, c->fieldName, QStringLiteral("MasterData1")));
        const auto shown = widths.find(c->fieldName.toUpper());
        sum->setRect(QRectF(lefts[c->fieldName.toUpper()], 0, shown != widths.end() ? shown->second : width(*c), 20));
        sum->setHAlign(fieldAlignment(*c));
        displayFormat(*sum, *c, false);
        frameOn(*sum, report::ReportFrame::Top);
        applyStyle(*sum, dm.DBGStyles.GroupFooterSortedSummary, false, true);
    }
}

void TfReportToolDM::Build::reportSummary()
{
    ReportBand* band = frx.addBand(*page, BandKind::ReportSummary);
    const double height = std::trunc(pageSettings.footerDistance / 100.0) / 2;
    band->setTop(T);
    band->setHeight(height);
    band->setStretched(true);
    TextObject* count = memo(*band);
    count->setText(QStringLiteral("Listelenen [MasterData1.Dataset.RecordCount]"));
    count->setRect(QRectF(0, 0, W, height));
    count->setHAlign(TextObject::HAlign::Left);
    setBold(*count, true);
    T += std::trunc(height) + step();
}

void TfReportToolDM::Build::pageFooter()
{
    if (pageSettings.footerRight.trimmed().isEmpty())
        pageSettings.footerRight = kPageOfPages;
    ReportBand* band = frx.addBand(*page, BandKind::PageFooter);
    const double height = std::trunc(pageSettings.footerDistance / 100.0) / 2;
    band->setTop(T);
    band->setHeight(height);
    band->setStretched(true);
    const struct {
        QString text;
        TextObject::HAlign align;
    } titles[] = {{pageSettings.footerLeft, TextObject::HAlign::Left},
                  {pageSettings.footerCenter, TextObject::HAlign::Center},
                  {pageSettings.footerRight.isEmpty() ? kPageOfPages : pageSettings.footerRight, TextObject::HAlign::Right}};
    for (const auto& title : titles) {
        TextObject* text = memo(*band);
        text->setText(title.text);
        text->setRect(QRectF(0, 0, W, height));
        text->setHAlign(title.align);
        setBold(*text, true);
    }
    T += std::trunc(height) + step();
}

void TfReportToolDM::ACreateFRDesingExecute(TVlmReportDesigner* ADesigner, int AFRReportType, bool AForDesign)
{
    FFRReportType = AFRReportType;
    SetReportDesign(ADesigner);
    frx.clear();
    frx.addDataSetName(QStringLiteral("MasterDataSet"));

    Build b{*this, ADesigner, frx, CompPrinterLink1, AFRReportType == 1, nullptr, 0, 0, 0, nullptr, {}, {}, {}, {}, nullptr,
            nullptr};
    b.data = DBG ? DBG->dataSet() : nullptr;
    double widths = 0;
    if (DBG) {
        for (const GridColumn& c : DBG->columns()) {
            if (c.visible && b.data && b.data->findField(c.fieldName)) {
                b.columns.push_back(&c);
                widths += c.width;
            }
        }
        for (const QString& field : DBG->groupedFields()) {
            const auto c = std::find_if(DBG->columns().begin(), DBG->columns().end(), [&](const GridColumn& column) {
                return column.fieldName.compare(field, Qt::CaseInsensitive) == 0;
            });
            if (c != DBG->columns().end())
                b.grouped.push_back(&*c);
        }
    }
    b.pages();
    const double paperMm = CompPrinterLink1.orientedWidth() / 1000.0;
    const double marginsMm = (CompPrinterLink1.marginLeft + CompPrinterLink1.marginRight) / 1000.0;
    b.reportTitle();
    b.pageHeaderBand();
    if (widths > 0) {
        b.s = CmToPixels((paperMm - marginsMm) / 10) / widths;
        for (const GridColumn* c : b.grouped)
            b.groupHeader(*c);
        b.columnBands();
        for (size_t level = 0; level < b.grouped.size(); ++level)
            b.groupFooter(int(level));
        b.reportSummary();
    } else {
        ShowMsg(QStringLiteral("Listede görünür sütun yok."));
    }
    b.pageFooter();

    if (AForDesign && ADesigner) {
        ADesigner->FastReportDesign().clear();
        ADesigner->SetDesigned(true);
        ADesigner->FastReportDesign() = frx.saveToBytes();
        if (openDesigner)
            openDesigner(*this);
    }
}

} // namespace velmora
