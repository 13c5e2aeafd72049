#include "platform/grid/GridReport.h"

#include "platform/grid/GridModel.h"
#include "platform/report/PdfExport.h"
#include "platform/report/Report.h"
#include "platform/report/ReportBand.h"
#include "platform/report/ReportPage.h"
#include "platform/report/TextObject.h"

namespace velmora {

namespace {

using namespace report;

const QString kLink = QStringLiteral("GRID");

// The rows a grid view shows, groups expanded: "C<n>" the text of visible column n as shown,
// "N<n>" its number for the sums (NULL on group rows and for other columns).
class GridRows final : public BandDataSource {
public:
    GridRows(GridModel& model, const std::vector<int>& columns, const std::vector<bool>& numeric)
        : m_model(model), m_columns(columns), m_numeric(numeric)
    {
        for (const GridGroup& group : m_model.groups())
            m_expanded.push_back(group.expanded);
        if (m_model.isGrouped())
            m_model.setAllExpanded(true);
    }
    ~GridRows() override
    {
        if (!m_model.isGrouped())
            return;
        for (size_t g = 0; g < m_expanded.size() && g < m_model.groups().size(); ++g)
            m_model.setExpanded(int(g), m_expanded[g]);
    }

    int fieldCount() const override { return int(m_columns.size()) * 2; }
    QString fieldName(int index) const override
    {
        const int column = index / 2;
        return (index % 2 == 0 ? QStringLiteral("C%1") : QStringLiteral("N%1")).arg(column);
    }
    BandFieldKind fieldKind(int index) const override
    {
        return index % 2 == 0 ? BandFieldKind::Text : BandFieldKind::Float;
    }
    QVariant value(int index) const override
    {
        const int column = m_columns[size_t(index / 2)];
        if (const int group = m_model.groupAt(m_row); group >= 0) {
            if (index == 0)
                return m_model.groupText(group);
            return index % 2 == 0 ? QVariant(QString()) : QVariant();
        }
        if (const int footer = m_model.footerAt(m_row); footer >= 0)
            return index % 2 == 0 ? QVariant(m_model.groupFooterText(footer, column)) : QVariant();
        const QModelIndex cell = m_model.index(m_row, column);
        if (index % 2 == 0)
            return m_model.data(cell, Qt::DisplayRole).toString();
        if (!m_numeric[size_t(index / 2)])
            return QVariant();
        const QVariant number = m_model.data(cell, Qt::EditRole);
        return number.isNull() ? QVariant() : QVariant(number.toDouble());
    }
    void first() override { m_row = 0; }
    void next() override { ++m_row; }
    bool eof() const override { return m_row >= m_model.rowCount(); }
    int count() const override { return m_model.rowCount(); }

private:
    GridModel& m_model;
    const std::vector<int>& m_columns;
    const std::vector<bool>& m_numeric;
    std::vector<bool> m_expanded;
    int m_row = 0;
};

ReportFont arial(double points, bool bold = false)
{
    ReportFont font;
    font.pointSize = points;
    font.bold = bold;
    return font;
}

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

GridReport::GridReport(GridModel& model, QString title) : m_model(model), m_title(std::move(title))
{
    for (int c = 0; c < m_model.columnCount(); ++c) {
        const GridColumn* column = m_model.gridColumn(c);
        if (!column || !column->visible)
            continue;
        m_columns.push_back(c);
        const DataField* field = m_model.field(c);
        m_numeric.push_back(field && FieldKinds::isNumeric(field->kind()));
    }
    m_design = std::make_unique<Report>();
    m_rows = std::make_unique<GridRows>(m_model, m_columns, m_numeric);
    build();
    m_engine = std::make_unique<ReportEngine>(*m_design);
    m_engine->setDataSource(kLink, m_rows.get());
}

GridReport::~GridReport() = default;

void GridReport::build()
{
    Report& design = *m_design;
    design.clear();
    design.addDataSetName(kLink);
    ReportPage& page = *design.addPage(NodeKind::ReportPage, QStringLiteral("Page1"));
    page.setPaperSizeMm(QSizeF(210, 297));
    page.setMarginsMm(QMarginsF(10, 10, 10, 10));

    double total = 0;
    for (const int c : m_columns)
        total += std::max(20, m_model.gridColumn(c)->width);
    double width = page.printableSizePx().width();
    if (total > width) {
        page.setLandscape(true);
        width = page.printableSizePx().width();
    }
    const double scale = total > width ? width / total : 1.0;

    ReportBand* title = addBand(design, page, BandKind::ReportTitle, QStringLiteral("ReportTitle1"), 30, width);
    TextObject* heading = addText(design, *title, QRectF(0, 4, width, 22), m_title, arial(12, true));
    heading->setHAlign(TextObject::HAlign::Center);

    ReportBand* header = addBand(design, page, BandKind::PageHeader, QStringLiteral("PageHeader1"), 20, width);
    ReportBand* data = addBand(design, page, BandKind::MasterData, QStringLiteral("MasterData1"), 16, width);
    data->setDataSetName(kLink);
    ReportBand* footer = addBand(design, page, BandKind::Footer, QStringLiteral("Footer1"), 20, width);
    ReportFrame rule;
    rule.sides = ReportFrame::Top;
    rule.width = 1;

    double left = 0;
    for (size_t i = 0; i < m_columns.size(); ++i) {
        const GridColumn& column = *m_model.gridColumn(m_columns[i]);
        const double cellWidth = std::max(20, column.width) * scale;
        const QString caption = column.caption.isEmpty() ? column.fieldName : column.caption;
        const TextObject::HAlign align = m_numeric[i] ? TextObject::HAlign::Right : TextObject::HAlign::Left;
        TextObject* head = addText(design, *header, QRectF(left, 2, cellWidth - 2, 16), caption, arial(8, true));
        head->setFrame([] {
            ReportFrame bottom;
            bottom.sides = ReportFrame::Bottom;
            bottom.width = 1;
            return bottom;
        }());
        head->setHAlign(align);
        TextObject* cell = addText(design, *data, QRectF(left, 1, cellWidth - 2, 14),
                                   QStringLiteral("[%1.\"C%2\"]").arg(kLink).arg(i), arial(8));
        cell->setHAlign(align);
        if (m_numeric[i]) {
            TextObject* sum = addText(design, *footer, QRectF(left, 2, cellWidth - 2, 16),
                                      QStringLiteral("[SUM(<%1.\"N%2\">,MasterData1)]").arg(kLink).arg(i), arial(8, true));
            sum->setFormatKind(TextObject::FormatKind::Numeric);
            sum->setFormatString(QStringLiteral("%2.2n"));
            sum->setHAlign(TextObject::HAlign::Right);
            sum->setFrame(rule);
        }
        left += cellWidth;
    }

    ReportBand* pageFooter = addBand(design, page, BandKind::PageFooter, QStringLiteral("PageFooter1"), 20, width);
    TextObject* number = addText(design, *pageFooter, QRectF(width - 120, 2, 120, 16),
                                 QStringLiteral("[Page#] / [TotalPages#]"), arial(8));
    number->setHAlign(TextObject::HAlign::Right);
}

bool GridReport::prepare(report::PreparedReport& out, const report::PrepareOptions& options)
{
    return m_engine->prepare(out, options);
}

void GridReport::exportPdf(const QString& path)
{
    report::PreparedReport pages;
    prepare(pages);
    report::PdfExport::write(pages, path);
}

} // namespace velmora
