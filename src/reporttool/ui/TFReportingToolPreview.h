#pragma once

#include "core/ui/TFormML.h"
#include "platform/grid/FilterCriteria.h"
#include "reporttool/GridPageSettings.h"
#include "reporttool/TVlmReportTypes.h"
#include "reporttool/ui/PreviewHost.h"
#include "reporttool/ui/PreviewSeams.h"

#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

class QAction;
class QTableView;
class QTableWidget;
class QWidget;

namespace velmora {

class DataSet;
class GridView;
class PreviewControls;
class PreviewDesignPage;
class PreviewOutputs;
class PreviewViews;
class ReportRun;
class Ribbon;
class TVlmReportDesigner;
class TfrmFilter;
struct SortTerm;

namespace report {
class ReportPreview;
} // namespace report

// The window behind every run of a report of the report tool: it shows a run (ReportRun) as a
// grid over the run's data set, read in pages, with an empty pivot page, the design preview
// (PreviewDesignPage) and a workbook page behind a ribbon, saved views (PreviewViews) and the
// outputs (PreviewOutputs). The grid's filter and sort go to SQL over the final SQL.
class TFReportingToolPreview : public TFormML, public PreviewHost {
    Q_OBJECT
public:

    // Shows run in a new window with a filter frame of its own made from AFilter's entries.
    // Type 1 previews the grid's print and leaves no window; other types return the window
    // shown (type 5 on its workbook page).
    static TFReportingToolPreview* ShowReport(std::unique_ptr<ReportRun> run, const TfrmFilter* AFilter,
                                              TVlmReportTypes AType);
    // AReload: the run is of a copy and ADesigner stays with its caller; otherwise the run
    // takes ADesigner over (the pointer is emptied).
    static TFReportingToolPreview* ShowReport(std::unique_ptr<TVlmReportDesigner>& ADesigner,
                                              const TfrmFilter* AFilter, TVlmReportTypes AType, bool AReload);

    explicit TFReportingToolPreview(QWidget* parent = nullptr);
    ~TFReportingToolPreview() override;

    using Seams = PreviewSeams;
    Seams seams;
    // What each new window starts with.
    static Seams& defaultSeams();

    ReportRun& run() const { return *m_run; }
    TVlmReportDesigner* Designer() const override;
    TVlmReportDesigner* OrgDesigner() const override;
    TfrmFilter* Filter() const { return FFilter.get(); }
    void SetFilter(const TfrmFilter* Value);
    const QString& FinalSql() const;
    const QString& GridFilter() const;
    const QString& GridOrder() const;
    QString QAdoStatement() const;
    bool isBusy() const override;
    GridView* gridView() const override { return FGridView; }
    // The run's data set, which the grid, the designs and the outputs read.
    DataSet* QAdo() const;
    DataSet* gridData() const { return QAdo(); }
    bool isKeyed() const;
    Ribbon* ribbon() const;
    report::ReportPreview* frxPreview1() const;
    QTableWidget* dxSpreadSheet1() const;
    QTableView* pivotGrid() const;
    PreviewControls& controls() const override { return *m_c; }
    QAction* action(const QString& objectName) const;
    QString statusText(int panel) const;
    const GridPageSettings& pageSettings() const { return m_page; }
    GridPageSettings& pageSettings() override { return m_page; }
    int shownPage() const override;
    const FilterCriteria& gridCriteria() const override { return m_criteria; }
    QWidget& widget() override { return *this; }
    PreviewSeams& previewSeams() override { return seams; }
    PreviewDesignPage& designPage() const { return *m_designPage; }
    PreviewViews& views() const { return *m_views; }
    PreviewOutputs& outputs() const { return *m_outputs; }

    // The grid's filter and sort (what the view hands over), applied to the statement.
    void GridFilterBeforeChange(const FilterCriteria& criteria);
    void GridSortingChanged(const QList<SortTerm>& order);
    // The grid filter and order of a restored view: the filter row shows the criteria.
    void ApplyGridView(const FilterCriteria& criteria) override;
    // Runs then once every row is in memory (see ReportRun::whenEveryRow), for what prints,
    // exports or lays them all out; a grouped grid is grouped again first.
    void afterAllRows(std::function<void()> then) override;

    // Commands of the window; the design page, the views and the outputs have their own,
    // reached through designPage(), views() and outputs().
    void RefreshReport();   // "Filtrele"
    void ShowPage(int page); // a ribbon tab's page
    void DesignCommand();   // "Tasarla"
    void SetGridMode(bool on);
    bool gridMode() const { return m_gridMode; }
    void HideAllColumns();
    void ShowAllColumns();
    void BestFitColumns();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void wire();
    void prepare(std::unique_ptr<ReportRun> run, const TfrmFilter* filter, TVlmReportTypes type);
    void PrepareGridView();
    void PrepareGridData();
    void applyDevExpressStyle();
    QString gridFilterText(const FilterCriteria& criteria) const;
    void busyChanged(bool busy);

    std::unique_ptr<ReportRun> m_run;
    std::unique_ptr<PreviewControls> m_c;
    std::unique_ptr<TfrmFilter> FFilter;
    FilterCriteria m_criteria;
    bool m_gridMode = true;
    bool m_closeWhenIdle = false; // closed while a design was prepared
    GridView* FGridView = nullptr;
    GridPageSettings m_page;
    std::unique_ptr<PreviewDesignPage> m_designPage;
    std::unique_ptr<PreviewViews> m_views;
    std::unique_ptr<PreviewOutputs> m_outputs;
};

// Fills the report tool's ShowReport call with this window.
void InstallReportPreview();

} // namespace velmora
