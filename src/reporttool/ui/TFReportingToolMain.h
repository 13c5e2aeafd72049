#pragma once

#include "core/ui/TFormML.h"

#include <QPointer>
#include <QString>

class QAction;
class QComboBox;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace velmora {

class Ribbon;
class TVelmoraDB;
class TVlmReportDesigner;
class TfrmDesign;
class TfrmTree;

// The report tool's window "Raporlama Aracı": the report tree of one module (tree mode, one
// window) or one definition in the design frame (design mode, modal), under a ribbon.
class TFReportingToolMain : public TFormML {
    Q_OBJECT
public:
    explicit TFReportingToolMain(QWidget* parent = nullptr);
    ~TFReportingToolMain() override;

    // The tree-mode window over the module's tree; a second call shows the same window.
    static TFReportingToolMain* ShowReports(TVelmoraDB* _DB, int _Aktif_Modul, const QString& _DatabaseName,
                                            TVelmoraDB* _ListDB, const QString& _FUserG);
    // The tree-mode window, when one is open.
    static TFReportingToolMain* treeWindow();
    // A modal design window for dsg, which stays the caller's; a load error passes on and no
    // window remains.
    static void DesignReport(TVlmReportDesigner* dsg, const QString& ADatabaseName);

    const QString& DatabaseName() const { return FDatabaseName; }
    void SetDatabaseName(const QString& value);

    Ribbon* ribbon = nullptr;
    int rTabTree = -1, rTabDesign = -1, rTabGridTasarim = -1, rTabServis = -1, rTabTreeDesign = -1, rTabTreeMain = -1;
    // "Tasarım Yardımcısı": the context of "Grid Tasarım", shown while the design grid has the
    // focus, and of "Ağaç Tasarım", shown while the tree has it.
    int rContextGrid = -1, rContextTree = -1;
    QStackedWidget* PC = nullptr;
    TfrmTree* frmTree1 = nullptr;
    TfrmDesign* frmDesign1 = nullptr;
    QPushButton* btnReport = nullptr;
    QComboBox* cbDefaultOutput = nullptr;
    QLineEdit* txtColCaption = nullptr;
    QAction* AReport = nullptr;
    QAction* ANewButton = nullptr;
    QAction* AEditDesign = nullptr;
    QAction* AMaintenance = nullptr;
    QAction* ARights = nullptr;
    QAction* ADownload = nullptr;
    QAction* Action1 = nullptr;

    // Runs the focused report; without one it says so, unless asked from the tree itself.
    void RaporlaClick(bool quietOnCategory = false);
    void NewButtonClick();
    void RaporDuzenleClick();
    void BakimYapClick();
    void YetkilendirmeClick();
    void DownloadClick();
    void Action1Execute();
    // The ribbon's tab change, with its rules; false when refused.
    bool ChangeTab(int tab);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void wireEvents();
    void assignContexts();
    void showPageOf(int tab);
    // The focus entering or leaving the design grid or the tree shows or hides their context.
    void FocusMoved(QWidget* now);

    bool FStartNewReport = false;
    bool FEditRan = false;
    bool FTreeMode = false;
    TVelmoraDB* DB = nullptr;
    TVelmoraDB* DBList = nullptr;
    QString FDatabaseName = QStringLiteral("RAVUVIRIVA");
    QString FUserG;
    int FModule = 0;
    int FCurrentTab = -1;
    bool FInGrid = false;
    bool FInTree = false;
    QMetaObject::Connection FFocusWatch;
};

// The tree window on the central report database, for the program's module.
void ShowReportingToolOnMaster();

} // namespace velmora
