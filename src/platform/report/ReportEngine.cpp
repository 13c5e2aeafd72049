#include "platform/report/ReportEngine.h"

#include "platform/Errors.h"
#include "platform/report/BandDataSource.h"
#include "platform/report/BandPlan.h"
#include "platform/report/BandRenderer.h"
#include "platform/report/BandSplitter.h"
#include "platform/report/CharacterGrid.h"
#include "platform/report/Report.h"
#include "platform/report/ReportBand.h"
#include "platform/report/ReportPage.h"
#include "platform/report/ReportScope.h"
#include "platform/report/TextMeasurer.h"
#include "platform/report/TextObject.h"

#include <QScopeGuard>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace velmora::report {

namespace {

struct Cancelled {};
// A pass that reads only what group conditions need came to a band it must evaluate.
struct RowsNeeded {};

// Band heights are fractions of a pixel added up: a band that ends within a hundredth of a
// pixel of the page's limit fits, so a page laid out to be exactly full is not broken by
// the rounding of the sum.
constexpr double FitTolerance = 0.01;
// Less room than this on a new page (its headers take the rest) does not take part of a band.
constexpr double MinimumRoom = 1;

enum class Pass {
    Final,
    Counting,
    // Counting where no band's objects are evaluated, as no band stretches: the rows are read for
    // the group conditions alone and the aggregates are not summed. A band taller than a page,
    // which must be split by its texts, raises RowsNeeded.
    CountingByConditions,
};

// One run of the layout over every printable page of the design. The pass that only counts the
// pages (for "[TotalPages#]") lays out as the final one does but keeps no items.
class LayoutPass {
public:
    LayoutPass(Report& report, ReportScope& scope, const TextMeasurer& measurer, const PrepareOptions& options,
               Pass pass)
        : m_report(report), m_scope(scope), m_renderer(scope, measurer), m_measurer(measurer), m_options(options),
          m_final(pass == Pass::Final), m_byConditions(pass == Pass::CountingByConditions)
    {
    }

    void run(PreparedReport& out)
    {
        m_out = &out;
        m_scope.resetAllAggregates();
        m_scope.rewind();
        m_scope.setConditionFieldsOnly(m_byConditions);
        const QScopeGuard allFields([&] { m_scope.setConditionFieldsOnly(false); });
        for (ReportPage* page : m_report.printablePages()) {
            if (!page->isVisible())
                continue;
            m_template = page;
            m_plan = BandPlan::build(*page);
            // Read once: the limit is asked for several times a band.
            m_footerRoom = m_plan.pageFooter && m_plan.pageFooter->isVisible() ? m_plan.pageFooter->height() : 0;
            m_bands.clear();
            m_reprint.clear();
            beginPage(true);
            for (DataPlan* master : m_plan.masters)
                runData(*master);
            printBand(m_plan.summary);
            endPage(true);
        }
        handOver();
        for (const QString& text : m_renderer.notes())
            note(text);
        if (!m_renderer.leftOut().isEmpty())
            note(QStringLiteral("Tanınmayan nesneler basılmadı: %1.").arg(m_renderer.leftOut().join(QStringLiteral(", "))));
    }

private:
    void note(const QString& text)
    {
        if (!m_out->notes.contains(text))
            m_out->notes << text;
    }

    double limit() const { return m_pageHeight - m_footerRoom; }

    // The complete page to the caller's sink, if it has one.
    void handOver()
    {
        if (!m_final || !m_options.pageDone || m_out->pages.empty())
            return;
        m_options.pageDone(m_out->pages.back());
        m_out->pages.pop_back();
    }

    // The height a band has on a page of its own: below the page header and the headers printed
    // again on every page.
    double roomOnANewPage()
    {
        double top = 0;
        if (m_plan.pageHeader && info(*m_plan.pageHeader).visible)
            top += info(*m_plan.pageHeader).height;
        for (ReportBand* band : m_reprint)
            top += info(*band).visible ? info(*band).height : 0;
        return limit() - top;
    }

