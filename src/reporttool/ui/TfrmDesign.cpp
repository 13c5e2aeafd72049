/*
 * Puts a report's SQL editor, live grid and property panel on one widget and keeps them in step
 * with the definition being edited. Load takes a definition through LoadDefinition, which fills
 * the controls and creates the grid, and then ExecuteQuery, which opens Q and fills the columns.
 * Changes to title, key fields and SQL go straight into FDesigner, except while FLoading says the
 * frame itself is writing the controls. Commands run through actions that end in updateActions,
 * where the enabling rules are derived again. FreeAll lets go of the definition but keeps the
 * frame usable for another Load.
 */
#include "reporttool/ui/TfrmDesign.h"

#include "core/data/TVelmoraDB.h"
#include "core/feedback/ErrorHandler.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/ui/GridView.h"
#include "platform/grid/ui/PropertyGrid.h"
#include "reporttool/ReportDesignQuery.h"
#include "reporttool/ReportGridRoutines.h"
#include "reporttool/ui/ReportGridViews.h"
#include "reporttool/ReportGuid.h"
#include "reporttool/TVlmReportDesigner.h"
#include "reporttool/TfReportToolDM.h"
#include "reporttool/ui/SqlMemo.h"
#include "reporttool/ui/TFReportingTableWizard.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace velmora {

// The order matters: buildControls creates cxGrid1, which the grid helper takes as its host, and
// buildActions must assign the action pointers before updateActions uses them, because the header
// gives them no initial value.
TfrmDesign::TfrmDesign(QWidget* parent)
    : QWidget(parent)
    , Q(std::make_unique<DataSet>())
{
    setObjectName(QStringLiteral("frmDesign"));
    Q->setName(QStringLiteral("Q"));
    tableWizard = [](TVelmoraDB* cnn) { return TFReportingTableWizard::ShowWizard(cnn); };
    buildControls();
    Grid = std::make_unique<ReportDesignGrid>(cxGrid1, *Q, FColumns);
    Grid->focusMoved = [this] { focusedChanged(); };
    Grid->cellClicked = [this](int column, bool ctrl) { SelectCell(column, ctrl); };
    Grid->footerMenu = [this](int column, bool groupFooter, bool ctrl, const QPoint& at) {
        // Runs before the menu opens, so that the column is focused and its summary kind is
        // already ticked when the user sees the items.
        FooterPopup(column, groupFooter, ctrl);
        popFooter->popup(at);
    };
    Grid->contentMenu = [this](const QPoint& at) {
        // Resets the hit to column -1, so a footer cell clicked earlier is not taken for the
        // target of this menu.
        FLastHitTest = {};
        popContent->popup(at);
    };
    buildActions();
    updateActions();
}

// The grid view is freed here explicitly, while Q and the host widget still exist: the members go
// after this body, and the child widgets only in the base class destructor.
TfrmDesign::~TfrmDesign()
{
    FDestroying = true;
    releaseDataModule();
    Grid->free();
}

void TfrmDesign::releaseDataModule()
{
    // The data module outlives the frame: it keeps no definition of ours.
    TfReportToolDM& dm = fReportToolDM();
    // Compared first, so that a definition the module holds for someone else stays in place.
    if (FDesigner && dm.designer() == FDesigner)
        dm.SetReportDesign(nullptr);
}

