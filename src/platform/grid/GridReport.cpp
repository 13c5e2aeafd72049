/*
 * Prints the rows of a grid view as a paged report. A row source hands the report engine the texts
 * of each view row, group and footer rows included, while a layout step turns the visible columns
 * into bands of text cells. Both work from one list of visible columns, and a cell finds its text
 * by its position in that list, so the list has to be complete before either is set up. The engine
 * then pulls rows through the source whenever pages are prepared, either into a prepared report or
 * page by page into a PDF.
 */
#include "platform/grid/GridReport.h"

#include "platform/grid/CheckBoxColumn.h"
#include "platform/grid/GridModel.h"
#include "platform/report/PdfExport.h"
#include "platform/report/Report.h"
#include "platform/report/ReportBand.h"
#include "platform/report/ReportPage.h"
#include "platform/report/TextObject.h"

#include <QColor>

#include <algorithm>
#include <cmath>

namespace velmora {

namespace {

using namespace report;

// Links design and data: the design's data set, the master band, the cell expressions and the
// engine's data source all use this name, and cells find their rows only while the four agree.
const QString kLink = QStringLiteral("GRID");

// The rows a grid view shows, groups expanded: "C<n>" the text of visible column n as shown.
// The engine reads a row's fields several times (to keep the row, for each text): each row is
// read from the view once.
class GridRows final : public BandDataSource {
public:
    // Field names count printed columns, not model columns: with columns {0, 2, 5}, "C1" is model
    // column 2.
    GridRows(GridModel& model, const std::vector<int>& columns) : m_model(model), m_columns(columns)
    {
        for (size_t i = 0; i < columns.size(); ++i)
            m_names.append(QStringLiteral("C%1").arg(i));
        // The flags are copied before everything is expanded; afterwards each would read true and
        // the user's collapsed groups would be lost.
        for (const GridGroup& group : m_model.groups())
            m_expanded.push_back(group.expanded);
        if (m_model.isGrouped())
            m_model.setAllExpanded(true);
    }
    ~GridRows() override
    {
        if (!m_model.isGrouped())
            return;
        // Flags go back by group index. The second bound keeps that index valid should the model
        // hold fewer groups than when the flags were saved.
        for (size_t g = 0; g < m_expanded.size() && g < m_model.groups().size(); ++g)
            m_model.setExpanded(int(g), m_expanded[g]);
    }

    int fieldCount() const override { return int(m_names.size()); }
    QString fieldName(int index) const override { return m_names.at(index); }
    BandFieldKind fieldKind(int) const override { return BandFieldKind::Text; }
    QVariant value(int index) const override
    {
        // The index is used unchecked, so it must be below fieldCount(); read() sizes the texts to
        // the same column list.
        read();
        return m_texts[size_t(index)];
    }
    QString displayText(int index) const override
    {
        read();
        return m_texts[size_t(index)];
    }
    void first() override
    {
        m_row = 0;
        // Forgets the cached row, so that a new pass reads row 0 again instead of reusing texts
        // left from an earlier one.
        m_readRow = -1;
    }
    void next() override { ++m_row; }
    bool eof() const override { return m_row >= m_model.rowCount(); }
    // Counts view rows, so group rows and group footers are included along with the data rows.
    int count() const override { return m_model.rowCount(); }

private:
    // Fills m_texts for m_row unless that row is already there. Being const, as the field getters
    // that call it are, it works on the mutable cache.
    void read() const
    {
        if (m_readRow == m_row)
            return;
        m_readRow = m_row;
        // Blanks each text first: a group row sets just one of them, and a position past the last
        // row leaves them all empty.
        m_texts.assign(m_columns.size(), QString());
        if (m_row >= m_model.rowCount())
            return;
        if (const int group = m_model.groupAt(m_row); group >= 0) {
            // A group's whole text goes into the first printed column, whichever model column that
            // is.
            if (!m_texts.empty())
                m_texts[0] = m_model.groupText(group);
            return;
        }
        if (const int footer = m_model.footerAt(m_row); footer >= 0) {
            for (size_t i = 0; i < m_columns.size(); ++i)
                m_texts[i] = m_model.groupFooterText(footer, m_columns[i]);
            return;
        }
        for (size_t i = 0; i < m_columns.size(); ++i) {
            const QModelIndex cell = m_model.index(m_row, m_columns[i]);
            const GridColumn* column = m_model.gridColumn(m_columns[i]);
            // A check box has no text of its own to print, so its state is worked out from the
            // edit value and written as text; other columns print what the grid displays.
            m_texts[i] = column && isCheckBoxColumn(*column)
                ? checkBoxText(checkStateOf(column->checkBox, m_model.data(cell, Qt::EditRole)))
                : m_model.data(cell, Qt::DisplayRole).toString();
        }
    }

