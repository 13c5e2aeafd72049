#pragma once

#include "core/ui/TFormML.h"
#include "platform/grid/FilterCriteria.h"
#include "reporttool/GridPageSettings.h"
#include "reporttool/TVlmReportTypes.h"

#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

class QAction;
class QActionGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QSpinBox;
class QStackedWidget;
class QTableView;
class QTableWidget;
class QToolButton;
class QWidget;

namespace velmora {

class ClockTimer;
class DataSet;
class GridView;
class ReportServices;
class Ribbon;
class TVlmReportDesigner;
class TfrmFilter;
struct SortTerm;

namespace report {
class ReportPreview;
struct PrepareOptions;
} // namespace report

// The window behind every run of a report of the report tool: the grid (keyed reports read in
// pages by their key, others whole), an empty pivot page, the design preview and a workbook
// page, behind a ribbon. The grid's filter and sort always go to SQL over the final SQL.
class TFReportingToolPreview : public TFormML {
    Q_OBJECT
public:
    enum Page { PageGrid = 0, PagePivot = 1, PageReport = 2, PageExcel = 3 };

    // Runs ADesigner in a new window with a filter frame of its own made from AFilter's
    // entries. AReload: the window works on a copy and ADesigner stays with its caller;
    // otherwise the window takes ADesigner over (the pointer is emptied) and frees it. Type 1
    // previews the grid's print and leaves no window; other types return the window shown
    // (type 5 on its workbook page).
    static TFReportingToolPreview* ShowReport(std::unique_ptr<TVlmReportDesigner>& ADesigner, TfrmFilter* AFilter,
                                              TVlmReportTypes AType, bool AReload);

    explicit TFReportingToolPreview(QWidget* parent = nullptr);
    ~TFReportingToolPreview() override;

    // Prompts and services; tests replace them so that no modal window opens.
    struct Seams {
        // A file name to save under (title, filter); empty when cancelled.
        std::function<QString(const QString& title, const QString& filter)> askSaveFile;
        // The views dialog: the row chosen (0..4) or -1 when cancelled; starts on focused.
        std::function<int(const QStringList& names, const QList<bool>& filled, int focused)> chooseView;
        // The page setup dialog on the settings; false when cancelled.
        std::function<bool(GridPageSettings& page)> editPage;
        // The filter dialog on the window's filter frame; false when cancelled.
        std::function<bool(TfrmFilter* filter)> showFilterForm;
        // The grid's print preview (modal).
        std::function<void(TFReportingToolPreview& window)> showPrintPreview;
        ReportServices* services = nullptr;
    };
    Seams seams;
    // What each new window starts with.
    static Seams& defaultSeams();

    TVlmReportDesigner* Designer() const { return m_designer; }
    // The caller's definition; null once the caller has freed it.
    TVlmReportDesigner* OrgDesigner() const { return m_orgAlive.expired() ? nullptr : m_orgDesigner; }
    TfrmFilter* Filter() const { return FFilter.get(); }
    void SetFilter(TfrmFilter* Value);
    const QString& FinalSql() const { return FFinalSql; }
    void SetFinalSql(const QString& Value);
    const QString& GridFilter() const { return FGridFilter; }
    const QString& GridOrder() const { return FGridOrder; }
    bool isBusy() const { return FBusy; }
    GridView* gridView() const { return FGridView; }
    DataSet* Q() const { return m_q.get(); }
    DataSet* QAdo() const { return m_qAdo; }
    // The data set the grid shows: Q for a keyed report, else QAdo.
    DataSet* gridData() const;
    bool isKeyed() const;
    Ribbon* ribbon() const { return m_ribbon; }
    report::ReportPreview* frxPreview1() const { return m_frxPreview; }
    QTableWidget* dxSpreadSheet1() const { return m_sheet; }
    QTableView* pivotGrid() const { return m_pivotGrid; }
    QAction* action(const QString& objectName) const;
    QString statusText(int panel) const;
    const GridPageSettings& pageSettings() const { return m_page; }
    GridPageSettings& pageSettings() { return m_page; }
    int currentPage() const;
    // The spreadsheet page's work file.
    QString excelWorkFile() const;

    // The grid's filter and sort (what the view hands over), applied to the statement.
    void GridFilterBeforeChange(const FilterCriteria& criteria);
    void GridSortingChanged(const QList<SortTerm>& order);
    // The statement QAdo (and Q) read: the final SQL with the grid's filter and order.
    QString QAdoStatement() const;