void TfrmDesign::buildControls()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* splitter = new QSplitter(Qt::Vertical, this);
    layout->addWidget(splitter);

    auto* memoBox = new QWidget(splitter);
    auto* memoLayout = new QVBoxLayout(memoBox);
    memoLayout->setContentsMargins(0, 0, 0, 0);
    memoLayout->setSpacing(0);
    auto* memo = new SqlMemo(memoBox);
    FMemo = memo;
    FMemo->setObjectName(QStringLiteral("FMemo"));
    FMemoFooter = new QLabel(memoBox);
    FMemoFooter->setObjectName(QStringLiteral("FMemoFooter"));
    memoLayout->addWidget(FMemo, 1);
    memoLayout->addWidget(FMemoFooter);
    memoBox->setMinimumHeight(60);
    connect(FMemo, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        const QTextCursor cursor = FMemo->textCursor();
        // Both numbers are zero-based in Qt and shown from one: a cursor after four characters on
        // the third line has block 2 and position 4, and shows as "3: 5".
        FMemoFooter->setText(QStringLiteral("%1: %2").arg(cursor.blockNumber() + 1).arg(cursor.positionInBlock() + 1));
    });
    // Emitted by hand so that the footer reads "1: 1" from the start, before the cursor has moved.
    emit FMemo->cursorPositionChanged();

    auto* lower = new QWidget(splitter);
    auto* lowerLayout = new QVBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    txtReportTitle = new QLineEdit(lower);
    txtReportTitle->setObjectName(QStringLiteral("txtReportTitle"));
    txtReportTitle->setAlignment(Qt::AlignCenter);
    lowerLayout->addWidget(txtReportTitle);

    DPage = new QTabWidget(lower);
    DPage->setObjectName(QStringLiteral("DPage"));
    auto* listPage = new QSplitter(Qt::Horizontal, DPage);
    listPage->setObjectName(QStringLiteral("Liste"));
    cxGrid1 = new QWidget(listPage);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    auto* gridLayout = new QVBoxLayout(cxGrid1);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    auto* panel = new QWidget(listPage);
    panel->setFixedWidth(201);
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(2, 2, 2, 2);
    panelLayout->addWidget(new QLabel(QStringLiteral("Rapor Id"), panel));
    txtReportId = new QLineEdit(panel);
    txtReportId->setObjectName(QStringLiteral("txtReportId"));
    txtReportId->setReadOnly(true);
    txtReportIdButton = txtReportId->addAction(QIcon(), QLineEdit::TrailingPosition);
    txtReportIdButton->setText(QStringLiteral("..."));
    txtReportIdButton->setObjectName(QStringLiteral("txtReportIdButton"));
    connect(txtReportIdButton, &QAction::triggered, this, guard([this](auto&&...) { ReportIdButtonClick(); }));
    panelLayout->addWidget(txtReportId);
    panelLayout->addWidget(new QLabel(QStringLiteral("Anahtar Alan"), panel));
    cbKeyFields = new QComboBox(panel);
    cbKeyFields->setObjectName(QStringLiteral("cbKeyFields"));
    cbKeyFields->setEditable(true);
    panelLayout->addWidget(cbKeyFields);
    cxVerticalGrid1 = new PropertyGrid(panel);
    cxVerticalGrid1->setObjectName(QStringLiteral("cxVerticalGrid1"));
    panelLayout->addWidget(cxVerticalGrid1, 1);
    DPage->addTab(listPage, QStringLiteral("Liste"));
    auto* crossPage = new QWidget(DPage);
    crossPage->setObjectName(QStringLiteral("Capraz"));
    DPage->addTab(crossPage, QStringLiteral("Çapraz"));
    lowerLayout->addWidget(DPage, 1);
    splitter->setSizes({134, 400});

    popFooter = new QMenu(this);
    popFooter->setObjectName(QStringLiteral("popFooter"));
    // An action group is exclusive by default, so ticking one summary kind unticks the others.
    auto* kinds = new QActionGroup(popFooter);
    const std::pair<QString, int> footerItems[] = {{QStringLiteral("Toplam"), 1}, {QStringLiteral("En Az"), 2},
                                                   {QStringLiteral("En Fazla"), 3}, {QStringLiteral("Adet"), 4},
                                                   {QStringLiteral("Ortalama"), 5}, {QStringLiteral("Yok"), 0}};
    for (const auto& [caption, tag] : footerItems) {
        // The tag 0 item, "Yok", removes no kind of its own but stands for none, so it is set
        // apart from the five real ones.
        if (tag == 0)
            popFooter->addSeparator();
        QAction* item = popFooter->addAction(caption);
        item->setCheckable(true);
        item->setData(tag);
        kinds->addAction(item);
        // The tag is copied into the handler, which runs long after this loop. Written as tag =
        // tag because a structured binding cannot be captured by its plain name before C++20.
        connect(item, &QAction::triggered, this, guard([this, tag = tag](auto&&...) { FooterMenuChosen(tag); }));
    }
    popContent = new QMenu(this);
    popContent->setObjectName(QStringLiteral("popContent"));
    popCopy = popContent->addAction(QStringLiteral("Tüm Ayarlamaları Kopyala"));
    popPaste = popContent->addAction(QStringLiteral("Yapıştır"));
    connect(popCopy, &QAction::triggered, this, guard([this](auto&&...) { CopySettings(); }));
    connect(popPaste, &QAction::triggered, this, guard([this](auto&&...) { PasteSettings(); }));
    connect(popContent, &QMenu::aboutToShow, this, [this] { popContentPopup(); });

    connect(txtReportTitle, &QLineEdit::textChanged, this, [this](const QString& text) {
        // textChanged also fires for setText, so without the FLoading test filling the controls
        // would write back into the definition. The FDesigner test covers typing while no
        // definition is loaded. The key field and SQL handlers below follow the same rule.
        if (FDesigner && !FLoading) {
            FDesigner->SetReportCaption(text);
            updateActions();
        }
    });
    connect(cbKeyFields, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        if (FDesigner && !FLoading) {
            FDesigner->SetKeyFields(text);
            updateActions();
        }
    });
    connect(FMemo, &QPlainTextEdit::textChanged, this, [this] {
        if (FDesigner && !FLoading) {
            FDesigner->SetReportSql(FMemo->toPlainText());
            updateActions();
        }
    });
    connect(cxVerticalGrid1, &PropertyGrid::valueChanged, this,
            guard([this](QTreeWidgetItem* row) { propertyChanged(row); }));
    connect(cxVerticalGrid1, &PropertyGrid::buttonClicked, this, guard([this](QTreeWidgetItem* row) {
        // Only the button of the "Sorgu" row leads to the look-up column; it needs a live view and
        // a focused column, since it works on that column's index.
        if (gridView() && FDesigner && focusedColumn() >= 0 && row->text(0) == QStringLiteral("Sorgu"))
            PrepareLookupColumn(*gridView(), focusedColumn(), *FDesigner);
    }));
}