    void beginPage(bool first)
    {
        ++m_pageNo;
        m_scope.setPage(m_pageNo);
        if (m_final && m_options.progress)
            m_options.progress(m_pageNo);
        const QMarginsF margins = m_template->marginsMm();
        m_pageHeight = m_options.pageHeight > 0 ? m_options.pageHeight : m_template->printableSizePx().height();
        PreparedPage page;
        page.paperSizeMm = m_template->paperSizeMm();
        page.marginsMm = margins;
        page.landscape = m_template->isLandscape();
        page.dotMatrix = m_template->isDotMatrix();
        page.sizePx = QSizeF(ReportPage::mmToPixels(page.paperSizeMm.width()),
                             m_pageHeight + ReportPage::mmToPixels(margins.top() + margins.bottom()));
        // Pages of a report hold about as many items as the one before: room for as many, at once.
        if (m_final && !m_out->pages.empty())
            m_itemsOnLastPage = m_out->pages.back().items.size();
        handOver();
        page.items.reserve(m_itemsOnLastPage);
        m_out->pages.push_back(std::move(page));
        m_origin = QPointF(ReportPage::mmToPixels(margins.left()), ReportPage::mmToPixels(margins.top()));
        m_y = 0;
        m_firstPage = first;
        m_dataOnPage = false;
        m_columnRow = {};

        const bool titleFirst = m_template->titleBeforeHeader();
        if (first && titleFirst)
            printBand(m_plan.title, false);
        if (m_plan.pageHeader && (!first || m_plan.pageHeader->printOnFirstPage()))
            printBand(m_plan.pageHeader, false);
        if (first && !titleFirst)
            printBand(m_plan.title, false);
        for (const auto& child : m_template->children()) {
            if (child->kind() == NodeKind::Unknown && child->isVisible())
                m_renderer.leaveOut(*child);
        }
        if (m_final) {
            for (PreparedItem item : m_renderer.renderObjects(m_template->pageObjects())) {
                item.rect.translate(m_origin);
                m_out->pages.back().items.push_back(std::move(item));
            }
        }
        for (ReportBand* band : std::vector<ReportBand*>(m_reprint))
            printBand(band, false);
        m_bodyTop = m_y;
    }

    void endPage(bool last)
    {
        ReportBand* footer = m_plan.pageFooter;
        if (footer && footer->isVisible() && (!last || footer->printOnLastPage())
            && (!m_firstPage || footer->printOnFirstPage())) {
            if (m_final) {
                RenderedBand r = m_renderer.render(*footer, footer->height(), false);
                place(r, m_pageHeight - footer->height());
            }
            m_scope.resetAggregates(*footer);
        }
    }

    void newPage()
    {
        endPage(false);
        beginPage(false);
    }

    void place(RenderedBand& rendered, double top, double left = 0)
    {
        if (!m_final)
            return;
        PreparedPage& page = m_out->pages.back();
        for (PreparedItem& item : rendered.items) {
            if (item.rect.top() >= rendered.height && rendered.height > 0 && item.rect.height() > 0)
                continue; // below a band that was cut
            if (item.rect.bottom() > rendered.height && item.kind() != PreparedItem::Kind::Line)
                item.rect.setBottom(rendered.height);
            item.rect.translate(m_origin + QPointF(left, top));
            page.items.push_back(std::move(item));
        }
    }

    // What a band's attributes say, read once per pass.
    struct BandInfo {
        bool visible;
        bool startNewPage;
        bool stretched;
        bool isData;
        double height;
        ReportBand* child;
        int columns;        // rows side by side
        double columnPitch; // from one column's left edge to the next one's
    };

