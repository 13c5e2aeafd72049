#pragma once

#include "platform/grid/ui/PropertyGrid.h"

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

namespace velmora {

class DataSet;
class GridView;
class TVelmoraDB;
class TVlmReportDesigner;
struct GridColumn;
struct GridPageSettings;

// The editing surface of one report definition: its SQL, run into a live grid that the user
// shapes (captions, visibility, order, editor types, formats, summaries, default filter
// values, look-up columns), its key fields and title; saved back into the definition. The
// definition is not owned.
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
    // The column-customization list shows the columns' captions.
    void CustomizationPopupShow();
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
    int focusedColumn() const;
    void focusColumn(int column);
    // The columns property edits apply to, by field name; the focused column while none is
    // selected.
    QStringList selectedFields() const;

    // A popup on a footer (or group-footer) cell of a column: focuses it, updates the
    // selection and ticks the column's kind in popFooter.
    void FooterPopup(int column, bool groupFooter, bool ctrl);
    // An item of popFooter chosen: its tag is the summary kind.
    void FooterMenuChosen(int kind);
    void ShowSummaryProperties(int column);
    void SetFooterSummary(int kind);
    void SetGroupFooterSummary(int kind);
    void SetGroupSummary(int kind);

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
    GridView* FGridView = nullptr;
    std::unique_ptr<DataSet> Q;
    // The key field of Q's rows: the definition's key fields when the SQL has them, else its
    // first field.
    QString QKeyFieldName;
    QString DatabaseName;
    std::function<void(TVlmReportDesigner*)> OnReportSaved;
    std::function<void(const GridColumn*)> OnFocusedColumnChanged;
    // The table wizard on a connection (TFReportingTableWizard::ShowWizard by default).
    std::function<QString(TVelmoraDB*)> tableWizard;
    // The grid print's page setup ("Sayfa Ayarları" dialog by default); false when cancelled.
    std::function<bool(GridPageSettings&, QWidget*)> pageSetupDialog;
    // Shows a modal window (preview windows); exec by default.
    std::function<void(QWidget*)> showModal;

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

    const QStringList repCurrFormat;
    const QStringList repDateFormat;
    const QList<PropertyGrid::Choice> repType;
    const QStringList repDateKind;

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
    void AttachGridView();
    void CreateGridView();
    void dropVanishedColumns();
    void refreshView();
    void releaseDataModule();
    void restoreCurrentCell();
    void propertyChanged(QTreeWidgetItem* row);
    void setSummary(int position, int kind, const QStringList& fields);
    GridColumn* columnOf(const QString& fieldName) const;
    GridColumn* focused() const;
    void focusedChanged();
    void markDesigned();
    void showAsFastReport();
    void createDesign(int type);
    void designFastReport();
    void clearDesign();
    void pageSetup();
    void showGridPreview();
    void openRpr();
    void showReport();
    void moveFocused(int step);
    void setAllVisible(bool visible);

    int m_refreshing = 0; // the frame rebuilds the view: its current cell is not the user's
    bool FLoading = false;
    bool FDestroying = false;
    TVlmReportDesigner* FDesigner = nullptr;
    HitTest FLastHitTest;
    QStringList FSelectedCells; // field names
    QString FFocusedField;
    std::unique_ptr<TVlmReportDesigner> FOwnedFromRpr; // a definition made by "Rpr Dosyası Aç..."
};

} // namespace velmora