// Each action made through the local helper gets its object name, is added to the frame and runs
// its handler followed by updateActions, so a handler need not refresh the enabling itself. If the
// handler throws, that refresh is skipped. Handlers that change what gets saved call markDesigned
// as well.
void TfrmDesign::buildActions()
{
    auto make = [this](QAction*& action, const char* name, const QString& caption, auto handler) {
        action = new QAction(caption, this);
        action->setObjectName(QString::fromLatin1(name));
        addAction(action);
        connect(action, &QAction::triggered, this, guard([this, handler](auto&&...) {
            handler();
            updateActions();
        }));
    };
    make(AExecuteQuery, "AExecuteQuery", QStringLiteral("Çalıştır"), [this] { ExecuteQuery(); });
    make(ASaveReport, "ASaveReport", QStringLiteral("Kaydet"), [this] { SaveReport(); });
    // The tuples hold the addresses of the member pointers, because make assigns the new action
    // through them; the two actions differ only in the visible flag.
    for (auto [action, name, caption, visible] : {std::tuple{&AShowAllColumns, "AShowAllColumns", "Tüm Sütunları Göster", true},
                                                   std::tuple{&AHideAllColumns, "AHideAllColumns", "Tüm Sütunları Gizle", false}})
        make(*action, name, QString::fromUtf8(caption), [this, visible = visible] {
            Grid->setAllVisible(visible);
            markDesigned();
            ShowColumnProperties();
        });
    make(AResetColumns, "AResetColumns", QStringLiteral("Sütunları Sıfırla"), [this] { ResetColumns(); });
    make(AFocusPreColumn, "AFocusPreColumn", QStringLiteral("Önceki Sütun"), [this] {
        if (focusedColumn() > 0)
            focusColumn(focusedColumn() - 1);
    });
    make(AFocusNextColumn, "AFocusNextColumn", QStringLiteral("Sonraki Sütun"), [this] {
        // Has no upper bound of its own: updateActions enables the action only while a next column
        // exists.
        focusColumn(focusedColumn() + 1);
    });
    make(AMoveColumnLeft, "AMoveColumnLeft", QStringLiteral("Sola Taşı"), [this] {
        // A move that did not happen, as reported by moveFocused, does not mark the definition as
        // changed.
        if (Grid->moveFocused(-1))
            markDesigned();
    });
    make(AMoveColumnRight, "AMoveColumnRight", QStringLiteral("Sağa Taşı"), [this] {
        if (Grid->moveFocused(1))
            markDesigned();
    });
    make(ABestFitAllColumns, "ABestFitAllColumns", QStringLiteral("En Uygun Genişlik"), [this] {
        if (!gridView())
            return;
        Grid->bestFitAll();
        markDesigned();
    });
    make(ASqlWizard, "ASqlWizard", QStringLiteral("Sql Sihirbazı"), [this] { SqlWizard(); });
    make(AShowAsFR, "AShowAsFR", QStringLiteral("FastReport Olarak Göster"), [this] {
        // FDesigner is dereferenced without a test here and in the design actions below; they rely
        // on updateActions, which enables them only with a definition loaded.
        Outputs.showAsFastReport(*FDesigner, gridView(), txtReportTitle->text(), this);
    });
    // The last argument of createDesign selects the format: 0 for the laser design here, 1 for the
    // dot matrix one below.
    make(ACreateFRDesing, "ACreateFRDesing", QStringLiteral("Varsayılan FastReport Tasarımını Lazer Formatta Oluştur"),
         [this] { Outputs.createDesign(*FDesigner, gridView(), 0); });
    make(ACreateFRDesingDM, "ACreateFRDesingDM",
         QStringLiteral("Varsayılan FastReport Tasarımını Nokta Vuruşlu Formatta Oluştur"),
         [this] { Outputs.createDesign(*FDesigner, gridView(), 1); });
    make(ADesignFR, "ADesignFR", QStringLiteral("FastReport Tasarımını Aç..."), [this] { Outputs.openDesign(*FDesigner); });
    make(AClearFRDesign, "AClearFRDesign", QStringLiteral("FastReport Tasarımını Temizle"), [this] {
        if (Outputs.clearDesign(*FDesigner))
            markDesigned();
    });
    make(APageSetup, "APageSetup", QStringLiteral("Sayfa Ayarları"), [this] {
        if (Outputs.pageSetup(this))
            markDesigned();
    });
    make(AShowGridPreview, "AShowGridPreview", QStringLiteral("Önizle"), [this] {
        if (gridView())
            Outputs.showGridPreview(*gridView(), txtReportTitle->text(), this);
    });
    make(ASaveToServer, "ASaveToServer", QStringLiteral("Sunucuya Gönder"), [this] {
        if (FDesigner)
            FDesigner->SaveReportToZivraServer();
    });
    make(AOpenRpr, "AOpenRpr", QStringLiteral("Rpr Dosyası Aç..."), [this] { openRpr(); });
    make(AShowReport, "AShowReport", QStringLiteral("Raporu Göster"), [this] { showReport(); });
    make(AUpdateFromServer, "AUpdateFromServer", QStringLiteral("Sunucudan Güncelle"), [this] { UpdateFromServer(); });
    make(ACloneReport, "ACloneReport", QStringLiteral("Çoğalt"), [this] { CloneReport(); });
    // These two are created outside make: they have no handler here and serve to carry the texts
    // that updateActions gives them for the focused column.
    AColCaption = new QAction(this);
    AColCaption->setObjectName(QStringLiteral("AColCaption"));
    AColFilterCaption = new QAction(this);
    AColFilterCaption->setObjectName(QStringLiteral("AColFilterCaption"));
}

