/*
 * Shows the report categories and reports as a tree beside a filter frame and six output-type
 * buttons, and carries out the user's commands on them. PrepareReports comes first: it creates the
 * designer and sets the list connection that store() needs, then fills the tree. Each row keeps
 * its record as text in hidden columns, and the GUID column links a row to the store and to the
 * report held in dsg. Moves and renames change the widget first, then write through SaveNode, and
 * are put back when the write throws. Previewing first loads the current row's report, unless dsg
 * already holds it.
 */
#include "reporttool/ui/TfrmTree.h"

#include "core/data/TVelmoraDB.h"
#include "core/data/TurkishCollation.h"
#include "core/feedback/ErrorHandler.h"
#include "core/feedback/Messages.h"
#include "core/feedback/ModalResult.h"
#include "core/feedback/Prompter.h"
#include "platform/Errors.h"
#include "reporttool/ui/ReportGridViews.h"
#include "reporttool/ui/ReportSearchHighlight.h"
#include "reporttool/ReportGuid.h"
#include "reporttool/ReportToolCalls.h"
#include "reporttool/TVlmReportDesigner.h"
#include "reporttool/ui/TfrmFilter.h"

#include <QAction>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStyle>
#include <QToolButton>
#include <QUuid>
#include <QVBoxLayout>