    // Commands.
    void RefreshReport();            // "Filtrele"
    void RunCustomDesign();          // "Özel Tasarım"
    void RunDynamic(bool dotMatrix); // "Dinamik (Lazer)", "Dinamik (Nokta Vuruşlu)"
    void StopPreparing();            // "Durdur"
    void ApplyZoomText(const QString& text);
    void SetZoom(double zoom);
    void GoToPage(int page);
    void ShowPage(int page); // a ribbon tab's page
    void SaveViewCommand();  // "Görünümü Kaydet"
    void SaveView(int index);
    void RestoreView(int n);
    void PreviewCommand();   // "Önizle"
    void PrintCommand();     // "Yazdır"
    void PageSetupCommand(); // "Sayfa Ayarları"
    void PdfCommand();       // "PDF"
    void ExcelCommand();     // "Excel'e Gönder"
    void HtmlCommand();      // "Web Sayfası"
    void MailCommand();      // "Mail Gönder"
    void LoadExcelPage(bool Reload);
    void SaveExcelCommand(); // "Kaydet"
    void DesignCommand();    // "Tasarla"
    void SetGridMode(bool on);
    bool gridMode() const { return m_gridMode; }
    void HideAllColumns();
    void ShowAllColumns();
    void BestFitColumns();
    // Files waiting to be opened after their pause.
    QStringList pendingOpens() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void buildRibbon();
    void buildPages();
    void buildStatusBar();
    void prepare(TVlmReportDesigner* designer, TVlmReportDesigner* org, std::unique_ptr<TVlmReportDesigner> owned,
                 TfrmFilter* filter, TVlmReportTypes type);
    void PrepareGridView();
    void PrepareGridData();
    void openGridData();
    void reopen(DataSet& data);
    // Waits for the rows of QAdo still coming: what prints, exports or lays out takes them all.
    void allRows();
    QString gridFilterText(const FilterCriteria& criteria) const;
    void RefreshServerMode();
    void RefreshQuery();
    void updateViewButtons();
    void setBusy(bool busy);
    void updateModeButtons();
    void onPreviewPage();
    report::PrepareOptions progressOptions();
    void showZoomText();
    void applyDevExpressStyle();
    void openAfterPause(const QString& path);
    QString askSave(const QString& title, const QString& filter) const;
    template <typename F>
    void guardedCommand(F&& action);

    TVlmReportDesigner* m_designer = nullptr;
    TVlmReportDesigner* m_orgDesigner = nullptr;
    std::weak_ptr<const void> m_orgAlive; // the caller frees its definition when it likes
    std::unique_ptr<TVlmReportDesigner> m_ownedDesigner;
    std::unique_ptr<TfrmFilter> FFilter;
    QString FGridFilter;
    QString FGridOrder;
    QString FFinalSql;
    FilterCriteria m_criteria; // the grid filter in use, saved with a view
    bool FBusy = false;
    bool m_gridMode = true;
    GridView* FGridView = nullptr;
    std::unique_ptr<DataSet> m_q;
    DataSet* m_qAdo = nullptr; // owned by the working definition (its main query)
    GridPageSettings m_page;
    QString m_sheetPath; // the file the spreadsheet page shows

    Ribbon* m_ribbon = nullptr;
    QStackedWidget* m_pc = nullptr;
    QGroupBox* m_title = nullptr;
    QGroupBox* m_title2 = nullptr;
    QProgressBar* m_progressBar1 = nullptr;
    report::ReportPreview* m_frxPreview = nullptr;
    QTableWidget* m_sheet = nullptr;
    QTableView* m_pivotGrid = nullptr;
    QLabel* m_panel0 = nullptr;
    QWidget* m_panel1 = nullptr;
    QProgressBar* m_prgrs = nullptr;
    QLabel* m_panel2 = nullptr;
    QWidget* m_panel3 = nullptr;
    QSpinBox* m_pageBox = nullptr;
    QComboBox* m_zoomBox = nullptr;
    QActionGroup* m_modeGroup = nullptr;
    QActionGroup* m_viewGroup = nullptr;
    QHash<QString, QAction*> m_actions;
    QList<QAction*> m_viewButtons;
    QList<std::pair<ClockTimer*, QString>> m_opens;
};

// Fills the report tool's ShowReport call with this window.
void InstallReportPreview();

} // namespace velmora