// Derives every enabled state afresh from the current state rather than tracking changes, so it
// can be called at any time after buildActions, also with no definition or view. Whatever changes
// the definition, the focus or the stored design has to be followed by a call.
void TfrmDesign::updateActions()
{
    const bool loaded = FDesigner != nullptr;
    const qsizetype design = loaded ? FDesigner->FastReportDesign().size() : 0;
    const int at = focusedColumn();
    const int count = gridView() ? int(gridView()->columns().size()) : 0;
    for (QAction* a : {AExecuteQuery, AShowAllColumns, AHideAllColumns, AResetColumns, ABestFitAllColumns, ASqlWizard,
                       AShowAsFR, AShowGridPreview, ASaveToServer, AOpenRpr, AShowReport, AUpdateFromServer,
                       ACloneReport})
        a->setEnabled(loaded);
    ASaveReport->setEnabled(loaded && FDesigner->isDesigned());
    AFocusPreColumn->setEnabled(loaded && at > 0);
    // With five columns, index 3 still has a next one (4 < 5) but index 4 does not (5 < 5 fails).
    // With no focus, at is -1 and all four focus and move actions are off.
    AFocusNextColumn->setEnabled(loaded && at >= 0 && at + 1 < count);
    AMoveColumnLeft->setEnabled(loaded && at > 0);
    AMoveColumnRight->setEnabled(loaded && at >= 0 && at + 1 < count);
    // Creating is offered below 10 bytes and opening or clearing from 1 byte on. An empty design
    // can only be created, one of 6 bytes allows both, and one of 10 or more can only be opened or
    // cleared.
    ACreateFRDesing->setEnabled(loaded && design < 10);
    ACreateFRDesingDM->setEnabled(loaded && design < 10);
    ADesignFR->setEnabled(loaded && design > 0);
    AClearFRDesign->setEnabled(loaded && design > 0);
    APageSetup->setEnabled(loaded && bool(Outputs.pageSetupDialog));
    const GridColumn* c = FColumns.focused();
    AColCaption->setText(c ? c->caption : QString());
    // A column without an editor class shows "Tip Ata" in place of the class name.
    AColFilterCaption->setText(c && !c->properties.className.isEmpty() ? c->properties.className
                                                                       : QStringLiteral("Tip Ata"));
}