namespace velmora {
namespace {

// The action is a child of the owner, which therefore frees it, and is also added to the owner's
// own action list. The object name lets it be looked up by name.
QAction* makeAction(QWidget* owner, const char* name, const QString& caption)
{
    auto* a = new QAction(caption, owner);
    a->setObjectName(QString::fromLatin1(name));
    owner->addAction(a);
    return a;
}

// The position is the type code: it becomes the button's Tag, the index pressType takes and the
// number given to reportTypeOfCode. Reordering the captions changes what each button opens.
const char* const kTypeCaptions[6] = {"Liste (Grid)", "Liste (Önizle)", "Özel Tasarım", "Dinamik (Lazer)",
                                      "Dinamik (Nokta Vuruşlu)", "Excel'e Gönder"};

} // namespace

// Widgets, layouts and actions are made with Qt parents, so the raw pointers kept here need no
// deletion. The tree stays empty until PrepareReports runs.
TfrmTree::TfrmTree(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmTree"));
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    layout->addLayout(left, 1);

    auto* searchRow = new QHBoxLayout;
    txtSearch = new QLineEdit(this);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    btnSearchNext = new QToolButton(this);
    btnSearchNext->setObjectName(QStringLiteral("btnSearchNext"));
    btnSearchNext->setText(QStringLiteral("Sonraki"));
    btnSearchClear = new QToolButton(this);
    btnSearchClear->setObjectName(QStringLiteral("btnSearchClear"));
    btnSearchClear->setText(QStringLiteral("X"));
    searchRow->addWidget(txtSearch, 1);
    searchRow->addWidget(btnSearchNext);
    searchRow->addWidget(btnSearchClear);
    left->addLayout(searchRow);

    TTree = new ReportTreeWidget(this);
    TTree->setObjectName(QStringLiteral("TTree"));
    TTree->setColumnCount(ColumnCount);
    TTree->setHeaderHidden(true);
    // The other columns stay in the tree as storage for the row's record; hiding them leaves the
    // title as the visible column.
    for (int c = 0; c < ColumnCount; ++c)
        TTree->setColumnHidden(c, c != colTITLE);
    // No click or key opens an editor by itself. ATreeRenameExecute does so through editItem,
    // which keeps FRenaming in step with the editing.
    TTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The delegate is handed the search box itself, which is why SearchFrom asks for a repaint
    // even when the current row does not change.
    TTree->setItemDelegateForColumn(colTITLE, new ReportSearchHighlight(TTree, txtSearch));
    left->addWidget(TTree, 1);

    RPanel = new QWidget(this);
    RPanel->setObjectName(QStringLiteral("RPanel"));
    auto* right = new QVBoxLayout(RPanel);
    frmFilter1 = new TfrmFilter(RPanel);
    frmFilter1->setObjectName(QStringLiteral("frmFilter1"));
    right->addWidget(frmFilter1, 1);
    auto* types = new QButtonGroup(this);
    // With an exclusive group, checking one button unchecks the others, so APreviewExecute can
    // stop at the first checked one.
    types->setExclusive(true);
    for (int i = 0; i < 6; ++i) {
        auto* b = new QToolButton(RPanel);
        b->setObjectName(QStringLiteral("btnRType%1").arg(i + 1));
        b->setText(QString::fromUtf8(kTypeCaptions[i]));
        b->setCheckable(true);
        b->setProperty("Tag", i);
        types->addButton(b);
        right->addWidget(b);
        btnRType[i] = b;
        // b is captured by value because the loop variable is gone by the time a click arrives.
        connect(b, &QToolButton::clicked, this, [this, b] { guarded([&] { btnRType1Click(b); }); });
    }
    btnRType[0]->setChecked(true);
    layout->addWidget(RPanel);

    AEditReport = makeAction(this, "AEditReport", QStringLiteral("Raporu Düzenle"));
    APreview = makeAction(this, "APreview", QStringLiteral("Önizle"));
    ANewReport = makeAction(this, "ANewReport", QStringLiteral("Yeni Rapor Ekle"));
    APrepare = makeAction(this, "APrepare", QStringLiteral("Hazırla"));
    ATreeNewNode = makeAction(this, "ATreeNewNode", QStringLiteral("Yeni Kategori"));
    ATreeNewSubNode = makeAction(this, "ATreeNewSubNode", QStringLiteral("Yeni Alt Kategori"));
    ATreeDeleteNode = makeAction(this, "ATreeDeleteNode", QStringLiteral("Sil"));
    ATreeExpand = makeAction(this, "ATreeExpand", QStringLiteral("Genişlet"));
    ATreeColapse = makeAction(this, "ATreeColapse", QStringLiteral("Daralt"));
    ATreeMoveUp = makeAction(this, "ATreeMoveUp", QStringLiteral("Yukarı Taşı"));
    ATreeMoveDown = makeAction(this, "ATreeMoveDown", QStringLiteral("Aşağı Taşı"));
    ATreeNewReport = makeAction(this, "ATreeNewReport", QStringLiteral("Yeni Rapor Ekle"));
    ATreeRename = makeAction(this, "ATreeRename", QStringLiteral("İsim Değiştir"));
    ATreeReorderAll = makeAction(this, "ATreeReorderAll", QStringLiteral("Sıralamayı Düzenle"));
    ATreeCloneReport = makeAction(this, "ATreeCloneReport", QStringLiteral("Çoğalt"));
    ATreeMoveLeft = makeAction(this, "ATreeMoveLeft", QStringLiteral("Üst Kategoriye Taşı"));
    ATreeEditReport = makeAction(this, "ATreeEditReport", QStringLiteral("Raporu Düzenle"));

    connect(AEditReport, &QAction::triggered, this, [this] { guarded([this] { AEditReportExecute(); }); });
    connect(APreview, &QAction::triggered, this, [this] { guarded([this] { APreviewExecute(); }); });
    connect(ANewReport, &QAction::triggered, this, [this] { guarded([this] { ANewReportExecute(); }); });
    connect(APrepare, &QAction::triggered, this, [this] { guarded([this] { APrepareExecute(); }); });
    connect(ATreeNewNode, &QAction::triggered, this, [this] { guarded([this] { ATreeNewNodeExecute(false); }); });
    connect(ATreeNewSubNode, &QAction::triggered, this, [this] { guarded([this] { ATreeNewNodeExecute(true); }); });
    connect(ATreeDeleteNode, &QAction::triggered, this, [this] { guarded([this] { ATreeDeleteNodeExecute(); }); });
    connect(ATreeExpand, &QAction::triggered, this, [this] { guarded([this] { ATreeExpandExecute(); }); });
    connect(ATreeColapse, &QAction::triggered, this, [this] { guarded([this] { ATreeColapseExecute(); }); });
    connect(ATreeMoveUp, &QAction::triggered, this, [this] { guarded([this] { ATreeMoveUpExecute(); }); });
    connect(ATreeMoveDown, &QAction::triggered, this, [this] { guarded([this] { ATreeMoveDownExecute(); }); });
    connect(ATreeNewReport, &QAction::triggered, this, [this] { guarded([this] { ATreeNewReportExecute(); }); });
    connect(ATreeRename, &QAction::triggered, this, [this] { guarded([this] { ATreeRenameExecute(); }); });
    connect(ATreeReorderAll, &QAction::triggered, this, [this] { guarded([this] { Reorder(); }); });
    connect(ATreeCloneReport, &QAction::triggered, this, [this] { guarded([this] { ATreeCloneReportExecute(); }); });
    connect(ATreeMoveLeft, &QAction::triggered, this, [this] { guarded([this] { ATreeMoveLeftExecute(); }); });

    // Typing searches from the current row onwards, itself included, while the Next button starts
    // behind it.
    connect(txtSearch, &QLineEdit::textChanged, this, [this] { guarded([this] { SearchFrom(false); }); });
    connect(btnSearchNext, &QToolButton::clicked, this, [this] {
        guarded([this] {
            TTree->setFocus();
            SearchFrom(true);
        });
    });
    connect(btnSearchClear, &QToolButton::clicked, txtSearch, &QLineEdit::clear);
    connect(TTree, &QTreeWidget::currentItemChanged, this, [this] { UpdateActions(); });
    // Receives every item change of the tree, but acts on a title change while a rename is under
    // way. Other text changes, such as those made by ReportSaved, are not written from here.
    connect(TTree, &QTreeWidget::itemChanged, this, guard([this](QTreeWidgetItem* item, int column) {
                if (!FRenaming || column != colTITLE)
                    return;
                // Cleared before setFlags, because changing the flags raises itemChanged again and
                // the handler would otherwise enter itself and save twice.
                FRenaming = false;
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
                try {
                    SaveNode(item);
                } catch (...) {
                    // A title that could not be written goes back to the stored one.
                    const QSignalBlocker block(TTree);
                    item->setText(colTITLE, FRenamedFrom);
                    throw;
                }
            }));
    TTree->onDrop = [this](QTreeWidgetItem* target) { DropOnto(target); };
    UpdateActions();
}

TfrmTree::~TfrmTree() = default;

// Builds a store on the list connection for each call, so it always works with the connection and
// database name set last. Throws AppError while no connection is set.
ReportTreeStore TfrmTree::store()
{
    if (!FListDB)
        throw AppError(QStringLiteral("Rapor ağacı yüklenmedi."));
    return ReportTreeStore(*FListDB, FDatabaseName);
}

// Sets up the designer and the connections, then reads the tree. The list connection may be null;
// the tree is then read from and written to DB.
void TfrmTree::PrepareReports(TVelmoraDB* DB, TReportDesignEvent AFrameDesign, int AAktif_Modul,
                              const QString& ADatabaseName, TVelmoraDB* ListDB, const QString& FUserG)
{
    dsg = std::make_unique<TVlmReportDesigner>();
    dsg->FDBName = ADatabaseName;
    dsg->SetCnn(DB);
    dsg->SetCnnList(ListDB);
    frmDesign = std::move(AFrameDesign);
    FAktif_Modul = AAktif_Modul;
    FDatabaseName = ADatabaseName;
    FDB = DB;
    FListDB = ListDB ? ListDB : DB;
    // Has to come last: store() uses FListDB and FDatabaseName, and throws when no connection has
    // been set.
    fill(store().load(AAktif_Modul, FUserG));
}

// Replaces the whole tree with the given nodes, depth first, so that a parent's item exists before
// its children are attached to it.
void TfrmTree::fill(const std::vector<ReportTreeNode>& nodes)
{
    const QSignalBlocker block(TTree);
    TTree->clear();
    std::function<void(QTreeWidgetItem*, const ReportTreeNode&)> add = [&](QTreeWidgetItem* parent,
                                                                           const ReportTreeNode& node) {
        QTreeWidgetItem* item = addNode(parent, -1, node);
        for (const ReportTreeNode& child : node.children)
            add(item, child);
    };
    for (const ReportTreeNode& node : nodes)
        add(nullptr, node);
    // The blocked signals include currentItemChanged, which normally leads here, so the actions
    // are refreshed by hand after the old rows are gone.
    UpdateActions();
}

// Makes the row of a node and attaches it under parent, or at the top level when parent is null. A
// negative index appends, any other inserts at that position. The item is filled before it joins
// the tree, so setting its texts raises no itemChanged. Nothing is written to the store.
QTreeWidgetItem* TfrmTree::addNode(QTreeWidgetItem* parent, int index, const ReportTreeNode& node)
{
    auto* item = new QTreeWidgetItem;
    item->setText(colPARENTID, node.parentId);
    item->setText(colREPORTID, node.reportId);
    item->setText(colTITLE, node.title);
    item->setText(colORDERNO, node.orderNo);
    item->setText(colREPORTTYPE, node.reportType);
    item->setText(colGUID, node.guid);
    item->setText(colMASTERGUID, node.masterGuid);
    // Type "1" gets the file icon; any other text, an empty one included, gets the folder icon and
    // the bold title.
    const int image = node.reportType == QLatin1String("1") ? 1 : 0;
    item->setText(colIMGINDEX, QString::number(image));
    // The icons and the bold font are made with the first row and then shared by the later ones.
    if (FIcons[0].isNull()) {
        FIcons[0] = style()->standardIcon(QStyle::SP_DirIcon);
        FIcons[1] = style()->standardIcon(QStyle::SP_FileIcon);
        FBold = TTree->font();
        FBold.setBold(true);
    }
    item->setIcon(colTITLE, FIcons[image]);
    if (image == 0)
        item->setFont(colTITLE, FBold);
    item->setFlags((item->flags() | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled) & ~Qt::ItemIsEditable);
    QTreeWidgetItem* root = parent ? parent : TTree->invisibleRootItem();
    if (index < 0)
        root->addChild(item);
    else
        root->insertChild(index, item);
    return item;
}

// Lists the rows depth first, each parent before its children, including those under collapsed
// nodes. Search, reordering and AbsoluteIndex all rely on this one order.
QList<QTreeWidgetItem*> TfrmTree::allItems() const
{
    QList<QTreeWidgetItem*> items;
    for (QTreeWidgetItemIterator it(TTree); *it; ++it)
        items << *it;
    return items;
}

// Position of a row in the whole tree, not among its siblings: with A holding A1 and A2 and
// followed by B, B has index 3. Gives -1 for an item that is not in the tree.
int TfrmTree::AbsoluteIndex(const QTreeWidgetItem* item) const
{
    return int(allItems().indexOf(const_cast<QTreeWidgetItem*>(item)));
}

// Editing, preparing and previewing need a report, so they are off without a current row and on a
// row whose type is empty or "0".
void TfrmTree::UpdateActions()
{
    const QTreeWidgetItem* item = TTree->currentItem();
    const bool report = item && !item->text(colREPORTTYPE).isEmpty() && item->text(colREPORTTYPE) != QLatin1String("0");
    AEditReport->setEnabled(report);
    APrepare->setEnabled(report);
    APreview->setEnabled(report);
}

// Writes a row from its hidden columns together with its present place in the tree. Call it after
// the item has been moved or renamed, since the index and the parent GUID are read at this moment.
void TfrmTree::SaveNode(QTreeWidgetItem* item)
{
    ReportTreeNode node;
    node.title = item->text(colTITLE);
    node.guid = item->text(colGUID);
    node.masterGuid = item->text(colMASTERGUID);
    node.reportType = item->text(colREPORTTYPE);
    store().saveNode(node, FAktif_Modul, AbsoluteIndex(item));
}

// Checks the button of a type code and makes its caption the one bold one, which marks the
// report's default type even after another button is pressed. A code outside 0 to 5 leaves the
// buttons as they were. setChecked does not emit clicked, so no preview starts from here.
void TfrmTree::pressType(int code)
{
    if (code < 0 || code > 5)
        return;
    for (int i = 0; i < 6; ++i) {
        QFont f = btnRType[i]->font();
        f.setBold(i == code);
        btnRType[i]->setFont(f);
    }
    btnRType[code]->setChecked(true);
}

// Loads the current row's report into dsg, presses its default type and builds the filter frame
// for it. The filter comes last because it works on the report just loaded.
void TfrmTree::APrepareExecute()
{
    QTreeWidgetItem* item = TTree->currentItem();
    if (!item || !dsg)
        return;
    FLoading = true;
    // The destructor resets FLoading on each way out, including the early return and an exception
    // from LoadReport.
    struct Clear {
        bool& f;
        ~Clear() { f = false; }
    } clear{FLoading};
    if (!dsg->LoadReport(item->text(colGUID), true))
        return;
    pressType(int(dsg->DefaultReportType()));
    try {
        frmFilter1->PrepareFilter(dsg.get());
    } catch (const std::exception&) {
        // The tree stays usable with an empty filter frame; the preview shows the report's own error.
        FreeGridView(frmFilter1->FGridView);
    }
}

// Loads the current row's report when dsg holds a different one. For the same report nothing is
// rebuilt, so PrepareFilter does not run again over what the user has entered.
void TfrmTree::EnsureLoaded()
{
    QTreeWidgetItem* item = TTree->currentItem();
    if (item && dsg && reportGuidText(dsg->ReportId()) != item->text(colGUID))
        APrepareExecute();
}

void TfrmTree::APreviewExecute()
{
    // Runs before the buttons are read, because loading another report presses that report's
    // default type.
    EnsureLoaded();
    int type = 0;
    for (int i = 0; i < 6; ++i) {
        if (btnRType[i]->isChecked()) {
            type = i;
            break;
        }
    }
    if (!reportToolCalls().ShowReport)
        throw AppError(QStringLiteral("Rapor önizleme penceresi yok."));
    reportToolCalls().ShowReport(dsg.get(), frmFilter1, reportTypeOfCode(type), true);
}

// Shows the current report in the type of the pressed button.
void TfrmTree::btnRType1Click(QToolButton* sender)
{
    const int tag = sender->property("Tag").toInt();
    if (OnReportTypeClick)
        OnReportTypeClick(tag);
    EnsureLoaded();
    // Loading may just have pressed the report's default button instead. For example, a click on
    // type 5 for a report not yet loaded, with default 0, leaves button 0 checked; this line
    // brings back 5 before APreviewExecute reads the buttons.
    sender->setChecked(true);
    APreviewExecute();
}

void TfrmTree::AEditReportExecute()
{
    QTreeWidgetItem* item = TTree->currentItem();
    if (!item || !dsg)
        return;
    FLoading = true;
    // Runs OnStartDesign after frmDesign has returned or thrown, and resets FLoading last. A
    // LoadReport that returns false clears loaded and so skips the callback. The callback goes
    // through guarded because an exception leaving a destructor would end the program.
    struct After {
        TfrmTree& t;
        bool loaded = true;
        ~After()
        {
            if (loaded && t.OnStartDesign)
                guarded([this] { t.OnStartDesign(t.dsg.get()); });
            t.FLoading = false;
        }
    } after{*this};
    if (!dsg->LoadReport(item->text(colGUID), false)) {
        after.loaded = false;
        return;
    }
    if (frmDesign)
        frmDesign(dsg.get());
}

// Starts a new report in the designer, below the current category or beside the current report.
// The tree gets no row here; ReportSaved adds one for a GUID it does not find.
void TfrmTree::ANewReportExecute()
{
    QTreeWidgetItem* item = TTree->currentItem();
    QString parent;
    if (item)
        parent = isCategory(item) ? item->text(colGUID) : item->text(colMASTERGUID);
    // Read before dsg is assigned, since the assignment destroys the old designer.
    TVelmoraDB* db = dsg ? dsg->Cnn() : FDB;
    dsg = TVlmReportDesigner::CreateNewReport(FAktif_Modul, QStringLiteral("Yeni Rapor"), parent);
    dsg->SetCnn(FListDB ? FListDB : db);
    dsg->FDBName = FDatabaseName;
    // The destructor calls OnNewReport after the design step, also when that step throws.
    struct After {
        TfrmTree& t;
        ~After()
        {
            if (t.OnNewReport)
                guarded([this] { t.OnNewReport(t.dsg.get()); });
        }
    } after{*this};
    if (frmDesign)
        frmDesign(dsg.get());
}

// Without subNode the category becomes a sibling of the current row. With it, the category goes
// inside the current category, or beside the current report, as a report takes no children.
// Without a current row it goes to the top level.
void TfrmTree::ATreeNewNodeExecute(bool subNode)
{
    QTreeWidgetItem* focused = TTree->currentItem();
    QTreeWidgetItem* parent = nullptr;
    if (focused)
        parent = !subNode ? focused->parent() : (isCategory(focused) ? focused : focused->parent());
    addNewNode(parent, QStringLiteral("Yeni Kategori"), QStringLiteral("0"));
}

void TfrmTree::addNewNode(QTreeWidgetItem* parent, const QString& title, const QString& reportType)
{
    ReportTreeNode node;
    node.title = title;
    node.reportType = reportType;
    // The GUID is given the same text form that ReportSaved and EnsureLoaded compare with, as rows
    // are matched by plain text.
    node.guid = reportGuidText(QUuid::createUuid());
    node.masterGuid = parent ? parent->text(colGUID) : QString();
    QTreeWidgetItem* item = addNode(parent, -1, node);
    if (parent)
        parent->setExpanded(true);
    // The new row becomes the current one, which ATreeNewReportExecute relies on when it starts
    // the rename right after.
    TTree->setCurrentItem(item);
}

void TfrmTree::ATreeNewReportExecute()
{
    QTreeWidgetItem* focused = TTree->currentItem();
    QTreeWidgetItem* parent = focused ? (isCategory(focused) ? focused : focused->parent()) : nullptr;
    addNewNode(parent, QStringLiteral("Yeni Rapor"), QStringLiteral("1"));
    ATreeRenameExecute();
}

// Opens the title editor on the current row. The itemChanged handler set up in the constructor
// ends the rename and saves the title.
void TfrmTree::ATreeRenameExecute()
{
    QTreeWidgetItem* item = TTree->currentItem();
    if (!item)
        return;
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    // Set after the flags, whose change raises itemChanged as well and would otherwise be taken
    // for the finished edit.
    FRenaming = true;
    FRenamedFrom = item->text(colTITLE);
    TTree->editItem(item, colTITLE);
}

// Moves a row with its subtree to another place and writes it. The index counts the new parent's
// children after the item has been taken out, and a null newParent means the top level.
void TfrmTree::moveTo(QTreeWidgetItem* item, QTreeWidgetItem* newParent, int index)
{
    // Read before the item leaves the tree, because the view forgets the expanded state of a
    // removed row.
    const bool expanded = item->isExpanded();
    QTreeWidgetItem* oldRoot = item->parent() ? item->parent() : TTree->invisibleRootItem();
    const int oldIndex = oldRoot->indexOfChild(item);
    const QString oldMaster = item->text(colMASTERGUID);
    QTreeWidgetItem* newRoot = newParent ? newParent : TTree->invisibleRootItem();
    // Used for the move and, with the ends swapped, for undoing it. Signals are blocked while the
    // item is out of the tree and its parent GUID changes, but not for setCurrentItem, so that the
    // actions are refreshed.
    const auto place = [&](QTreeWidgetItem* from, QTreeWidgetItem* to, int at, const QString& master) {
        {
            const QSignalBlocker block(TTree);
            from->removeChild(item);
            // The limit matters when the item already was a child of the target. Dropped on a
            // parent with three children, itself among them, it arrives with index 3, but two
            // children remain after the removal, so it goes in at 2.
            to->insertChild(std::min(at, to->childCount()), item);
            item->setText(colMASTERGUID, master);
        }
        item->setExpanded(expanded);
        TTree->setCurrentItem(item);
    };
    place(oldRoot, newRoot, index, newParent ? newParent->text(colGUID) : QString());
    try {
        SaveNode(item);
    } catch (...) {
        // The tree shows what is stored: a move that could not be written is undone.
        place(newRoot, oldRoot, oldIndex, oldMaster);
        throw;
    }
}

void TfrmTree::ATreeMoveUpExecute()
{
    QTreeWidgetItem* item = TTree->currentItem();
    if (!item)
        return;
    QTreeWidgetItem* root = item->parent() ? item->parent() : TTree->invisibleRootItem();
    const int at = root->indexOfChild(item);
    if (at > 0)
        moveTo(item, item->parent(), at - 1);
}

void TfrmTree::ATreeMoveDownExecute()
{
    QTreeWidgetItem* item = TTree->currentItem();
    if (!item)
        return;
    QTreeWidgetItem* root = item->parent() ? item->parent() : TTree->invisibleRootItem();
    const int at = root->indexOfChild(item);
    // The last child stays where it is. For A, B, C with B current, the index passed is 2: taking
    // B out leaves A, C, and inserting at 2 gives A, C, B.
    if (at + 1 < root->childCount())
        moveTo(item, item->parent(), at + 1);
}

void TfrmTree::ATreeMoveLeftExecute()
{
    QTreeWidgetItem* item = TTree->currentItem();
    if (!item || !item->parent())
        return;
    // The row becomes the first child of its grandparent, or the first top-level row when its
    // parent has none.
    moveTo(item, item->parent()->parent(), 0);
}

// Moves the current row to the end of the category it was dropped on. The walk up from the target
// refuses a drop into the row's own subtree, where taking the row out would take the target with
// it.
void TfrmTree::DropOnto(QTreeWidgetItem* target)
{
    QTreeWidgetItem* item = TTree->currentItem();
    if (!item || !isCategory(target) || item == target)
        return;
    // A node cannot go under its own subtree.
    for (QTreeWidgetItem* up = target; up; up = up->parent()) {
        if (up == item)
            return;
    }
    moveTo(item, target, target->childCount());
}

// Hands the store the GUIDs of the whole tree in displayed order, parents before their children.
void TfrmTree::Reorder()
{
    QStringList guids;
    for (QTreeWidgetItem* item : allItems())
        guids << item->text(colGUID);
    store().reorder(guids);
}

void TfrmTree::ATreeCloneReportExecute()
{
    QTreeWidgetItem* item = TTree->currentItem();
    if (!item)
        return;
    const std::optional<QString> title =
        Prompter::instance().askText(QStringLiteral("Rapor Çoğalt"), QStringLiteral("Yeni oluşacak rapor için başlık yazınız"),
                                     QStringLiteral("Kopyası - ") + item->text(colTITLE));
    // No value means the prompt gave no title, and nothing is copied.
    if (!title)
        return;
    store().cloneReport(item->text(colGUID), *title);
    ShowMsg(QStringLiteral("Kopya rapor oluşturuldu!"));
}

void TfrmTree::ATreeDeleteNodeExecute()
{
    QTreeWidgetItem* item = TTree->currentItem();
    if (!item)
        return;
    const QString question = isCategory(item) ? QStringLiteral("Kırılımı silmek istediğinizden emin misiniz ?")
                                              : QStringLiteral("Rapor kaydını silmek istediğinizden emin misiniz ?");
    // The deletion below depends on abortSilently not returning.
    if (Prompter::instance().questionBox(question) != ModalResult::Yes)
        abortSilently();
    // The store comes first: if it throws, the row stays in the tree. Deleting the item afterwards
    // also frees the rows below it.
    store().deleteNode(item->text(colGUID));
    delete item;
    UpdateActions();
}

void TfrmTree::ATreeExpandExecute()
{
    if (QTreeWidgetItem* item = TTree->currentItem())
        item->setExpanded(true);
}

void TfrmTree::ATreeColapseExecute()
{
    if (QTreeWidgetItem* item = TTree->currentItem())
        item->setExpanded(false);
}

// Makes the next row whose title fits the search text current. When none fits, the current row
// stays.
void TfrmTree::SearchFrom(bool next)
{
    const QString text = txtSearch->text();
    if (text.isEmpty()) {
        TTree->viewport()->update();
        return;
    }
    // The search text followed by "%", where "%" matches any rest; letters compared with the
    // Turkish case pairs (i/İ, ı/I).
    QString pattern = QStringLiteral("^");
    // Each part is escaped, so characters such as "(" or "." are taken literally. "12%3" becomes
    // "^12.*3.*": titles that begin with 12 and have a 3 later on. A leading "%" gives an empty
    // first part and so finds the text anywhere in the title.
    for (const QString& part : text.split(QLatin1Char('%')))
        pattern += QRegularExpression::escape(TurkishCollation::foldCase(part)) + QStringLiteral(".*");
    const QRegularExpression folded(pattern, QRegularExpression::DotMatchesEverythingOption);
    const auto matches = [&folded](const QTreeWidgetItem* item) {
        return folded.match(TurkishCollation::foldCase(item->text(colTITLE))).hasMatch();
    };
    const QList<QTreeWidgetItem*> items = allItems();
    // Without a current row indexOf gives -1, which is raised to 0. Next moves one further only if
    // there is a current row, so the first row is not skipped in an unselected tree.
    int start = std::max<qsizetype>(0, items.indexOf(TTree->currentItem()));
    if (next && TTree->currentItem())
        ++start;
    QTreeWidgetItem* found = nullptr;
    for (int i = start; i < items.size() && !found; ++i) {
        if (matches(items[i]))
            found = items[i];
    }
    // Only Next goes round to the top. With five rows and row 3 current it tries 4, then 0, 1, 2
    // and at last 3 itself.
    for (int i = 0; next && i < start && i < items.size() && !found; ++i) {
        if (matches(items[i]))
            found = items[i];
    }
    if (found) {
        // Opens the ancestors so that the found row can be seen and scrolled to.
        for (QTreeWidgetItem* up = found->parent(); up; up = up->parent())
            up->setExpanded(true);
        TTree->setCurrentItem(found);
        TTree->scrollToItem(found);
    }
    TTree->viewport()->update();
}

// Brings the tree in line with a report that was saved in the designer: a row with its GUID gets
// the new caption, otherwise a row is added in the current category or beside the current report.
// Either way the row becomes current and is returned. Nothing is written to the store here.
QTreeWidgetItem* TfrmTree::ReportSaved(TVlmReportDesigner* ADesigned)
{
    const QString guid = reportGuidText(ADesigned->ReportId());
    for (QTreeWidgetItem* item : allItems()) {
        if (item->text(colGUID) == guid) {
            item->setText(colTITLE, ADesigned->ReportCaption());
            TTree->setCurrentItem(item);
            return item;
        }
    }
    QTreeWidgetItem* focused = TTree->currentItem();
    QTreeWidgetItem* parent = focused ? (isCategory(focused) ? focused : focused->parent()) : nullptr;
    ReportTreeNode node;
    node.title = ADesigned->ReportCaption();
    node.reportType = QStringLiteral("1");
    node.guid = guid;
    node.masterGuid = parent ? parent->text(colGUID) : QString();
    QTreeWidgetItem* item = addNode(parent, -1, node);
    TTree->setCurrentItem(item);
    return item;
}

QString TfrmTree::GetSelectedReportUUID(bool OnlyReport)
{
    QTreeWidgetItem* item = TTree->currentItem();
    if (!item || !OnlyReport || isCategory(item) || !dsg)
        return QString();
    // The GUID is taken from dsg, so the current row's report has to be loaded first.
    EnsureLoaded();
    return reportGuidText(dsg->ReportId());
}

// The filter frame goes first, as PrepareFilter gave it a plain pointer to the designer that dsg
// owns.
void TfrmTree::FreeAll()
{
    frmFilter1->FreeAll();
    dsg.reset();
}

} // namespace velmora
