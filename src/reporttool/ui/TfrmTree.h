#pragma once

#include "reporttool/ReportTreeStore.h"
#include "reporttool/ui/ReportTreeWidget.h"

#include <QFont>
#include <QIcon>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

class QAction;
class QLineEdit;
class QToolButton;
class QTreeWidgetItem;

namespace velmora {

class TVelmoraDB;
class TVlmReportDesigner;
class TfrmFilter;

// The report tree frame: the rows of one module that a user group may see, as categories and
// reports, with its actions, search, filter frame and output-type buttons.
class TfrmTree : public QWidget {
    Q_OBJECT
public:
    // The columns of TTree.
    using Column = ReportTreeWidget::Column;
    using enum ReportTreeWidget::Column;
    using TReportDesignEvent = std::function<void(TVlmReportDesigner*)>;
    using TReportReportTypeClick = std::function<void(int)>;

    explicit TfrmTree(QWidget* parent = nullptr);
    ~TfrmTree() override;

    // Loads the tree. AFrameDesign loads a definition into the design frame (may be empty).
    // On an error the tree keeps the nodes it had and the error passes on.
    void PrepareReports(TVelmoraDB* DB, TReportDesignEvent AFrameDesign, int AAktif_Modul,
                        const QString& ADatabaseName, TVelmoraDB* ListDB, const QString& FUserG);
    QTreeWidgetItem* ReportSaved(TVlmReportDesigner* ADesigned);
    QString GetSelectedReportUUID(bool OnlyReport);
    bool isLoading() const { return FLoading; }
    void Reorder();
    void FreeAll();

    const QString& DatabaseName() const { return FDatabaseName; }
    void SetDatabaseName(const QString& value) { FDatabaseName = value; }
    TReportDesignEvent OnStartDesign;
    TReportDesignEvent OnNewReport;
    TReportReportTypeClick OnReportTypeClick;

    TVlmReportDesigner* designer() const { return dsg.get(); }
    int FAktif_Modul = -1;

    ReportTreeWidget* TTree = nullptr;
    QLineEdit* txtSearch = nullptr;
    QToolButton* btnSearchNext = nullptr;
    QToolButton* btnSearchClear = nullptr;
    QWidget* RPanel = nullptr;
    TfrmFilter* frmFilter1 = nullptr;
    std::array<QToolButton*, 6> btnRType{};

    QAction* AEditReport = nullptr;
    QAction* APreview = nullptr;
    QAction* ANewReport = nullptr;
    QAction* APrepare = nullptr;
    QAction* ATreeNewNode = nullptr;
    QAction* ATreeNewSubNode = nullptr;
    QAction* ATreeDeleteNode = nullptr;
    QAction* ATreeExpand = nullptr;
    QAction* ATreeColapse = nullptr;
    QAction* ATreeMoveUp = nullptr;
    QAction* ATreeMoveDown = nullptr;
    QAction* ATreeNewReport = nullptr;
    QAction* ATreeRename = nullptr;
    QAction* ATreeReorderAll = nullptr;
    QAction* ATreeCloneReport = nullptr;
    QAction* ATreeMoveLeft = nullptr;
    QAction* ATreeEditReport = nullptr;

    // Handlers; they raise, and the actions run them guarded.
    void APrepareExecute();
    void APreviewExecute();
    void btnRType1Click(QToolButton* sender);
    void AEditReportExecute();
    void ANewReportExecute();
    void ATreeNewNodeExecute(bool subNode);
    void ATreeNewReportExecute();
    void ATreeRenameExecute();
    void ATreeMoveUpExecute();
    void ATreeMoveDownExecute();
    void ATreeMoveLeftExecute();
    void ATreeCloneReportExecute();
    void ATreeDeleteNodeExecute();
    void ATreeExpandExecute();
    void ATreeColapseExecute();
    // Search from the focused node (Sonraki: from the one after it, wrapping once).
    void SearchFrom(bool next);
    void DropOnto(QTreeWidgetItem* target);
    void UpdateActions();

    static bool isCategory(const QTreeWidgetItem* item) { return ReportTreeWidget::isCategory(item); }
    // The node's position in the whole tree, parents before their children, from 0.
    int AbsoluteIndex(const QTreeWidgetItem* item) const;

private:
    void fill(const std::vector<ReportTreeNode>& nodes);
    QTreeWidgetItem* addNode(QTreeWidgetItem* parent, int index, const ReportTreeNode& node);
    // A new node with a fresh GUID under parent (the top without one), made current.
    void addNewNode(QTreeWidgetItem* parent, const QString& title, const QString& reportType);
    void SaveNode(QTreeWidgetItem* item);
    void moveTo(QTreeWidgetItem* item, QTreeWidgetItem* newParent, int index);
    void EnsureLoaded();
    void pressType(int code);
    ReportTreeStore store();
    QList<QTreeWidgetItem*> allItems() const;

    std::unique_ptr<TVlmReportDesigner> dsg;
    TReportDesignEvent frmDesign;
    TVelmoraDB* FListDB = nullptr;
    TVelmoraDB* FDB = nullptr;
    bool FLoading = false;
    bool FRenaming = false;
    QString FRenamedFrom;
    QString FDatabaseName = QStringLiteral("RAVUVIRIVA");
    QIcon FIcons[2];
    QFont FBold;
};

} // namespace velmora