void TfrmDesign::markDesigned()
{
    // Set before updateActions, which reads isDesigned() to decide whether saving is enabled.
    if (FDesigner)
        FDesigner->SetDesigned(true);
    updateActions();
}

// FLoading stays up across both steps, so that filling the controls is not taken for user edits.
// On an error the flag is lowered and the panel and actions are refreshed before the exception
// goes on; FDesigner remains the new definition, so the user can correct its SQL in the editor.
void TfrmDesign::Load(TVlmReportDesigner* ADesigner)
{
    FLoading = true;
    FDesigner = ADesigner;
    FColumns.bind(ADesigner, nullptr, Q.get());
    try {
        LoadDefinition();
        ExecuteQuery();
        // Reached only after the query has run; an exception from it skips this step.
        Grid->dropVanished();
    } catch (...) {
        FLoading = false;
        ShowColumnProperties();
        updateActions();
        throw;
    }
    FLoading = false;
    ShowColumnProperties();
    updateActions();
}

void TfrmDesign::LoadDefinition()
{
    // The old view goes first, before its dataset is closed and moved to another connection. The
    // bind that follows leaves the columns with no view until the new one is created.
    Grid->free();
    FColumns.bind(FDesigner, nullptr, Q.get());
    FMemo->setPlainText(FDesigner->ReportSql().join(QLatin1Char('\n')));
    txtReportTitle->setText(FDesigner->ReportCaption());
    txtReportId->setText(reportGuidText(FDesigner->ReportId()));
    Q->close();
    // Set after the close, so that the connection is not changed under an open dataset.
    Q->setConnection(FDesigner->Cnn());
    Grid->create(*FDesigner);
    // The print settings go into the data module's printer link, which lives outside this frame.
    LoadPrintDesign(fReportToolDM().CompPrinterLink1, *FDesigner);
}