    const BandInfo& info(ReportBand& band)
    {
        const auto found = m_bands.find(&band);
        if (found != m_bands.end())
            return found->second;
        const QString child = band.childName();
        const int columns = band.isData() ? band.columns() : 1;
        const double gap = band.columnGap();
        const double width = band.columnWidth() > 0
                                 ? band.columnWidth()
                                 : (m_template->printableSizePx().width() - gap * (columns - 1)) / columns;
        // A dot-matrix page prints whole lines: a band takes whole character rows, where rows of
        // 20 pixels left an empty line after every fourth.
        const double height = m_template->isDotMatrix() && band.height() > 0
            ? std::max(1.0, std::round(band.height() / CharacterGrid::kLineHeight)) * CharacterGrid::kLineHeight
            : band.height();
        const BandInfo i{band.isVisible(), band.startNewPage(), band.stretched(), band.isData(), height,
                         child.isEmpty() ? nullptr : m_plan.childBand(child), columns, width + gap};
        return m_bands.emplace(&band, i).first->second;
    }

    // The counting pass takes a band that does not stretch at its height: its objects are only
    // evaluated when they must be split over pages (whole).
    RenderedBand render(ReportBand& band, bool whole = false)
    {
        const BandInfo& i = info(band);
        if (!m_final && !i.stretched && !whole)
            return RenderedBand{i.height, {}};
        if (m_byConditions)
            throw RowsNeeded();
        return m_renderer.render(band, i.height, i.stretched);
    }

    // Whether a band of this height goes on over the next pages from where it stands.
    bool overruns(double height, bool mayBreak) const
    {
        return mayBreak && height > limit() - m_y + FitTolerance && limit() - m_y >= MinimumRoom;
    }

    void printBand(ReportBand* band, bool mayBreak = true)
    {
        if (!band || !info(*band).visible)
            return;
        const BandInfo& i = info(*band);
        if (m_options.cancelled && m_options.cancelled())
            throw Cancelled();
        if (m_columnRow.band == band && m_columnRow.next < i.columns) {
            printBeside(*band, i);
            return;
        }
        m_columnRow = {};
        // A new page only once data has printed on this one: the first group stays below the title.
        if (mayBreak && i.startNewPage && m_dataOnPage)
            newPage();
        RenderedBand r = render(*band);
        // A band that fits a page goes to the next one when it does not fit here; one taller
        // than a page starts where it stands and goes on over the pages after.
        const bool fitsAPage = r.height <= roomOnANewPage() + FitTolerance;
        if (mayBreak && m_y + r.height > limit() + FitTolerance && m_y > m_bodyTop
            && (fitsAPage || limit() - m_y < MinimumRoom)) {
            newPage();
            r = render(*band);
        }
        // A band taller than a page goes on over the next pages (a page whose headers leave it
        // no room cuts it below).
        if (!m_final && !i.stretched && overruns(r.height, mayBreak))
            r = render(*band, true);
        while (overruns(r.height, mayBreak)) {
            BandSplitter splitter(m_measurer, limit() - m_bodyTop);
            RenderedBand rest = splitter.split(r, limit() - m_y);
            for (const QString& object : splitter.cutObjects())
                note(QStringLiteral("%1 nesnesi sayfaya sığmadı, kesildi.").arg(object));
            place(r, m_y);
            newPage();
            r = std::move(rest);
        }
        const double room = limit() - m_y;
        if (r.height > room + FitTolerance) {
            note(QStringLiteral("%1 bandı sayfaya sığmadı, kesildi.").arg(band->name()));
            r.height = std::max(0.0, room);
        }
        place(r, m_y);
        if (i.columns > 1)
            m_columnRow = {band, m_y, r.height, 1};
        m_y += r.height;
        m_dataOnPage = m_dataOnPage || i.isData;
        m_scope.resetAggregates(*band);
        if (i.child)
            printBand(i.child, mayBreak);
    }