    GridModel& m_model;
    // Held by reference: the owner's list must outlive this object and keep its size, since
    // m_names was built from it once.
    const std::vector<int>& m_columns;
    QStringList m_names;
    std::vector<bool> m_expanded;
    int m_row = 0;
    mutable int m_readRow = -1;
    mutable std::vector<QString> m_texts;
};

ReportFont fontOf(const QString& family, double points, bool bold = false)
{
    ReportFont font;
    font.family = family;
    font.pointSize = points;
    font.bold = bold;
    return font;
}

// Adds a single-line text to a band and returns it, so that the caller can set alignment, frame or
// fill.
TextObject* addText(Report& design, ReportNode& band, const QRectF& rect, const QString& text, const ReportFont& font)
{
    auto* memo = static_cast<TextObject*>(design.addObject(band, NodeKind::Text));
    memo->setRect(rect);
    memo->setText(text);
    memo->setFont(font);
    memo->setWordWrap(false);
    return memo;
}

ReportBand* addBand(Report& design, ReportPage& page, BandKind kind, const QString& name, double height, double width)
{
    ReportBand* band = design.addBand(page, kind, name);
    band->setRect(QRectF(0, 0, width, height));
    return band;
}

} // namespace

// A4 given upright, with landscape as a separate flag. The header and footer distances are smaller
// than the margins, which leaves 12.7 - 5.08 = 7.62 mm at top and bottom for the page bands.
GridPrintSettings GridPrintSettings::standardList(const QStringList& headerRight, const QString& footerRight)
{
    GridPrintSettings settings;
    settings.paperMm = QSizeF(210, 297);
    settings.landscape = true;
    settings.marginsMm = QMarginsF(12.7, 12.7, 12.7, 12.7);
    settings.headerMm = 5.08;
    settings.footerMm = 5.08;
    settings.shrinkToWidth = true;
    settings.shading = true;
    settings.fontFamily = QStringLiteral("Arial");
    settings.fontPx = 11;
    settings.titleFamily = QStringLiteral("Arial");
    settings.titlePt = 14;
    settings.headerRight = headerRight;
    settings.footerRight = footerRight;
    return settings;
}

// Turns the Turkish and English print fields into report expressions, in any letter case: "[Page
// #] / [Total Pages]" becomes "[Page#] / [TotalPages#]". Other text passes through unchanged.
QString GridPrintSettings::reportText(const QString& text)
{
    static const std::pair<const char*, const char*> fields[] = {
        {"[Sayfa #]", "[Page#]"},          {"[Page #]", "[Page#]"},
        {"[Toplam Sayfalar]", "[TotalPages#]"}, {"[Total Pages]", "[TotalPages#]"},
        {"[Tarih Yazdırma]", "[Date]"},    {"[Date Printed]", "[Date]"},
        {"[Saat Yazdırma]", "[Time]"},     {"[Time Printed]", "[Time]"},
    };
    QString out = text;
    // The field names hold Turkish letters outside Latin-1, hence UTF-8 for them; the expressions
    // are plain ASCII.
    for (const auto& [field, expression] : fields)
        out.replace(QString::fromUtf8(field), QLatin1String(expression), Qt::CaseInsensitive);
    return out;
}

GridReport::GridReport(GridModel& model, QString title, GridPrintSettings settings, FooterText footer)
    : m_model(model), m_title(std::move(title)), m_settings(std::move(settings)), m_footer(std::move(footer))
{
    for (int c = 0; c < m_model.columnCount(); ++c) {
        const GridColumn* column = m_model.gridColumn(c);
        if (!column || !column->visible)
            continue;
        // m_columns and m_numeric grow together, so one index serves both in build().
        m_columns.push_back(c);
        const DataField* field = m_model.field(c);
        // Numbers stand right, as the grid shows them; a look-up column's names and a check-box
        // column's ticks do not.
        m_numeric.push_back(field && FieldKinds::isNumeric(field->kind()) && !column->lookupList
                            && !isCheckBoxColumn(*column));
    }
    m_design = std::make_unique<Report>();
    // Comes after the loop because GridRows names its fields from m_columns as it is constructed.
    // From here on the view's groups are expanded.
    m_rows = std::make_unique<GridRows>(m_model, m_columns);
    build();
    m_engine = std::make_unique<ReportEngine>(*m_design);
    m_engine->setDataSource(kLink, m_rows.get());
}

// Destroying the row source also gives the view's groups their saved expansion back.
GridReport::~GridReport() = default;

// Lays out the bands from the settings and column widths. Grid rows are not read here, but
// captions, title and footer texts are fixed at this point.
void GridReport::build()
{
    const GridPrintSettings& settings = m_settings;
    Report& design = *m_design;
    design.clear();
    design.addDataSetName(kLink);
    ReportPage& page = *design.addPage(NodeKind::ReportPage, QStringLiteral("Page1"));
    page.setPaperSizeMm(settings.paperMm);
    // Header and footer texts sit at their distance from the edge: the page's margin there,
    // the rest of the margin as the height of their band.
    QMarginsF margins = settings.marginsMm;
    // Both gaps are taken from the full margins, before these are narrowed below. A distance of 0
    // leaves the margin whole with no gap; one larger than the margin also gives no gap.
    const double headerGap = settings.headerMm > 0 ? std::max(0.0, margins.top() - settings.headerMm) : 0;
    const double footerGap = settings.footerMm > 0 ? std::max(0.0, margins.bottom() - settings.footerMm) : 0;
    if (settings.headerMm > 0)
        margins.setTop(std::min(margins.top(), settings.headerMm));
    if (settings.footerMm > 0)
        margins.setBottom(std::min(margins.bottom(), settings.footerMm));
    page.setMarginsMm(margins);
    page.setLandscape(settings.landscape);
    page.setFlag(QStringLiteral("TitleBeforeHeader"), false);

    double total = 0;
    // The minimum of 20 must match the one used for the cells below, or the scaled columns would
    // not add up to the page width.
    for (const int c : m_columns)
        total += std::max(20, m_model.gridColumn(c)->width);
    double width = page.printableSizePx().width();
    if (total > width && !settings.landscape) {
        page.setLandscape(true);
        // Turning the page changes its printable width, so it is measured again before the scale
        // is worked out.
        width = page.printableSizePx().width();
    }
    // Only ever shrinks: columns totalling 1600 on a width of 1000 give 0.625, so a column of 200
    // prints 125 wide. Fonts keep their size.
    const double scale = total > width && settings.shrinkToWidth ? width / total : 1.0;
    const double points = settings.fontPx * 72.0 / ReportPage::kPixelsPerInch;
    // Row height follows the font: 11 px gives 15.4, rounded up to 16.
    const double line = std::ceil(settings.fontPx * 1.4);
    const ReportFont plain = fontOf(settings.fontFamily, points);
    const ReportFont bold = fontOf(settings.fontFamily, points, true);

    const QStringList headerLines = settings.headerRight;
    // Points to pixels at 96 per inch, plus room around the text: 14 pt is 18.7 px, times 1.6 and
    // rounded up 30.
    const double titleHeight = std::ceil(settings.titlePt * 96.0 / 72.0 * 1.6);
    const double pageTitleHeight = settings.titleOnEveryPage ? titleHeight : 0;
    // The tallest of margin gap, title and right-hand lines decides; three lines of 16 need 50. If
    // all are zero, no page header is added.
    const double headerHeight = std::max({ReportPage::mmToPixels(headerGap), pageTitleHeight,
                                          headerLines.size() * line + (headerLines.isEmpty() ? 0 : 2)});
    if (headerHeight > 0) {
        ReportBand* top = addBand(design, page, BandKind::PageHeader, QStringLiteral("PageHeader1"), headerHeight, width);
        if (settings.titleOnEveryPage) {
            TextObject* heading = addText(design, *top, QRectF(0, 2, width, titleHeight - 4), m_title,
                                          fontOf(settings.titleFamily, settings.titlePt));
            heading->setHAlign(TextObject::HAlign::Center);
        }
        for (int i = 0; i < headerLines.size(); ++i) {
            TextObject* text = addText(design, *top, QRectF(width - 240, i * line, 240, line),
                                       GridPrintSettings::reportText(headerLines.at(i)), plain);
            text->setHAlign(TextObject::HAlign::Right);
        }
    }

    if (!settings.titleOnEveryPage) {
        ReportBand* title = addBand(design, page, BandKind::ReportTitle, QStringLiteral("ReportTitle1"), titleHeight, width);
        TextObject* heading = addText(design, *title, QRectF(0, 2, width, titleHeight - 4), m_title,
                                      fontOf(settings.titleFamily, settings.titlePt, true));
        heading->setHAlign(TextObject::HAlign::Center);
    }

    ReportBand* header = addBand(design, page, BandKind::Header, QStringLiteral("Header1"), line + 4, width);
    // Repeats the captions on each new page.
    header->setFlag(QStringLiteral("ReprintOnNewPage"), true);
    ReportBand* data = addBand(design, page, BandKind::MasterData, QStringLiteral("MasterData1"), line + 2, width);
    data->setDataSetName(kLink);
    // The grid's footer line, as the grid shows it, only where it shows one.
    std::vector<QString> footerTexts;
    bool hasFooter = false;
    for (const int c : m_columns) {
        // The footer callback may be unset. A text is stored for every column, even an empty one,
        // so that the index matches m_columns later.
        footerTexts.push_back(m_footer ? m_footer(c) : QString());
        hasFooter = hasFooter || !footerTexts.back().isEmpty();
    }
    ReportBand* footer =
        hasFooter ? addBand(design, page, BandKind::Footer, QStringLiteral("Footer1"), line + 4, width) : nullptr;
    ReportFrame rule;
    rule.sides = ReportFrame::Top;
    rule.width = 1;
    ReportFrame underline;
    underline.sides = ReportFrame::Bottom;
    underline.width = 1;

    double left = 0;
    for (size_t i = 0; i < m_columns.size(); ++i) {
        const GridColumn& column = *m_model.gridColumn(m_columns[i]);
        // Cells are drawn 2 narrower than this, which keeps neighbouring texts and their lines
        // apart, while left advances by the full width.
        const double cellWidth = std::max(20, column.width) * scale;
        const QString caption = column.caption.isEmpty() ? column.fieldName : column.caption;
        const TextObject::HAlign align = isCheckBoxColumn(column) ? TextObject::HAlign::Center
            : m_numeric[i]                                           ? TextObject::HAlign::Right
                                                                     : TextObject::HAlign::Left;
        TextObject* head = addText(design, *header, QRectF(left, 2, cellWidth - 2, line), caption, bold);
        head->setFrame(underline);
        head->setHAlign(align);
        if (settings.shading)
            head->setFillColor(QColor(0xC0, 0xC0, 0xC0));
        // Yields [GRID."C0"] for the first printed column, the field name GridRows gives it.
        TextObject* cell = addText(design, *data, QRectF(left, 1, cellWidth - 2, line),
                                   QStringLiteral("[%1.\"C%2\"]").arg(kLink).arg(i), plain);
        cell->setHAlign(align);
        if (footer && !footerTexts[i].isEmpty()) {
            TextObject* total = addText(design, *footer, QRectF(left, 2, cellWidth - 2, line), footerTexts[i], bold);
            total->setHAlign(align);
            total->setFrame(rule);
        }
        left += cellWidth;
    }

    // Never lower than one text line, even without a footer gap; the text is then placed 1 px
    // above the band's lower edge.
    const double footerHeight = std::max(ReportPage::mmToPixels(footerGap), line + 2);
    ReportBand* pageFooter = addBand(design, page, BandKind::PageFooter, QStringLiteral("PageFooter1"), footerHeight, width);
    TextObject* number = addText(design, *pageFooter, QRectF(width - 240, footerHeight - line - 1, 240, line),
                                 GridPrintSettings::reportText(settings.footerRight), plain);
    number->setHAlign(TextObject::HAlign::Right);
}

bool GridReport::prepare(report::PreparedReport& out, const report::PrepareOptions& options)
{
    return m_engine->prepare(out, options);
}

int GridReport::exportPdf(const QString& path)
{
    // Each page goes to the PDF as it is laid out: a print of many rows never holds its pages.
    int pages = 0;
    report::PdfExport::write(path, [&](report::PdfPageStream& stream) {
        report::PreparedReport rest;
        report::PrepareOptions options;
        options.pageDone = [&](const report::PreparedPage& page) { stream.add(page); };
        prepare(rest, options);
        // Read once prepare() has returned, when the pages have been added, and inside the
        // callback, where the stream is available.
        pages = stream.pageCount();
    });
    return pages;
}

} // namespace velmora
