#pragma once

#include "reporttool/ReportColumnDesign.h"
#include "reporttool/ui/ReportDesignGrid.h"
#include "reporttool/ui/ReportDesignOutputs.h"

#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QTabWidget;
class QTreeWidgetItem;

namespace velmora {

class DataSet;
class GridView;
class PropertyGrid;
class TVelmoraDB;
class TVlmReportDesigner;

// The editing surface of one report definition: its SQL, run into a live grid that the user
// shapes (captions, visibility, order, editor types, formats, summaries, default filter
// values, look-up columns), its key fields and title; saved back into the definition. The
// definition is not owned. The column work is FColumns' (ReportColumnDesign), the live grid
// Grid's, the commands on the whole definition and its SQL ReportDesignCommands' and
// ReportDesignQuery's, the designs and prints Outputs'; the frame shows and wires them.
class TfrmDesign : public QWidget {
    Q_OBJECT
public:
    explicit TfrmDesign(QWidget* parent = nullptr);
    ~TfrmDesign() override;

    // Shows and edits a definition; the errors of its SQL pass to the caller once the frame
    // has settled (not loading, properties of the focused column shown).
    void Load(TVlmReportDesigner* ADesigner);
    // Runs the editor's SQL into the grid. An empty SQL clears the grid; an SQL that fails
    // raises before anything is changed.
    void ExecuteQuery();
    // Forgets the definition and frees the grid view.
    void FreeAll();
    void SetDefaultReportType(int i);
    int GetDefatulReportType() const;
    bool isLoading() const { return FLoading; }
    TVlmReportDesigner* designer() const { return FDesigner; }

    // Save: grid design, print page, the row; then OnReportSaved.
    void SaveReport();
    // The property grid for the focused column.
    void ShowColumnProperties();
    // The rows that follow from the focused column's editor class.
    void AddTypeRows();
    // A cell click: with Ctrl the column joins or leaves the selection, else it is the
    // selection alone.
    void SelectCell(int column, bool ctrl);
    // The focused column (an index into the view's columns; -1 for none).
    int focusedColumn() const { return FColumns.focusedIndex(); }
    void focusColumn(int column) { Grid->focusColumn(column); }
    // The columns property edits apply to, by field name; the focused column while none is
    // selected.
    QStringList selectedFields() const { return FColumns.selectedFields(); }

    // A popup on a footer (or group-footer) cell of a column: focuses it, updates the
    // selection and ticks the column's kind in popFooter.
    void FooterPopup(int column, bool groupFooter, bool ctrl);
    // An item of popFooter chosen: its tag is the summary kind.
    void FooterMenuChosen(int kind);
    void ShowSummaryProperties(int column);

    // popContent's entries and the "Rapor Id" button.
    void CopySettings();
    void PasteSettings();
    void ReportIdButtonClick();
    // Before popContent shows: "Yapıştır" only for a copied definition's id.
    void popContentPopup();
    void CloneReport();
    void UpdateFromServer();
    void ResetColumns();
    void SqlWizard();
    // The enabling rules of the actions and the column captions.
    void updateActions();

    // Public as the main window and the tests reach them.
    // The grid's view over Q (FGridView); null before a definition is shown.
    GridView* gridView() const { return Grid->view(); }
    std::unique_ptr<DataSet> Q;
    // The key field of Q's rows: the definition's key fields when the SQL has them, else its
    // first field.
    QString QKeyFieldName;
    QString DatabaseName;
    std::function<void(TVlmReportDesigner*)> OnReportSaved;
    std::function<void(const GridColumn*)> OnFocusedColumnChanged;
    // The table wizard on a connection (TFReportingTableWizard::ShowWizard by default).
    std::function<QString(TVelmoraDB*)> tableWizard;
    // The generated and stored FastReport designs and the grid print (their windows: showModal).
    ReportDesignOutputs Outputs;

    QPlainTextEdit* FMemo = nullptr;
    QLabel* FMemoFooter = nullptr;
    QLineEdit* txtReportTitle = nullptr;
    QTabWidget* DPage = nullptr;
    QWidget* cxGrid1 = nullptr;
    QLineEdit* txtReportId = nullptr;
    QAction* txtReportIdButton = nullptr;
    QComboBox* cbKeyFields = nullptr;
    PropertyGrid* cxVerticalGrid1 = nullptr;
    QMenu* popFooter = nullptr;
    QMenu* popContent = nullptr;
    QAction* popCopy = nullptr;
    QAction* popPaste = nullptr;

    QAction *AExecuteQuery, *ASaveReport, *AShowAllColumns, *AHideAllColumns, *AResetColumns, *AFocusPreColumn,
        *AFocusNextColumn, *AMoveColumnLeft, *AMoveColumnRight, *ABestFitAllColumns, *ASqlWizard, *AShowAsFR,
        *ACreateFRDesing, *ACreateFRDesingDM, *ADesignFR, *AClearFRDesign, *APageSetup, *AShowGridPreview,
        *ASaveToServer, *AOpenRpr, *AShowReport, *AUpdateFromServer, *ACloneReport, *AColCaption, *AColFilterCaption;

private:
    struct HitTest {
        int column = -1;
        bool groupFooter = false;
    };
    void buildControls();
    void buildActions();
    void LoadDefinition();
    void releaseDataModule();
    void addRows(const QList<ReportColumnDesign::Row>& rows);
    void propertyChanged(QTreeWidgetItem* row);
    void focusedChanged();
    void markDesigned();
    void openRpr();
    void showReport();

    bool FLoading = false;
    bool FDestroying = false;
    TVlmReportDesigner* FDesigner = nullptr;
    HitTest FLastHitTest;
    ReportColumnDesign FColumns;
    std::unique_ptr<ReportDesignGrid> Grid;
    std::unique_ptr<TVlmReportDesigner> FOwnedFromRpr; // a definition made by "Rpr Dosyası Aç..."
};

} // namespace velmora