    // A row of a band in columns, beside the one before it: the line is as tall as its tallest.
    void printBeside(ReportBand& band, const BandInfo& i)
    {
        RenderedBand r = render(band);
        const double room = limit() - m_columnRow.top;
        if (r.height > room + FitTolerance) {
            note(QStringLiteral("%1 bandı sayfaya sığmadı, kesildi.").arg(band.name()));
            r.height = std::max(0.0, room);
        }
        place(r, m_columnRow.top, m_columnRow.next * i.columnPitch);
        m_columnRow.height = std::max(m_columnRow.height, r.height);
        ++m_columnRow.next;
        m_y = m_columnRow.top + m_columnRow.height;
        m_dataOnPage = true;
        m_scope.resetAggregates(band);
        if (i.child)
            printBand(i.child);
    }

    BandDataSource* sourceOf(const ReportBand& band)
    {
        const QString name = band.dataSetName();
        if (name.isEmpty())
            return nullptr;
        BandDataSource* source = m_scope.source(name);
        if (!source)
            throw AppError(QStringLiteral("%1 bandının veri kümesi bulunamadı: %2").arg(band.name(), name));
        return source;
    }

    QVector<QVariant> groupValues(const DataPlan& plan)
    {
        QVector<QVariant> values;
        values.reserve(static_cast<qsizetype>(plan.groups.size()));
        for (const GroupPlan& g : plan.groups)
            values.append(m_scope.groupValue(*g.header));
        return values;
    }

    void openGroups(const DataPlan& plan, int from)
    {
        for (int k = from; k < static_cast<int>(plan.groups.size()); ++k) {
            printBand(plan.groups[static_cast<size_t>(k)].header);
            if (plan.groups[static_cast<size_t>(k)].header->reprintOnNewPage())
                m_reprint.push_back(plan.groups[static_cast<size_t>(k)].header);
        }
    }

    void closeGroups(const DataPlan& plan, int downTo)
    {
        for (int k = static_cast<int>(plan.groups.size()) - 1; k >= downTo; --k) {
            const GroupPlan& g = plan.groups[static_cast<size_t>(k)];
            printBand(g.footer);
            std::erase(m_reprint, g.header);
        }
    }

    void runData(const DataPlan& plan)
    {
        if (!plan.band->isVisible())
            return;
        BandDataSource* source = sourceOf(*plan.band);
        const int outerLine = m_scope.line();
        if (source) {
            source->first();
            if (source->eof())
                return;
            m_scope.capture(source);
        }
        printBand(plan.header);
        if (plan.header && plan.header->reprintOnNewPage())
            m_reprint.push_back(plan.header);
        QVector<QVariant> groups = groupValues(plan);
        openGroups(plan, 0);
        for (int line = 1;; ++line) {
            m_scope.setLine(line);
            printBand(plan.band);
            if (!m_byConditions)
                m_scope.accumulate(*plan.band);
            for (const DataPlan* detail : plan.details) {
                runData(*detail);
                m_scope.setLine(line);
            }
            if (!source)
                break;
            source->next();
            if (source->eof())
                break;
            const ReportScope::Row previous = m_scope.row(source);
            m_scope.capture(source);
            const QVector<QVariant> next = groupValues(plan);
            int changed = -1;
            for (int k = 0; k < next.size() && changed < 0; ++k) {
                if (next[k] != groups[k])
                    changed = k;
            }
            if (changed >= 0) {
                const ReportScope::Row current = m_scope.row(source);
                m_scope.setRow(source, previous);
                closeGroups(plan, changed);
                m_scope.setRow(source, current);
                openGroups(plan, changed);
                groups = next;
            }
        }
        closeGroups(plan, 0);
        printBand(plan.footer);
        std::erase(m_reprint, plan.header);
        m_scope.setLine(outerLine);
    }