void TfrmDesign::ExecuteQuery()
{
    if (!FDesigner)
        return;
    // Read first: an SQL that fails leaves the grid and its data as they were.
    const ReportDesignQuery query = ReportDesignQuery::prepare(FMemo->toPlainText(), *FDesigner);
    // Whitespace alone counts as empty. Q is closed and keeps the empty text, the columns and
    // their selection go, and nothing is opened.
    if (query.sql.trimmed().isEmpty()) {
        Q->close();
        Q->setCommandText(query.sql);
        Grid->clearColumns();
        FColumns.clearSelection();
        return;
    }
    Grid->whileRebuilding([&] {
        // The user's present column layout goes into the definition before the fields are cleared,
        // because Grid->fill below works from that same definition.
        if (gridView())
            SaveGridDesign(gridView(), *FDesigner);
        Q->close();
        // Drops the fields of the previous SQL, so that opening does not meet columns the new one
        // may lack.
        Q->clearFields();
        Q->setConnection(FDesigner->Cnn());
        Q->setCommandText(query.sql);
        {
            // The earlier value is kept because this also runs inside Load, where the flag is
            // already true and has to stay so; a run from the action goes from false to true and
            // back to false.
            const bool loading = FLoading;
            FLoading = true; // the combo's own change is not the user's
            // clear() empties the edit text and signals it. Without the flag that would store
            // empty key fields in the definition, and the KeyFields() read below would then return
            // nothing.
            cbKeyFields->clear();
            cbKeyFields->addItems(query.fields);
            // Adding items to an empty combo makes the first one current, so the definition's own
            // key fields are put back over it.
            cbKeyFields->setEditText(FDesigner->KeyFields());
            FLoading = loading;
        }
        QKeyFieldName = query.keyField;
        Q->open();
        // Labels are set once the dataset is open and before the grid is filled from its fields.
        SetFieldLabelsFromNames(*Q);
        Grid->fill(*FDesigner);
    });
    updateActions();
}

// releaseDataModule has to come before FDesigner is cleared, since it compares the two. Q is
// closed and the view freed before the columns lose their binding. The text in the controls stays,
// but edits to it go nowhere while FDesigner is null, and the last updateActions disables the
// commands.
void TfrmDesign::FreeAll()
{
    FDestroying = true;
    releaseDataModule();
    Q->close();
    Grid->free();
    FDestroying = false;
    FDesigner = nullptr;
    FColumns.bind(nullptr, nullptr, nullptr);
    cxVerticalGrid1->clearRows();
    updateActions();
}

void TfrmDesign::SetDefaultReportType(int i)
{
    if (!FDesigner)
        return;
    // The number is cast without a range test, so callers must pass a value of TVlmReportTypes.
    FDesigner->SetDefaultReportType(static_cast<TVlmReportTypes>(i));
    markDesigned();
}

int TfrmDesign::GetDefatulReportType() const
{
    // Gives 0 when no definition is loaded, which a caller cannot tell from a report type whose
    // value is 0.
    return FDesigner ? static_cast<int>(FDesigner->DefaultReportType()) : 0;
}

} // namespace velmora