    Report& m_report;
    ReportScope& m_scope;
    BandRenderer m_renderer;
    const TextMeasurer& m_measurer;
    const PrepareOptions& m_options;
    bool m_final;
    bool m_byConditions;
    PreparedReport* m_out = nullptr;
    size_t m_itemsOnLastPage = 0;
    ReportPage* m_template = nullptr;
    BandPlan m_plan;
    std::vector<ReportBand*> m_reprint;
    std::unordered_map<const ReportBand*, BandInfo> m_bands;
    int m_pageNo = 0;
    double m_pageHeight = 0;
    double m_footerRoom = 0; // the page footer's height, when it prints
    double m_y = 0;
    double m_bodyTop = 0;
    bool m_firstPage = true;
    bool m_dataOnPage = false;
    QPointF m_origin;
    // The line a band in columns is filling: its top, its height so far, the next column.
    struct ColumnRow {
        ReportBand* band = nullptr;
        double top = 0;
        double height = 0;
        int next = 0;
    } m_columnRow;
};

// Whether a band of the printable pages stretches: counting pages then evaluates its objects.
bool anyBandStretches(Report& report)
{
    for (ReportPage* page : report.printablePages()) {
        for (ReportBand* band : page->bands()) {
            if (band->stretched())
                return true;
        }
    }
    return false;
}

bool usesTotalPages(Report& report)
{
    bool found = false;
    report.visit([&](ReportNode& node) {
        if (node.attribute(QStringLiteral("Text")).contains(QLatin1String("TotalPages"), Qt::CaseInsensitive))
            found = true;
        return !found;
    });
    return found;
}

} // namespace

ReportEngine::ReportEngine(Report& report, const ReportRegistry* registry) : m_report(report), m_registry(registry) {}

ReportEngine::~ReportEngine() = default;

void ReportEngine::setDataSource(const QString& name, BandDataSource* source)
{
    m_links.insert(name.toUpper(), source);
}

bool ReportEngine::prepare(PreparedReport& out, const PrepareOptions& options)
{
    out.clear();
    if (options.beginDocument)
        options.beginDocument(m_report);

    ReportScope scope(m_report, m_registry);
    for (auto it = m_links.constBegin(); it != m_links.constEnd(); ++it)
        scope.link(it.key(), it.value());
    std::vector<std::unique_ptr<BandDataSource>> queries;
    for (ReportPage* page : m_report.pages()) {
        if (!page->isDataPage() || !options.runQuery)
            continue;
        for (const auto& child : page->children()) {
            if (child->kind() != NodeKind::Query)
                continue;
            const QString name = child->attribute(QStringLiteral("UserName"), child->name());
            if (scope.source(name))
                continue;
            queries.push_back(options.runQuery(name, child->attribute(QStringLiteral("SQL.Text"))));
            if (queries.back())
                scope.link(name, queries.back().get());
        }
    }
    for (ReportPage* page : m_report.printablePages()) {
        for (ReportBand* band : page->bands()) {
            if (band->isData())
                scope.addDataBand(band);
        }
    }
    for (ReportPage* page : m_report.printablePages()) {
        page->visit([&](ReportNode& node) {
            scope.compile(node);
            return true;
        });
    }

    FontTextMeasurer fontMeasurer;
    const TextMeasurer& measurer = options.measurer ? *options.measurer : fontMeasurer;
    try {
        if (usesTotalPages(m_report)) {
            PreparedReport counting;
            bool counted = false;
            if (!anyBandStretches(m_report) && scope.conditionsReadFieldsAlone()) {
                try {
                    LayoutPass(m_report, scope, measurer, options, Pass::CountingByConditions).run(counting);
                    counted = true;
                } catch (const RowsNeeded&) {
                    counting.clear();
                }
            }
            if (!counted)
                LayoutPass(m_report, scope, measurer, options, Pass::Counting).run(counting);
            scope.setTotalPages(counting.pageCount());
        }
        LayoutPass(m_report, scope, measurer, options, Pass::Final).run(out);
    } catch (const Cancelled&) {
        out.clear();
        return false;
    }
    out.printerName = m_report.printerName();
    return true;
}

} // namespace velmora::report
